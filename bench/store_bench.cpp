// The document store's two everyday paths: saving one document into the
// data file of its form (the file already loaded, as the store keeps it)
// while the file holds 1,000 to 50,000 documents, and listing the document
// index of 1,000 to 50,000 documents, also right after another program
// saved a document; and opening one saved document, the first of a session
// and again. Each document carries a data text of 40 fields, packed as the
// store keeps it.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "child_run.h"
#include "core/ini/ini_database.h"
#include "document_data.h"
#include "platform/heap_policy.h"
#include "store/data_file.h"
#include "store/data_file_index.h"
#include "store/db_manager.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

const std::vector<int64_t> kDocumentCounts = {1'000, 5'000, 10'000, 50'000};

using bench::DocumentData;

IntfPtr<core::TINIDataBase> OpenDataBase(const QString& dir) {
  IntfPtr<core::TINIDataBase> db(core::New<core::TINIDataBase>());
  db->SetDir(dir);
  return db;
}

IntfPtr<store::TPelvor_DataFile> OpenFile(const IntfPtr<core::TINIDataBase>& db) {
  return IntfPtr<store::TPelvor_DataFile>(
      core::New<store::TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), db));
}

// A store whose one form holds `count` documents, saved through its data
// file.
struct TStore {
  explicit TStore(int count) {
    const IntfPtr<store::TPelvor_DataFile> file = OpenFile(OpenDataBase(dir.path()));
    file->SetTitle(u"Zeznanie o wysokości osiągniętego dochodu"_s);
    for (int i = 0; i < count; ++i) {
      IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(u"DOC%1"_s.arg(i), u"PIT-37"_s);
      doc->SetData(DocumentData(i));
      doc->SetUserCaption(u"Zeznanie roczne %1"_s.arg(i));
      doc->SetDataAreaID(u"F%1"_s.arg(i % 20));
    }
    file->Post(false);
    // The index of the current version, so that opening it repairs nothing.
    IntfPtr<store::TPelvor_DataFileIndex>(
        core::New<store::TPelvor_DataFileIndex>(QString(), u"*"_s, OpenDataBase(dir.path())));
  }

  QTemporaryDir dir;
};

TStore& TheStore(int count) {
  static std::map<int, std::unique_ptr<TStore>> stores;
  std::unique_ptr<TStore>& store = stores[count];
  if (!store)
    store = std::make_unique<TStore>(count);
  return *store;
}

// Every save, in every repetition, writes data that no document held
// before: the edits count on below the first document.
void BM_SaveOneDocument(benchmark::State& state) {
  static int edit = 0;
  const int count = static_cast<int>(state.range(0));
  const IntfPtr<store::TPelvor_DataFile> file = OpenFile(OpenDataBase(TheStore(count).dir.path()));
  const IntfPtr<store::IPelvor_DataDoc> doc = file->GetDataDocs(count / 2);
  for (auto _ : state) {
    doc->SetData(DocumentData(-++edit));
    file->Post(false);
  }
  if (OpenFile(OpenDataBase(TheStore(count).dir.path()))->GetDataDocs(count / 2)->GetData() !=
      DocumentData(-edit))
    state.SkipWithError("the last save did not reach the file");
}

// As the program saves: the store hands the live file out refreshed, and
// the file is posted.
void BM_RefreshAndSaveOneDocument(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const IntfPtr<store::TPelvor_DataFile> file = OpenFile(OpenDataBase(TheStore(count).dir.path()));
  const IntfPtr<store::IPelvor_DataDoc> doc = file->GetDataDocs(count / 2);
  int edit = 0;
  for (auto _ : state) {
    file->Refresh();
    doc->SetData(DocumentData(++edit));
    file->Post(false);
  }
}

void BM_LoadDataFile(benchmark::State& state) {
  const QString dir = TheStore(static_cast<int>(state.range(0))).dir.path();
  for (auto _ : state)
    benchmark::DoNotOptimize(OpenFile(OpenDataBase(dir))->DataDocCount());
}

IntfPtr<store::TPelvor_DBManager> OpenStore(const QString& dir) {
  return IntfPtr<store::TPelvor_DBManager>(core::New<store::TPelvor_DBManager>(
      QString(), dir, QString(), dir, QString(), dir, false, false, false));
}

// As the program opens one saved document: the store hands its form's data
// file out in a buffered call and the document's data is read.
QString OpenDocument(store::TPelvor_DBManager& db, int count) {
  db.BeginBuffered();
  const QString data =
      db.GetDataFile(u"PIT-37"_s, {}, {})->DataDocByID(u"DOC%1"_s.arg(count / 2))->GetData();
  db.EndBuffered();
  return data;
}

// again 0: a new store each time, the first opening in a process whose code
// and heap have served earlier openings; 1: one store, the file loaded
// already.
void BM_OpenOneDocument(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QString dir = TheStore(count).dir.path();
  IntfPtr<store::TPelvor_DBManager> kept = OpenStore(dir);
  const QString expected = OpenDocument(*kept, count);
  for (auto _ : state)
    if (OpenDocument(state.range(1) == 0 ? *OpenStore(dir) : *kept, count) != expected)
      state.SkipWithError("another document was read");
}

// The first document opened in a session: the store opened and the document
// read in a fresh process, its files in the system's cache; the store stays
// open, as in the session. Prints its seconds and the data's size.
const QString kFirstOpening = u"first-opening"_s;
int FirstOpening(const QStringList& args) {
  QElapsedTimer clock;
  clock.start();
  const IntfPtr<store::TPelvor_DBManager> db = OpenStore(args.value(0));
  const QString data = OpenDocument(*db, args.value(1).toInt());
  const qint64 nanoseconds = clock.nsecsElapsed();
  QTextStream(stdout) << nanoseconds * 1e-9 << u' ' << data.size() << Qt::endl;
  return 0;
}
const bool kFirstOpeningRegistered = bench::RegisterChildRun(kFirstOpening, FirstOpening);

void BM_FirstOpeningInAProcess(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QString dir = TheStore(count).dir.path();
  const qsizetype expected = OpenDocument(*OpenStore(dir), count).size();
  for (auto _ : state) {
    const std::optional<QByteArray> answer =
        bench::StartChildRun(kFirstOpening, {dir, QString::number(count)});
    const QList<QByteArray> figures = answer ? answer->trimmed().split(' ') : QList<QByteArray>();
    bool ok = figures.size() == 2 && figures[1].toLongLong() == expected;
    const double seconds = ok ? figures[0].toDouble(&ok) : 0;
    if (!ok) {
      state.SkipWithError("the document was not read");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// All documents of every area, then the documents of one form that are not
// attachments, in one area of the twenty.
void BM_ListIndex(benchmark::State& state) {
  const IntfPtr<store::TPelvor_DataFileIndex> index(core::New<store::TPelvor_DataFileIndex>(
      QString(), state.range(1) == 0 ? u"*"_s : u"F7"_s,
      OpenDataBase(TheStore(static_cast<int>(state.range(0))).dir.path())));
  const QStringList symbols = state.range(1) == 0 ? QStringList() : QStringList{u"PIT-37"_s};
  for (auto _ : state)
    benchmark::DoNotOptimize(index->GetDocsNames(symbols, 0, 0, 0, state.range(1) != 0)->Count());
}

// The first listing after another program saved a document of the form:
// the index looks again at that form's table, which it reads in first.
void BM_ListIndexAfterAnotherSave(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QString dir = TheStore(count).dir.path();
  const IntfPtr<store::TPelvor_DataFile> other = OpenFile(OpenDataBase(dir));
  const IntfPtr<store::IPelvor_DataDoc> doc = other->GetDataDocs(count / 3);
  int edit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    doc->SetData(DocumentData(-1'000'000 - ++edit));
    other->Post(false);
    const IntfPtr<store::TPelvor_DataFileIndex> index(
        core::New<store::TPelvor_DataFileIndex>(QString(), u"*"_s, OpenDataBase(dir)));
    state.ResumeTiming();
    benchmark::DoNotOptimize(index->GetDocsNames({}, 0, 0, 0, false)->Count());
  }
}

// The CPU of the whole process: a large table goes to disk on a worker thread.
BENCHMARK(BM_SaveOneDocument)
    ->ArgNames({"documents"})
    ->ArgsProduct({kDocumentCounts})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAndSaveOneDocument)
    ->ArgNames({"documents"})
    ->Args({1'000})
    ->Args({10'000})
    ->Args({50'000})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataFile)
    ->ArgNames({"documents"})
    ->ArgsProduct({kDocumentCounts})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneDocument)
    ->ArgNames({"documents", "again"})
    ->ArgsProduct({kDocumentCounts, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpeningInAProcess)
    ->ArgNames({"documents"})
    ->ArgsProduct({kDocumentCounts})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
// filtered 0: every area; 1: one form, one area, no attachments.
BENCHMARK(BM_ListIndex)
    ->ArgNames({"documents", "filtered"})
    ->ArgsProduct({kDocumentCounts, {0, 1}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ListIndexAfterAnotherSave)
    ->ArgNames({"documents"})
    ->Args({1'000})
    ->Args({10'000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Every store is made before the first measurement, so that none pays for
// making one; a child run makes none. The heap keeps freed memory as the
// program's start-up tells it to.
int main(int argc, char** argv) {
  blankor::platform::KeepFreedHeapForReuse();
  QCoreApplication app(argc, argv);
  if (const std::optional<int> child = blankor::bench::RunChildIfAsked(app.arguments()))
    return *child;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  for (const int64_t count : kDocumentCounts)
    TheStore(static_cast<int>(count));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
