// Bases of the print module's exported objects: automation entries that do
// nothing, and objects that belong to a parent and share its error lines.
#pragma once

#include <QStringList>

#include <blankor/ibase.h>

#include "core/objects/interfaced_object.h"
#include "platform/lists.h"

namespace blankor::core {

// Dual interfaces are reached only through their early-bound entries;
// calling by name is not supported, and the four automation entries answer 0.
class TKemoAutoObjectNoCOM : public TKemoLibInterfacedObject {
 public:
  static HRESULT GetTypeInfoCount(int32_t* count) noexcept;
  static HRESULT GetTypeInfo(int32_t index, int32_t localeId, void** typeInfo) noexcept;
  static HRESULT GetIDsOfNames(const TGUID& iid, void* names, int32_t nameCount, int32_t localeId,
                               void* dispIds) noexcept;
  static HRESULT Invoke(int32_t dispId, const TGUID& iid, int32_t localeId, uint16_t flags,
                        void* params, void* varResult, void* excepInfo, void* argErr) noexcept;
};

// Gives a dual interface the automation entries of TKemoAutoObjectNoCOM;
// list it in Implements<> in place of the interface itself.
template <class DualInterface>
class AutomationStubs : public DualInterface {
 public:
  HRESULT GetTypeInfoCount(int32_t* count) noexcept override {
    return TKemoAutoObjectNoCOM::GetTypeInfoCount(count);
  }
  HRESULT GetTypeInfo(int32_t index, int32_t localeId, void** typeInfo) noexcept override {
    return TKemoAutoObjectNoCOM::GetTypeInfo(index, localeId, typeInfo);
  }
  HRESULT GetIDsOfNames(const TGUID& iid, void* names, int32_t nameCount, int32_t localeId,
                        void* dispIds) noexcept override {
    return TKemoAutoObjectNoCOM::GetIDsOfNames(iid, names, nameCount, localeId, dispIds);
  }
  HRESULT Invoke(int32_t dispId, const TGUID& iid, int32_t localeId, uint16_t flags, void* params,
                 void* varResult, void* excepInfo, void* argErr) noexcept override {
    return TKemoAutoObjectNoCOM::Invoke(dispId, iid, localeId, flags, params, varResult, excepInfo,
                                        argErr);
  }
};

// Every registered child holds one reference to its parent, so the parent
// lives at least as long as its children. Error lines read "number=text";
// counts, lookups and clearing run through the whole chain of ancestors.
class TKemoMainObjectNOCOM : public Implements<TKemoAutoObjectNoCOM, IBase> {
 public:
  explicit TKemoMainObjectNOCOM(TKemoMainObjectNOCOM* parent);
  ~TKemoMainObjectNOCOM() override;

  qsizetype AddObj(TKemoMainObjectNOCOM* obj);
  qsizetype RemoveObj(TKemoMainObjectNOCOM* obj);
  qsizetype ObjectCount() const { return FObjList.Count(); }
  TKemoMainObjectNOCOM* GetObjects(qsizetype index) const { return FObjList.Items(index); }

  void AddError(int32_t errId, const QStringList& values = {});

  int32_t ErrorCount() noexcept override;
  HRESULT ErrorsClear() noexcept override;
  HRESULT Get_Errors(int32_t index, int32_t* result) noexcept override;
  int32_t Get_Errors(int32_t index);

  TKemoMainObjectNOCOM* Parent() const { return FParent; }

 protected:
  // For an object its parent holds: it keeps the parent for the error chain
  // but neither registers with it nor holds a reference to it.
  struct NoParentRef {};
  TKemoMainObjectNOCOM(TKemoMainObjectNOCOM* parent, NoParentRef);

 private:
  QStringList FErrors;
  platform::TList<TKemoMainObjectNOCOM> FObjList;
  TKemoMainObjectNOCOM* FParent = nullptr;
  bool noParentRef = false;
};

}  // namespace blankor::core
