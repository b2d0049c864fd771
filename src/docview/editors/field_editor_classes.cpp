#include "docview/editors/field_editor_classes.h"

#include "calc/values/value_interfaces.h"
#include "docview/editors/check_box_editor.h"
#include "docview/editors/main_date_editor.h"
#include "docview/editors/main_text_editor.h"
#include "docview/editors/number_editors.h"

namespace blankor::docview {

TMainFieldEditorClass FieldEditorClassOf(calc::TPelvor_ValueType kind) {
  switch (kind) {
    case calc::TPelvor_ValueType::vt_Text:
      return &CreateFieldEditor<TMainTextEditor>;
    case calc::TPelvor_ValueType::vt_Int:
      return &CreateFieldEditor<TMainIntEditor>;
    case calc::TPelvor_ValueType::vt_Float:
      return &CreateFieldEditor<TMainFloatEditor>;
    case calc::TPelvor_ValueType::vt_Currency:
      return &CreateFieldEditor<TMainCurrencyEditor>;
    case calc::TPelvor_ValueType::vt_Date:
      return &CreateFieldEditor<TMainDateEditor>;
    case calc::TPelvor_ValueType::vt_Bool:
      return &CreateFieldEditor<TMainCheckBoxEditor>;
    default:
      return nullptr;
  }
}

TFieldEditorArgs MakeFieldEditorArgs(TFMRysownik& page, TFieldRectangle& field,
                                     const TFieldFormatChars& chars) {
  return {&page, &field, chars.DecimalChar, chars.ThousandChar, chars.DateFormat, chars.DateChar};
}

void InstallFieldEditors() {
  SetFieldEditorFactory([](TFMRysownik& page, TFieldRectangle& field,
                           const TFieldFormatChars& chars) -> std::unique_ptr<IMainFieldEditor> {
    calc::IPelvor_DataField* dataField = field.DataField();
    const IntfPtr<calc::IPelvor_Value> value =
        dataField != nullptr ? dataField->GetFieldValue() : nullptr;
    const TMainFieldEditorClass editorClass =
        value ? FieldEditorClassOf(value->ValueType()) : nullptr;
    if (editorClass == nullptr)
      return nullptr;
    return editorClass(MakeFieldEditorArgs(page, field, chars));
  });
}

}  // namespace blankor::docview
