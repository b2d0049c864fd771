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

// A finite value at fifteen significant digits: digits x 10^exponent, the
// digits signed and counted with their trailing zeros (0 for zero, and for
// infinities and NaN, which have no digits).
struct FloatDecimal {
  int64_t digits = 0;
  int32_t exponent = 0;
};
FloatDecimal FloatToDecimal(Extended value);

// The value's FloatDecimal without trailing zeros, in fixed notation from
// 1E-5 up to fifteen digits before the point, otherwise as "1E20", "1,5E-7".
QString FloatToStr(Extended value, const TFormatSettings& settings = FormatSettings());
// FloatToStr at `precision` (1 to 15) significant digits, the last rounded
// with halves away from zero; fixed notation up to `precision` digits before
// the point.
QString FloatToStrFGeneral(Extended value, int32_t precision,
                           const TFormatSettings& settings = FormatSettings());

// The value at FloatToDecimal's digits with `decimals` decimals (halves
// away from zero) and the settings' thousands separator between each three
// digits of the integer part; a zero keeps no sign.
QString FloatToStrFNumber(Extended value, int32_t decimals,
                          const TFormatSettings& settings = FormatSettings());

}  // namespace blankor::platform
