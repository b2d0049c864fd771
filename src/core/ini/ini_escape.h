// How a text that would end, split or change the meaning of an INI line is
// stored: the characters concerned become "%" and two hexadecimal digits.
// The auto-hint dictionary keeps its words this way; the store's tables and
// the sending queue keep line breaks of their values the same way, so that
// a value always stays on its own line.
#pragma once

#include <QString>
#include <QStringView>

namespace blankor::core {

// Every character that could not stand in a key escaped, "%" first, so that
// any text reads back as given.
QString EscapeIniKey(QStringView key);
// Whether the text holds a CR, an LF or a NUL, which no line of an INI
// text may hold.
bool BreaksALine(QStringView text);
// CR, LF and NUL escaped, and a "%" only where it would otherwise read as
// an escape: a value without them or escapes is stored as it is.
QString EscapeIniValue(QStringView value);
// The same, sharing the text when nothing of it is escaped.
QString EscapeIniValue(const QString& value);
// The text a key or a value stored by either of the above stands for; any
// other stored text reads as it stands.
QString UnescapeIni(QStringView stored);
// The same, sharing the stored text when it holds no escape.
QString UnescapeIni(const QString& stored);

// A key or section name that reads back as written: not empty, no control
// character, no "=", no "[" or ";" first and no blank at either end.
bool IsPlainIniName(QStringView name);

}  // namespace blankor::core
