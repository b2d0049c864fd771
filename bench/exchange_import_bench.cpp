// The import of an exchange file of the electronic-form program into an
// empty store: reading the file and storing its 100 to 10,000 forms of 40
// fields each, every form in the data file of its symbol; beside it, the
// anchor of storing the same documents with one save per table. Apart, the
// peak memory of reading a 60 MB file, measured in a fresh process.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "child_run.h"
#include "core/ini/fast_mem_ini_file.h"
#include "exchange_forms.h"
#include "store/db_manager.h"
#include "store/exchange_file.h"
#include "store/exchange_import.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

// Each round reads the exchange file of `state.range(0)` forms and hands
// them to `into`, with an empty store of its own; `into` answers how many
// forms it stored.
using TStoreForms =
    std::function<std::size_t(store::TDataFormReadWrite&, store::IPelvor_DBManager&)>;
void MeasureIntoEmptyStores(benchmark::State& state, const TStoreForms& into) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir source;
  const QString path = bench::WriteExchangeFile(source.path(), count);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<QTemporaryDir>();
    const IntfPtr<store::IPelvor_DBManager> db = bench::NewStore(target->path());
    state.ResumeTiming();
    store::TDataFormReadWrite reader;
    reader.LoadFromFile(path);
    if (into(reader, *db) != static_cast<std::size_t>(count))
      state.SkipWithError("not every form was stored");
    state.PauseTiming();
    core::TakeUnsavedIniChanges();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}

void BM_ImportExchangeFile(benchmark::State& state) {
  MeasureIntoEmptyStores(
      state, [](store::TDataFormReadWrite& reader, store::IPelvor_DBManager& db) {
        const store::TExchangeImportResult result =
            store::ImportDataFormsToStore({&reader}, &db, QString(), false, {}, {});
        return static_cast<std::size_t>(result.ImportedIDs.size());
      });
}
BENCHMARK(BM_ImportExchangeFile)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1'000)
    ->Arg(2'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The anchor: the same forms read, made documents as the import makes them
// and saved with one Post per table.
void BM_StoreFormsOnePostPerTable(benchmark::State& state) {
  MeasureIntoEmptyStores(
      state, [](store::TDataFormReadWrite& reader, store::IPelvor_DBManager& db) {
        std::map<QString, IntfPtr<store::IPelvor_DataFile>> files;
        for (int32_t i = 0; i < reader.FormCount(); ++i) {
          const store::TDataFormRW& form = *reader.GetForms(i);
          IntfPtr<store::IPelvor_DataFile>& file = files[form.FormSymbol];
          if (!file)
            file = db.GetDataFile(form.FormSymbol, QString(), u"*"_s);
          const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(form.ID, form.FormSymbol);
          doc->SetDateCreate(form.CreationDate);
          doc->SetDateModify(form.CreationDate);
          doc->SetDataAreaID(form.TxID);
          doc->SetUserCaption(form.UserCaption);
          doc->SetData(store::ExchangeFormDataText(form));
        }
        for (const auto& [symbol, file] : files)
          file->Post(true);
        return static_cast<std::size_t>(reader.FormCount());
      });
}
BENCHMARK(BM_StoreFormsOnePostPerTable)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1'000)
    ->Arg(2'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The peak resident size of a fresh process that reads the file given, in
// kilobytes, printed with the number of forms: all its forms at once, or (as the import does) one
// form at a time.
int PeakOfReading(const QStringList& args) {
  int32_t forms = 0;
  if (args.value(1) == u"whole"_s) {
    store::TDataFormReadWrite reader;
    forms = reader.LoadFromFile(args.value(0));
  } else {
    store::TExchangeFileReader reader(args.value(0));
    while (reader.Next())
      ++forms;
    if (!reader.LastError().isEmpty())
      forms = 0;
  }
  // The high-water mark of this program's own memory: the rusage figure
  // would keep the parent's from before the start.
  QFile status(u"/proc/self/status"_s);
  if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
    return 1;
  const QByteArray text = status.readAll();
  const qsizetype at = text.indexOf("VmHWM:");
  if (at < 0)
    return 1;
  const QByteArray kilobytes = text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed();
  printf("%s %d\n", kilobytes.split(' ').value(0).constData(), forms);
  return forms > 0 ? 0 : 1;
}
const bool kPeakOfReadingRegistered = bench::RegisterChildRun(u"peak-of-reading"_s, PeakOfReading);

// A file just under the import's cap: forms of 40 fields as above.
void BM_PeakMemoryReading60MB(benchmark::State& state, const QString& how) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"duzy.ImportDoBLANKOR"_s);
  {
    store::TDataFormReadWrite file;
    for (int i = 0; i < 24'000; ++i)
      bench::AddExchangeForm(file, i);
    file.MakeShortDtaFile = false;
    file.SaveToFile(path);
  }
  const double megabytes = static_cast<double>(QFile(path).size()) / (1024 * 1024);
  for (auto _ : state) {
    const std::optional<QByteArray> answer =
        bench::StartChildRun(u"peak-of-reading"_s, {path, how});
    if (!answer) {
      state.SkipWithError("the reading failed");
      return;
    }
    state.counters["peak_MB"] = answer->split(' ').value(0).toDouble() / 1024;
  }
  state.counters["file_MB"] = megabytes;
}
BENCHMARK_CAPTURE(BM_PeakMemoryReading60MB, FormByForm, u"form-by-form"_s)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemoryReading60MB, Whole, u"whole"_s)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The store's timers need the application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (const std::optional<int> child = bench::RunChildIfAsked(app.arguments()))
    return *child;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
