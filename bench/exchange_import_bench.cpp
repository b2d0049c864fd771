// The import of an exchange file of the electronic-form program into an
// empty store: reading the file and storing its 10 to 1,000 forms of 40
// fields each, every form in the data file of its symbol.
#include <benchmark/benchmark.h>
#include <memory>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "store/db_manager.h"
#include "store/exchange_file.h"
#include "store/exchange_import.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

QString WriteExchangeFile(const QString& dir, int count) {
  store::TDataFormReadWrite file;
  for (int i = 0; i < count; ++i) {
    store::TDataFormRW& form = file.NewForm(u"IMP%1"_s.arg(i), 45352.5);
    form.FormSymbol = i % 2 ? u"PIT-37"_s : u"VAT-7"_s;
    form.UserCaption = u"Zeznanie zaimportowane %1"_s.arg(i);
    form.TxID = u"F%1"_s.arg(i % 20);
    for (int field = 1; field <= 40; ++field)
      form.AddField(u"P%1"_s.arg(field), u"%1.%2"_s.arg(i * 37 + field).arg(field % 100),
                    store::TDataFormRW::TValueType::vt_Currency);
  }
  const QString path = dir + u"/dane.ImportDoBLANKOR"_s;
  file.SaveToFile(path);
  return path;
}

void BM_ImportExchangeFile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir source;
  const QString path = WriteExchangeFile(source.path(), count);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<QTemporaryDir>();
    const IntfPtr<store::IPelvor_DBManager> db(
        core::New<store::TPelvor_DBManager>(u"Dane"_s, target->path(), u"Dane"_s, target->path(),
                                            u"Dane"_s, target->path(), false, false, false));
    state.ResumeTiming();
    store::TDataFormReadWrite reader;
    reader.LoadFromFile(path);
    const store::TExchangeImportResult result =
        store::ImportDataFormsToStore({&reader}, db.get(), QString(), false, {}, {});
    benchmark::DoNotOptimize(result.ImportedIDs.size());
    if (result.ImportedIDs.size() != count)
      state.SkipWithError("not every form was imported");
    state.PauseTiming();
    core::TakeUnsavedIniChanges();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_ImportExchangeFile)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// The store's timers need the application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
