#include "core/objects/main_object.h"

namespace blankor::core {

HRESULT TKemoAutoObjectNoCOM::GetTypeInfoCount(int32_t*) noexcept {
  return S_OK;
}

HRESULT TKemoAutoObjectNoCOM::GetTypeInfo(int32_t, int32_t, void**) noexcept {
  return S_OK;
}

HRESULT TKemoAutoObjectNoCOM::GetIDsOfNames(const TGUID&, void*, int32_t, int32_t, void*) noexcept {
  return S_OK;
}

HRESULT TKemoAutoObjectNoCOM::Invoke(int32_t, const TGUID&, int32_t, uint16_t, void*, void*, void*,
                                     void*) noexcept {
  return S_OK;
}

TKemoMainObjectNOCOM::TKemoMainObjectNOCOM(TKemoMainObjectNOCOM* parent) : FParent(parent) {
  if (FParent != nullptr)
    FParent->AddObj(this);
}

TKemoMainObjectNOCOM::TKemoMainObjectNOCOM(TKemoMainObjectNOCOM* parent, NoParentRef)
    : FParent(parent), noParentRef(true) {}

TKemoMainObjectNOCOM::~TKemoMainObjectNOCOM() {
  FErrors.clear();
  if (FParent != nullptr && !noParentRef)
    FParent->RemoveObj(this);
}

qsizetype TKemoMainObjectNOCOM::AddObj(TKemoMainObjectNOCOM* obj) {
  _AddRef();
  return FObjList.Add(obj);
}

qsizetype TKemoMainObjectNOCOM::RemoveObj(TKemoMainObjectNOCOM* obj) {
  const qsizetype index = FObjList.Remove(obj);
  _Release();  // may free this object when the child was its last holder
  return index;
}

void TKemoMainObjectNOCOM::AddError(int32_t errId, const QStringList& values) {
  const QString line = QString::number(errId) + u'=' + values.join(u' ');
  if (!FErrors.contains(line, Qt::CaseInsensitive))
    FErrors.append(line);
}

int32_t TKemoMainObjectNOCOM::ErrorCount() noexcept {
  const auto own = static_cast<int32_t>(FErrors.size());
  return FParent != nullptr ? own + FParent->ErrorCount() : own;
}

// A parent's failure is reported as E_UNEXPECTED, like any failure here.
HRESULT TKemoMainObjectNOCOM::ErrorsClear() noexcept {
  FErrors.clear();
  if (FParent != nullptr && FParent->ErrorsClear() < 0)
    return E_UNEXPECTED;
  return S_OK;
}

HRESULT TKemoMainObjectNOCOM::Get_Errors(int32_t index, int32_t* result) noexcept {
  if (result == nullptr)
    return E_UNEXPECTED;
  try {
    *result = Get_Errors(index);
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int32_t TKemoMainObjectNOCOM::Get_Errors(int32_t index) {
  if (index < 0 || index >= ErrorCount())
    return 0;
  if (index < FErrors.size()) {
    const QString& line = FErrors[index];
    return line.left(line.indexOf(u'=')).toInt();  // 0 when not a number
  }
  return FParent->Get_Errors(index - static_cast<int32_t>(FErrors.size()));
}

}  // namespace blankor::core
