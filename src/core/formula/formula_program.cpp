/*
 * Turns a formula's text into steps over numbered slots and carries them out. TCompiler reads the
 * characters once, one bracket level inside another, and each level's passes settle numbers,
 * names, products, sums and comparisons, handing on slot numbers instead of values. Steps over
 * constants alone are tried while compiling, by the same TProgram::Compute that serves the run. A
 * step reads slots that earlier steps filled, so steps must run in the order in which they were
 * emitted. An error in the text becomes the last step, so an earlier step can still fail first.
 */
#include "core/formula/formula_program.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/number_conversion.h"

namespace blankor::core::formula {
namespace {

using platform::Extended;
using enum TKemoLIBFormulaParseError;

// No UTF-16 unit equals -1, so no character can close a level opened with it.
constexpr int32_t kNoClosing = -1;
// Brackets deeper than this are refused: each level is read by recursion.
constexpr int kMaxNesting = 256;
constexpr char16_t kLowDoubleQuote = u'\u201E';

// The kinds of token a formula is read into.
enum class TTypSkladnikaWzoru : uint8_t {
  sw_ZnakMatematyczny,
  sw_LiczbaCalkowita,
  sw_LiczbaZmiennoprzecinkowa,
  sw_Funkcja,
  sw_Tekst,
  sw_Nawias,
};

struct TSkladnikWzoru {
  TTypSkladnikaWzoru typ = TTypSkladnikaWzoru::sw_ZnakMatematyczny;
  QChar Mark;  // the operator's character
  QString Tekst;
  qsizetype Start = 0;
  qsizetype End = 0;
  qsizetype txPos = 0;  // where the reading was when the token was closed
  // Stays -1 until the value has a place: literals and brackets get theirs while being read,
  // numbers in ReadNumbers, names in ResolveNames. Operators keep -1, so a pass must test
  // IsOperator before it uses this.
  int32_t Slot = -1;
  // Signs already folded and brackets taken as parameters are only marked, because ReadNumbers and
  // ResolveNames still walk the list by index; Evaluate erases them together afterwards.
  bool Removed = false;
  bool FromSource = false;  // its text is the formula from Start to End, not kept in Tekst

  bool IsOperator() const { return typ == TTypSkladnikaWzoru::sw_ZnakMatematyczny; }
  bool IsNumber() const {
    return typ == TTypSkladnikaWzoru::sw_LiczbaCalkowita ||
           typ == TTypSkladnikaWzoru::sw_LiczbaZmiennoprzecinkowa;
  }
};

bool IsOperatorChar(QChar c) {
  return QStringView(u"*+-/:<=>").contains(c);
}

bool IsMultiplicative(QChar c) {
  return c == u'*' || c == u'/' || c == u':';
}

bool IsComparison(QChar c) {
  return c == u'<' || c == u'=' || c == u'>';
}

// Tokens lose the blanks and control characters around them, not other
// spaces: a no-break space in a literal is meant.
QString Trimmed(QStringView text) {
  const auto blank = [](QChar c) { return c.unicode() <= u' '; };
  while (!text.isEmpty() && blank(text.front()))
    text = text.sliced(1);
  while (!text.isEmpty() && blank(text.back()))
    text.chop(1);
  return text.toString();
}

int32_t ClosingOf(QChar opening) {
  return opening == u'(' ? u')' : opening == u'[' ? u']' : u'}';
}

// Thrown once a formula error has been compiled in: nothing after it runs.
struct TStop {};

const TFormulaValues kNoParams;

template <class T>
void SetSingle(TFormulaValues& values, T&& value) {
  if (values.size() == 1) {
    values.front() = std::forward<T>(value);
    return;
  }
  values.clear();
  values.emplace_back(std::forward<T>(value));
}

// Int64 arithmetic falls back to extended when the sum does not fit.
bool AddSigned(int64_t& sum, int64_t value, int32_t sign) {
  // The sum is written only when the result fits, so after a false answer the caller still has the
  // last good sum to go on from in extended.
  int64_t result = 0;
  // Subtracting the value, not adding its negation, also copes with the lowest Int64: -1 minus
  // -2^63 is 2^63 - 1 and fits, while the negation alone would not.
  if (sign > 0 ? __builtin_add_overflow(sum, value, &result)
               : __builtin_sub_overflow(sum, value, &result))
    return false;
  sum = result;
  return true;
}

template <class T>
int ThreeWay(T a, T b) {
  return (a > b) - (a < b);
}

// False means that the two cannot be ordered, such as a text against a number, and Compare then
// fails with fpe_WrongTypes. Only numbers mix: an integer against a float is compared as two
// floats, while two integers stay Int64.
bool Order(const TSlot& a, const TSlot& b, int& order) {
  if (a.IsNumber() && b.IsNumber()) {
    order = a.Shape == TSlot::TShape::Integer && b.Shape == TSlot::TShape::Integer
                ? ThreeWay(a.Integer, b.Integer)
                : ThreeWay(a.Number(), b.Number());
    return true;
  }
  const TFormulaValue* x = a.Single();
  const TFormulaValue* y = b.Single();
  if (x == nullptr || y == nullptr)
    return false;
  const QString* s = std::get_if<QString>(x);
  const QString* t = std::get_if<QString>(y);
  if (s && t) {
    order = QString::compare(*s, *t, Qt::CaseSensitive);
    return true;
  }
  const bool* p = std::get_if<bool>(x);
  const bool* q = std::get_if<bool>(y);
  if (p && q) {
    order = int(*p) - int(*q);
    return true;
  }
  return false;
}

}  // namespace

// The detail is put in only where the message has a place for it; QString::arg would otherwise
// warn about the missing placeholder.
TFailure MakeFailure(TKemoLIBFormulaParseError code, const QString& detail, qsizetype pos) {
  QString text = FormulaParseErrorMessage(code);
  if (text.contains(u"%1"))
    text = text.arg(detail);
  return {code, text, pos};
}

// Reads the formula the way the parser's passes do and writes, for every
// pass, the steps that the values decide; whatever the text alone decides
// (numbers, token order, misplaced marks) is settled here.
class TCompiler {
 public:
  TCompiler(const QString& formula, QChar decimalSeparator, QChar thousandSeparator,
            TProgram& program)
      : formula_(formula),
        size_(formula.size()),
        decimal_(decimalSeparator),
        thousand_(thousandSeparator),
        program_(program) {
    settings_.DecimalSeparator = decimalSeparator;
  }

  void Compile() {
    try {
      bool more = false;
      program_.result_ = Level(kNoClosing, more);
    } catch (const TStop&) {
    }
  }

 private:
  // Close uses these values as indexes into its table of token kinds, so the two must keep the
  // same order.
  enum class TPendingKind : uint8_t { None, Integer, Float, Name };

  struct TPending {
    TPendingKind Kind = TPendingKind::None;
    QString Text;
    qsizetype Start = 0;
    qsizetype End = 0;
  };

  using TTokens = std::vector<TSkladnikWzoru>;

  // Reads up to `closing`, a ";" (then `more`) or the end; answers the slot
  // of the values it yields.
  int32_t Level(int32_t closing, bool& more) {
    // The tokens belong to this level alone, but pos_ is shared: an inner level leaves the reading
    // just past its end mark and this one goes on from there.
    TTokens tokens;
    TPending pending;
    more = false;
    while (pos_ < size_) {
      const QChar c = formula_[pos_];
      // Tested before Read, which can therefore treat any closing bracket it meets as a mismatch,
      // as in "(2]".
      if (c.unicode() == closing || c == u';') {
        // At the top level a ";" would silently drop the rest of the formula.
        if (c == u';' && closing == kNoClosing)
          Fail(fpe_UnexpectedChar, QString(c), pos_);
        Close(pending, tokens);
        ++pos_;
        more = c == u';';
        // An empty stretch gives no values, so (1;;2) yields just 1 and 2, and f() gets no
        // parameters.
        return Evaluate(tokens);
      }
      Read(c, pending, tokens);
    }
    Close(pending, tokens);
    if (closing != kNoClosing)
      Fail(fpe_bracketInExpectedEndOff, QString(QChar(closing)), size_);
    return Evaluate(tokens);
  }

  void Read(QChar c, TPending& pending, TTokens& tokens) {
    const bool nothing = pending.Kind == TPendingKind::None;
    // A first decimal mark turns a digit run into a float or starts one. A second mark is kept in
    // the text and left for NumberValue to report; inside a name the mark is part of the name.
    if (c == decimal_) {
      Append(pending, c,
             nothing || pending.Kind == TPendingKind::Integer ? TPendingKind::Float : pending.Kind);
    } else if (c == thousand_) {
      if (nothing)
        Fail(fpe_ThousandSeparatorInWrongPlace, formula_, pos_);
      Append(pending, c, pending.Kind);
    } else if (c == u' ' || c == kLowDoubleQuote) {
      // A blank inside a token is kept, so a name may have several words; blanks at its end go
      // when Close trims it.
      if (!nothing)
        Append(pending, c, pending.Kind);
      else
        ++pos_;
    } else if (c == u'"') {
      Close(pending, tokens);
      tokens.push_back(TextLiteral());
    } else if (c == u'(' || c == u'[' || c == u'{') {
      Close(pending, tokens);
      tokens.push_back(Group(ClosingOf(c)));
    } else if (c == u')' || c == u']' || c == u'}') {
      Fail(fpe_UnexpectedChar, QString(c), pos_);
    } else if (IsOperatorChar(c)) {
      Close(pending, tokens);
      tokens.push_back(TSkladnikWzoru{
          .Mark = c, .Tekst = QString(c), .Start = pos_, .End = pos_ + 1, .txPos = pos_});
      ++pos_;
    } else if (c >= u'0' && c <= u'9') {
      Append(pending, c, nothing ? TPendingKind::Integer : pending.Kind);
    } else {
      // A digit run ends here; "1,5x" goes on as one name.
      if (pending.Kind == TPendingKind::Integer)
        Close(pending, tokens);
      // After a closed digit run a name starts afresh: "2x" gives 2 and x, which MultiplyAdjacent
      // joins into a product.
      Append(pending, c, TPendingKind::Name);
    }
  }

  // Start is set by the first character, and End moves past non-space characters alone. In "12 +"
  // the text is "12 " with Start 0 and End 2, while Close, called at the plus, records txPos 3.
  void Append(TPending& pending, QChar c, TPendingKind kind) {
    if (pending.Kind == TPendingKind::None)
      pending.Start = pos_;
    pending.Kind = kind;
    pending.Text += c;
    if (!c.isSpace())
      pending.End = pos_ + 1;
    ++pos_;
  }

  void Close(TPending& pending, TTokens& tokens) const {
    if (pending.Kind == TPendingKind::None)
      return;
    constexpr TTypSkladnikaWzoru kinds[] = {
        TTypSkladnikaWzoru::sw_ZnakMatematyczny, TTypSkladnikaWzoru::sw_LiczbaCalkowita,
        TTypSkladnikaWzoru::sw_LiczbaZmiennoprzecinkowa, TTypSkladnikaWzoru::sw_Funkcja};
    // End is still 0 when the text holds nothing but spaces that Read does not skip, such as a
    // no-break space; the lower bound keeps the stretch one character long.
    tokens.push_back(TSkladnikWzoru{.typ = kinds[static_cast<int>(pending.Kind)],
                                    .Tekst = Trimmed(pending.Text),
                                    .Start = pending.Start,
                                    .End = std::max(pending.End, pending.Start + 1),
                                    .txPos = pos_});
    pending = {};
  }

  // Each stretch up to a quote is read like a token and trimmed; a doubled
  // quote stands for one and the literal goes on after it.
  TSkladnikWzoru TextLiteral() {
    // For "a ""b" the first stretch is trimmed to a, the doubled quote adds one quote and the
    // second stretch adds b, giving a"b. Brackets, operators and semicolons inside the literal are
    // plain text.
    TSkladnikWzoru token{.typ = TTypSkladnikaWzoru::sw_Tekst, .Start = pos_};
    qsizetype part = ++pos_;
    while (pos_ < size_) {
      // pos_ is already past the quote when one is found, hence the 1 taken off the length and off
      // txPos below.
      if (formula_[pos_++] != u'"')
        continue;
      token.Tekst += Trimmed(QStringView(formula_).sliced(part, pos_ - 1 - part));
      if (pos_ < size_ && formula_[pos_] == u'"') {
        token.Tekst += u'"';
        part = ++pos_;
      } else {
        token.End = pos_;
        token.txPos = pos_ - 1;
        token.Slot = Constant(token.Tekst);
        return token;
      }
    }
    Fail(fpe_bracketInExpectedEndOff, QStringLiteral("\""), size_);
  }

  // The values of every parameter, in order, make the bracket's values.
  TSkladnikWzoru Group(int32_t closing) {
    // With 256 brackets open the next one is refused before Level is entered again, so the
    // recursion through Level, Read and Group stays bounded.
    if (depth_ == kMaxNesting)
      Fail(fpe_UnexpectedChar, QString(formula_[pos_]), pos_);
    TSkladnikWzoru token{.typ = TTypSkladnikaWzoru::sw_Nawias, .Start = pos_, .FromSource = true};
    ++pos_;
    ++depth_;
    std::vector<int32_t> params;
    for (bool more = true; more;)
      params.push_back(Level(closing, more));
    --depth_;
    token.End = pos_;
    token.txPos = pos_ - 1;
    token.Slot = params.size() == 1 ? params.front() : Concat(params);
    return token;
  }

  // The order of the passes is the precedence: numbers and names with their signs, adjacent
  // operands, the multiplicative marks, the sum, then comparisons. For 2+3*4 the tokens become 2,
  // + and a product of 12, and AddUp gives 14. The contents of brackets were emitted while being
  // read, so a name's parameters are computed before its Resolve step.
  int32_t Evaluate(TTokens& tokens) {
    ReadNumbers(tokens);
    ResolveNames(tokens);
    // Must come before the passes below, which look at direct neighbours and would meet signs that
    // have already been counted.
    std::erase_if(tokens, [](const TSkladnikWzoru& token) { return token.Removed; });
    MultiplyAdjacent(tokens);
    ApplyMultiplicative(tokens);
    return ApplyComparisons(tokens, AddUp(tokens));
  }

  // The operators before an operand: the nearest one stays binary, further
  // signs fold into the operand's sign, and at "*", "/", ":" or a comparison
  // the nearest sign folds too, so that 2*-3 and 1<-2 read as meant.
  static int32_t FoldSign(TTokens& tokens, std::size_t operand) {
    // For 5--3 the second minus is the nearest and stays, while the first is removed and makes the
    // operand -3: 5-(-3) is 8. For 2*-3 the walk reaches the * and the nearest minus is removed as
    // well, leaving 2 times -3.
    int32_t sign = 1;
    TSkladnikWzoru* nearest = nullptr;
    for (std::size_t j = operand; j-- > 0;) {
      TSkladnikWzoru& token = tokens[j];
      if (!token.IsOperator())
        break;
      if (nearest == nullptr) {
        nearest = &token;
      } else if (token.Mark == u'+' || token.Mark == u'-') {
        token.Removed = true;
        sign = token.Mark == u'-' ? -sign : sign;
      } else {
        if (nearest->Mark == u'+' || nearest->Mark == u'-') {
          nearest->Removed = true;
          sign = nearest->Mark == u'-' ? -sign : sign;
        }
        break;
      }
    }
    return sign;
  }

  void ReadNumbers(TTokens& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (!tokens[i].IsNumber())
        continue;
      const int32_t sign = FoldSign(tokens, i);
      tokens[i].Slot = Constant(NumberValue(tokens[i], sign));
    }
  }

  TFormulaValue NumberValue(const TSkladnikWzoru& token, int32_t sign) {
    QString digits = token.Tekst;
    // Thousand marks are dropped wherever they stand; token.Tekst keeps them for the message.
    digits.remove(thousand_);
    if (token.typ == TTypSkladnikaWzoru::sw_LiczbaCalkowita) {
      int64_t value = 0;
      if (!platform::TryStrToInt64(digits, value))
        Fail(fpe_FloatError, token.Tekst, token.txPos);
      // The digits carry no sign of their own, as signs are separate tokens, so the value is not
      // negative and the product cannot overflow.
      return value * sign;
    }
    Extended value = 0;
    if (!platform::TryStrToFloat(digits, value, settings_))
      Fail(token.Tekst.count(decimal_) >= 2 ? fpe_TooManyDecimalSeparators : fpe_FloatError,
           token.Tekst, token.txPos);
    return value * sign;
  }

  // A bracket right after a name holds its parameters.
  void ResolveNames(TTokens& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      TSkladnikWzoru& token = tokens[i];
      if (token.typ != TTypSkladnikaWzoru::sw_Funkcja)
        continue;
      TNameCall call{.Name = token.Tekst,
                     .CallText = token.Tekst,
                     .Negate = FoldSign(tokens, i) < 0,
                     .Pos = token.txPos,
                     .StartPos = token.Start};
      // The bracket is the next token even if blanks stood before it. Left in the list, it would
      // count as a term of its own in AddUp.
      if (i + 1 < tokens.size() && tokens[i + 1].typ == TTypSkladnikaWzoru::sw_Nawias) {
        TSkladnikWzoru& bracket = tokens[i + 1];
        call.Params = bracket.Slot;
        call.CallText += Source(bracket.Start, bracket.End);
        bracket.Removed = true;
      }
      program_.calls_.push_back(call);
      token.Slot = Emit({.Op = TOp::Resolve, .A = Index(program_.calls_) - 1});
    }
  }

  // Covers 2x, 2(3), (2)3, (2)x and (2)(3). A name before a bracket is left out, because that
  // bracket holds its parameters, and text literals do not multiply this way.
  static bool MultipliesImplicitly(const TSkladnikWzoru& left, const TSkladnikWzoru& right) {
    const bool leftBracket = left.typ == TTypSkladnikaWzoru::sw_Nawias;
    const bool rightNameOrBracket =
        right.typ == TTypSkladnikaWzoru::sw_Funkcja || right.typ == TTypSkladnikaWzoru::sw_Nawias;
    return (leftBracket && (right.IsNumber() || rightNameOrBracket)) ||
           ((left.IsNumber() || leftBracket) && rightNameOrBracket);
  }

  // One pass each: erasing from the token list would cost the square of a
  // long formula's length.
  void MultiplyAdjacent(TTokens& tokens) {
    TTokens out;
    out.reserve(tokens.size());
    for (TSkladnikWzoru& token : tokens) {
      // The product counts as a bracket, so 2(3)(4) goes on as 6(4) and gives 24. As this pass
      // runs before the written marks, 6/2(3) is 6/6 = 1.
      if (!out.empty() && MultipliesImplicitly(out.back(), token))
        out.back() =
            Product(out.back(), token, TOp::Multiply, TTypSkladnikaWzoru::sw_Nawias, token.txPos);
      else
        out.push_back(std::move(token));
    }
    tokens = std::move(out);
  }

  // Every mark that `takes` accepts stands with its two neighbours for the
  // token that `fold` makes of the three, from left to right.
  template <class Takes, class Fold>
  void FoldBinary(TTokens& tokens, Takes takes, Fold fold) {
    TTokens out;
    out.reserve(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      TSkladnikWzoru& token = tokens[i];
      if (!token.IsOperator() || !takes(token.Mark)) {
        out.push_back(std::move(token));
        continue;
      }
      if (out.empty() || i + 1 == tokens.size())
        Fail(fpe_WrongPlaceMark, token.Tekst, token.txPos);
      // The left operand may be the outcome of the fold before, so 12/3/2 is 4/2 = 2.
      out.back() = fold(out.back(), token, tokens[i + 1]);
      ++i;  // the right operand is taken
    }
    tokens = std::move(out);
  }

  void ApplyMultiplicative(TTokens& tokens) {
    FoldBinary(tokens, IsMultiplicative,
               [this](const TSkladnikWzoru& left, const TSkladnikWzoru& mark,
                      const TSkladnikWzoru& right) {
                 for (const TSkladnikWzoru* side : {&left, &right}) {
                   if (side->IsOperator())
                     Fail(fpe_WrongType, side->Tekst, side->txPos);
                 }
                 const TOp op = mark.Mark == u'*' ? TOp::Multiply : TOp::Divide;
                 return Product(left, right, op, right.typ, mark.txPos);
               });
  }

  TSkladnikWzoru Product(const TSkladnikWzoru& left, const TSkladnikWzoru& right, TOp op,
                         TTypSkladnikaWzoru kind, qsizetype pos) {
    TSkladnikWzoru product{
        .typ = kind, .Start = left.Start, .End = right.End, .txPos = pos, .FromSource = true};
    product.Slot = Emit({.Op = op,
                         .A = left.Slot,
                         .B = right.Slot,
                         .TextA = TextOf(left),
                         .TextB = TextOf(right),
                         .TextAll = SourceText(left.Start, right.End),
                         .Pos = static_cast<int32_t>(pos)});
    return product;
  }

  // "+" keeps the running sign, "-" flips it, comparisons are passed over.
  int32_t AddUp(const TTokens& tokens) {
    std::vector<TSumTerm> terms;
    int32_t sign = 1;
    bool compares = false;
    for (const TSkladnikWzoru& token : tokens) {
      if (token.IsOperator()) {
        // Signs in a row multiply: --(2) flips twice and the term is added.
        sign = token.Mark == u'-' ? -sign : sign;
        compares = compares || IsComparison(token.Mark);
        continue;
      }
      terms.push_back({token.Slot, sign, TextOf(token), static_cast<int32_t>(token.txPos)});
      sign = 1;
    }
    // Signs with nothing to sign ("--") are no value, not nought.
    if (terms.empty() && !tokens.empty())
      Fail(fpe_WrongPlaceMark, tokens.back().Tekst, tokens.back().txPos);
    if (terms.empty())
      return Constant(TFormulaValues());
    // One term without a minus needs no step: its slot is the result, which also passes a list of
    // several values on untouched.
    if (terms.size() == 1 && terms.front().Sign > 0)
      return terms.front().Slot;
    // The terms are stored in one go, so they lie side by side and the step needs only the first
    // index and the count.
    const int32_t first = Index(program_.terms_);
    program_.terms_.insert(program_.terms_.end(), terms.begin(), terms.end());
    return Emit({.Op = TOp::Sum,
                 .InComparison = compares,
                 .A = first,
                 .B = static_cast<int32_t>(terms.size()),
                 .TextAll = SourceText(tokens.front().Start, tokens.back().End)});
  }

  // Each comparison takes its two neighbours; its outcome replaces the sum.
  int32_t ApplyComparisons(TTokens& tokens, int32_t result) {
    // Without a comparison the sum passes through; otherwise the last outcome is the level's
    // result. An outcome is a Boolean, so a chain such as 1<2<3 compares true with 3 and fails
    // with fpe_WrongTypes.
    FoldBinary(
        tokens, IsComparison,
        [&](const TSkladnikWzoru& left, const TSkladnikWzoru& mark, const TSkladnikWzoru& right) {
          if (left.IsOperator() || right.IsOperator())
            Fail(fpe_WrongTypes, {}, mark.txPos);
          TSkladnikWzoru outcome{.typ = TTypSkladnikaWzoru::sw_Nawias,
                                 .Start = left.Start,
                                 .End = right.End,
                                 .txPos = mark.txPos};
          outcome.Slot = result = Emit({.Op = TOp::Compare,
                                        .Mark = mark.Mark.unicode(),
                                        .A = left.Slot,
                                        .B = right.Slot,
                                        .Pos = static_cast<int32_t>(mark.txPos)});
          return outcome;
        });
    return result;
  }

  int32_t Concat(const std::vector<int32_t>& params) {
    const int32_t first = Index(program_.lists_);
    program_.lists_.insert(program_.lists_.end(), params.begin(), params.end());
    return Emit({.Op = TOp::Concat, .A = first, .B = static_cast<int32_t>(params.size())});
  }

  int32_t Emit(TInstr in) {
    // The slot must exist before the step is tried, as Compute writes its outcome there.
    in.Dst = NewSlot({}, false);
    // A folded step is not stored and its slot counts as constant, so steps built on it can fold
    // in turn: 2*3+1 becomes 6, then 7, and no step remains.
    if (Folds(in))
      constant_[static_cast<std::size_t>(in.Dst)] = true;
    else
      program_.code_.push_back(in);
    return in.Dst;
  }

  // A step over constants that succeeds is done here, once; one that fails
  // stays in the program, so that its error comes in its turn.
  bool Folds(const TInstr& in) { return ReadsOnlyConstants(in) && program_.Compute(in); }

  bool ReadsOnlyConstants(const TInstr& in) const {
    const auto constant = [this](int32_t slot) {
      return constant_[static_cast<std::size_t>(slot)];
    };
    const auto all = [&](const auto& list) {
      const auto first = list.begin() + in.A;
      return std::all_of(first, first + in.B,
                         [&](const auto& entry) { return constant(Slot(entry)); });
    };
    switch (in.Op) {
      case TOp::Multiply:
      case TOp::Divide:
      case TOp::Compare:
        return constant(in.A) && constant(in.B);
      case TOp::Sum:
        return all(program_.terms_);
      case TOp::Concat:
        return all(program_.lists_);
      // A failure has to wait for the run, and a name for the resolver, whose answer can differ
      // from run to run.
      case TOp::Fail:
      case TOp::Resolve:
        break;
    }
    return false;
  }

  static int32_t Slot(const TSumTerm& term) { return term.Slot; }
  static int32_t Slot(int32_t slot) { return slot; }

  int32_t Constant(TFormulaValue value) { return Constant(TFormulaValues{std::move(value)}); }
  int32_t Constant(TFormulaValues values) {
    // ListWritten follows the filling of List here and wherever else a whole list is written.
    TSlot slot;
    slot.List = std::move(values);
    slot.ListWritten();
    return NewSlot(std::move(slot), true);
  }

  int32_t NewSlot(TSlot slot, bool constant) {
    program_.slots_.push_back(std::move(slot));
    constant_.push_back(constant);
    return Index(program_.slots_) - 1;
  }

  // For texts kept as copies, such as messages and trimmed tokens. SourceText stores only a range,
  // and TextAt cuts that stretch out when an error needs it.
  int32_t Text(const QString& text) {
    program_.ownTexts_.push_back(text);
    program_.texts_.push_back({.Own = Index(program_.ownTexts_) - 1});
    return Index(program_.texts_) - 1;
  }

  int32_t SourceText(qsizetype start, qsizetype end) {
    program_.texts_.push_back({.Start = start, .Length = end - start});
    return Index(program_.texts_) - 1;
  }

  int32_t TextOf(const TSkladnikWzoru& token) {
    return token.FromSource ? SourceText(token.Start, token.End) : Text(token.Tekst);
  }

  // The failure becomes a step, so what was emitted before it still runs: in "(a)+)" the name a is
  // resolved first, and if that fails, its error comes before the one about the stray bracket.
  [[noreturn]] void Fail(TKemoLIBFormulaParseError code, const QString& detail, qsizetype pos) {
    const TFailure failure = MakeFailure(code, detail, pos);
    program_.code_.push_back(TInstr{.Op = TOp::Fail,
                                    .Code = code,
                                    .TextA = Text(failure.Text),
                                    .Pos = static_cast<int32_t>(pos)});
    throw TStop{};
  }

  QString Source(qsizetype start, qsizetype end) const {
    return Trimmed(QStringView(formula_).mid(start, end - start));
  }

  template <class List>
  static int32_t Index(const List& list) {
    return static_cast<int32_t>(list.size());
  }

  const QString& formula_;
  const qsizetype size_;
  const QChar decimal_;
  const QChar thousand_;
  platform::TFormatSettings settings_;
  TProgram& program_;
  std::vector<bool> constant_;  // per slot: its values are known now
  qsizetype pos_ = 0;
  int depth_ = 0;  // brackets open at pos_
};

std::unique_ptr<TProgram> TProgram::Compile(const QString& formula, QChar decimalSeparator,
                                            QChar thousandSeparator) {
  auto program = std::make_unique<TProgram>();
  // Set before compiling: texts_ refers to stretches of source_, and a constant step that fails
  // while being tried already reads them for its message.
  program->source_ = formula;
  TCompiler(formula, decimalSeparator, thousandSeparator, *program).Compile();
  return program;
}

TProgram::~TProgram() = default;

QString TProgram::TextAt(int32_t text) const {
  const TTextRef& ref = texts_[static_cast<std::size_t>(text)];
  if (ref.Own >= 0)
    return ownTexts_[static_cast<std::size_t>(ref.Own)];
  return Trimmed(QStringView(source_).mid(ref.Start, ref.Length));
}

// False means that the step failed and failure_ says why. Only Resolve needs the caller's names;
// the rest sits in Compute so that the compiler can use it without a resolver.
bool TProgram::Step(const TInstr& in, TNameResolver& names) {
  return in.Op == TOp::Resolve ? Resolve(in, names) : Compute(in);
}

bool TProgram::Compute(const TInstr& in) {
  switch (in.Op) {
    case TOp::Fail:
      failure_ = {in.Code, TextAt(in.TextA), in.Pos};
      return false;
    case TOp::Concat:
      return Concat(in);
    case TOp::Multiply:
      return Multiply(in);
    case TOp::Divide:
      return Divide(in);
    case TOp::Sum:
      return Sum(in);
    case TOp::Compare:
      return Compare(in);
    case TOp::Resolve:
      break;
  }
  return false;
}

bool TProgram::Concat(const TInstr& in) {
  TSlot& out = SlotAt(in.Dst);
  out.List.clear();
  for (int32_t k = 0; k < in.B; ++k)
    SlotAt(lists_[static_cast<std::size_t>(in.A + k)]).AppendTo(out.List);
  out.ListWritten();
  return true;
}

bool TProgram::Resolve(const TInstr& in, TNameResolver& names) {
  TNameCall& call = calls_[static_cast<std::size_t>(in.A)];
  const TFormulaValues& params = call.Params < 0 ? kNoParams : SlotAt(call.Params).Values();
  TSlot& out = SlotAt(in.Dst);
  if (!names.ResolveName(call, params, out.List, failure_))
    return false;
  out.ListWritten();
  // The sign that FoldSign took off the name is applied here, after ListWritten, because Negate
  // goes by the slot's shape.
  return !call.Negate || Negate(out, call.Name, call.Pos);
}

bool TProgram::Multiply(const TInstr& in) {
  const TSlot& a = SlotAt(in.A);
  if (!a.IsNumber())
    return Fail(fpe_WrongType, in.TextA, in.Pos);
  const TSlot& b = SlotAt(in.B);
  if (!b.IsNumber())
    return Fail(fpe_WrongType, in.TextB, in.Pos);
  TSlot& out = SlotAt(in.Dst);
  int64_t product = 0;
  // An integer product that overflows is done again in extended: 2^62 times 2 does not fit in
  // Int64 and becomes the float 2^63.
  if (a.Shape == TSlot::TShape::Integer && b.Shape == TSlot::TShape::Integer &&
      !__builtin_mul_overflow(a.Integer, b.Integer, &product)) {
    out.SetInteger(product);
    return true;
  }
  return StoreFloat(out, a.Number() * b.Number(), in);
}

bool TProgram::Divide(const TInstr& in) {
  const TSlot& a = SlotAt(in.A);
  if (!a.IsNumber())
    return Fail(fpe_WrongType, in.TextA, in.Pos);
  const TSlot& b = SlotAt(in.B);
  if (!b.IsNumber())
    return Fail(fpe_WrongType, in.TextB, in.Pos);
  const Extended divisor = b.Number();
  if (divisor == 0)
    return Fail(fpe_divideByZero, -1, in.Pos);
  return StoreFloat(SlotAt(in.Dst), a.Number() / divisor, in);
}

// The common sum of numbers alone, in loops plain enough to keep the
// running sum in a register: Int64 while it fits, extended from the first
// float or overflow on. Any other sum goes the general way.
bool TProgram::Sum(const TInstr& in) {
  const TSumTerm* const terms = &terms_[static_cast<std::size_t>(in.A)];
  // k stays on the term that stops the first loop, so the second loop starts with that term and
  // adds it to the sum so far. For 1+2+0,5 with a decimal comma, the first loop stops at k = 2
  // with 3 and the second gives 3,5.
  int32_t k = 0;
  int64_t integer = 0;
  for (; k < in.B; ++k) {
    const TSlot& slot = SlotAt(terms[k].Slot);
    if (slot.Shape != TSlot::TShape::Integer || !AddSigned(integer, slot.Integer, terms[k].Sign))
      break;
  }
  if (k == in.B) {
    SlotAt(in.Dst).SetInteger(integer);
    return true;
  }
  Extended real = static_cast<Extended>(integer);
  for (; k < in.B; ++k) {
    const TSlot& slot = SlotAt(terms[k].Slot);
    // Nothing has been written to the result slot yet, so SumOfAny can start again from the first
    // term.
    if (!slot.IsNumber())
      return SumOfAny(in);
    real = terms[k].Sign > 0 ? real + slot.Number() : real - slot.Number();
  }
  return StoreFloat(SlotAt(in.Dst), real, in);
}

// Texts join, numbers add; a lone operand that is neither is the result as
// it is (an array of several values, for one).
bool TProgram::SumOfAny(const TInstr& in) {
  // The kind of the terms so far. It can go from Integer to Float but not back, and a number and a
  // text in one sum exclude each other.
  enum class TState : uint8_t { None, Integer, Float, Text } state = TState::None;
  int64_t integer = 0;
  Extended real = 0;
  QString text;
  for (int32_t k = 0; k < in.B; ++k) {
    const TSumTerm& term = terms_[static_cast<std::size_t>(in.A + k)];
    const TSlot& slot = SlotAt(term.Slot);
    if (slot.IsNumber()) {
      if (state == TState::Text)
        return Fail(fpe_WrongTypes, -1, term.Pos);
      if (slot.Shape == TSlot::TShape::Integer && state != TState::Float &&
          AddSigned(integer, slot.Integer, term.Sign)) {
        state = TState::Integer;
        continue;
      }
      if (state != TState::Float)
        real = static_cast<Extended>(integer);
      real = term.Sign > 0 ? real + slot.Number() : real - slot.Number();
      state = TState::Float;
      continue;
    }
    const TFormulaValue* value = slot.Single();
    const QString* piece = value ? std::get_if<QString>(value) : nullptr;
    // AddUp makes no sum of a lone term without a minus, so one that gets here is to be negated.
    // That is done on a copy, which leaves the operand's slot unchanged.
    if (in.B == 1 && !piece) {
      TSlot& out = SlotAt(in.Dst);
      out = slot;
      return Negate(out, TextAt(term.Text), term.Pos);
    }
    if (piece) {
      if (term.Sign < 0)
        return Fail(fpe_SubtractText, -1, term.Pos);
      if (state != TState::None && state != TState::Text)
        return Fail(fpe_WrongTypes, -1, term.Pos);
      text += *piece;
      state = TState::Text;
      continue;
    }
    // A Boolean stands there to be compared; the comparison's outcome
    // replaces the sum.
    if (in.InComparison && value)
      continue;
    return Fail(fpe_WrongTypes, -1, term.Pos);
  }
  TSlot& out = SlotAt(in.Dst);
  switch (state) {
    // Reached when every term was passed over for a comparison: the sum then has no values, and
    // the comparison's outcome is used instead.
    case TState::None:
      out.List.clear();
      out.ListWritten();
      return true;
    case TState::Integer:
      out.SetInteger(integer);
      return true;
    case TState::Float:
      return StoreFloat(out, real, in);
    case TState::Text:
      SetSingle(out.List, std::move(text));
      out.ListWritten();
      return true;
  }
  return false;
}

bool TProgram::Compare(const TInstr& in) {
  int order = 0;
  if (!Order(SlotAt(in.A), SlotAt(in.B), order))
    return Fail(fpe_WrongTypes, -1, in.Pos);
  const bool outcome = in.Mark == u'<' ? order < 0 : in.Mark == u'=' ? order == 0 : order > 0;
  TSlot& out = SlotAt(in.Dst);
  SetSingle(out.List, outcome);
  out.ListWritten();
  return true;
}

bool TProgram::Negate(TSlot& slot, const QString& text, qsizetype pos) {
  switch (slot.Shape) {
    case TSlot::TShape::Integer:
      // -2^63 has no positive counterpart in Int64, so it turns into a float.
      if (slot.Integer == std::numeric_limits<int64_t>::min())
        slot.SetFloat(-static_cast<Extended>(slot.Integer));
      else
        slot.Integer = -slot.Integer;
      return true;
    case TSlot::TShape::Float:
      slot.Float = -slot.Float;
      return true;
    case TSlot::TShape::List:
      break;
  }
  // A list is negated value by value: -(1;2) gives -1 and -2, and an empty list stays empty. The
  // first value that is not a number ends the step, with the earlier ones already negated.
  for (TFormulaValue& value : slot.List) {
    if (int64_t* whole = std::get_if<int64_t>(&value)) {
      if (*whole == std::numeric_limits<int64_t>::min())
        value = -static_cast<Extended>(*whole);
      else
        *whole = -*whole;
    } else if (Extended* real = std::get_if<Extended>(&value)) {
      *real = -*real;
    } else {
      failure_ = MakeFailure(fpe_WrongType, text, pos);
      return false;
    }
  }
  return true;
}

// A text of -1 stands for no detail. The answer is always false, so a step can record its error
// and end in one statement.
bool TProgram::Fail(TKemoLIBFormulaParseError code, int32_t text, int32_t pos) {
  failure_ = MakeFailure(code, text >= 0 ? TextAt(text) : QString(), pos);
  return false;
}

// In the two number shapes the value is taken from Integer or Float; List is read for the
// remaining shape alone, where it may add several values or none.
void TSlot::AppendTo(TFormulaValues& values) const {
  if (Shape == TShape::Integer)
    values.emplace_back(Integer);
  else if (Shape == TShape::Float)
    values.emplace_back(Float);
  else
    values.insert(values.end(), List.begin(), List.end());
}

}  // namespace blankor::core::formula
