// A print manager's root for the host's tests: it keeps the texts a host
// registers with it and does nothing else. The reference count is the
// deriving class's.
#pragma once

#include <string>
#include <vector>

#include <blankor/print_module.h>

namespace blankor::test_support {

class TRecordingPrintMain : public IMain_ver1_2 {
 public:
  int32_t RegisterFormsDefinitionsFromData(const char16_t* Data) override {
    // A null Data is kept as an empty string, since a u16string cannot be built from a null
    // pointer; the call still adds an entry. The text is copied, so the caller's buffer may go
    // afterwards.
    Registered.emplace_back(Data != nullptr ? Data : u"");
    // The same for each call, not an index: after two calls both have returned 1 while
    // FormDefinitionCount() gives 2.
    return 1;
  }

  HRESULT GetTypeInfoCount(int32_t*) noexcept override { return S_OK; }
  HRESULT GetTypeInfo(int32_t, int32_t, void**) noexcept override { return S_OK; }
  HRESULT GetIDsOfNames(const TGUID&, void*, int32_t, int32_t, void*) noexcept override {
    return S_OK;
  }
  HRESULT Invoke(int32_t, const TGUID&, int32_t, uint16_t, void*, void*, void*,
                 void*) noexcept override {
    return S_OK;
  }
  ISetForms_ver1_1* NewSetForms() override { return nullptr; }
  // Leaves Registered alone, so the count covers only texts passed as data.
  int32_t RegisterFormsDefinitionsFromFile(const char16_t*) override { return 0; }
  int32_t FormDefinitionCount() override { return static_cast<int32_t>(Registered.size()); }
  HRESULT Get_FormDefinitionSymbols(int32_t, const char16_t** Value) noexcept override {
    *Value = u"";
    return S_OK;
  }
  HRESULT Get_ApplicationHandle(uintptr_t* Value) noexcept override {
    *Value = 0;
    return S_OK;
  }
  HRESULT Set_ApplicationHandle(uintptr_t) noexcept override { return S_OK; }
  // Success comes with a null pointer, so a caller has to test the pointer and not just the
  // result.
  HRESULT Get_FormsFooter(IFormsFooter** Value) noexcept override {
    *Value = nullptr;
    return S_OK;
  }
  HRESULT Get_Events(IMainEvents_v1_1** Value) noexcept override {
    *Value = nullptr;
    return S_OK;
  }
  HRESULT Set_Events(IMainEvents_v1_1*) noexcept override { return S_OK; }
  ISetForms_ver1_2* NewSetForms_ver1_2() override { return nullptr; }

  // In call order, with duplicates kept.
  std::vector<std::u16string> Registered;
};

}  // namespace blankor::test_support
