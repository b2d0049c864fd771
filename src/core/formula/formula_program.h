// The expression parser's compiled form: a straight program over value
// slots. Its steps come in the order in which the parser's passes meet them
// (nested brackets first, then signs and numbers, names, implicit products,
// "*" "/" ":", the sum, the comparisons), so that errors and calls of the
// caller's events come in that order too. Every step writes a slot of its
// own, and the slots keep their storage between runs. Steps over constants
// that succeed are done once by the compiler.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "core/formula/formula_parse.h"

namespace blankor::core {

class TKemoLIBMathFunction;

namespace formula {

struct TFailure {
  TKemoLIBFormulaParseError Code = TKemoLIBFormulaParseError::fpe_none;
  QString Text;
  qsizetype Pos = -1;
};

// A name met in the formula; its resolver may keep the function it found.
struct TNameCall {
  QString Name;         // as written, trimmed
  QString CallText;     // the name and the bracket that follows it
  int32_t Params = -1;  // slot of the bracket's values; -1 without one
  bool Negate = false;
  qsizetype Pos = -1;       // where the name token ends
  qsizetype StartPos = -1;  // its first character
  TKemoLIBMathFunction* Function = nullptr;
  uint32_t Generation = 0;
};

class TNameResolver {
 public:
  // Fills `values` for the name; false with `failure` set when it cannot.
  virtual bool ResolveName(TNameCall& call, const TFormulaValues& params, TFormulaValues& values,
                           TFailure& failure) = 0;

 protected:
  ~TNameResolver() = default;
};

enum class TOp : uint8_t { Fail, Concat, Resolve, Multiply, Divide, Sum, Compare };

struct TInstr {
  TOp Op = TOp::Fail;
  char16_t Mark = 0;          // Compare: "<", "=" or ">"
  bool InComparison = false;  // Sum: the level compares, so Booleans are passed over
  TKemoLIBFormulaParseError Code = TKemoLIBFormulaParseError::fpe_none;  // Fail
  int32_t Dst = -1;
  int32_t A = -1;      // operand slot; Concat and Sum: first list entry; Resolve: the call
  int32_t B = -1;      // operand slot; Concat and Sum: entry count
  int32_t TextA = -1;  // Fail: the whole message
  int32_t TextB = -1;
  int32_t TextAll = -1;  // the source text of the whole operation
  int32_t Pos = -1;
};

struct TSumTerm {
  int32_t Slot = -1;
  int32_t Sign = 1;
  int32_t Text = -1;
  int32_t Pos = -1;
};

class TProgram {
 public:
  static std::unique_ptr<TProgram> Compile(const QString& formula, QChar decimalSeparator,
                                           QChar thousandSeparator);

  // False with `failure` set when the formula ends in an error.
  bool Run(TNameResolver& names, TFailure& failure);
  // The values of a run that succeeded.
  const TFormulaValues& Result() const { return slots_[static_cast<std::size_t>(result_)]; }

 private:
  friend class TCompiler;

  bool Step(const TInstr& in, TNameResolver& names, TFailure& failure);
  // The steps that depend on nothing but their operands.
  bool Compute(const TInstr& in, TFailure& failure);
  bool Concat(const TInstr& in);
  bool Resolve(const TInstr& in, TNameResolver& names, TFailure& failure);
  bool Multiply(const TInstr& in, TFailure& failure);
  bool Divide(const TInstr& in, TFailure& failure);
  bool Sum(const TInstr& in, TFailure& failure);
  bool Compare(const TInstr& in, TFailure& failure);
  bool StoreFloat(int32_t dst, platform::Extended value, const TInstr& in, TFailure& failure);
  bool Negate(TFormulaValues& values, const QString& text, qsizetype pos, TFailure& failure);
  bool Fail(TFailure& failure, TKemoLIBFormulaParseError code, int32_t text, int32_t pos) const;

  TFormulaValues& SlotAt(int32_t slot) { return slots_[static_cast<std::size_t>(slot)]; }
  QString TextAt(int32_t text) const;

  std::vector<TInstr> code_;
  std::vector<TFormulaValues> slots_;  // constants are filled once by the compiler
  // A text of a step: a stretch of the formula, trimmed when read (so that
  // long formulas hold no copies of themselves), or a text of its own.
  struct TTextRef {
    qsizetype Start = 0;
    qsizetype Length = 0;
    int32_t Own = -1;
  };
  QString source_;
  std::vector<TTextRef> texts_;
  std::vector<QString> ownTexts_;
  std::vector<TSumTerm> terms_;
  std::vector<int32_t> lists_;
  std::vector<TNameCall> calls_;
  int32_t result_ = -1;
};

// The message of `code` with `detail` in place of its "%1".
TFailure MakeFailure(TKemoLIBFormulaParseError code, const QString& detail, qsizetype pos);

}  // namespace formula
}  // namespace blankor::core
