// A document of a set of forms and its fields, as views onto the data in the
// set's engine: a document object finds its data by ID, a field object holds
// the field data of one symbol (or none, reading as empty and ignoring
// writes). The first versions answer only the first interfaces.
#pragma once

#include <blankor/print_module.h>

#include "core/objects/main_object.h"
#include "formdef/data/field_data.h"
#include "print/objects/main_objects.h"

namespace blankor::formdef {
class TGorv2FormulData;
}  // namespace blankor::formdef

namespace blankor::print {

class TSetForms_ver1_0;

class TForm_ver1_0
    : public core::Implements<core::TKemoMainObjectNOCOM, core::AutomationStubs<IForm_ver1_1>> {
 public:
  TForm_ver1_0(TSetForms_ver1_0* ASetForms, const QString& AFormSymbol);

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;

  HRESULT Get_FormSymbol(BSTR* Value) noexcept override;
  HRESULT Get_Title(BSTR* Value) noexcept override;
  HRESULT Set_Title(const char16_t* Value) noexcept override;
  HRESULT Get_TitleShort(BSTR* Value) noexcept override;
  HRESULT Set_TitleShort(const char16_t* Value) noexcept override;
  HRESULT Get_Field(const char16_t* Symbol, IField_ver1_0** Value) noexcept override;
  HRESULT Get_MainSetForms(ISetForms_ver1_1** Value) noexcept override;
  HRESULT Get_Field(const char16_t* Symbol, IField_ver1_1** Value) noexcept override;

  const QString& ID() const { return FID; }
  TSetForms_ver1_0* SetForms() const { return FSetForms; }
  // None when the engine holds no data of this ID.
  formdef::TGorv2FormulData* FormulData() const;

 private:
  class TField_ver1_0* NewField(const char16_t* Symbol, TObjectVersion Version);

  QString FFormSymbol;
  QString FID;
  TSetForms_ver1_0* FSetForms;
};

class TField_ver1_0
    : public core::Implements<core::TKemoMainObjectNOCOM, core::AutomationStubs<IField_ver1_1>> {
 public:
  TField_ver1_0(TForm_ver1_0* AForm, formdef::TGorv2CustomFieldData* AFieldData,
                TObjectVersion AVersion);
  ~TField_ver1_0() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;

  HRESULT Get_FieldValue(VARIANT* Value) noexcept override;
  HRESULT Set_FieldValue(const VARIANT* Value) noexcept override;
  HRESULT Get_AsDateTime(VARIANT* Value) noexcept override;
  HRESULT Set_AsDateTime(const char16_t* Value) noexcept override;
  HRESULT Get_VisibleText(BSTR* Value) noexcept override;
  HRESULT Set_VisibleText(const char16_t* Value) noexcept override;
  HRESULT Get_Color(int32_t* Value) noexcept override;
  HRESULT Set_Color(int32_t Value) noexcept override;
  HRESULT Get_FontName(BSTR* Value) noexcept override;
  HRESULT Set_FontName(const char16_t* Value) noexcept override;
  BSTR Symbol() override;
  HRESULT Get_FontItalic(WordBool* Value) noexcept override;
  HRESULT Set_FontItalic(WordBool Value) noexcept override;
  HRESULT Get_FontBold(WordBool* Value) noexcept override;
  HRESULT Set_FontBold(WordBool Value) noexcept override;
  HRESULT Get_MainForm(IForm_ver1_1** Value) noexcept override;

 private:
  // Changes one member of the print attributes; nothing without field data.
  template <class Change>
  void ChangeParam(Change&& change);
  void SetStyle(formdef::TFontStyle style, WordBool on);
  bool HasStyle(formdef::TFontStyle style) const;
  const platform::TFormatSettings& FS() const;

  formdef::TGorv2CustomFieldData* FFieldData;
  TForm_ver1_0* FForm;
  TObjectVersion FVersion;
};

}  // namespace blankor::print
