// Number texts of the run-time layer: integers and floating-point numbers
// read in two separator settings; what reads writes back and reads again
// the same, and FloatToStr writes what its rules give.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;
using platform::Extended;

namespace {

// TryStrToInt serves as the reference: its answer decides what StrToInt and StrToIntDef must do
// with the same text.
void CheckIntegers(const QString& text) {
  int32_t value = 0;
  const bool reads = platform::TryStrToInt(text, value);
  Require(reads == fuzz::CompletesOr<platform::EConvertError>([&] { platform::StrToInt(text); }),
          "StrToInt raises exactly where TryStrToInt refuses", text);
  // Flipping the lowest bit makes a fallback that always differs from the value, so a fallback
  // returned by mistake shows up: for 7 it is 6.
  Require(platform::StrToIntDef(text, reads ? value ^ 1 : 7) == (reads ? value : 7),
          "StrToIntDef answers the value or the fallback", text);
  int32_t again = 0;
  if (reads)
    Require(platform::TryStrToInt(QString::number(value), again) && again == value,
            "an integer read writes and reads back equal", text);
  int64_t wide = 0;
  if (platform::TryStrToInt64(text, wide))
    Require(platform::TryStrToInt64(QString::number(wide), wide), "an Int64 writes and reads back",
            text);
}

// Fifteen significant digits rounded half away from zero, trailing zeros
// dropped, the exponent form only below 1E-5 and from 1E15 on. None where
// the decimal digits cannot be had exactly, or where rounding moves the
// value across a limit of the exponent form.
std::optional<QString> ExpectedFloatText(Extended value, QChar decimal) {
  const Extended magnitude = std::fabs(value);
  // Zero falls under the lower limit too, so the code below can count on a first digit that is not
  // 0.
  if (!std::isfinite(value) || magnitude < 1e-300L || magnitude > 1e300L)
    return std::nullopt;
  char exact[1300];
  std::snprintf(exact, sizeof exact, "%.1200Le", magnitude);
  // Skipping the second character drops the decimal point, so digits[0] is the leading digit and
  // digits[15] the first one past the fifteen kept.
  std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 1200);
  const int exactExponent = std::atoi(std::strchr(exact, 'e') + 1);
  int exponent = exactExponent;
  std::string kept = digits.substr(0, 15);
  // The sixteenth digit alone settles the rounding because the digits are exact and not already
  // rounded. They come from the magnitude, so rounding up means away from zero for negative values
  // too.
  if (digits[15] >= '5') {
    int i = 14;
    for (; i >= 0 && kept[i] == '9'; --i)
      kept[i] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      // All fifteen digits were nines and are now zeros, so the carry becomes a new leading 1. For
      // 999999999999999.5 the exponent goes from 14 to 15, which crosses into the exponent form,
      // and the check below then answers none.
      kept = "1" + kept.substr(0, 14);
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0')
    kept.pop_back();
  const auto exponentForm = [](int e) { return e < -5 || e >= 15; };
  if (exponentForm(exponent) != exponentForm(exactExponent))
    return std::nullopt;

  QString text = value < 0 ? QStringLiteral("-") : QString();
  const QString significant = QString::fromLatin1(kept);
  if (exponentForm(exponent)) {
    text += significant.left(1);
    if (significant.size() > 1)
      text += decimal + significant.mid(1);
    return text + u'E' + QString::number(exponent);
  }
  // The exponent counts from the first significant digit. For 0.0025 it is -3 and the digits are
  // 25, so two zeros go between the separator and the digits.
  if (exponent < 0)
    return text + u'0' + decimal + QString(-exponent - 1, u'0') + significant;
  // Zeros dropped earlier from the whole part are put back here: 1200 has the digits 12 and
  // exponent 3, so two zeros are added. For 1234.5 the first four digits are the whole part and
  // the 5 follows the separator.
  const QString whole = significant.left(exponent + 1);
  text += whole + QString(exponent + 1 - whole.size(), u'0');
  if (significant.size() > exponent + 1)
    text += decimal + significant.mid(exponent + 1);
  return text;
}

// Fifteen digits may not hold the whole of an Extended, so the value read back is not compared
// with the first one. What must stay the same is the text written from each.
void CheckFloats(const QString& text, const platform::TFormatSettings& settings) {
  Extended value = 0;
  const bool reads = platform::TryStrToFloat(text, value, settings);
  Require(reads == fuzz::CompletesOr<platform::EConvertError>(
                       [&] { platform::StrToFloat(text, settings); }),
          "StrToFloat raises exactly where TryStrToFloat refuses", text);
  if (!reads || !std::isfinite(value))
    return;
  const QString written = platform::FloatToStr(value, settings);
  if (value != 0) {
    if (const std::optional<QString> expected = ExpectedFloatText(value, settings.DecimalSeparator))
      Require(written == *expected, "FloatToStr writes fifteen digits by its rules",
              text + u" gave "_s + written + u", not "_s + *expected);
  }
  Extended back = 0;
  Require(platform::TryStrToFloat(written, back, settings), "what FloatToStr writes reads again",
          written);
  Require(platform::FloatToStr(back, settings) == written,
          "a number written by FloatToStr reads back equal", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  CheckIntegers(text);
  platform::TFormatSettings point;
  point.DecimalSeparator = u'.';
  platform::TFormatSettings comma;
  comma.DecimalSeparator = u',';
  CheckFloats(text, point);
  CheckFloats(text, comma);
  return 0;
}
