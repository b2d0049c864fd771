// The roads that show a progress window over a long run over documents,
// each beside its anchor without the window, in one process:
// - "Importuj formularze z pliku" of the main window with its progress
//   window shown (without a screen), from 100 to 10,000 forms, beside the
//   same file read and imported into an empty store without any window;
//   also into a store that already holds many forms, and into one whose
//   disk fills during the import, so that the import stops;
// - the copy of one store into another with the small progress window of
//   the copy, beside the copy told to no one.
// The main-window road runs in a fresh process for every size, so that one
// import's store does not meet the next.
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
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

// The folder becomes a tmpfs of this process alone, so that its room can be
// cut to what it holds; false where the system does not allow it.
bool MountOwnTmpfs(const QString& folder) {
  const QByteArray point = QFile::encodeName(folder);
  return QDir().mkpath(folder) && ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=8g") == 0;
}

// The tmpfs of `folder` keeps `room` bytes free beside what it holds.
bool LeaveRoom(const QString& folder, qint64 room) {
  const QByteArray point = QFile::encodeName(folder);
  struct statvfs disk {};
  if (::statvfs(point.constData(), &disk) != 0)
    return false;
  const qint64 used = static_cast<qint64>(disk.f_blocks - disk.f_bfree) * disk.f_frsize;
  const QByteArray size = "size=" + QByteArray::number((used + room) / 1024 + 1) + 'k';
  return ::mount(nullptr, point.constData(), nullptr, MS_REMOUNT, size.constData()) == 0;
}

qint64 LargestFile(const QString& folder, qint64* total = nullptr) {
  qint64 largest = 0;
  for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
    const qint64 size = files.nextFileInfo().size();
    largest = std::max(largest, size);
    if (total)
      *total += size;
  }
  return largest;
}

// The forms the closing line of the report names imported; -1 without it.
int ReportedImported(const QListWidget& lines) {
  for (int row = lines.count() - 1; row >= 0; --row)
    if (const QString text = lines.item(row)->text(); text.startsWith(u"Importowano "_s))
      return text.section(u' ', 1, 1).toInt();
  return -1;
}

bool StoppedOnAFullDisk(const QListWidget& lines) {
  return !lines.findItems(u"brak miejsca na dysku"_s, Qt::MatchContains).isEmpty();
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
// answer, in ms. With args[3] "full-disk" the program store's disk keeps
// room for its largest file and half of what the import adds, so that the
// import stops on a full disk when it saves its large block; what the report
// calls imported is then what the store holds beyond its forms.
const QString kImportThroughMenu = u"import-through-menu"_s;
const QString kFullDisk = u"full-disk"_s;
int ImportThroughMenu(const QStringList& args) {
  const QString folder = args.value(0);
  const int count = args.value(1).toInt();
  const int stored = args.value(2).toInt();
  const bool fullDisk = args.value(3) == kFullDisk;
  const QString path = bench::WriteExchangeFile(folder, count);
  const QString program = folder + u"/program"_s;
  if (fullDisk && !MountOwnTmpfs(program))
    return 3;

  QString anchor;
  {
    const IntfPtr<store::IPelvor_DBManager> db = bench::NewStore(folder + u"/anchor"_s);
    const TClocks clocks;
    if (ImportWithoutWindow(path, *db) != count)
      return 1;
    anchor = clocks.Elapsed();
    core::TakeUnsavedIniChanges();
  }

  bench::TStoreServices services(program);
  platform::SetRegistryLocations(
      {folder + u"/registry-machine"_s, folder + u"/registry-user"_s, false});
  shell::TBuiltInEntries entries;
  entries.DB.push_back(shell::BuiltInStoreEntry());
  shell::StartGlobalRec(services, std::move(entries));
  QString menu;
  qint64 longestGap = 0;
  bool reportShown = false;
  bool outcomeHolds = false;
  int imported = count;
  qint64 added = 0;
  LargestFile(folder + u"/anchor"_s, &added);
  if (PrefillStore(folder, count, stored, *TMainWindow::DBManager()) &&
      (!fullDisk || LeaveRoom(program, LargestFile(program) + added / 2))) {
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
      imported = ReportedImported(*progress->ListBox1);
      reportShown = imported >= 0;
      outcomeHolds = fullDisk ? StoppedOnAFullDisk(*progress->ListBox1) && imported < count
                              : imported == count;
      progress->b_Break->click();
    });
    clocks.emplace();
    sinceTurn.start();
    turns.start();
    window.mImportFerlinClick();
    turns.stop();
    shell::TBlankorForm::SetOpenDialogEFerlin(nullptr);
  }
  const bool allStored = StoredForms(*TMainWindow::DBManager()) == imported + stored;
  shell::FreeGlobalRec();
  // The forms catalogue the window started goes while the program still runs.
  shell::ReleaseModules();
  if (!reportShown || !outcomeHolds || !allStored)
    return 1;
  QTextStream(stdout) << anchor << u' ' << menu << u' ' << longestGap << Qt::endl;
  return 0;
}
const bool kImportThroughMenuRegistered =
    bench::RegisterChildRun(kImportThroughMenu, ImportThroughMenu);

// The time is the menu's road on the wall clock; its ratio to the anchor,
// both on the wall clock and on the CPU, and the cost of a form beside it.
void MeasureImportThroughMenu(benchmark::State& state, int count, const QString& stored,
                              const QString& disk = {}) {
  double anchorWall = 0, anchorCpu = 0, menuWall = 0, menuCpu = 0, gap = 0;
  for (auto _ : state) {
    QTemporaryDir folder;
    const std::optional<QByteArray> answer = bench::StartChildRun(
        kImportThroughMenu, {folder.path(), QString::number(count), stored, disk});
    const QList<QByteArray> figures = answer ? answer->trimmed().split(' ') : QList<QByteArray>();
    if (figures.size() != 5) {
      state.SkipWithError("the store does not hold what the report says, or no report was shown");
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
// The disk fills when the large block is saved: the block is taken back and
// its tables are left as the disk holds them, while the window waits.
void BM_ImportStoppedByAFullDisk(benchmark::State& state) {
  MeasureImportThroughMenu(state, static_cast<int>(state.range(0)), QString::number(state.range(1)),
                           kFullDisk);
}
BENCHMARK(BM_ImportStoppedByAFullDisk)
    ->ArgNames({"forms", "stored"})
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
