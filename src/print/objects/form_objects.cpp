/*
 * Implements a form and its fields as thin views on the document data of a set. A form looks its
 * data up by ID at each call, while a field is bound to its data on creation and holds a reference
 * until it is destroyed. Colour, font name and style are changed through ChangeParam. The HRESULT
 * getters and setters run inside StatusOf, so an exception reaches the host as a failure code, but
 * missing data or an unreadable date still answers S_OK.
 */
#include "print/objects/form_objects.h"

#include "core/text/unique_name.h"
#include "formdef/forms/formul_data.h"
#include "platform/date_time.h"
#include "platform/date_time_text.h"
#include "platform/exceptions.h"
#include "print/objects/boundary_values.h"
#include "print/objects/set_forms.h"

namespace blankor::print {
namespace {

using formdef::TFontStyle;

// Getters hand out kWordTrue for true, while SetStyle takes any nonzero value as true.
constexpr WordBool WordBoolOf(bool value) {
  return value ? kWordTrue : 0;
}

// A date-time number of a field value; false when it is none.
bool DateTimeOfValue(const QVariant& value, const platform::TFormatSettings& settings,
                     platform::TDateTime& result) {
  // Qt dates convert directly and texts are parsed with the given settings. Anything else that
  // converts to a double is taken as the date-time number itself, so an integer 45000 becomes
  // 45000.0.
  const int type = value.typeId();
  if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
    result = platform::DateTimeToDateTime(value.toDateTime());
    // The result is written even for an invalid date, so callers must go by the return value
    // alone.
    return value.toDateTime().isValid();
  }
  if (type == QMetaType::QString)
    return platform::TryStrToDateTime(value.toString(), result, settings);
  bool number = false;
  result = value.toDouble(&number);
  return number && value.isValid() && !value.isNull();
}

}  // namespace

// The ID comes from NewUniqueName and not from the symbol, so forms that share a symbol are still
// told apart.
TForm_ver1_0::TForm_ver1_0(TSetForms_ver1_0* ASetForms, const QString& AFormSymbol)
    : Implements(ASetForms),
      FFormSymbol(AFormSymbol),
      FID(core::NewUniqueName(true)),
      FSetForms(ASetForms) {
  // The other methods use the set without testing it again.
  platform::Assert(FSetForms != nullptr, u"UFormXJQModule_implement");
}

HRESULT TForm_ver1_0::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // The class implements both interfaces, so a form of a v1_0 set has to refuse the later one
  // explicitly; forms of later sets fall through to the normal lookup.
  if (iid == IForm_ver1_1::IID && FSetForms->Version() == TObjectVersion::v1_0) {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  return Implements::QueryInterface(iid, obj);
}

formdef::TGorv2FormulData* TForm_ver1_0::FormulData() const {
  // None is a normal answer here: the title getters then give an empty text and the setters do
  // nothing.
  return FSetForms->VCLFormuls().FormulDataByID(FID);
}

HRESULT TForm_ver1_0::Get_FormSymbol(BSTR* Value) noexcept {
  return StatusOf(Value, [&] { PutText(Value, FFormSymbol); });
}

HRESULT TForm_ver1_0::Get_Title(BSTR* Value) noexcept {
  return StatusOf(Value, [&] {
    const formdef::TGorv2FormulData* data = FormulData();
    PutText(Value, data != nullptr ? data->Title() : QString());
  });
}

HRESULT TForm_ver1_0::Set_Title(const char16_t* Value) noexcept {
  return StatusOf([&] {
    if (formdef::TGorv2FormulData* data = FormulData())
      data->SetTitle(TextOf(Value));
  });
}

HRESULT TForm_ver1_0::Get_TitleShort(BSTR* Value) noexcept {
  return StatusOf(Value, [&] {
    const formdef::TGorv2FormulData* data = FormulData();
    PutText(Value, data != nullptr ? data->TitleShort() : QString());
  });
}

HRESULT TForm_ver1_0::Set_TitleShort(const char16_t* Value) noexcept {
  return StatusOf([&] {
    if (formdef::TGorv2FormulData* data = FormulData())
      data->SetTitleShort(TextOf(Value));
  });
}

// Each call makes a new field object, so asking twice for one symbol gives two objects over the
// same data. An unknown symbol, or a form without data, gives a field without data instead of a
// failure.
TField_ver1_0* TForm_ver1_0::NewField(const char16_t* Symbol, TObjectVersion Version) {
  formdef::TGorv2FormulData* data = FormulData();
  formdef::TGorv2CustomFieldData* fieldData =
      data != nullptr ? data->FieldDataList().ItemBySymbol(TextOf(Symbol)) : nullptr;
  TField_ver1_0* field = core::New<TField_ver1_0>(this, fieldData, Version);
  // This reference belongs to the caller, who has to release it.
  field->_AddRef();
  return field;
}

HRESULT TForm_ver1_0::Get_Field(const char16_t* Symbol, IField_ver1_0** Value) noexcept {
  // The interface type asked for fixes the field's version: this field will refuse IField_ver1_1
  // in QueryInterface, the one from the overload below will grant it.
  return StatusOf(Value, [&] { *Value = NewField(Symbol, TObjectVersion::v1_0); });
}

HRESULT TForm_ver1_0::Get_Field(const char16_t* Symbol, IField_ver1_1** Value) noexcept {
  return StatusOf(Value, [&] { *Value = NewField(Symbol, TObjectVersion::v1_1); });
}

HRESULT TForm_ver1_0::Get_MainSetForms(ISetForms_ver1_1** Value) noexcept {
  return StatusOf(Value, [&] {
    // Converted to the interface first, since a base may lie at another address than the object;
    // the host then owns the reference taken on it.
    ISetForms_ver1_1* set = FSetForms;
    set->_AddRef();
    *Value = set;
  });
}

TField_ver1_0::TField_ver1_0(TForm_ver1_0* AForm, formdef::TGorv2CustomFieldData* AFieldData,
                             TObjectVersion AVersion)
    : Implements(AForm), FFieldData(AFieldData), FForm(AForm), FVersion(AVersion) {
  // Keeps the field data from being freed while the host still holds this field object.
  if (FFieldData != nullptr)
    formdef::BasicAddRef(FFieldData);
}

TField_ver1_0::~TField_ver1_0() {
  // Balances the constructor's reference. A field without data took none, hence the same null
  // test.
  if (FFieldData != nullptr)
    formdef::BasicRelease(FFieldData, false);
}

HRESULT TField_ver1_0::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // Goes by the field's own version, not the set's: a v1_0 field of a later set is refused too.
  if (iid == IField_ver1_1::IID && FVersion == TObjectVersion::v1_0) {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  return Implements::QueryInterface(iid, obj);
}

const platform::TFormatSettings& TField_ver1_0::FS() const {
  // The settings belong to the root object, so the form, the set and the root must all still exist
  // when a date is read or written.
  return FForm->SetForms()->Main()->FS();
}

template <class Change>
void TField_ver1_0::ChangeParam(Change&& change) {
  if (FFieldData == nullptr)
    return;
  // Works on a local copy: reading the whole record first keeps the other attributes, and without
  // the write-back the change would be lost.
  formdef::TRParamForFieldData param = FFieldData->ParamForFieldData();
  change(param);
  FFieldData->SetParamForFieldData(param);
}

bool TField_ver1_0::HasStyle(TFontStyle style) const {
  return FFieldData != nullptr && FFieldData->ParamForFieldData().FontStyles.testFlag(style);
}

void TField_ver1_0::SetStyle(TFontStyle style, WordBool on) {
  // Zero clears the flag and any other number sets it; the remaining styles stay as they were, so
  // switching bold leaves italic alone.
  ChangeParam(
      [&](formdef::TRParamForFieldData& param) { param.FontStyles.setFlag(style, on != 0); });
}

HRESULT TField_ver1_0::Get_FieldValue(VARIANT* Value) noexcept {
  // Without field data the host gets the integer 0 as VT_I4, not an empty variant.
  return StatusOf(Value,
                  [&] { PutVariant(Value, FFieldData != nullptr ? FFieldData->GetValue(0) : 0); });
}

HRESULT TField_ver1_0::Set_FieldValue(const VARIANT* Value) noexcept {
  return StatusOf([&] {
    // An empty variant, or one of a type VariantValue does not read, arrives here as an invalid
    // QVariant.
    if (FFieldData != nullptr)
      FFieldData->SetValue(0, VariantValue(Value));
  });
}

HRESULT TField_ver1_0::Get_AsDateTime(VARIANT* Value) noexcept {
  return StatusOf(Value, [&] {
    // A field without data answers an empty variant and logs no error, unlike a value that is no
    // date.
    if (FFieldData == nullptr) {
      PutVariant(Value, QVariant());
      return;
    }
    platform::TDateTime date = 0;
    if (!DateTimeOfValue(FFieldData->GetValue(0), FS(), date)) {
      AddError(1);
      PutVariant(Value, QVariant());
      return;
    }
    // The answer is a text, VT_BSTR and not VT_DATE, and carries the date part only: under the
    // root's settings, 14 March 2024 15:30 gives "14-03-2024".
    PutVariant(Value, platform::FormatDateTime(FS().ShortDateFormat, date, FS()));
  });
}

HRESULT TField_ver1_0::Set_AsDateTime(const char16_t* Value) noexcept {
  return StatusOf([&] {
    const QString text = TextOf(Value);
    platform::TDateTime date = 0;
    // Parsed before the field data is looked at, so a bad text is logged even for a field without
    // data. The stored value then stays as it was, and the error entry is the only sign of
    // failure.
    if (!platform::TryStrToDateTime(text, date, FS())) {
      AddError(1, {text});
      return;
    }
    if (FFieldData != nullptr)
      FFieldData->SetValue(0, platform::DateTimeToQDateTime(date));
  });
}

HRESULT TField_ver1_0::Get_VisibleText(BSTR* Value) noexcept {
  return StatusOf(Value, [&] {
    PutText(Value, FFieldData != nullptr ? FFieldData->GetValueVisible(0) : QString());
  });
}

HRESULT TField_ver1_0::Set_VisibleText(const char16_t* Value) noexcept {
  return StatusOf([&] {
    if (FFieldData != nullptr)
      FFieldData->SetValueVisible(0, TextOf(Value));
  });
}

HRESULT TField_ver1_0::Get_Color(int32_t* Value) noexcept {
  // Without field data the answer is 0, which the host cannot tell from a stored colour of 0.
  return StatusOf(Value, [&] {
    *Value = FFieldData != nullptr ? FFieldData->ParamForFieldData().DataColor : 0;
  });
}

HRESULT TField_ver1_0::Set_Color(int32_t Value) noexcept {
  return StatusOf(
      [&] { ChangeParam([&](formdef::TRParamForFieldData& param) { param.DataColor = Value; }); });
}

HRESULT TField_ver1_0::Get_FontName(BSTR* Value) noexcept {
  return StatusOf(Value, [&] {
    PutText(Value, FFieldData != nullptr ? FFieldData->ParamForFieldData().FontName : QString());
  });
}

HRESULT TField_ver1_0::Set_FontName(const char16_t* Value) noexcept {
  return StatusOf([&] {
    ChangeParam([&](formdef::TRParamForFieldData& param) { param.FontName = TextOf(Value); });
  });
}

BSTR TField_ver1_0::Symbol() {
  // Must start as null because PutText frees what it finds. The text is returned directly, outside
  // StatusOf, and the caller has to free it.
  BSTR text = nullptr;
  PutText(&text, FFieldData != nullptr ? FFieldData->Symbol() : QString());
  return text;
}

HRESULT TField_ver1_0::Get_FontItalic(WordBool* Value) noexcept {
  return StatusOf(Value, [&] { *Value = WordBoolOf(HasStyle(TFontStyle::fsItalic)); });
}

HRESULT TField_ver1_0::Set_FontItalic(WordBool Value) noexcept {
  return StatusOf([&] { SetStyle(TFontStyle::fsItalic, Value); });
}

HRESULT TField_ver1_0::Get_FontBold(WordBool* Value) noexcept {
  return StatusOf(Value, [&] { *Value = WordBoolOf(HasStyle(TFontStyle::fsBold)); });
}

HRESULT TField_ver1_0::Set_FontBold(WordBool Value) noexcept {
  return StatusOf([&] { SetStyle(TFontStyle::fsBold, Value); });
}

HRESULT TField_ver1_0::Get_MainForm(IForm_ver1_1** Value) noexcept {
  return StatusOf(Value, [&] {
    // As with the set, the reference is taken on the interface pointer that is handed out, and the
    // host releases it.
    IForm_ver1_1* form = FForm;
    form->_AddRef();
    *Value = form;
  });
}

}  // namespace blankor::print
