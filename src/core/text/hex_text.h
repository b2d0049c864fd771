// Hexadecimal numbers and texts carried as hexadecimal UTF-8 bytes.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

namespace blankor::core {

// Hexadecimal digits only, most significant first; an empty text reads as 0.
// Digits beyond sixteen push the highest ones out.
bool TryHexToInt64(QStringView text, int64_t& value);
int64_t HexToInt64Def(QStringView text, int64_t fallback);
// "#1F" is hexadecimal (its low 32 bits); anything else reads as "31" does.
bool TryStrToIntHex(QStringView text, int32_t& value);

// Two upper-case digits per byte; empty for no buffer or a text too long to
// make.
QString BufferToHex(const void* buffer, qsizetype size);

QByteArray StrToUTF8(QStringView text);
QByteArray StrToUTF8Hex(QStringView text);
// `text` is in the system code page.
QByteArray AnsiToUTF8Hex(QByteArrayView text);
// A last lone digit is ignored, as is any pair that is not hexadecimal.
QString UTF8HexToStr(QByteArrayView hex);
QString UTF8HexToWideStr(QByteArrayView hex);

}  // namespace blankor::core
