/*
 * Converts the text of a date or number field when its value is asked for. In both classes a
 * setter given a different text drops the cached value, and ResultValue sets fs_calculated only
 * after a successful conversion. Err changes only when a conversion runs, so after an empty text
 * it still tells of the one before.
 */
#include "core/text/analysers.h"

#include <cmath>
#include <locale.h>
#include <optional>
#include <stdlib.h>
#include <string>

#include "core/text/date_pictures.h"
#include "core/text/number_texts.h"
#include "core/text/text_utils.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

qsizetype SkipDigits(QStringView text, qsizetype i) {
  while (i < text.size() && IsDecimalDigit(text[i]))
    ++i;
  return i;
}

bool IsSign(QStringView text, qsizetype i) {
  return i < text.size() && (text[i] == u'+' || text[i] == u'-');
}

// The length of the longest start of `text` that reads as a number.
qsizetype NumberPrefixLength(QStringView text) {
  // For "-1.5e+x" the digits start at 1, the fraction ends at 4, and the exponent has no digit, so
  // the answer is 4: "-1.5".
  const qsizetype start = IsSign(text, 0) ? 1 : 0;
  qsizetype end = SkipDigits(text, start);
  bool digits = end > start;
  if (end < text.size() && text[end] == u'.') {
    const qsizetype fractionEnd = SkipDigits(text, end + 1);
    // Digits on one side of the point are enough: "5." and ".5" count, a lone "." does not.
    digits = digits || fractionEnd > end + 1;
    end = fractionEnd;
  }
  if (!digits)
    return 0;
  if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
    const qsizetype exponent = IsSign(text, end + 1) ? end + 2 : end + 1;
    if (exponent < text.size() && IsDecimalDigit(text[exponent]))
      end = SkipDigits(text, exponent);
  }
  return end;
}

// Empty when the value lies beyond the extended range.
std::optional<platform::Extended> ReadNumber(QStringView text) {
  // Cut first because strtold_l would also take "inf", "nan" and hexadecimal; "0x1F" is reduced to
  // "0" here.
  const std::string ascii = text.first(NumberPrefixLength(text)).toLatin1().toStdString();
  if (ascii.empty())
    return 0;
  // The "C" locale, whatever the user's: the point is always the decimal separator.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  const platform::Extended value = strtold_l(ascii.c_str(), nullptr, cLocale);
  // With only digits let through, infinity can come from nothing but overflow.
  if (std::isinf(value))
    return std::nullopt;
  return value;
}

// Blanks and control characters, as the run-time library trims them.
constexpr platform::CharSet kBlanks = platform::CharSet::Range(u'\0', u' ');

}  // namespace

void TDateAnalyze::SetDateText(const QString& value) {
  if (value == FDateText)
    return;
  FDateText = value;
  FResultValue = 0;
  FState.setFlag(TFormulaState::fs_calculated, false);
}

platform::TDateTime TDateAnalyze::ResultValue() {
  if (FDateText.isEmpty())
    return 0;
  if (FState.testFlag(TFormulaState::fs_calculated))
    return FResultValue;
  try {
    FResultValue = StrToDateByFormat(FDateText, FDateFormat);
  } catch (const platform::Exception&) {
    FErr = 1;
    return 0;
  }
  FState.setFlag(TFormulaState::fs_calculated);
  FErr = 0;
  return FResultValue;
}

void TFormula::SetFormula(const QString& value) {
  if (value == FFormula)
    return;
  FFormula = value;
  FResultValue = 0;
  FState.setFlag(TFormulaState::fs_calculated, false);
}

platform::Extended TFormula::ResultValue() {
  if (FFormula.isEmpty())
    return 0;
  if (FState.testFlag(TFormulaState::fs_calculated))
    return FResultValue;
  // The prefix is measured from the first character, so without trimming " 12" would read as 0.
  const std::optional<platform::Extended> value = ReadNumber(TrimChars(FFormula, kBlanks));
  if (!value) {
    FErr = 1;
    return 0;
  }
  FResultValue = *value;
  FState.setFlag(TFormulaState::fs_calculated);
  FErr = 0;
  return FResultValue;
}

}  // namespace blankor::core
