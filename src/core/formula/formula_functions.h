// Functions that formulas call by name, and the process-wide registry that
// finds them. Each registered class has one shared instance, made on first
// use, which keeps its state between calls.
#pragma once

#include <memory>

#include <QString>

#include "core/formula/formula_parse.h"

namespace blankor::core {

// A function class names itself with `static QString Name()`, the name by
// which formulas call it, and overrides ResultValue or ResultArray.
class TKemoLIBMathFunction {
 public:
  virtual ~TKemoLIBMathFunction() = default;

  // Copies the parameter values.
  void SetParams(const TFormulaValues& Value) { FParams = Value; }

  // 0 in this class.
  virtual platform::Extended ResultValue();
  // Fills Result, whose storage the parser keeps from call to call; this
  // class gives the one value ResultValue.
  virtual void ResultArray(TFormulaValues& Result);

  // One call as the parser makes it: the parameters (an empty list when the
  // formula gives none, never those of an earlier call), a cleared error,
  // then ResultArray.
  void Evaluate(const TFormulaValues& params, TFormulaValues& result);

  TKemoLIBFormulaParseError ErrorCode() const { return FErrorCode; }
  const QString& ErrorText() const { return FErrorText; }
  // A function whose error is a flag on its result: the evaluation goes on
  // with the result and answers the error beside it. Any other function's
  // error ends the evaluation without results.
  virtual bool ErrorFlagsResult() const { return false; }

 protected:
  // Records fpe_WrongTypeOfParameters for a parameter of `functionName`.
  void SetWrongParameter(const TFormulaValue& param, const QString& functionName);
  // One result per numeric parameter, `Compute` of its value; any other
  // parameter records the wrong-parameter error and is passed over.
  template <platform::Extended (*Compute)(platform::Extended)>
  void MapNumericParams(TFormulaValues& Result, const QString& functionName) {
    Result.clear();
    for (const TFormulaValue& param : FParams) {
      if (IsNumericValue(param))
        Result.emplace_back(Compute(NumericValue(param)));
      else
        SetWrongParameter(param, functionName);
    }
  }

  TFormulaValues FParams;
  TKemoLIBFormulaParseError FErrorCode = TKemoLIBFormulaParseError::fpe_none;
  QString FErrorText;
};

// "sqrt": the square root of each numeric parameter; a negative one is a
// calculation error.
class TKemoLIB_sqrt : public TKemoLIBMathFunction {
 public:
  static QString Name() { return QStringLiteral("sqrt"); }
  void ResultArray(TFormulaValues& Result) override;
};

// "sqr": the square of each numeric parameter.
class TKemoLIB_sqr : public TKemoLIBMathFunction {
 public:
  static QString Name() { return QStringLiteral("sqr"); }
  void ResultArray(TFormulaValues& Result) override;
};

using TKemoLIBMathFunctionFactory = std::unique_ptr<TKemoLIBMathFunction> (*)();

// Names compare without regard to letter case; the first registration of a
// name wins.
void RegisterMathFunction(const QString& name, TKemoLIBMathFunctionFactory create);

template <class... Functions>
void RegisterMathFunctions() {
  (RegisterMathFunction(
       Functions::Name(),
       []() -> std::unique_ptr<TKemoLIBMathFunction> { return std::make_unique<Functions>(); }),
   ...);
}

// sqrt and sqr; done once, when the first parser is made.
void RegisterStandardMathFunctions();

// The shared instance of the function registered under `name`, made on first
// use; null when no function has that name.
TKemoLIBMathFunction* FindMathFunction(const QString& name);
// Changes whenever instances are freed, so that callers holding one know to
// look it up again.
uint32_t MathFunctionsGeneration();

// Frees the shared instances and the registry at the program's end.
void ShutDownFormulaFunctions();

}  // namespace blankor::core
