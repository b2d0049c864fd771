// Texts typed into date and number fields, converted on first request and
// cached until the text changes; a text that cannot be converted gives 0 and
// Err 1 and is tried again at the next request.
#pragma once

#include <cstdint>

#include <QFlags>
#include <QString>

#include "platform/currency.h"
#include "platform/date_time.h"

namespace blankor::core {

enum class TFormulaState : uint8_t { fs_calculated = 1 };
using TFormulaStates = QFlags<TFormulaState>;

// A date text read by its picture (StrToDateByFormat).
class TDateAnalyze {
 public:
  const QString& DateFormat() const { return FDateFormat; }
  void SetDateFormat(const QString& value) { FDateFormat = value; }
  // Kept for the callers; the picture alone tells how the text reads.
  const QString& DateSeparator() const { return FDateSeparator; }
  void SetDateSeparator(const QString& value) { FDateSeparator = value; }
  const QString& DateText() const { return FDateText; }
  void SetDateText(const QString& value);
  int32_t Err() const { return FErr; }
  platform::TDateTime ResultValue();

 private:
  QString FDateFormat;
  QString FDateSeparator;
  QString FDateText;
  int32_t FErr = 0;
  platform::TDateTime FResultValue = 0;
  TFormulaStates FState;
};

// A number text with "." as decimal point and an optional sign and exponent,
// read as far as it goes: "12abc" gives 12, "abc" gives 0, both with Err 0.
// Only a value beyond the extended range is an error.
class TFormula {
 public:
  const QString& Formula() const { return FFormula; }
  // Err keeps its value until the next evaluation.
  void SetFormula(const QString& value);
  int32_t Err() const { return FErr; }
  platform::Extended ResultValue();

 private:
  int32_t FErr = 0;
  QString FFormula;
  platform::Extended FResultValue = 0;
  TFormulaStates FState;
};

}  // namespace blankor::core
