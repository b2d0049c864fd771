// The editor class of each value kind, and the factory through which the
// page view makes its editors.
#pragma once

#include <memory>

#include "calc/values/engine_types.h"
#include "docview/editors/main_field_editor.h"

namespace blankor::docview {

using TMainFieldEditorClass = std::unique_ptr<IMainFieldEditor> (*)(const TFieldEditorArgs&);

// Text, integer, float, currency, date and switch fields have an editor;
// switch groups and other kinds none (null).
TMainFieldEditorClass FieldEditorClassOf(calc::TPelvor_ValueType kind);

TFieldEditorArgs MakeFieldEditorArgs(TFMRysownik& page, TFieldRectangle& field,
                                     const TFieldFormatChars& chars);

// Gives the page view its editors; the application calls it at start-up.
void InstallFieldEditors();

}  // namespace blankor::docview
