// What the document editor stores when an in-place editor closes: the typed
// text turned into the field's value by the kinds of definition and value.
// Numbers are read as arithmetic expressions and dates by the value's own
// picture; a typed text that differs from the formatted value is kept as
// the field's formula. Unreadable texts are stored as read and leave an
// error text on the field.
#pragma once

#include <QChar>
#include <QString>

namespace blankor::formdef {
class TGorv2CustomFieldData;
class TGorv2FieldDefinition;
}  // namespace blankor::formdef

namespace blankor::print {

struct TTypingSettings {
  // Numbers are typed with the system's decimal separator.
  bool EditingSystemSettings = false;
  QChar SystemDecimalSeparator = u',';
  // The float editor's plain box was in use: the text is always the formula.
  bool StdEdit = false;
};

void StoreTypedText(formdef::TGorv2FieldDefinition& ADefinition,
                    formdef::TGorv2CustomFieldData& AData, const QString& AText,
                    const TTypingSettings& ASettings);

}  // namespace blankor::print
