// The packed text of stored settings: UTF-16LE bytes, one zlib stream at
// level 9, Base64 in one line. Long values fit one line of a settings file.
#pragma once

#include <QByteArray>
#include <QString>

namespace blankor::core {

// The longest text that unpacks, in characters: far above any settings text
// or list, so that a small damaged or hostile packed text cannot ask for any
// amount of memory; a longer one is refused as damaged.
constexpr qsizetype kMaxUnpackedTextLength = 8 * 1024 * 1024;
// The same bound in bytes, for texts packed in any encoding (resources).
constexpr qsizetype kMaxUnpackedTextBytes = 2 * kMaxUnpackedTextLength;

// An empty text packs to an empty string.
QByteArray PackText(QStringView text);
// False, with `text` empty, for bad Base64, bad or truncated zlib data, or a
// text longer than kMaxUnpackedTextLength.
bool UnpackText(QStringView packed, QString& text);
// Raises EZDecompressionError where UnpackText answers false.
QString UnpackAnsiText(QByteArrayView packed);

}  // namespace blankor::core
