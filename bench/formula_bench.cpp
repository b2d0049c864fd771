// Form formulas are evaluated on every keystroke: the prepared cases measure
// one evaluation of an already compiled formula, the last one includes the
// compilation of a changed text. muParser evaluating the same formulas, with
// the same name callbacks per evaluation, is the yardstick.
#include <benchmark/benchmark.h>
#include <cmath>
#include <muParser.h>
#include <optional>

#include "core/formula/formula_parse.h"

namespace blankor::core {
namespace {

// A dozen terms, as the calculations of a tax form write them.
constexpr char16_t kNumbers[] = u"1 234,5*2+3-4*5/2+(7-3)*2-10:4+6*7-8+9,25*3-1";
constexpr char16_t kNamesAndFunctions[] = u"pole1*2+pole2-sqrt(pole3)+(pole4-1)*0,19-sqr(2)";
// The same in muParser's notation, where a name with a callback takes brackets.
constexpr char kMuNumbers[] = "1234.5*2+3-4*5/2+(7-3)*2-10/4+6*7-8+9.25*3-1";
constexpr char kMuNamesAndFunctions[] = "pole1()*2+pole2()-sqrt(pole3())+(pole4()-1)*0.19-sqr(2)";

// What a form's names handler answers: the fields pole1 to pole9.
std::optional<int64_t> FieldValue(QStringView name) {
  if (!name.startsWith(u"pole"))
    return std::nullopt;
  return static_cast<int64_t>(name.back().unicode() - u'0') * 100;
}

void Configure(TKemoLIBFormulaParse& parser, const char16_t* formula) {
  parser.SetInternalDecimalSeparator(u',');
  parser.SetInternalThousandSeparator(u' ');
  parser.OnGetValue = [](TKemoLIBFormulaParse*, const QString& name, const TFormulaValues&,
                         TFormulaValue& value, bool& handled) {
    if (const std::optional<int64_t> field = FieldValue(name)) {
      value = *field;
      handled = true;
    }
  };
  parser.SetFormula(QString::fromUtf16(formula));
}

void MeasurePrepared(benchmark::State& state, const char16_t* formula) {
  TKemoLIBFormulaParse parser;
  Configure(parser, formula);
  for (auto _ : state) {
    parser.Calculate();
    benchmark::DoNotOptimize(parser.ResultValue());
  }
}

void BM_PreparedNumbers(benchmark::State& state) {
  MeasurePrepared(state, kNumbers);
}
BENCHMARK(BM_PreparedNumbers);

void BM_PreparedNamesAndFunctions(benchmark::State& state) {
  MeasurePrepared(state, kNamesAndFunctions);
}
BENCHMARK(BM_PreparedNamesAndFunctions);

// A yardstick that computes something else measures nothing.
void MeasureMuParser(benchmark::State& state, const mu::Parser& muParser, const char16_t* formula) {
  TKemoLIBFormulaParse ours;
  Configure(ours, formula);
  if (std::abs(muParser.Eval() - static_cast<double>(ours.ResultValue())) > 1e-9)
    state.SkipWithError("muParser computes another value");
  for (auto _ : state)
    benchmark::DoNotOptimize(muParser.Eval());
}

// The anchor of a prepared formula: muParser's optimizer would fold this
// constant text to one number at SetExpr, leaving nothing to evaluate.
void BM_MuParserNumbers(benchmark::State& state) {
  mu::Parser muParser;
  muParser.EnableOptimizer(false);
  muParser.SetExpr(kMuNumbers);
  MeasureMuParser(state, muParser, kNumbers);
}
BENCHMARK(BM_MuParserNumbers);

// For information only: the text folded to one constant.
void BM_MuParserNumbersFolded(benchmark::State& state) {
  mu::Parser muParser;
  muParser.SetExpr(kMuNumbers);
  MeasureMuParser(state, muParser, kNumbers);
}
BENCHMARK(BM_MuParserNumbersFolded);

mu::value_type MuField(void* name) {
  return static_cast<mu::value_type>(*FieldValue(*static_cast<const QStringView*>(name)));
}

mu::value_type MuSquare(mu::value_type value) {
  return value * value;
}

// Each name asks its callback and sqr is called on every evaluation, as in
// our parser, where the names handler comes before the functions.
void BM_MuParserNamesAndFunctions(benchmark::State& state) {
  QStringView fields[] = {u"pole1", u"pole2", u"pole3", u"pole4"};
  mu::Parser muParser;
  for (QStringView& field : fields)
    muParser.DefineFunUserData(field.toString().toStdString(), MuField, &field, false);
  muParser.DefineFun("sqr", MuSquare, false);
  muParser.SetExpr(kMuNamesAndFunctions);
  MeasureMuParser(state, muParser, kNamesAndFunctions);
}
BENCHMARK(BM_MuParserNamesAndFunctions);

// The same text set again, as a field's recalculation does.
void BM_SetSameFormulaAndEvaluate(benchmark::State& state) {
  TKemoLIBFormulaParse parser;
  Configure(parser, kNumbers);
  const QString formula = QString::fromUtf16(kNumbers);
  for (auto _ : state) {
    parser.SetFormula(formula);
    benchmark::DoNotOptimize(parser.ResultValue());
  }
}
BENCHMARK(BM_SetSameFormulaAndEvaluate);

void BM_CompileAndEvaluate(benchmark::State& state) {
  TKemoLIBFormulaParse parser;
  Configure(parser, kNumbers);
  const QString formulas[] = {QString::fromUtf16(kNumbers), QString::fromUtf16(kNumbers) + u'0'};
  std::size_t next = 0;
  for (auto _ : state) {
    parser.SetFormula(formulas[next ^= 1]);
    benchmark::DoNotOptimize(parser.ResultValue());
  }
}
BENCHMARK(BM_CompileAndEvaluate);

}  // namespace
}  // namespace blankor::core

BENCHMARK_MAIN();
