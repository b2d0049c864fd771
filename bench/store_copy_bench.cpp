// The copy of one store into another under the copy's progress window, as
// "Kopiuj z" runs it: how long the window waits at most for its events to be
// processed (its repaint and a click of "Przerwij"), while a source of
// 17,000 or 34,000 documents is copied into an empty store and into one that
// holds every document already, in one form's table or spread over two.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ui/progress_window.h"
#include "document_data.h"
#include "event_loop_idle.h"
#include "store/db_manager.h"
#include "store/store_copy.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

using bench::DocumentData;

IntfPtr<store::IPelvor_DBManager> OpenStore(const QString& dir) {
  return IntfPtr<store::IPelvor_DBManager>(core::New<store::TPelvor_DBManager>(
      u"Dane"_s, dir, u"Dane"_s, dir, u"Dane"_s, dir, false, false, false));
}

// `count` documents of 40 amounts in `tables` forms' tables, made once per
// shape.
struct TSourceStore {
  TSourceStore(int count, int tables) {
    const IntfPtr<store::IPelvor_DBManager> db = OpenStore(dir.path());
    for (int table = 0; table < tables; ++table) {
      const QString form = u"FORM-%1"_s.arg(table);
      const IntfPtr<store::IPelvor_DataFile> file = db->GetDataFile(form, {}, {});
      for (int i = table; i < count; i += tables) {
        const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(u"DOC%1"_s.arg(i), form);
        doc->SetData(DocumentData(i));
        doc->SetUserCaption(u"Zeznanie roczne %1"_s.arg(i));
        doc->SetDateModify(45000);
      }
      file->Post(true);
    }
    // The index brought up to date, as a store in use has it.
    db->GetDataFileIndex({}, {})->GetAllFormSymbols();
    core::TakeUnsavedIniChanges();
  }
  QTemporaryDir dir;
};

const TSourceStore& Source(int count, int tables) {
  static std::map<std::pair<int, int>, std::unique_ptr<TSourceStore>> stores;
  std::unique_ptr<TSourceStore>& store = stores[{count, tables}];
  if (!store)
    store = std::make_unique<TSourceStore>(count, tables);
  return *store;
}

int StoredDocuments(store::IPelvor_DBManager& db, int tables) {
  int count = 0;
  for (int table = 0; table < tables; ++table)
    count += db.GetDataFile(u"FORM-%1"_s.arg(table), {}, {})->DataDocCount();
  return count;
}

// Arguments: documents, tables, and whether the destination holds a copy of
// every document already (then each is passed over and its table loaded).
// A timer of 1 ms stands for the user's click: the longest time between two
// of its turns while the copy runs is the longest wait, on the wall clock
// and on the thread's CPU clock (which other programs on the machine do
// not lengthen).
void BM_CopyUnderTheWindow(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int tables = static_cast<int>(state.range(1));
  const bool filled = state.range(2) != 0;
  const QString source = Source(count, tables).dir.path();
  QTemporaryDir filledDest;
  if (filled) {
    store::CopyStore(*OpenStore(filledDest.path()), *OpenStore(source), nullptr);
    core::TakeUnsavedIniChanges();
  }
  qint64 longest = 0;
  int64_t longestCpu = 0;
  double seconds = 0;
  for (auto _ : state) {
    QTemporaryDir emptyDest;
    const IntfPtr<store::IPelvor_DBManager> dest =
        OpenStore(filled ? filledDest.path() : emptyDest.path());
    const IntfPtr<store::IPelvor_DBManager> from = OpenStore(source);
    core::TProgressbarFMXForm window;
    window.SetText(u"Kopiowanie danych z:\n\nBaza A\n\ndo:\n\nBaza B"_s);
    window.show();
    QApplication::processEvents();
    QElapsedTimer sinceTurn;
    int64_t cpuAtTurn = 0;
    const auto turned = [&] {
      longest = std::max(longest, sinceTurn.elapsed());
      longestCpu = std::max(longestCpu, bench::ThreadCpuNs() - cpuAtTurn);
      sinceTurn.restart();
      cpuAtTurn = bench::ThreadCpuNs();
    };
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, turned);
    QElapsedTimer clock;
    clock.start();
    sinceTurn.start();
    cpuAtTurn = bench::ThreadCpuNs();
    turns.start();
    const bool copied = store::CopyStore(*dest, *from, &window);
    turned();
    turns.stop();
    seconds += clock.nsecsElapsed() * 1e-9;
    state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
    if (!copied || StoredDocuments(*dest, tables) != count)
      state.SkipWithError("not every document was copied");
    core::TakeUnsavedIniChanges();
  }
  state.counters["longest_wait_ms"] = static_cast<double>(longest);
  state.counters["longest_wait_cpu_ms"] = longestCpu * 1e-6;
  state.counters["copy_ms"] = benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CopyUnderTheWindow)
    ->ArgNames({"documents", "tables", "filled"})
    ->ArgsProduct({{17'000, 34'000}, {1, 2}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
