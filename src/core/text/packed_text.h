// The packed text of stored settings: UTF-16LE bytes, one zlib stream at
// level 9, Base64 in one line. Long values fit one line of a settings file.
#pragma once

#include <QByteArray>
#include <QString>

namespace blankor::core {

// An empty text packs to an empty string.
QByteArray PackText(QStringView text);
// False, with `text` empty, for bad Base64 or bad or truncated zlib data.
bool UnpackText(QStringView packed, QString& text);
// Raises EZDecompressionError where UnpackText answers false.
QString UnpackAnsiText(QByteArrayView packed);

}  // namespace blankor::core
