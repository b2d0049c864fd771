// The roads that show a progress window over a long run over documents,
// each beside its anchor without the window, in one process:
// - "Importuj formularze z pliku" of the main window with its progress
//   window shown (without a screen), from 100 to 10,000 forms, beside the
//   same file read and imported into an empty store without any window;
// - the copy of one store into another with the small progress window of
//   the copy, beside the copy told to no one.
// The main-window road runs in a fresh process for every size, so that one
// import's store does not meet the next.
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "child_run.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ui/progress_window.h"
#include "dialogs/progressbar_form.h"
#include "event_loop_idle.h"
#include "exchange_forms.h"
#include "platform/registry_hives.h"
#include "shell/builtin_store_entry.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"
#include "shell/outside_modules.h"
#include "store/exchange_import.h"
#include "store/store_copy.h"
#include "store_services.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

// The store work of the menu's import alone: the file read twice, once to
// count its forms, once to import them, into `db`; the forms stored.
int32_t ImportWithoutWindow(const QString& path, store::IPelvor_DBManager& db) {
  int32_t total = 0;
  {
    store::TExchangeFileReader counting(path);
    while (const std::unique_ptr<store::TDataFormRW> form = counting.Next())
      total += store::ExchangeFormCount(*form);
  }
  store::TExchangeImport import(db, QString(), false, total, {}, {});
  store::TExchangeFileReader reading(path);
  while (const std::unique_ptr<store::TDataFormRW> form = reading.Next())
    if (!import.ImportTree(*form))
      break;
  return static_cast<int32_t>(import.Finish().ImportedIDs.size());
}

int32_t StoredForms(store::IPelvor_DBManager& db) {
  int32_t count = 0;
  for (const QString& symbol : {u"PIT-37"_s, u"VAT-7"_s})
    count += db.GetDataFile(symbol, QString(), u"*"_s)->DataDocCount();
  return count;
}

// The program store given `stored` forms numbered after the `count` of
// the file to import, in files no larger than an exchange file may be.
bool PrefillStore(const QString& folder, int count, int stored, store::IPelvor_DBManager& db) {
  constexpr int kFormsPerFile = 8'000;
  for (int first = count; first < count + stored; first += kFormsPerFile) {
    const int forms = std::min(kFormsPerFile, count + stored - first);
    const QString path = bench::WriteExchangeFile(folder, forms, first);
    if (ImportWithoutWindow(path, db) != forms || !QFile::remove(path))
      return false;
  }
  return true;
}

class TMainWindow : public shell::TBlankorForm {
 public:
  using TBlankorForm::DBManager;
};

struct TClocks {
  QElapsedTimer wall;
  int64_t cpu = bench::ThreadCpuNs();
  TClocks() { wall.start(); }
  QString Elapsed() const {
    return u"%1 %2"_s.arg(wall.nsecsElapsed() * 1e-9).arg((bench::ThreadCpuNs() - cpu) * 1e-9);
  }
};

// In the fresh process, for the file of args[1] forms in the folder
// args[0], into a program store already holding args[2] other forms (none
// when not given): the windowless import and the menu's, each until its
// forms are stored and (for the menu) the report is shown; prints the wall
// and CPU seconds of both and the longest time the running window did not
// answer, in ms.
const QString kImportThroughMenu = u"import-through-menu"_s;
int ImportThroughMenu(const QStringList& args) {
  const QString folder = args.value(0);
  const int count = args.value(1).toInt();
  const int stored = args.value(2).toInt();
  const QString path = bench::WriteExchangeFile(folder, count);

  QString anchor;
  {
    const IntfPtr<store::IPelvor_DBManager> db = bench::NewStore(folder + u"/anchor"_s);
    const TClocks clocks;
    if (ImportWithoutWindow(path, *db) != count)
      return 1;
    anchor = clocks.Elapsed();
    core::TakeUnsavedIniChanges();
  }

  bench::TStoreServices services(folder + u"/program"_s);
  platform::SetRegistryLocations(
      {folder + u"/registry-machine"_s, folder + u"/registry-user"_s, false});
  shell::TBuiltInEntries entries;
  entries.DB.push_back(shell::BuiltInStoreEntry());
  shell::StartGlobalRec(services, std::move(entries));
  QString menu;
  qint64 longestGap = 0;
  bool reportShown = false;
  if (PrefillStore(folder, count, stored, *TMainWindow::DBManager())) {
    TMainWindow window;
    window.SetCloseAction(shell::TCloseAction::caNone);
    window.FormInitialize(false, false, false);
    window.resize(1280, 1024);
    window.show();
    bench::RunUntilIdle();
    shell::TBlankorForm::SetOpenDialogEFerlin([&](QWidget*) { return path; });
    std::optional<TClocks> clocks;
    // A turn of the event loop every millisecond, as a click of the user's
    // would be answered: the longest wait for one while the run shows its
    // window is noted. The clock stops at the first turn that finds the
    // report shown, which is then closed.
    QElapsedTimer sinceTurn;
    bool wasRunning = false;
    QTimer turns;
    turns.setInterval(1);
    QObject::connect(&turns, &QTimer::timeout, [&] {
      auto* progress = dynamic_cast<dialogs::TProgressbarForm*>(QApplication::activeModalWidget());
      const bool running = progress && progress->b_Break->text() == u"Przerwij"_s;
      if (wasRunning)
        longestGap = std::max(longestGap, sinceTurn.elapsed());
      sinceTurn.restart();
      wasRunning = running;
      if (!progress || running || reportShown)
        return;
      menu = clocks->Elapsed();
      reportShown = progress->ListBox1->count() > count;
      progress->b_Break->click();
    });
    clocks.emplace();
    sinceTurn.start();
    turns.start();
    window.mImportFerlinClick();
    turns.stop();
    shell::TBlankorForm::SetOpenDialogEFerlin(nullptr);
  }
  const bool allStored = StoredForms(*TMainWindow::DBManager()) == count + stored;
  shell::FreeGlobalRec();
  // The forms catalogue the window started goes while the program still runs.
  shell::ReleaseModules();
  if (!reportShown || !allStored)
    return 1;
  QTextStream(stdout) << anchor << u' ' << menu << u' ' << longestGap << Qt::endl;
  return 0;
}
const bool kImportThroughMenuRegistered =
    bench::RegisterChildRun(kImportThroughMenu, ImportThroughMenu);

// The time is the menu's road on the wall clock; its ratio to the anchor,
// both on the wall clock and on the CPU, and the cost of a form beside it.
void MeasureImportThroughMenu(benchmark::State& state, int count, const QString& stored) {
  double anchorWall = 0, anchorCpu = 0, menuWall = 0, menuCpu = 0, gap = 0;
  for (auto _ : state) {
    QTemporaryDir folder;
    const std::optional<QByteArray> answer =
        bench::StartChildRun(kImportThroughMenu, {folder.path(), QString::number(count), stored});
    const QList<QByteArray> figures = answer ? answer->trimmed().split(' ') : QList<QByteArray>();
    if (figures.size() != 5) {
      state.SkipWithError("the import did not store every form or showed no report");
      return;
    }
    anchorWall += figures[0].toDouble();
    anchorCpu += figures[1].toDouble();
    menuWall += figures[2].toDouble();
    menuCpu += figures[3].toDouble();
    gap = std::max(gap, figures[4].toDouble());
    state.SetIterationTime(figures[2].toDouble());
  }
  state.counters["anchor_ms"] =
      benchmark::Counter(anchorWall * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio_wall"] = menuWall / anchorWall;
  state.counters["ratio_cpu"] = menuCpu / anchorCpu;
  state.counters["us_per_form"] =
      benchmark::Counter(menuWall * 1e6 / count, benchmark::Counter::kAvgIterations);
  state.counters["longest_unanswered_ms"] = gap;
}

void BM_ImportThroughTheMenu(benchmark::State& state) {
  MeasureImportThroughMenu(state, static_cast<int>(state.range(0)), {});
}
BENCHMARK(BM_ImportThroughTheMenu)
    ->ArgName("forms")
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(2'000)
    ->Arg(10'000)
    ->Arg(24'000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
// Blocks saved into tables that already hold many documents: the longest
// wait for the window then follows the tables, not the block.
void BM_ImportIntoAFilledStore(benchmark::State& state) {
  MeasureImportThroughMenu(state, static_cast<int>(state.range(0)),
                           QString::number(state.range(1)));
}
BENCHMARK(BM_ImportIntoAFilledStore)
    ->ArgNames({"forms", "stored"})
    ->Args({2'000, 10'000})
    ->Args({2'000, 24'000})
    ->Args({2'000, 96'000})
    ->Args({2'000, 200'000})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A store of `count` documents to copy, made once per size.
struct TSourceStore {
  explicit TSourceStore(int count) : db(bench::NewStore(dir.path())) {
    const QString path = bench::WriteExchangeFile(dir.path(), count);
    if (ImportWithoutWindow(path, *db) != count)
      db = nullptr;
  }
  QTemporaryDir dir;
  IntfPtr<store::IPelvor_DBManager> db;
};

// Each iteration copies the source into an empty store, with the copy's
// window shown or without one.
void BM_StoreCopy(benchmark::State& state, bool withWindow) {
  const int count = static_cast<int>(state.range(0));
  const TSourceStore source(count);
  if (!source.db) {
    state.SkipWithError("the source store was not made");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<QTemporaryDir>();
    const IntfPtr<store::IPelvor_DBManager> db = bench::NewStore(target->path());
    std::unique_ptr<core::TProgressbarFMXForm> window;
    if (withWindow) {
      window = std::make_unique<core::TProgressbarFMXForm>();
      window->SetText(u"Kopiowanie danych z:\n\nBaza A\n\ndo:\n\nBaza B"_s);
      window->show();
      QApplication::processEvents();
    }
    state.ResumeTiming();
    store::CopyStore(*db, *source.db, window.get());
    state.PauseTiming();
    if (StoredForms(*db) != count)
      state.SkipWithError("not every document was copied");
    window.reset();
    core::TakeUnsavedIniChanges();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK_CAPTURE(BM_StoreCopy, WithWindow, true)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StoreCopy, WithoutWindow, false)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
