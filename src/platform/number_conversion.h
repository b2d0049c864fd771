// Text-to-number conversions with the rules of the original run-time library.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/currency.h"
#include "platform/format_settings.h"

namespace blankor::platform {

// Leading spaces, a sign, then decimal digits or hexadecimal digits after
// "$" or "0x"; nothing may follow. Hexadecimal covers the unsigned range.
bool TryStrToInt(QStringView text, int32_t& value);
bool TryStrToInt64(QStringView text, int64_t& value);
int32_t StrToIntDef(QStringView text, int32_t fallback);
int64_t StrToInt64Def(QStringView text, int64_t fallback);
// Raises EConvertError for a text TryStrToInt refuses.
int32_t StrToInt(QStringView text);

// Spaces around, a sign, digits with the settings' decimal separator and an
// optional exponent; no grouping.
bool TryStrToFloat(QStringView text, Extended& value,
                   const TFormatSettings& settings = FormatSettings());
Extended StrToFloatDef(QStringView text, Extended fallback,
                       const TFormatSettings& settings = FormatSettings());
// Raises EConvertError for a text TryStrToFloat refuses.
Extended StrToFloat(QStringView text, const TFormatSettings& settings = FormatSettings());

// Fifteen significant digits, exponent form ("1E20", "1,5E-7") only for
// very large or very small values.
QString FloatToStr(Extended value, const TFormatSettings& settings = FormatSettings());

}  // namespace blankor::platform
