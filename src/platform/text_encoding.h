// Text files of the original: a byte-order mark names a Unicode encoding,
// and a file without one is in the single-byte code page Windows-1250.
#pragma once

#include <QByteArray>
#include <QString>

namespace blankor::platform {

enum class TEncoding { Ansi, UTF8, Unicode, BigEndianUnicode };

// The encoding whose mark the bytes begin with; Ansi when there is none.
TEncoding EncodingOfMark(QByteArrayView bytes);
// Skips the encoding's own mark at the start; a second mark is text.
QString DecodeText(QByteArrayView bytes, TEncoding encoding);
QByteArray EncodeText(QStringView text, TEncoding encoding, bool writeMark);

}  // namespace blankor::platform
