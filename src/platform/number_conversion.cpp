/*
 * Converts between text and numbers by its own rules, with separators taken from the settings
 * passed in. Integers of both widths go through one parser of 64-bit magnitudes, and a signed
 * wrapper sets its limits. Formatting of finite floats starts from FloatToDecimal, which settles
 * the value at fifteen digits; the general form then rounds those digits as an integer and the
 * fixed-decimals form rounds them as text. Neither goes back to the binary value, so both agree on
 * the digits they start from.
 */
#include "platform/number_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/exceptions.h"

namespace blankor::platform {
namespace {

// The significant digits of FloatToStr and FloatToDecimal.
constexpr int kFloatDigits = 15;
// 10^15, one more than the largest fifteen-digit number: digits that reach it have carried into a
// sixteenth place.
constexpr uint64_t kFloatDigitsLimit = 1'000'000'000'000'000;

struct ScientificDigits {
  // The digits as a whole number without the point: 1.25 to three digits is 125 with firstExponent
  // 0.
  uint64_t digits = 0;
  int32_t firstExponent = 0;  // of the first digit
};

// |value| (finite) to `count` significant digits (at most 19), rounded to
// the nearest.
ScientificDigits NearestDigits(Extended value, int count) {
  // "-d.ddde+XX"
  char buffer[64];
  // The precision of to_chars counts only the digits after the point, hence count - 1. At most 19
  // digits with sign, point and exponent fit the buffer easily.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                     std::chars_format::scientific, count - 1);
  ScientificDigits result;
  const char* c = buffer;
  for (; *c != 'e'; ++c) {
    if (*c != '.')
      result.digits = result.digits * 10 + static_cast<uint64_t>(*c - '0');
  }
  ++c;
  // from_chars reads a minus itself but refuses a plus, which would leave the exponent at 0.
  if (*c == '+')
    ++c;
  std::from_chars(c, written.ptr, result.firstExponent);
  return result;
}

// Whether `magnitude` is exactly digits x 10^exponent, for odd digits: that
// is (digits x 5^exponent) x 2^exponent, which an extended holds only where
// the first factor is a whole number of at most 64 bits.
bool IsExactly(Extended magnitude, uint64_t digits, int32_t exponent) {
  for (int32_t i = exponent; i > 0; --i) {
    if (digits > std::numeric_limits<uint64_t>::max() / 5)
      return false;
    digits *= 5;
  }
  // Each negative power of ten needs a factor 5 in the digits: 25 x 10^-1 becomes 5 x 2^-1 and can
  // be held, while 1 x 10^-1 fails here, as 0.1 has no finite binary form.
  for (int32_t i = exponent; i < 0; ++i) {
    if (digits % 5 != 0)
      return false;
    digits /= 5;
  }
  return magnitude == std::ldexp(static_cast<Extended>(digits), exponent);
}

int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int digit = -1;
  if (u >= u'0' && u <= u'9')
    digit = u - u'0';
  else if (u >= u'a' && u <= u'f')
    digit = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    digit = u - u'A' + 10;
  // A letter in a decimal number becomes -1 here; the -1 of a character that is no digit passes
  // the comparison unchanged.
  return digit < base ? digit : -1;
}

// Reads into a 64-bit magnitude; `limit` bounds decimal magnitudes and
// `hexLimit` hexadecimal ones, which wrap into the signed type afterwards.
bool ParseInteger(QStringView text, uint64_t decimalLimit, uint64_t hexLimit, bool& negative,
                  uint64_t& magnitude, bool& hex) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ')
    ++i;
  negative = false;
  // The sign stands before the hexadecimal prefix, so "-$10" is read as -16.
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
    negative = text[i++] == u'-';
  hex = false;
  if (i < text.size() && text[i] == u'$') {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' &&
             (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  const int base = hex ? 16 : 10;
  const uint64_t limit = hex ? hexLimit : decimalLimit;
  // Nothing is left after the sign or prefix, so an empty text, "-", "$" and "0x" are all refused.
  if (i == text.size())
    return false;
  magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0)
      return false;
    // Tested before the multiplication, so the magnitude cannot wrap. With limit 2147483648 and
    // 214748364 read so far, a digit 8 gives the bound 214748364 and passes; a digit 9 gives
    // 214748363 and is refused.
    if (magnitude > (limit - static_cast<uint64_t>(digit)) / base)
      return false;
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
  }
  return true;
}

template <class Int>
bool TryStrToSigned(QStringView text, Int& value) {
  using Unsigned = std::make_unsigned_t<Int>;
  const uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<Int>::max());
  bool negative = false;
  bool hex = false;
  uint64_t magnitude = 0;
  if (!ParseInteger(text, maxPositive + 1, std::numeric_limits<Unsigned>::max(), negative,
                    magnitude, hex))
    return false;
  // The decimal limit is one above the largest positive value so that "-2147483648" gets through;
  // the same digits without the minus are refused here.
  if (!hex && !negative && magnitude > maxPositive)
    return false;
  const Unsigned bits = static_cast<Unsigned>(magnitude);
  // Negated as unsigned, where wrapping is defined, since the lowest value has no positive
  // counterpart. "$FFFFFFFF" as 32 bits gives -1, and so does "-$1".
  value = static_cast<Int>(negative ? static_cast<Unsigned>(0) - bits : bits);
  return true;
}

}  // namespace

bool TryStrToInt(QStringView text, int32_t& value) {
  return TryStrToSigned(text, value);
}

bool TryStrToInt64(QStringView text, int64_t& value) {
  return TryStrToSigned(text, value);
}

// The fallback also answers for a number out of range, not only for a text that is no number.
int32_t StrToIntDef(QStringView text, int32_t fallback) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

int64_t StrToInt64Def(QStringView text, int64_t fallback) {
  int64_t value = 0;
  return TryStrToInt64(text, value) ? value : fallback;
}

int32_t StrToInt(QStringView text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
  return value;
}

bool TryStrToFloat(QStringView text, Extended& value, const TFormatSettings& settings) {
  const QStringView trimmed = text.trimmed();
  // The text is rewritten in the form from_chars knows, with a point for the settings' separator,
  // so a point typed where the separator is a comma is refused.
  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(trimmed.size()));
  qsizetype i = 0;
  if (i < trimmed.size() && trimmed[i] == u'+')
    ++i;  // from_chars takes only "-"
  bool digits = false;
  bool separator = false;
  bool exponent = false;
  for (; i < trimmed.size(); ++i) {
    const QChar c = trimmed[i];
    if (c.unicode() >= u'0' && c.unicode() <= u'9') {
      digits = true;
      ascii += static_cast<char>(c.unicode());
    } else if (c == settings.DecimalSeparator && !separator && !exponent) {
      separator = true;
      ascii += '.';
    } else if ((c == u'e' || c == u'E') && digits && !exponent) {
      exponent = true;
      ascii += 'e';
      // The exponent's sign is taken together with its letter, because the branch for a minus
      // below accepts one only as the very first character.
      if (i + 1 < trimmed.size() && (trimmed[i + 1] == u'+' || trimmed[i + 1] == u'-'))
        ascii += static_cast<char>(trimmed[++i].unicode());
    } else if (c == u'-' && i == 0) {
      ascii += '-';
    } else {
      return false;
    }
  }
  if (!digits)
    return false;
  Extended parsed = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
  // The end is compared because from_chars stops quietly before an exponent without digits: "1e"
  // would pass as 1. A value out of range is refused as well, and `value` stays untouched.
  if (error != std::errc() || end != ascii.data() + ascii.size())
    return false;
  value = parsed;
  return true;
}

Extended StrToFloatDef(QStringView text, Extended fallback, const TFormatSettings& settings) {
  Extended value = 0;
  return TryStrToFloat(text, value, settings) ? value : fallback;
}

Extended StrToFloat(QStringView text, const TFormatSettings& settings) {
  Extended value = 0;
  if (!TryStrToFloat(text, value, settings))
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  return value;
}

FloatDecimal FloatToDecimal(Extended value) {
  if (!std::isfinite(value))
    return {};  // no digits to give; callers pass finite values
  // Halves go away from zero, as in the original run-time library; a sixteenth
  // digit shows whether the value lies on a half or only near one.
  const ScientificDigits near = NearestDigits(value, kFloatDigits + 1);
  uint64_t digits = near.digits / 10;
  int32_t firstExponent = near.firstExponent;
  // A sixteenth digit of 5 may itself come from rounding up a value just below the half; such a
  // value is rounded again straight to fifteen digits. 1000000000000.125 lies exactly on the half,
  // so it goes up to 1000000000000.13, where rounding to even would give .12.
  if (near.digits % 10 == 5 &&
      !IsExactly(std::fabs(value), near.digits, near.firstExponent - kFloatDigits)) {
    const ScientificDigits kept = NearestDigits(value, kFloatDigits);
    digits = kept.digits;
    firstExponent = kept.firstExponent;
  } else if (near.digits % 10 >= 5) {
    ++digits;
  }
  // Fifteen nines rounded up make 10^15; it becomes 10^14 with the exponent one higher, so a value
  // other than zero keeps exactly fifteen digits.
  if (digits == kFloatDigitsLimit) {
    digits /= 10;
    ++firstExponent;
  }
  const auto magnitude = static_cast<int64_t>(digits);
  // The exponent given out belongs to the last digit: 1.5 is 150000000000000 x 10^-14.
  return {value < 0 ? -magnitude : magnitude, firstExponent - (kFloatDigits - 1)};
}

QString FloatToStr(Extended value, const TFormatSettings& settings) {
  return FloatToStrFGeneral(value, kFloatDigits, settings);
}

QString FloatToStrFGeneral(Extended value, int32_t precision, const TFormatSettings& settings) {
  if (std::isnan(value))
    return QStringLiteral("NAN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  precision = std::clamp(precision, 1, kFloatDigits);
  const FloatDecimal decimal = FloatToDecimal(value);
  uint64_t magnitude = static_cast<uint64_t>(decimal.digits < 0 ? -decimal.digits : decimal.digits);
  int32_t firstDigitExponent = decimal.exponent + kFloatDigits - 1;
  if (precision < kFloatDigits && magnitude != 0) {
    uint64_t unit = 1;
    for (int32_t i = precision; i < kFloatDigits; ++i)
      unit *= 10;
    // Adding half a unit before the division rounds halves up: for 1.235 at three digits the unit
    // is 10^12, and 123500000000000 becomes 124.
    magnitude = (magnitude + unit / 2) / unit;
    if (magnitude == kFloatDigitsLimit / unit) {  // 9.99... rounded up to 10
      magnitude /= 10;
      ++firstDigitExponent;
    }
  }
  QString digits = QString::number(magnitude);
  // Zeros that belong to the integer part are cut as well and put back below: 1500 is "15" here
  // and gets two zeros again.
  while (digits.size() > 1 && digits.endsWith(u'0'))
    digits.chop(1);
  QString text = decimal.digits < 0 ? QStringLiteral("-") : QString();
  if (firstDigitExponent < -5 || firstDigitExponent >= precision) {
    text += digits.front();
    if (digits.size() > 1)
      text += settings.DecimalSeparator + digits.mid(1);
    return text + u'E' + QString::number(firstDigitExponent);
  }
  // For 0.00012 the first digit has exponent -4, so three zeros stand between the separator and
  // "12".
  if (firstDigitExponent < 0)
    return text + u'0' + settings.DecimalSeparator + QString(-firstDigitExponent - 1, u'0') +
           digits;
  const qsizetype integerDigits = firstDigitExponent + 1;
  if (digits.size() <= integerDigits)
    return text + digits + QString(integerDigits - digits.size(), u'0');
  return text + digits.left(integerDigits) + settings.DecimalSeparator + digits.mid(integerDigits);
}

namespace {

// Adds one to a text of decimal digits.
QString IncrementDigits(QString digits) {
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] != u'9') {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
    // A nine turns to zero and carries to the left; "999" runs out of digits and becomes "1000".
    digits[i] = u'0';
  }
  return u'1' + digits;
}

// Digits that stand for digits x 10^exponent, rounded to `decimals` places
// and given as the count of 10^-decimals.
QString DigitsAtDecimals(QString digits, int32_t exponent, int32_t decimals) {
  const int32_t drop = -exponent - decimals;
  // The value is below a tenth of the last place kept. When `drop` equals the number of digits,
  // the first digit still decides: 0.006 at two decimals drops all fifteen, sees the 6 and gives
  // "1", that is 0.01.
  if (drop > digits.size())
    return QStringLiteral("0");
  if (drop > 0) {
    const bool up = digits[digits.size() - drop] >= u'5';
    digits.chop(drop);
    if (digits.isEmpty())
      digits = QStringLiteral("0");
    return up ? IncrementDigits(digits) : digits;
  }
  return digits + QString(-drop, u'0');
}

QString GroupedThousands(const QString& integerDigits, QChar separator) {
  if (separator.isNull())
    return integerDigits;
  QString grouped;
  for (qsizetype i = 0; i < integerDigits.size(); ++i) {
    // Counted from the right: in "1234567" the separator goes in where six and three digits
    // remain, before the 2 and the 5.
    if (i > 0 && (integerDigits.size() - i) % 3 == 0)
      grouped += separator;
    grouped += integerDigits[i];
  }
  return grouped;
}

}  // namespace

QString FloatToStrFNumber(Extended value, int32_t decimals, const TFormatSettings& settings) {
  if (!std::isfinite(value))
    return FloatToStr(value, settings);
  decimals = std::clamp(decimals, 0, 18);
  const FloatDecimal decimal = FloatToDecimal(value);
  QString digits =
      DigitsAtDecimals(QString::number(decimal.digits < 0 ? -decimal.digits : decimal.digits),
                       decimal.exponent, decimals);
  // Leaves at least one digit before the separator: "5" at two decimals becomes "005", shown as
  // 0.05.
  if (digits.size() <= decimals)
    digits.prepend(QString(decimals - digits.size() + 1, u'0'));
  QString integerDigits = digits.left(digits.size() - decimals);
  while (integerDigits.size() > 1 && integerDigits.front() == u'0')
    integerDigits.remove(0, 1);
  // Judged after the rounding, so -0.001 at two decimals gives 0.00 without a minus.
  const bool zero = !std::any_of(digits.begin(), digits.end(), [](QChar c) { return c != u'0'; });
  QString text = decimal.digits < 0 && !zero ? QStringLiteral("-") : QString();
  text += GroupedThousands(integerDigits, settings.ThousandSeparator);
  if (decimals > 0)
    text += settings.DecimalSeparator + digits.right(decimals);
  return text;
}

}  // namespace blankor::platform
