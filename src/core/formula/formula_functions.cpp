/*
 * Keeps the functions that formulas call by name and runs them. Registration stores only a
 * factory; FindMathFunction makes the instance on first use and hands out a plain pointer that the
 * registry goes on owning. A call then goes through Evaluate into the function's ResultArray,
 * which leaves values in the result list and a possible error in the instance. Shutting down frees
 * the instances and raises the generation, by which holders of a pointer learn that it is stale.
 */
#include "core/formula/formula_functions.h"

#include <cmath>
#include <map>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using platform::Extended;
using enum TKemoLIBFormulaParseError;

// As the map's order this also decides which names are the same: "SQRT" and "sqrt" are one key.
struct TCaseInsensitiveLess {
  bool operator()(const QString& a, const QString& b) const {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  }
};

struct TRegistered {
  TKemoLIBMathFunctionFactory Create = nullptr;
  // Null until FindMathFunction first needs it.
  std::unique_ptr<TKemoLIBMathFunction> Instance;
};

struct TRegistry {
  std::map<QString, TRegistered, TCaseInsensitiveLess> Functions;
  uint32_t Generation = 0;
  bool StandardRegistered = false;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// The text a parameter shows in a message; empty for one without a text.
QString ParamText(const TFormulaValue& param) {
  if (const QString* text = std::get_if<QString>(&param))
    return *text;
  if (const bool* flag = std::get_if<bool>(&param))
    return *flag ? QStringLiteral("True") : QStringLiteral("False");
  return {};
}

// The platform's invalid-operation error, which the parser reports as a
// calculation error in the call.
[[noreturn]] void ThrowInvalidOperation() {
  throw platform::Exception(QStringLiteral("Invalid floating point operation"));
}

// Small enough to be inlined: an extended argument passed to a call goes
// through memory.
Extended SquareRoot(Extended value) {
  if (value < 0)
    ThrowInvalidOperation();
  return std::sqrt(value);
}

Extended Square(Extended value) {
  return value * value;
}

}  // namespace

Extended TKemoLIBMathFunction::ResultValue() {
  return 0;
}

void TKemoLIBMathFunction::ResultArray(TFormulaValues& Result) {
  Result.assign(1, ResultValue());
}

// The instance is shared between calls, and SetWrongParameter only sets an error, so the old one
// must be cleared before ResultArray runs.
void TKemoLIBMathFunction::Evaluate(const TFormulaValues& params, TFormulaValues& result) {
  SetParams(params);
  FErrorCode = fpe_none;
  FErrorText.clear();
  ResultArray(result);
}

void TKemoLIBMathFunction::SetWrongParameter(const TFormulaValue& param,
                                             const QString& functionName) {
  FErrorCode = fpe_WrongTypeOfParameters;
  // Both texts go in through one arg call, so a "%2" inside the parameter's own text is not filled
  // in by the function name.
  FErrorText = FormulaParseErrorMessage(fpe_WrongTypeOfParameters)
                   .arg(u'"' + ParamText(param) + u'"', functionName);
}

// Parameters 4, a non-numeric one and 9 give the results 2 and 3 plus the wrong-parameter error;
// as ErrorFlagsResult is false here, the parser then ends the evaluation without results.
void TKemoLIB_sqrt::ResultArray(TFormulaValues& Result) {
  MapNumericParams<SquareRoot>(Result, Name());
}

void TKemoLIB_sqr::ResultArray(TFormulaValues& Result) {
  MapNumericParams<Square>(Result, Name());
}

void RegisterMathFunction(const QString& name, TKemoLIBMathFunctionFactory create) {
  Registry().Functions.try_emplace(name, TRegistered{create, nullptr});
}

void RegisterStandardMathFunctions() {
  TRegistry& registry = Registry();
  if (registry.StandardRegistered)
    return;
  registry.StandardRegistered = true;
  RegisterMathFunctions<TKemoLIB_sqrt, TKemoLIB_sqr>();
}

TKemoLIBMathFunction* FindMathFunction(const QString& name) {
  auto& functions = Registry().Functions;
  const auto found = functions.find(name);
  if (found == functions.end())
    return nullptr;
  TRegistered& registered = found->second;
  if (!registered.Instance)
    registered.Instance = registered.Create();
  return registered.Instance.get();
}

uint32_t MathFunctionsGeneration() {
  return Registry().Generation;
}

void ShutDownFormulaFunctions() {
  TRegistry& registry = Registry();
  registry.Functions.clear();
  // With the flag lowered, the next parser made registers the standard functions again. The
  // generation is raised and not reset, so it differs from the one that callers noted before.
  registry.StandardRegistered = false;
  ++registry.Generation;
}

}  // namespace blankor::core
