// Form formulas are evaluated on every keystroke: the prepared cases measure
// one evaluation of an already compiled formula, the last one includes the
// compilation of a changed text.
#include <benchmark/benchmark.h>

#include "core/formula/formula_parse.h"

namespace blankor::core {
namespace {

// A dozen terms, as the calculations of a tax form write them.
constexpr char16_t kNumbers[] = u"1 234,5*2+3-4*5/2+(7-3)*2-10:4+6*7-8+9,25*3-1";
constexpr char16_t kNamesAndFunctions[] = u"pole1*2+pole2-sqrt(pole3)+(pole4-1)*0,19-sqr(2)";

void Configure(TKemoLIBFormulaParse& parser, const char16_t* formula) {
  parser.SetInternalDecimalSeparator(u',');
  parser.SetInternalThousandSeparator(u' ');
  parser.SetFormula(QString::fromUtf16(formula));
}

void BM_PreparedNumbers(benchmark::State& state) {
  TKemoLIBFormulaParse parser;
  Configure(parser, kNumbers);
  for (auto _ : state) {
    parser.Calculate();
    benchmark::DoNotOptimize(parser.ResultValue());
  }
}
BENCHMARK(BM_PreparedNumbers);

void BM_PreparedNamesAndFunctions(benchmark::State& state) {
  TKemoLIBFormulaParse parser;
  parser.OnGetValue = [](TKemoLIBFormulaParse*, const QString& name, const TFormulaValues&,
                         TFormulaValue& value, bool& handled) {
    if (!name.startsWith(u"pole"))
      return;
    value = static_cast<int64_t>(name.back().unicode() - u'0') * 100;
    handled = true;
  };
  Configure(parser, kNamesAndFunctions);
  for (auto _ : state) {
    parser.Calculate();
    benchmark::DoNotOptimize(parser.ResultValue());
  }
}
BENCHMARK(BM_PreparedNamesAndFunctions);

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
