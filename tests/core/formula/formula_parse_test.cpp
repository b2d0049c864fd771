/*
 * Drives TKemoLIBFormulaParse with short formulas and reads back its values, error code, message
 * and position. Setting a formula does not evaluate it; the first read of a result or of the error
 * code does, and later reads share that outcome. Names go to the parser's events first and to the
 * registered functions after them. The tests cover types, precedence, comparisons, text and
 * errors, and handlers that reach back into the parser while it evaluates.
 */
#include "core/formula/formula_parse.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/formula/formula_functions.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using platform::Extended;
using enum TKemoLIBFormulaParseError;

// Decimal "," and thousand " ", as the cases are written.
class FormulaParse : public testing::Test {
 protected:
  // The parser starts with other separators, with which "1,5" is an unknown symbol.
  FormulaParse() {
    parser.SetInternalDecimalSeparator(u',');
    parser.SetInternalThousandSeparator(u' ');
  }

  // The returned reference leads into the parser, so it shows the latest evaluation; a test that
  // compares across a change keeps a copy.
  const TFormulaValues& Evaluate(const char16_t* formula) {
    parser.SetFormula(QString::fromUtf16(formula));
    return parser.Results();
  }

  TKemoLIBFormulaParse parser;
};

TEST_F(FormulaParse, NumbersKeepTheirTypeThroughTheOperators) {
  // The types follow the operators: a division gives an extended even when it comes out whole, as
  // 6:3 does, and one extended operand makes the sum extended. The blank in "2 3" is the thousand
  // separator, so it reads as 23, while a bracket beside a number multiplies. In "[2;3]" the first
  // value counts.
  const struct {
    const char16_t* formula;
    Extended value;
    bool integer;
  } cases[] = {
      {u"1 234,5*2", 2469, false},
      {u"2*-3", -6, true},
      {u"-2*3", -6, true},
      {u"2--3", 5, true},
      {u"7/2", 3.5, false},
      {u"6:3", 2, false},
      {u"3+sqrt(4)", 5, false},
      {u"3-sqrt(4)", 1, false},
      {u"2(3)", 6, true},
      {u"(2)(3)", 6, true},
      {u"2 3", 23, true},
      {u"1 +2", 3, true},
      {u"sqrt(16)", 4, false},
      {u"SQRT(16)", 4, false},
      {u"sqr(1,5)", 2.25, false},
      {u"-(2+1)", -3, true},
      {u"[2;3]", 2, true},
      // Precedence: implicit products, then "*" "/" ":" from the left, then + and -.
      {u"2+3*4", 14, true},
      {u"10-4-3", 3, true},
      {u"2*3+4*5", 26, true},
      {u"8/2/2", 2, false},
      {u"2*3(4)", 24, true},
      {u"{1+1}2", 4, true},
      // An Int64 sum that does not fit goes on as extended.
      {u"9223372036854775807+1", 9223372036854775808.0L, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
    const TFormulaValues& results = Evaluate(c.formula);
    EXPECT_EQ(parser.ErrorCode(), fpe_none) << parser.ErrorText().toStdString();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(std::holds_alternative<int64_t>(results.front()), c.integer);
    EXPECT_EQ(parser.ResultValue(), c.value);
  }
}

TEST_F(FormulaParse, ComparisonsTakeTheirNeighboursAndReplaceTheSum) {
  // A comparison takes the operands right beside it, and its outcome replaces what was summed:
  // 1+2<4 asks whether 2 is below 4. Texts compare by character code, so "B" comes before "a", and
  // "a" differs from "A". False comes before true.
  const struct {
    const char16_t* formula;
    bool outcome;
  } cases[] = {
      {u"1<2", true},         {u"\"a\"<\"b\"", true},
      {u"\"B\"<\"a\"", true}, {u"\"a\"=\"A\"", false},
      {u"1+2<4", true},       {u"3+1<2", true},  // compares 1 with 2, not the sum
      {u"2=2,0", true},       {u"3>2,5", true},
      {u"1<-2", false},       {u"(1<2)=(2<3)", true},
      {u"(2<1)<(1<2)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
    const TFormulaValues& results = Evaluate(c.formula);
    ASSERT_EQ(results.size(), 1u) << parser.ErrorText().toStdString();
    EXPECT_EQ(std::get<bool>(results.front()), c.outcome);
  }
}

// A literal is read like a token: blanks around it go, and so do those
// around each doubled quote, which stands for one.
TEST_F(FormulaParse, TextLiteralsJoinTrimmedLikeTokens) {
  // Inside the quotes brackets and semicolons are plain text, though outside them "1;2" is an
  // error.
  const struct {
    const char16_t* formula;
    const char16_t* text;
  } cases[] = {
      {u"\"a\"+\"b\"", u"ab"},
      {u"\" a \"+\" b\"", u"ab"},
      {u"\" x (1) \"", u"x (1)"},
      {u"\"a\"\"b\"", u"a\"b"},
      {u"\"a \"\" b \"", u"a\"b"},
      {u"\"\"", u""},
      {u"\"   \"", u""},
      {u"\"\t a\u00A0\"", u"a\u00A0"},  // only blanks and control
                                        // characters are trimmed
      {u"\"a;b\"", u"a;b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
    const TFormulaValues& results = Evaluate(c.formula);
    ASSERT_EQ(results.size(), 1u) << parser.ErrorText().toStdString();
    EXPECT_EQ(std::get<QString>(results.front()), QString::fromUtf16(c.text));
  }
}

TEST_F(FormulaParse, EveryErrorEndsWithItsCodeMessageAndNoResult) {
  // Other names are left unhandled, so sqrt and foo go on to the normal lookup. The exception
  // thrown here must end as fpe_MathFunctionErr, its message naming the whole call.
  parser.OnGetValue = [](TKemoLIBFormulaParse*, const QString& name, const TFormulaValues&,
                         TFormulaValue&, bool&) {
    if (name == u"awaria")
      throw platform::Exception(QStringLiteral("awaria"));
  };
  // Positions count from 0 and point at the offending mark: the "/" of "1/0" is at 1, the second
  // "<" of "1<2<3" at 3. Where a closing mark is absent the position is the length of the text, 4
  // for "(1+2".
  const struct {
    const char16_t* formula;
    TKemoLIBFormulaParseError code;
    const char16_t* message;
    qsizetype pos;  // -2: not checked
  } cases[] = {
      {u"1/0", fpe_divideByZero, u"Wystąpiło dzielenie przez zero.", 1},
      {u"1/0,0", fpe_divideByZero, u"Wystąpiło dzielenie przez zero.", 1},
      {u"\"a\"*2", fpe_WrongType, u"Składnik \"a\" jest niewłaściwego typu - oczekiwano liczby.",
       -2},
      {u"1+\"a\"", fpe_WrongTypes, u"Wystąpiły różne typy składników.", -2},
      {u"1<\"a\"", fpe_WrongTypes, u"Wystąpiły różne typy składników.", -2},
      {u"1<2<3", fpe_WrongTypes, u"Wystąpiły różne typy składników.", 3},
      {u"*2", fpe_WrongPlaceMark, u"Znak \"*\" jest na niewłaściwym miejscu", 0},
      {u"2<", fpe_WrongPlaceMark, u"Znak \"<\" jest na niewłaściwym miejscu", 1},
      {u"--", fpe_WrongPlaceMark, u"Znak \"-\" jest na niewłaściwym miejscu", 1},
      {u"+", fpe_WrongPlaceMark, u"Znak \"+\" jest na niewłaściwym miejscu", 0},
      {u"2*(-)", fpe_WrongPlaceMark, u"Znak \"-\" jest na niewłaściwym miejscu", 3},
      {u"1+2)", fpe_UnexpectedChar, u"Wystąpił nieoczekiwany znak \")\".", 3},
      {u"(1]", fpe_UnexpectedChar, u"Wystąpił nieoczekiwany znak \"]\".", 2},
      {u"1;2", fpe_UnexpectedChar, u"Wystąpił nieoczekiwany znak \";\".", 1},
      {u"99999999999999999999", fpe_FloatError, u"Zbyt duża liczba \"99999999999999999999\".", -2},
      {u"\"a\"-\"b\"", fpe_SubtractText, u"Tekstów nie można odejmować.", -2},
      {u"awaria(1)", fpe_MathFunctionErr, u"Błąd obliczeń w \"awaria(1)\".", -2},
      {u"sqrt(-1)", fpe_MathFunctionErr, u"Błąd obliczeń w \"sqrt(-1)\".", -2},
      {u"(1+2", fpe_bracketInExpectedEndOff, u"Nie wystąpił oczekiwany znak \")\".", 4},
      {u"(1;", fpe_bracketInExpectedEndOff, u"Nie wystąpił oczekiwany znak \")\".", 3},
      {u"\"abc", fpe_bracketInExpectedEndOff, u"Nie wystąpił oczekiwany znak \"\"\".", 4},
      {u"1,5,5", fpe_TooManyDecimalSeparators,
       u"W liczbie 1,5,5 wpisano zbyt dużo znaków dziesiętnych.", -2},
      {u"1+ 2", fpe_ThousandSeparatorInWrongPlace,
       u"W tekście 1+ 2 znak separatora tysięcy jest na niewłaściwym miejscu.", 2},
      {u"sqrt(\"a\")", fpe_WrongTypeOfParameters,
       u"Parametr \"a\" funkcji \"sqrt\" jest niewłaściwego typu.", -2},
      {u"2+foo(1)", fpe_unknownSymbol, u"Wystąpił nieznany symbol \"foo\".", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
    EXPECT_TRUE(Evaluate(c.formula).empty());
    EXPECT_EQ(parser.ErrorCode(), c.code);
    EXPECT_EQ(parser.ErrorText(), QString::fromUtf16(c.message));
    // -1 would not do as the mark for "not checked", being what ErrorPos gives before anything has
    // gone wrong.
    if (c.pos != -2) {
      EXPECT_EQ(parser.ErrorPos(), c.pos);
    }
    EXPECT_EQ(parser.ResultValue(), 0);
  }
}

TEST_F(FormulaParse, ResultValueOfANonNumberRecordsTheWrongResultType) {
  // The formula itself succeeds with one value; it is the request for a number that fails, so the
  // error code changes between the two reads.
  for (const char16_t* formula : {u"\"a\"", u"1<2"}) {
    SCOPED_TRACE(QString::fromUtf16(formula).toStdString());
    EXPECT_EQ(Evaluate(formula).size(), 1u);
    EXPECT_EQ(parser.ErrorCode(), fpe_none);
    EXPECT_EQ(parser.ResultValue(), 0);
    EXPECT_EQ(parser.ErrorCode(), fpe_ResultWrongType);
    EXPECT_EQ(parser.ErrorText(), QStringLiteral("Niewłaściwy typ wyniku."));
  }
}

TEST_F(FormulaParse, WithoutTheSpaceAsThousandSeparatorTwoDigitRunsAreNoNumber) {
  // The blank now separates nothing, so "2 3" is a token that does not read as a number, and the
  // message is that of a too large one. The no-break space takes over its part and gives 1234
  // below.
  parser.SetInternalThousandSeparator(QChar(0x00A0));
  EXPECT_TRUE(Evaluate(u"2 3").empty());
  EXPECT_EQ(parser.ErrorCode(), fpe_FloatError);
  EXPECT_EQ(parser.ErrorText(), QStringLiteral("Zbyt duża liczba \"2 3\"."));
  EXPECT_EQ(Evaluate(u"1 234 567").size(), 0u);
  EXPECT_EQ(Evaluate(u"1\u00A0234").size(), 1u);
  EXPECT_EQ(parser.ResultValue(), 1234);
}

TEST_F(FormulaParse, AProductTooLargeForExtendedIsATooLargeNumber) {
  // The ",0" makes each factor an extended. 10^3000 fits, but the product 10^6000 is beyond the
  // largest 80-bit extended, about 1.2 * 10^4932.
  const QString big = u'1' + QString(3000, u'0') + QStringLiteral(",0");
  parser.SetFormula(big + u'*' + big);
  EXPECT_TRUE(parser.Results().empty());
  EXPECT_EQ(parser.ErrorCode(), fpe_FloatError);
}

TEST(FormulaParseDefaults, SeparatorsStartAsMarksNobodyTypes) {
  TKemoLIBFormulaParse parser;
  EXPECT_EQ(parser.InternalDecimalSeparator(), QChar(0x00AE));
  EXPECT_EQ(parser.InternalThousandSeparator(), QChar(0x00A0));
  parser.SetFormula(QStringLiteral("1,5"));
  EXPECT_EQ(parser.ErrorCode(), fpe_unknownSymbol);
  parser.SetFormula(QStringLiteral("1\u00AE5"));
  EXPECT_EQ(parser.ResultValue(), 1.5);
  // An empty formula has no results and no error, so empty results alone do not mean failure.
  parser.SetFormula(QString());
  EXPECT_TRUE(parser.Results().empty());
  EXPECT_EQ(parser.ErrorCode(), fpe_none);
}

TEST_F(FormulaParse, SeveralParametersGiveSeveralResults) {
  const TFormulaValues& results = Evaluate(u"sqrt(16;9)");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(NumericValue(results[0]), 4);
  EXPECT_EQ(NumericValue(results[1]), 3);
  // Beside other operands an array has no single value to add.
  EXPECT_TRUE(Evaluate(u"sqrt(16;9)+1").empty());
  EXPECT_EQ(parser.ErrorCode(), fpe_WrongTypes);
}

// Answers the number of its parameters and remembers them.
class TLiczFunction : public TKemoLIBMathFunction {
 public:
  static QString Name() { return QStringLiteral("licz"); }
  void ResultArray(TFormulaValues& Result) override {
    Result.assign(1, static_cast<int64_t>(FParams.size()));
  }
};

// Differs in its name only by letter case and has no ResultArray of its own, so licz would no
// longer give the count if this later registration took its place.
class TOtherLiczFunction : public TKemoLIBMathFunction {
 public:
  static QString Name() { return QStringLiteral("LICZ"); }
};

// Fails on the parameter 0 and only then.
class TBlad0Function : public TKemoLIBMathFunction {
 public:
  static QString Name() { return QStringLiteral("blad0"); }
  void ResultArray(TFormulaValues& Result) override {
    // The result is set all the same, so the test also shows that a recorded error counts even
    // when a value is given.
    if (!FParams.empty() && NumericValue(FParams.front()) == 0) {
      FErrorCode = fpe_WrongNamberOfParameters;
      FErrorText = QStringLiteral("zero");
    }
    Result.assign(1, TFormulaValue(int64_t{1}));
  }
};

TEST_F(FormulaParse, RegisteredFunctionsAnswerByNameAndTheFirstRegistrationWins) {
  RegisterMathFunctions<TLiczFunction, TOtherLiczFunction, TBlad0Function>();
  EXPECT_EQ(Evaluate(u"Licz(1;\"a\";2)").size(), 1u);
  EXPECT_EQ(parser.ResultValue(), 3);
  // Without a bracket the function gets no parameters, not the last call's.
  EXPECT_EQ(Evaluate(u"licz").size(), 1u);
  EXPECT_EQ(parser.ResultValue(), 0);
  EXPECT_EQ(Evaluate(u"2licz()").size(), 1u);
  EXPECT_EQ(parser.ResultValue(), 0);

  Evaluate(u"blad0(0)");
  EXPECT_EQ(parser.ErrorCode(), fpe_WrongNamberOfParameters);
  EXPECT_EQ(parser.ErrorText(), QStringLiteral("zero"));
  // The shared instance starts each call without the last call's error.
  Evaluate(u"blad0(5)");
  EXPECT_EQ(parser.ErrorCode(), fpe_none);
  EXPECT_EQ(parser.ResultValue(), 1);
}

TEST_F(FormulaParse, NamesGoToTheEventFirstWithTheirBracketValues) {
  QStringList asked;
  TFormulaValues lastParams;
  // Setting handled is what ends the search for a name. sqrt is asked for too and left unhandled,
  // which is why it stands in the list of names although the registered function computes it.
  parser.OnGetValue = [&](TKemoLIBFormulaParse* sender, const QString& name,
                          const TFormulaValues& params, TFormulaValue& value, bool& handled) {
    EXPECT_EQ(sender, &parser);
    asked << name;
    lastParams = params;
    if (name == u"kwota" || name == u"pole A") {
      value = int64_t{100};
      handled = true;
    }
  };
  EXPECT_EQ(Evaluate(u"-kwota*2").size(), 1u);
  EXPECT_EQ(parser.ResultValue(), -200);
  EXPECT_TRUE(lastParams.empty());

  // A name may hold a blank, and the one before the bracket is not part of it. The value 100
  // replaces the name together with its bracket, giving 100 + 1.
  Evaluate(u"pole A (1;\"x\")+1");
  EXPECT_EQ(parser.ResultValue(), 101);
  ASSERT_EQ(lastParams.size(), 2u);
  EXPECT_EQ(std::get<int64_t>(lastParams[0]), 1);
  EXPECT_EQ(std::get<QString>(lastParams[1]), QStringLiteral("x"));

  // Unhandled names fall through to the registered functions.
  Evaluate(u"3kwota+sqrt(9)");
  EXPECT_EQ(parser.ResultValue(), 303);
  EXPECT_EQ(asked, (QStringList{QStringLiteral("kwota"), QStringLiteral("pole A"),
                                QStringLiteral("kwota"), QStringLiteral("sqrt")}));
}

TEST_F(FormulaParse, TheArrayEventAloneIsAskedWhenSet) {
  int single = 0;
  parser.OnGetValue = [&](TKemoLIBFormulaParse*, const QString&, const TFormulaValues&,
                          TFormulaValue&, bool&) { ++single; };
  parser.OnGetValueExt = [](TKemoLIBFormulaParse*, const QString& name, const TFormulaValues&,
                            TFormulaValues& values, bool& handled) {
    handled = name == u"para";
    if (handled)
      values = {int64_t{1}, Extended{2.5}};
  };
  // The sign applies to each value of the array and keeps its type: 1 becomes the integer -1, 2.5
  // the extended -2.5.
  const TFormulaValues& results = Evaluate(u"-para");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(std::get<int64_t>(results[0]), -1);
  EXPECT_EQ(std::get<Extended>(results[1]), -2.5);
  EXPECT_EQ(single, 0);
}

TEST_F(FormulaParse, EvaluatesOnceUntilTheFormulaIsSetAgain) {
  // The value of x is the number of calls so far, so a second evaluation would show in the result:
  // 1 + 1,5 is 2.5 the first time, 2 + 1,5 is 3.5 the next.
  int calls = 0;
  parser.OnGetValue = [&](TKemoLIBFormulaParse*, const QString&, const TFormulaValues&,
                          TFormulaValue& value, bool& handled) {
    value = int64_t{++calls};
    handled = true;
  };
  parser.SetFormula(QStringLiteral("x+1,5"));
  EXPECT_EQ(parser.ErrorPos(), -1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(parser.ResultValue(), 2.5);
  EXPECT_EQ(parser.ErrorCode(), fpe_none);
  EXPECT_EQ(parser.Results().size(), 1u);
  EXPECT_EQ(calls, 1);
  parser.SetFormula(QStringLiteral("x+1,5"));
  EXPECT_EQ(parser.ResultValue(), 3.5);
  parser.SetInternalDecimalSeparator(u'.');
  parser.SetFormula(QStringLiteral("x+1.5"));
  EXPECT_EQ(parser.ResultValue(), 4.5);
}

TEST_F(FormulaParse, ASeparatorChangeKeepsTheOutcomeUntilTheFormulaIsSetAgain) {
  for (const char16_t* formula : {u"1,5", u"\"a\""}) {
    SCOPED_TRACE(QString::fromUtf16(formula).toStdString());
    parser.SetInternalDecimalSeparator(u',');
    const TFormulaValues kept = Evaluate(formula);
    ASSERT_EQ(kept.size(), 1u);
    // Evaluated anew, "1,5" would no longer read as 1.5 with this separator, so an equal result
    // shows that the old one was kept.
    parser.SetInternalDecimalSeparator(u'.');
    EXPECT_EQ(parser.Results(), kept);
  }
}

// Each evaluation reads values of its own: the one that a handler starts
// does not change those the outer one has read so far.
TEST_F(FormulaParse, AHandlerMayEvaluateItsParserAgain) {
  // The outer evaluation reads y as 1 and then asks for x; the handler starts the inner one, which
  // takes 2 and 3 and gives 2*10+3 = 23. Back outside x gets 4, so the outer result is 1*10+4 =
  // 14, not the 24 that the inner y would give.
  int64_t calls = 0;
  bool nested = false;
  parser.OnGetValue = [&](TKemoLIBFormulaParse* sender, const QString& name, const TFormulaValues&,
                          TFormulaValue& value, bool& handled) {
    // The flag keeps the inner evaluation, which asks for x again, from starting another without
    // end.
    if (name == u"x" && !nested) {
      nested = true;
      sender->Calculate();
      EXPECT_EQ(sender->ResultValue(), 23) << "y = 2, x = 3";
    }
    value = ++calls;
    handled = true;
  };
  parser.SetFormula(QStringLiteral("y*10+x"));
  EXPECT_EQ(parser.ResultValue(), 14) << "y = 1, x = 4";
}

TEST_F(FormulaParse, LongAndDeepFormulasStayWithinBounds) {
  // Twenty thousand factors: every step keeps where its text lies, not a copy.
  QString product = QStringLiteral("1");
  for (int i = 0; i < 20'000; ++i)
    product += QStringLiteral("*1");
  parser.SetFormula(product);
  EXPECT_EQ(parser.ResultValue(), 1);

  const auto nested = [](int depth) { return QString(depth, u'(') + u'1' + QString(depth, u')'); };
  parser.SetFormula(nested(200));
  EXPECT_EQ(parser.ResultValue(), 1);
  // The depth of brackets is limited: those at positions 0 to 255 are accepted, and the next, at
  // 256, is the unexpected character.
  parser.SetFormula(nested(20'000));
  EXPECT_EQ(parser.ErrorCode(), fpe_UnexpectedChar);
  EXPECT_EQ(parser.ErrorPos(), 256);
}

TEST_F(FormulaParse, AHandlerMayGiveItsParserAnotherFormula) {
  // The formula changes while the old one is still being evaluated. What the old one yields, 5*3+5
  // = 20, must not be kept as the outcome of the new one, whose value is 2+2 = 4.
  parser.OnGetValue = [](TKemoLIBFormulaParse* sender, const QString&, const TFormulaValues&,
                         TFormulaValue& value, bool& handled) {
    sender->SetFormula(QStringLiteral("2+2"));
    value = int64_t{5};
    handled = true;
  };
  parser.SetFormula(QStringLiteral("x*3+x"));
  EXPECT_EQ(parser.Results().size(), 1u);
  parser.OnGetValue = nullptr;
  EXPECT_EQ(parser.ResultValue(), 4) << "the formula the handler gave";
}

}  // namespace
}  // namespace blankor::core
