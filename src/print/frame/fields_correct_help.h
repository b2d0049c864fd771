// The help of the four steps of the field-corrections frame: a small
// picture of each step, drawn here, and the hint that explains it.
#pragma once

#include <QPixmap>
#include <QString>

namespace blankor::print {

struct TFieldsCorrectHelp {
  QPixmap Picture;
  QString Hint;
};

// Step 1 to 4: name, field, position and size, save.
TFieldsCorrectHelp FieldsCorrectHelp(int Step);

}  // namespace blankor::print
