#include "platform/number_conversion.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/exceptions.h"

namespace blankor::platform {
namespace {

int DigitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  int digit = -1;
  if (u >= u'0' && u <= u'9')
    digit = u - u'0';
  else if (u >= u'a' && u <= u'f')
    digit = u - u'a' + 10;
  else if (u >= u'A' && u <= u'F')
    digit = u - u'A' + 10;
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
  if (i == text.size())
    return false;
  magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0)
      return false;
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
  if (!hex && !negative && magnitude > maxPositive)
    return false;
  const Unsigned bits = static_cast<Unsigned>(magnitude);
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

QString FloatToStr(Extended value, const TFormatSettings& settings) {
  if (std::isnan(value))
    return QStringLiteral("NAN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  QString text = QString::fromLatin1(buffer, result.ptr - buffer);
  const qsizetype e = text.indexOf(u'e');
  if (e >= 0) {
    // "1.5e-07" becomes "1.5E-7", "1e+20" becomes "1E20".
    const bool negativeExponent = text[e + 1] == u'-';
    QString exponentDigits = text.mid(e + 2);
    while (exponentDigits.size() > 1 && exponentDigits.startsWith(u'0'))
      exponentDigits.remove(0, 1);
    text =
        text.left(e) + u'E' + (negativeExponent ? QStringLiteral("-") : QString()) + exponentDigits;
  }
  text.replace(u'.', settings.DecimalSeparator);
  return text;
}

}  // namespace blankor::platform
