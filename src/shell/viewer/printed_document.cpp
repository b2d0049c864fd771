/*
 * Turns a viewer document into a form of the print module's set. AddPrintedDocument creates the
 * form by the definition's symbol and titles it, AddFields looks up each visible data field in
 * that form by its symbol, and PutPrintedText settles the text it shows. A field the form does not
 * have is skipped, so the two field lists need not match.
 */
#include "shell/viewer/printed_document.h"

#include "calc/doc/pelvor_interfaces.h"
#include "calc/values/value_interfaces.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"

namespace blankor::shell {

namespace {

// The pointer borrows the string's own buffer and is valid only while that QString lives. A
// temporary passed here lasts until the end of the full call expression, which is long enough for
// a setter that does not keep the pointer.
const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

// What the field prints: nothing of its own for a switch, a bit field
// without its leading mark, any other field crossed out as its document says
// when empty.
void PutPrintedText(IField_ver1_1& printed, calc::IPelvor_DataField& field,
                    calc::IPelvor_Doc* doc) {
  const IntfPtr<calc::IPelvor_Value> value = field.GetFieldValue();
  // A field without a value object counts as text, so it still goes through the crossing-out.
  const calc::TPelvor_ValueType type =
      value ? value->ValueType() : calc::TPelvor_ValueType::vt_Text;
  if (type == calc::TPelvor_ValueType::vt_Bool)
    return;
  const QString output = field.GetOutputText();
  // For bits, an output of one character prints as an empty text. Without a document the crossing
  // gets false and a default cross type.
  const QString text = type == calc::TPelvor_ValueType::vt_Bits
                           ? output.mid(1)
                           : docview::CrossedFieldText(
                                 output, doc != nullptr && doc->GetCrossedFieldsBlank(),
                                 doc != nullptr ? doc->GetDefaultCrossType() : calc::TCrossType());
  printed.Set_VisibleText(W(text));
}

void AddFields(IForm_ver1_1& form, docview::IGorv5DaneDokumentu& data) {
  const IntfPtr<calc::IPelvor_Doc> doc = data.GetPelvor_Doc();
  const QString fontName = data.GetFontNameForEdit();
  const docview::TGorv5FontStyles styles = data.GetFontStylesForEdit();
  for (int32_t i = 0; i < data.DataFieldCount(); ++i) {
    const IntfPtr<calc::IPelvor_DataField> field = data.GetDataField(i);
    if (!field || !field->Visible())
      continue;
    IField_ver1_1* got = nullptr;
    if (form.Get_Field(W(field->Symbol()), &got) < 0 || got == nullptr)
      continue;
    // Get_Field hands its reference over through the out parameter; Attach takes it over so that
    // it is released at the end of each pass.
    const IntfPtr<IField_ver1_1> printed = IntfPtr<IField_ver1_1>::Attach(got);
    PutPrintedText(*printed, *field, doc.get());
    printed->Set_Color(static_cast<int32_t>(data.GetFontColorForEdit()));
    printed->Set_FontName(W(fontName));
    // The styles are a bit mask: 1 is bold and 2 italic, so 3 sets both.
    printed->Set_FontBold((styles & 1) != 0 ? kWordTrue : 0);
    printed->Set_FontItalic((styles & 2) != 0 ? kWordTrue : 0);
  }
}

}  // namespace

IntfPtr<IForm_ver1_1> AddPrintedDocument(ISetForms_ver1_2& set, docview::TFMDokument& document) {
  docview::IGorv5DefinicjaFormularza* definition = document.DefFormularza();
  docview::IGorv5DaneDokumentu* data = document.DaneDokumentu();
  if (definition == nullptr || data == nullptr)
    return nullptr;
  const IntfPtr<IForm_ver1_1> form =
      IntfPtr<IForm_ver1_1>::Attach(set.NewForm(W(definition->GetSymbol())));
  if (!form)
    return nullptr;
  form->Set_TitleShort(W(definition->GetShortCaption()));
  form->Set_Title(W(data->GetTitle()));
  AddFields(*form, *data);
  return form;
}

}  // namespace blankor::shell
