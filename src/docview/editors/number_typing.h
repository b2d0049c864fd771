// What a number editor takes while it shows the number in the field itself;
// any other character turns it into a text editor over the field, where
// letters and formulas can be typed.
#pragma once

#include <QChar>
#include <QStringView>

namespace blankor::docview {

// A loaded text with an operator or a letter other than "x" (which crosses
// a field out) is edited as text.
bool TextNeedsTextMode(QStringView text);
// Control characters, digits, the field's separators and "!,-.=\x" keep
// the number mode.
bool KeyNeedsTextMode(QChar keyChar, QChar decimalChar, QChar thousandChar);
// "." types the decimal character unless "." is a separator of the field.
QChar DecimalKey(QChar keyChar, QChar decimalChar, QChar thousandChar);

}  // namespace blankor::docview
