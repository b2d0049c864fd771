// The characters and date format one field is shown or edited in, and the
// adder test and adder text of a field.
#pragma once

#include <QChar>
#include <QString>

namespace blankor::calc {
class IPelvor_DataField;
}

namespace blankor::docview {

class IGorv5DefinicjaFormularza;
class IGorv5DaneDokumentu;

struct TFieldFormatChars {
  QChar DecimalChar;
  // U+0000 when no thousands separator is used.
  QChar ThousandChar;
  QChar DateChar;
  QString DateFormat;
};

// The field definition's own characters, else the document data's, else
// the definition's defaults, else ',' '.' '-' "dd-MM-yyyy"; for editing,
// the user profile's editing settings then apply. Both the definition and
// the document data may be null.
TFieldFormatChars GetFieldFormatChars(IGorv5DefinicjaFormularza* ADefFormularza,
                                      IGorv5DaneDokumentu* ADaneDokumentu,
                                      calc::IPelvor_DataField& ADataField, bool AForEditing);

bool IsAdderField(calc::IPelvor_DataField* ADataField);

// "Sumator:" and a line "<description> : <formula>" per row of the field's
// adder, the formulas in the engine's separators; empty unless IsAdderField.
QString GetAdderText(calc::IPelvor_DataField* ADataField);

}  // namespace blankor::docview
