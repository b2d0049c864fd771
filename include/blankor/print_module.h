// The print module's object model: the root object a host takes from one of
// the three exports, its sets of forms, their documents and fields, the
// footer, and the host's call-back interfaces.
//
// Conventions of this boundary (besides those of interface.h, wide_string.h
// and ole_variant.h), carried over from the 32-bit original:
// - Exports and methods use the platform's default calling convention; the
//   original's register convention of the exports and stdcall of the
//   methods are gone.
// - Every interface but IFeedBack and IMainEvents_v1_1 is dual: the four
//   IDispatch entries stand after the three of IInterface, answer success and
//   do nothing; nothing here is called by name. Own members follow in the
//   order of the original's table. A newer interface either derives from the
//   older one or repeats its members in the same places.
// - Status members (the original's safecall ones) return an HRESULT, S_OK on
//   success, and hand their result through a last `out` argument; an
//   exception inside becomes E_UNEXPECTED. The other members return their
//   result as the function value and let a failure pass as a C++ exception
//   derived from std::exception; the original's hidden result pointer is gone.
// - A text argument is `const char16_t*` (a variant holding a wide text on the
//   original); a text result is a BSTR the caller frees. Values that are not
//   always texts cross as VARIANT.
// - An interface result carries one reference for the caller, or is null; an
//   interface argument is lent for the call.
// - Booleans are WordBool (16-bit, true = -1); a window handle is
//   pointer-sized.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/kart_manager_intf.h>
#include <blankor/ole_variant.h>
#include <blankor/wide_string.h>

namespace blankor {

// The print windows; their members belong to the print windows' own header.
class IPrintWindow_ver1_0;
class IPrintWindow_ver1_1;
class IPrintWindow_ver1_2;
class IPrintWindow_ver1_3;

class IMain_ver1_1;
class IMainEvents_v1_1;

class IFormsFooter : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{91E850F7-AA43-407D-BB37-1A8E22F63A94}");

  virtual HRESULT Get_Text(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_Text(const char16_t* Value) noexcept = 0;

 protected:
  ~IFormsFooter() = default;
};

class IField_ver1_0 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{BDB842B5-8286-4E47-AF63-66DE5B87E64D}");

  virtual HRESULT Get_FieldValue(VARIANT* Value) noexcept = 0;
  virtual HRESULT Set_FieldValue(const VARIANT* Value) noexcept = 0;
  // The date as the text "dd-mm-yyyy"; empty without field data.
  virtual HRESULT Get_AsDateTime(VARIANT* Value) noexcept = 0;
  virtual HRESULT Set_AsDateTime(const char16_t* Value) noexcept = 0;
  virtual HRESULT Get_VisibleText(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_VisibleText(const char16_t* Value) noexcept = 0;
  // A colour value $00BBGGRR.
  virtual HRESULT Get_Color(int32_t* Value) noexcept = 0;
  virtual HRESULT Set_Color(int32_t Value) noexcept = 0;
  virtual HRESULT Get_FontName(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_FontName(const char16_t* Value) noexcept = 0;
  virtual BSTR Symbol() = 0;
  virtual HRESULT Get_FontItalic(WordBool* Value) noexcept = 0;
  virtual HRESULT Set_FontItalic(WordBool Value) noexcept = 0;
  virtual HRESULT Get_FontBold(WordBool* Value) noexcept = 0;
  virtual HRESULT Set_FontBold(WordBool Value) noexcept = 0;

 protected:
  ~IField_ver1_0() = default;
};

class IForm_ver1_1;

class IField_ver1_1 : public IField_ver1_0 {
 public:
  static constexpr TGUID IID = MakeGUID("{4EA0D7EB-9A5E-48BF-BF3F-FB19B30C6147}");

  virtual HRESULT Get_MainForm(IForm_ver1_1** Value) noexcept = 0;

 protected:
  ~IField_ver1_1() = default;
};

class IForm_ver1_0 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{2536C604-A170-4F89-ADF7-6D1D75849782}");

  // The symbol the document was made for.
  virtual HRESULT Get_FormSymbol(BSTR* Value) noexcept = 0;
  virtual HRESULT Get_Title(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_Title(const char16_t* Value) noexcept = 0;
  virtual HRESULT Get_TitleShort(BSTR* Value) noexcept = 0;
  virtual HRESULT Set_TitleShort(const char16_t* Value) noexcept = 0;
  // A new field object on every call, also for a symbol the document lacks.
  virtual HRESULT Get_Field(const char16_t* Symbol, IField_ver1_0** Value) noexcept = 0;

 protected:
  ~IForm_ver1_0() = default;
};

class ISetForms_ver1_1;

class IForm_ver1_1 : public IForm_ver1_0 {
 public:
  static constexpr TGUID IID = MakeGUID("{C491FF3A-C1E9-4777-BB93-11C0697CF3EA}");

  using IForm_ver1_0::Get_Field;

  virtual HRESULT Get_MainSetForms(ISetForms_ver1_1** Value) noexcept = 0;
  virtual HRESULT Get_Field(const char16_t* Symbol, IField_ver1_1** Value) noexcept = 0;

 protected:
  ~IForm_ver1_1() = default;
};

class ISetForms_ver1_0 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{36B9F094-8795-447C-89D0-61D5A5C2EE42}");

  // Null when no definition of the form can be had.
  virtual IForm_ver1_0* NewForm(const char16_t* AFormSymbol) = 0;
  virtual IPrintWindow_ver1_0* NewPrintWindow() = 0;

 protected:
  ~ISetForms_ver1_0() = default;
};

class ISetForms_ver1_1 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{DB5E4F1E-F80D-4447-9CA6-07740C7D1AE7}");

  virtual IForm_ver1_1* NewForm(const char16_t* AFormSymbol) = 0;
  virtual IPrintWindow_ver1_1* NewPrintWindow() = 0;
  virtual IPrintWindow_ver1_2* NewPrintWindow_ver1_2() = 0;

 protected:
  ~ISetForms_ver1_1() = default;
};

class ISetForms_ver1_2 : public ISetForms_ver1_1 {
 public:
  static constexpr TGUID IID = MakeGUID("{981F51C4-0C09-403F-A691-C5A9257A201D}");

  virtual IPrintWindow_ver1_3* NewPrintWindow_ver1_3() = 0;

 protected:
  ~ISetForms_ver1_2() = default;
};

class IMain_ver1_0 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{A16D37ED-6EE4-482D-8804-CC5FAE9878AC}");

  virtual ISetForms_ver1_0* NewSetForms() = 0;
  // Registers nothing and answers 0.
  virtual int32_t RegisterFormsDefinitionsFromFile(const char16_t* FileName) = 0;
  // The number of definitions of Data that were not registered yet.
  virtual int32_t RegisterFormsDefinitionsFromData(const char16_t* Data) = 0;
  virtual int32_t FormDefinitionCount() = 0;
  // The symbol in upper case, owned by the root object and valid until the
  // next call; an empty text for an index outside the register.
  virtual HRESULT Get_FormDefinitionSymbols(int32_t Index, const char16_t** Value) noexcept = 0;
  virtual HRESULT Get_ApplicationHandle(uintptr_t* Value) noexcept = 0;
  virtual HRESULT Set_ApplicationHandle(uintptr_t Value) noexcept = 0;
  virtual HRESULT Get_FormsFooter(IFormsFooter** Value) noexcept = 0;

 protected:
  ~IMain_ver1_0() = default;
};

class IMain_ver1_1 : public IDispatch {
 public:
  static constexpr TGUID IID = MakeGUID("{B7D7DF24-B149-42D2-961F-B106BF9D35BA}");

  virtual ISetForms_ver1_1* NewSetForms() = 0;
  virtual int32_t RegisterFormsDefinitionsFromFile(const char16_t* FileName) = 0;
  virtual int32_t RegisterFormsDefinitionsFromData(const char16_t* Data) = 0;
  virtual int32_t FormDefinitionCount() = 0;
  virtual HRESULT Get_FormDefinitionSymbols(int32_t Index, const char16_t** Value) noexcept = 0;
  virtual HRESULT Get_ApplicationHandle(uintptr_t* Value) noexcept = 0;
  virtual HRESULT Set_ApplicationHandle(uintptr_t Value) noexcept = 0;
  virtual HRESULT Get_FormsFooter(IFormsFooter** Value) noexcept = 0;
  virtual HRESULT Get_Events(IMainEvents_v1_1** Value) noexcept = 0;
  virtual HRESULT Set_Events(IMainEvents_v1_1* Value) noexcept = 0;

 protected:
  ~IMain_ver1_1() = default;
};

// Has no identifier: it is had from its export only.
class IMain_ver1_2 : public IMain_ver1_1 {
 public:
  static constexpr TGUID IID{};

  virtual ISetForms_ver1_2* NewSetForms_ver1_2() = 0;

 protected:
  ~IMain_ver1_2() = default;
};

// What the print module keeps in its host's store, and the definitions it
// asks its host for.
class IFeedBack : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{A598E4A2-5A28-44D2-BFF7-5F0BFA85135C}");

  // These two raise; the module does not look at how they end.
  virtual void LoadData(const char16_t* DataID, int32_t DataType, BSTR* Data) = 0;
  virtual void SaveData(const char16_t* DataID, int32_t DataType, const char16_t* Data) = 0;
  virtual HRESULT DeleteData(const char16_t* DataID, int32_t DataType) noexcept = 0;
  // The host registers the form's definition with Main before it returns.
  virtual HRESULT RegisterFormDefinition(IMain_ver1_1* Main,
                                         const char16_t* FormSymbol) noexcept = 0;

 protected:
  ~IFeedBack() = default;
};

class IMainEvents_v1_1 : public IFeedBack {
 public:
  static constexpr TGUID IID = MakeGUID("{E4114261-5484-4C16-BC12-645FE059221D}");

  virtual HRESULT PrintWindowCloseQuery(IInterface* PrintWindow, WordBool* CanClose) noexcept = 0;
  virtual HRESULT PrintWindowClose(IInterface* PrintWindow) noexcept = 0;

 protected:
  ~IMainEvents_v1_1() = default;
};

// Export names.
inline constexpr char kFormXJQMainInterface[] = "FormXJQMainInterface";
inline constexpr char kFormXJQMainInterface_ver1_1[] = "FormXJQMainInterface_ver1_1";
inline constexpr char kFormXJQMainInterface_ver1_2[] = "FormXJQMainInterface_ver1_2";

extern "C" {

// Each export keeps one root object while it lives. Main is assigned like an
// interface variable: a reference it held is released. Events may be null.
using TFormXJQMainInterfaceProc = void (*)(IFeedBack* Events, IMain_ver1_0** Main);
using TFormXJQMainInterface_ver1_1Proc = void (*)(IMainEvents_v1_1* Events, IMain_ver1_1** Main);
using TFormXJQMainInterface_ver1_2Proc = void (*)(IMainEvents_v1_1* Events, IMain_ver1_2** Main);

}  // extern "C"

}  // namespace blankor
