/*
 * Evaluates a formula text by compiling it into a program, which is kept and run again while text
 * and separators stay the same. Calculate runs the program with a TParserNames, which answers each
 * name from the caller's events or from the registered functions. After a good run FResult points
 * into the kept program, and ResultValues is filled only when a caller wants the list or the
 * program is about to go. So FResult must be copied out or set to null before FProgram is freed or
 * replaced.
 */
#include "core/formula/formula_parse.h"

#include <iterator>

#include "core/formula/formula_functions.h"
#include "core/formula/formula_program.h"

namespace blankor::core {
namespace {

using platform::Extended;
using enum TKemoLIBFormulaParseError;

// Indexed by the numeric value of the error code, so the order must follow the enum; the assertion
// below checks only the number of entries, not their order.
constexpr const char16_t* kMessages[] = {
    u"",
    u"Wystąpiło dzielenie przez zero.",
    u"Składnik \"%1\" jest niewłaściwego typu - oczekiwano liczby.",
    u"Wystąpiły różne typy składników.",
    u"Znak \"%1\" jest na niewłaściwym miejscu",
    u"Wystąpił nieoczekiwany znak \"%1\".",
    u"Zbyt duża liczba \"%1\".",
    u"Tekstów nie można odejmować.",
    u"Błąd obliczeń w \"%1\".",
    u"Nie wystąpił oczekiwany znak \"%1\".",
    u"W liczbie %1 wpisano zbyt dużo znaków dziesiętnych.",
    u"W tekście %1 znak separatora tysięcy jest na niewłaściwym miejscu.",
    u"",
    u"Parametr %1 funkcji \"%2\" jest niewłaściwego typu.",
    u"Wystąpił nieznany symbol \"%1\".",
    u"Niewłaściwy typ wyniku.",
};
static_assert(std::size(kMessages) == static_cast<std::size_t>(fpe_ResultWrongType) + 1);

// Names go to the caller's events first, then to the registered functions.
class TParserNames final : public formula::TNameResolver {
 public:
  explicit TParserNames(TKemoLIBFormulaParse& parser) : parser_(parser) {}

  bool ResolveName(formula::TNameCall& call, const TFormulaValues& params, TFormulaValues& values,
                   formula::TFailure& failure) override {
    bool handled = false;
    try {
      handled = AskEvents(call.Name, params, values);
    } catch (...) {
      // An exception from the caller's event becomes a calculation error placed at this call, and
      // the registered functions are not asked.
      failure = formula::MakeFailure(fpe_MathFunctionErr, call.CallText, call.Pos);
      return false;
    }
    return handled || CallFunction(call, params, values, failure);
  }

  // The first error that a function gave as a flag on its result.
  const formula::TFailure& FlaggedError() const { return flagged_; }

 private:
  bool AskEvents(const QString& name, const TFormulaValues& params, TFormulaValues& values) {
    bool handled = false;
    // Only one event is asked: when OnGetValueExt is set, OnGetValue is passed over even if the
    // first leaves the name unhandled.
    if (parser_.OnGetValueExt) {
      values.clear();
      parser_.OnGetValueExt(&parser_, name, params, values, handled);
    } else if (parser_.OnGetValue) {
      // The list is reused from call to call, so its one value is emptied lest the handler see an
      // earlier result.
      values.resize(1);
      values.front() = std::monostate();
      parser_.OnGetValue(&parser_, name, params, values.front(), handled);
    }
    return handled;
  }

  // Names that no event handled go to the registered functions.
  bool CallFunction(formula::TNameCall& call, const TFormulaValues& params, TFormulaValues& values,
                    formula::TFailure& failure) {
    TKemoLIBMathFunction* function = Function(call);
    if (function == nullptr) {
      failure = formula::MakeFailure(fpe_unknownSymbol, call.Name, call.StartPos);
      return false;
    }
    try {
      function->Evaluate(params, values);
    } catch (...) {
      failure = formula::MakeFailure(fpe_MathFunctionErr, call.CallText, call.Pos);
      return false;
    }
    if (function->ErrorCode() == fpe_none)
      return true;
    if (!function->ErrorFlagsResult()) {
      failure = {function->ErrorCode(), function->ErrorText(), call.Pos};
      return false;
    }
    // A flagged error lets the run go on, so later calls may flag errors too; the first one is
    // kept.
    if (flagged_.Code == fpe_none)
      flagged_ = {function->ErrorCode(), function->ErrorText(), call.Pos};
    return true;
  }

  // The call keeps the function it found until the registry frees it.
  static TKemoLIBMathFunction* Function(formula::TNameCall& call) {
    const uint32_t generation = MathFunctionsGeneration();
    // A changed generation means the kept pointer may refer to a freed instance. A name that was
    // not found stays null and is sought again at each call, so a function registered later is
    // still picked up.
    if (call.Function == nullptr || call.Generation != generation) {
      call.Function = FindMathFunction(call.Name);
      call.Generation = generation;
    }
    return call.Function;
  }

  TKemoLIBFormulaParse& parser_;
  formula::TFailure flagged_;
};

}  // namespace

QString FormulaParseErrorMessage(TKemoLIBFormulaParseError code) {
  return QString::fromUtf16(kMessages[static_cast<std::size_t>(code)]);
}

TKemoLIBFormulaParse::TKemoLIBFormulaParse() {
  FS.DecimalSeparator = QChar(0x00AE);
  FS.ThousandSeparator = QChar(0x00A0);
  RegisterStandardMathFunctions();
}

TKemoLIBFormulaParse::~TKemoLIBFormulaParse() = default;

// Giving the same text again keeps the compiled program but asks for a new calculation, as the
// values behind its names may have changed. FResult is set to null before DropProgram, so the old
// results are not copied out just to be thrown away.
void TKemoLIBFormulaParse::SetFormula(const QString& Value) {
  FCalculated = false;
  FResult = nullptr;
  ResultValues.clear();
  if (Value != FFormula) {
    FFormula = Value;
    DropProgram();
  }
  FErrorCode = fpe_none;
  FErrorText.clear();
  FErrorPos = -1;
}

void TKemoLIBFormulaParse::SetInternalDecimalSeparator(QChar Value) {
  SetSeparator(FS.DecimalSeparator, Value);
}

void TKemoLIBFormulaParse::SetInternalThousandSeparator(QChar Value) {
  SetSeparator(FS.ThousandSeparator, Value);
}

// The separators are compiled into the program, so a change makes it useless; setting the same one
// again costs nothing.
void TKemoLIBFormulaParse::SetSeparator(QChar& separator, QChar Value) {
  if (separator == Value)
    return;
  separator = Value;
  DropProgram();
}

void TKemoLIBFormulaParse::DropProgram() {
  // Must come before the reset, as FResult points into the program. The counter tells a Calculate
  // still under way that the program it holds no longer fits.
  TakeResults();
  FProgram.reset();
  ++FProgramsDropped;
}

void TKemoLIBFormulaParse::TakeResults() {
  if (FResult == nullptr)
    return;
  FResult->CopyTo(ResultValues);
  FResult = nullptr;
}

TKemoLIBFormulaParseError TKemoLIBFormulaParse::ErrorCode() {
  EnsureCalculated();
  return FErrorCode;
}

const QString& TKemoLIBFormulaParse::ErrorText() {
  EnsureCalculated();
  return FErrorText;
}

const TFormulaValues& TKemoLIBFormulaParse::Results() {
  EnsureCalculated();
  TakeResults();
  return ResultValues;
}

Extended TKemoLIBFormulaParse::ResultValue() {
  EnsureCalculated();
  // A single number is read straight from the program, without filling ResultValues.
  if (FResult != nullptr && FResult->IsNumber())
    return FResult->Number();
  const TFormulaValues& results = Results();
  if (results.empty())
    return 0;
  if (IsNumericValue(results.front()))
    return NumericValue(results.front());
  // This error arises only when a number is asked for; Results gives the same values without it.
  FErrorCode = fpe_ResultWrongType;
  FErrorText = FormulaParseErrorMessage(fpe_ResultWrongType);
  return 0;
}

void TKemoLIBFormulaParse::Calculate() {
  FCalculated = true;
  FErrorCode = fpe_none;
  FErrorText.clear();
  FErrorPos = -1;
  FResult = nullptr;
  ResultValues.clear();
  if (FFormula.isEmpty())
    return;
  try {
    if (!FProgram) [[unlikely]]
      FProgram = formula::TProgram::Compile(FFormula, FS.DecimalSeparator, FS.ThousandSeparator);
    // A name handler may give this parser another formula, or evaluate it
    // again, while the program runs: the running program is held here, and
    // goes back only when nothing dropped it meanwhile.
    std::unique_ptr<formula::TProgram> program = std::move(FProgram);
    // If the count is 3 here and a handler sets another formula, DropProgram makes it 4, and the
    // program just run is not put back.
    const uint32_t dropped = FProgramsDropped;
    TParserNames names(*this);
    const bool succeeded = program->Run(names);
    if (succeeded) [[likely]]
      TakeFlaggedError(names.FlaggedError());
    // The short way below needs a run that succeeded, no drop meanwhile and an empty FProgram. A
    // filled FProgram means that a handler had this parser evaluate again, which compiled a second
    // program.
    if (!succeeded || dropped != FProgramsDropped || FProgram) [[unlikely]] {
      Finish(std::move(program), succeeded, dropped == FProgramsDropped);
      return;
    }
    FResult = &program->Result();
    FProgram = std::move(program);
  } catch (...) {
    // Anything but a formula error ends the evaluation without a result or
    // a message.
    FResult = nullptr;
    ResultValues.clear();
  }
}

// The error stands beside the results, which stay valid.
void TKemoLIBFormulaParse::TakeFlaggedError(const formula::TFailure& flagged) {
  if (flagged.Code == fpe_none) [[likely]]
    return;
  FErrorCode = flagged.Code;
  FErrorText = flagged.Text;
  FErrorPos = flagged.Pos;
}

// Ends a run that failed or during which a handler changed the parser. `fits` says that the
// program still belongs to the current formula and separators; only then is it kept, taking the
// place of one that a nested evaluation left.
void TKemoLIBFormulaParse::Finish(std::unique_ptr<formula::TProgram> program, bool succeeded,
                                  bool fits) {
  // A nested evaluation may have left this pointing into its own program, which is freed below
  // when the outer one goes back.
  FResult = nullptr;
  if (!succeeded) {
    const formula::TFailure& failure = program->Failure();
    FErrorCode = failure.Code;
    FErrorText = failure.Text;
    FErrorPos = failure.Pos;
    ResultValues.clear();
  } else if (fits) {
    FResult = &program->Result();
  } else {
    // The program is freed on return, so its values must be copied rather than pointed to.
    program->Result().CopyTo(ResultValues);
  }
  if (fits)
    FProgram = std::move(program);
}

}  // namespace blankor::core
