#include "docview/editors/field_editor_classes.h"

#include "calc/values/value_interfaces.h"

namespace blankor::docview {

TMainFieldEditorClass FieldEditorClassOf(calc::TPelvor_ValueType kind) {
  switch (kind) {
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
