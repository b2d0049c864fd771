// The expression parser of form-field formulas: typed values, the four
// arithmetic operators, comparisons, brackets with parameter lists, text
// literals, implicit multiplication, registered functions and names that the
// caller resolves. It never raises: a failure ends the evaluation with an
// error code, a Polish message and a position.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <QString>

#include "platform/currency.h"
#include "platform/format_settings.h"

namespace blankor::core {

enum class TKemoLIBFormulaParseError : uint8_t {
  fpe_none,
  fpe_divideByZero,
  fpe_WrongType,
  fpe_WrongTypes,
  fpe_WrongPlaceMark,
  fpe_UnexpectedChar,
  fpe_FloatError,
  fpe_SubtractText,
  fpe_MathFunctionErr,
  fpe_bracketInExpectedEndOff,
  fpe_TooManyDecimalSeparators,
  fpe_ThousandSeparatorInWrongPlace,
  fpe_WrongNamberOfParameters,
  fpe_WrongTypeOfParameters,
  fpe_unknownSymbol,
  fpe_ResultWrongType,
};

// The message of an error code, "%1" (and "%2") standing where a detail goes;
// empty for fpe_none and for fpe_WrongNamberOfParameters, whose functions
// write their own text.
QString FormulaParseErrorMessage(TKemoLIBFormulaParseError code);

// A typed value: nothing, an integer, a floating-point number, a Boolean or
// a text.
using TFormulaValue = std::variant<std::monostate, int64_t, platform::Extended, bool, QString>;
using TFormulaValues = std::vector<TFormulaValue>;

inline bool IsNumericValue(const TFormulaValue& value) {
  return std::holds_alternative<int64_t>(value) ||
         std::holds_alternative<platform::Extended>(value);
}

// The value of an integer or floating-point value; 0 for any other.
inline platform::Extended NumericValue(const TFormulaValue& value) {
  if (const int64_t* whole = std::get_if<int64_t>(&value))
    return static_cast<platform::Extended>(*whole);
  if (const platform::Extended* real = std::get_if<platform::Extended>(&value))
    return *real;
  return 0;
}

namespace formula {
class TProgram;
struct TFailure;
struct TSlot;
}  // namespace formula

// A formula is compiled once, when it is first evaluated after a change of
// its text or of the separators, and evaluated from the compiled program;
// setting the same text again only marks it for a new evaluation.
class TKemoLIBFormulaParse {
 public:
  // Sender, the name as written (trimmed), the values of the bracket that
  // follows it (empty when none does), the result, whether it was handled.
  using TGetValueEvent =
      std::function<void(TKemoLIBFormulaParse* Sender, const QString& Name,
                         const TFormulaValues& Params, TFormulaValue& Value, bool& Handled)>;
  using TGetValueExtEvent =
      std::function<void(TKemoLIBFormulaParse* Sender, const QString& Name,
                         const TFormulaValues& Params, TFormulaValues& Values, bool& Handled)>;

  // The internal separators start as U+00AE and U+00A0, so that a caller
  // sets its own.
  TKemoLIBFormulaParse();
  TKemoLIBFormulaParse(const TKemoLIBFormulaParse&) = delete;
  TKemoLIBFormulaParse& operator=(const TKemoLIBFormulaParse&) = delete;
  virtual ~TKemoLIBFormulaParse();

  const QString& Formula() const { return FFormula; }
  // Clears the results, the error and the evaluated flag.
  void SetFormula(const QString& Value);

  QChar InternalDecimalSeparator() const { return FS.DecimalSeparator; }
  void SetInternalDecimalSeparator(QChar Value);
  QChar InternalThousandSeparator() const { return FS.ThousandSeparator; }
  void SetInternalThousandSeparator(QChar Value);

  // These evaluate the formula first when it has not been evaluated since
  // the last SetFormula.
  TKemoLIBFormulaParseError ErrorCode();
  const QString& ErrorText();
  const TFormulaValues& Results();
  // The first result when it is a number, 0 when there is none; any other
  // result records fpe_ResultWrongType and gives 0.
  platform::Extended ResultValue();

  // 0-based; -1 when there is no error. Does not evaluate.
  qsizetype ErrorPos() const { return FErrorPos; }

  // Evaluates now.
  virtual void Calculate();

  // When OnGetValueExt is set it alone is asked.
  TGetValueEvent OnGetValue;
  TGetValueExtEvent OnGetValueExt;

 private:
  void EnsureCalculated() {
    if (!FCalculated)
      Calculate();
  }
  // After a run that failed, or during which the program was dropped or
  // another compiled.
  void Finish(std::unique_ptr<formula::TProgram> program, bool succeeded, bool fits);
  // A function's flag on its result, answered beside the results.
  void TakeFlaggedError(const formula::TFailure& flagged);
  void SetSeparator(QChar& separator, QChar Value);
  // The compiled program no longer fits the text or the separators.
  void DropProgram();
  // Brings the outcome of the program's last run into ResultValues.
  void TakeResults();

  QString FFormula;
  bool FCalculated = false;
  TKemoLIBFormulaParseError FErrorCode = TKemoLIBFormulaParseError::fpe_none;
  qsizetype FErrorPos = -1;
  QString FErrorText;
  platform::TFormatSettings FS;
  // Filled from the program only when asked for: ResultValue reads a number
  // from the program's result, which FResult points at until then.
  TFormulaValues ResultValues;
  const formula::TSlot* FResult = nullptr;
  std::unique_ptr<formula::TProgram> FProgram;
  // Counts the programs dropped, so that a run knows whether its program
  // still fits when it ends.
  uint32_t FProgramsDropped = 0;
};

}  // namespace blankor::core
