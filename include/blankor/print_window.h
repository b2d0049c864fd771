// The print windows of the print module's object model: a set of forms
// makes one, the host sets its default action, title, parent and show mode
// and shows it. Conventions as in print_module.h.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/print_module.h>
#include <blankor/wide_string.h>

namespace blankor {

class IPrintWindow_ver1_0 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{5C92807F-EDD0-41C4-ABFE-FFB478202637}");

  virtual HRESULT Show(WordBool Modal) noexcept = 0;
  virtual uintptr_t WindowHandle() = 0;
  // 0 print, 1 PDF, 2 PDF attached to an e-mail.
  virtual HRESULT Get_DefaultAction(int32_t* Value) noexcept = 0;
  virtual HRESULT Set_DefaultAction(int32_t Value) noexcept = 0;
  virtual HRESULT Get_PrintTitle(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_PrintTitle(const char16_t* Value) noexcept = 0;

 protected:
  ~IPrintWindow_ver1_0() = default;
};

// Repeats the members of the first version in the same places; its Show
// takes no argument and follows ShowMode.
class IPrintWindow_ver1_1 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{81FE074C-3173-4E8A-A452-B4E6368D2AB4}");

  virtual HRESULT Show() noexcept = 0;
  virtual uintptr_t WindowHandle() = 0;
  virtual HRESULT Get_DefaultAction(int32_t* Value) noexcept = 0;
  virtual HRESULT Set_DefaultAction(int32_t Value) noexcept = 0;
  virtual HRESULT Get_PrintTitle(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_PrintTitle(const char16_t* Value) noexcept = 0;
  // 0 without waiting, 1 modal, 2 child of the parent window, 3 MDI child,
  // 4 the default action at once without a window.
  virtual HRESULT Get_ShowMode(int32_t* Value) noexcept = 0;
  virtual HRESULT Set_ShowMode(int32_t Value) noexcept = 0;
  virtual HRESULT Get_ParentWindowHandle(uintptr_t* Value) noexcept = 0;
  virtual HRESULT Set_ParentWindowHandle(uintptr_t Value) noexcept = 0;
  virtual HRESULT Get_IsCancel(WordBool* Value) noexcept = 0;

 protected:
  ~IPrintWindow_ver1_1() = default;
};

class IPrintWindow_ver1_2 : public IPrintWindow_ver1_1 {
 public:
  static constexpr TGUID IID = MakeGUID("{E538189C-B918-4EFF-B202-19D9642B9C76}");

  virtual HRESULT Get_Selectedform(IForm_ver1_1** Value) noexcept = 0;
  virtual HRESULT Set_Selectedform(IForm_ver1_1* Value) noexcept = 0;

 protected:
  ~IPrintWindow_ver1_2() = default;
};

class IPrintWindow_ver1_3 : public IPrintWindow_ver1_2 {
 public:
  static constexpr TGUID IID = MakeGUID("{33AC3898-3A66-4D24-AEEA-1DB2AF6304DA}");

  virtual BSTR Get_PDFDir() = 0;
  virtual void Set_PDFDir(const char16_t* Value) = 0;

 protected:
  ~IPrintWindow_ver1_3() = default;
};

}  // namespace blankor
