// The expression parser's compiled form: a straight program over value
// slots. Its steps come in the order in which the parser's passes meet them
// (nested brackets first, then signs and numbers, names, implicit products,
// "*" "/" ":", the sum, the comparisons), so that errors and calls of the
// caller's events come in that order too. Every step writes a slot of its
// own, and the slots keep their storage between runs, so that a run of a
// compiled formula allocates nothing. Steps over constants that succeed are
// done once by the compiler.
#pragma once

#include <cmath>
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

// The values of a step. The one number that most steps give is held as it
// is; any other outcome (none, several values, a text, a Boolean) is the
// list. A single number is never left in the list.
struct TSlot {
  enum class TShape : uint8_t { Integer, Float, List };

  bool IsNumber() const { return Shape != TShape::List; }
  platform::Extended Number() const {
    return Shape == TShape::Integer ? static_cast<platform::Extended>(Integer) : Float;
  }
  // The list's one value; null for a number and for a list of another size.
  const TFormulaValue* Single() const {
    return Shape == TShape::List && List.size() == 1 ? &List.front() : nullptr;
  }
  void SetInteger(int64_t value) {
    Shape = TShape::Integer;
    Integer = value;
  }
  void SetFloat(platform::Extended value) {
    Shape = TShape::Float;
    Float = value;
  }
  // After List was written: a single number in it becomes the slot's number.
  void ListWritten() {
    Shape = TShape::List;
    if (List.size() != 1)
      return;
    if (const int64_t* whole = std::get_if<int64_t>(&List.front()))
      SetInteger(*whole);
    else if (const platform::Extended* real = std::get_if<platform::Extended>(&List.front()))
      SetFloat(*real);
  }
  // The values as a list, for those who take them so (the parameters of a
  // call); a number is written into the list, whose storage stays.
  const TFormulaValues& Values() {
    if (IsNumber()) {
      List.resize(1);
      if (Shape == TShape::Integer)
        List.front() = Integer;
      else
        List.front() = Float;
    }
    return List;
  }
  void AppendTo(TFormulaValues& values) const;
  void CopyTo(TFormulaValues& values) const {
    values.clear();
    AppendTo(values);
  }

  TShape Shape = TShape::List;
  int64_t Integer = 0;
  platform::Extended Float = 0;
  TFormulaValues List;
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
  // Out of line, so that the places that may free a program stay small.
  ~TProgram();

  // False when the formula ends in an error, which Failure() then tells.
  bool Run(TNameResolver& names) {
    for (const TInstr& in : code_) {
      if (!Step(in, names))
        return false;
    }
    return true;
  }
  const TFailure& Failure() const { return failure_; }
  // The values of a run that succeeded.
  const TSlot& Result() const { return slots_[static_cast<std::size_t>(result_)]; }

 private:
  friend class TCompiler;

  bool Step(const TInstr& in, TNameResolver& names);
  // The steps that depend on nothing but their operands (and the failure
  // that the compiler put in).
  bool Compute(const TInstr& in);
  bool Concat(const TInstr& in);
  bool Resolve(const TInstr& in, TNameResolver& names);
  bool Multiply(const TInstr& in);
  bool Divide(const TInstr& in);
  bool Sum(const TInstr& in);
  bool SumOfAny(const TInstr& in);
  bool Compare(const TInstr& in);
  // An overflowing result is reported as a too large number, not kept as an
  // infinity. Inline: an extended argument of a call goes through memory.
  bool StoreFloat(TSlot& slot, platform::Extended value, const TInstr& in) {
    if (!std::isfinite(value))
      return Fail(TKemoLIBFormulaParseError::fpe_FloatError, in.TextAll, in.Pos);
    slot.SetFloat(value);
    return true;
  }
  bool Negate(TSlot& slot, const QString& text, qsizetype pos);
  bool Fail(TKemoLIBFormulaParseError code, int32_t text, int32_t pos);

  TSlot& SlotAt(int32_t slot) { return slots_[static_cast<std::size_t>(slot)]; }
  QString TextAt(int32_t text) const;

  std::vector<TInstr> code_;
  std::vector<TSlot> slots_;  // constants are filled once by the compiler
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
  // Only written when a step fails.
  TFailure failure_;
};

// The message of `code` with `detail` in place of its "%1".
TFailure MakeFailure(TKemoLIBFormulaParseError code, const QString& detail, qsizetype pos);

}  // namespace formula
}  // namespace blankor::core
