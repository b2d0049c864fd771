// Opening a form by its symbol in a viewer window, from a catalogue that has
// listed its forms folder already, until the first page is painted: the
// generated module of 500 fields with their descriptions on 6 and on 20
// pages. The first opening in a process converts the module's pages; it is
// timed in a fresh process of this program for every iteration. Later
// openings find the module open in the catalogue and its pages in the page
// cache. And the first saved document opened in a session: the program's
// main window over its built-in store of 1,000 to 50,000 documents of the
// form on 6 pages, one document ticked in the saved-documents chooser and
// OK pressed, until its page is painted and the window is idle; beside it,
// in the same process, the same document opened again and the form opened
// without a document.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include "child_run.h"
#include "docview/panels/page_view_install.h"
#include "docview/view/pages_viewer.h"
#include "event_loop_idle.h"
#include "platform/heap_policy.h"
#include "platform/registry_hives.h"
#include "shell/builtin_store_entry.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/moj_dokument.h"
#include "store/db_manager.h"
#include "store_services.h"
#include "warm_catalogue.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

constexpr int kFields = 500;
const QString kFirstOpening = u"first-opening"_s;

struct TShownWindow {
  TShownWindow() {
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    image = QImage(window.PagesViewer()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  }
  // Opens the form, paints the viewport and answers whether its pages showed.
  bool OpenAndPaint(const bench::TWarmCatalogue& catalogue, int pages) {
    if (!window.AddNewFormul({catalogue.Symbol(), QString()}, QString(), {.Silent = true}))
      return false;
    window.PagesViewer()->viewport()->render(&image);
    return window.PagesViewer()->RysownikCount() == pages;
  }
  void Close() {
    for (int32_t i = 0; i < window.MojeDokumentyCount(); ++i)
      window.GetMojeDokumenty(i)->SetDeleted(true);
    window.RemoveDeletedMojeDokumenty();
  }

  shell::TDocumentsForm window;
  QImage image;
};

// In the fresh process: the catalogue and the window ready, the opening
// timed; prints its seconds.
int FirstOpening(const QStringList& args) {
  const int pages = args.value(0).toInt();
  bench::TWarmCatalogue catalogue(kFields, pages);
  TShownWindow shown;
  QElapsedTimer clock;
  clock.start();
  const bool opened = shown.OpenAndPaint(catalogue, pages);
  const qint64 nanoseconds = clock.nsecsElapsed();
  shown.Close();
  if (!opened)
    return 1;
  QTextStream(stdout) << nanoseconds * 1e-9 << Qt::endl;
  return 0;
}
const bool kFirstOpeningRegistered = bench::RegisterChildRun(kFirstOpening, FirstOpening);

void BM_FirstOpeningBySymbol(benchmark::State& state) {
  const QString pages = QString::number(state.range(0));
  for (auto _ : state) {
    const std::optional<QByteArray> answer = bench::StartChildRun(kFirstOpening, {pages});
    bool ok = false;
    const double seconds = answer ? answer->trimmed().toDouble(&ok) : 0;
    if (!ok) {
      state.SkipWithError("the form did not open");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_FirstOpeningBySymbol)
    ->ArgName("pages")
    ->Arg(6)
    ->Arg(20)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

void BM_OpeningBySymbol(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  bench::TWarmCatalogue catalogue(kFields, pages);
  TShownWindow shown;
  shown.OpenAndPaint(catalogue, pages);
  shown.Close();
  for (auto _ : state) {
    if (!shown.OpenAndPaint(catalogue, pages))
      state.SkipWithError("the form did not open");
    state.PauseTiming();
    shown.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpeningBySymbol)->ArgName("pages")->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);

// The first saved document of a session.

constexpr int kSavedPages = 6;
constexpr int kSavedFields = 40;

using bench::TStoreServices;

QString SavedSymbol() {
  return u"BENCH-%1-%2"_s.arg(kFields).arg(kSavedPages);
}

QString SavedID(int document) {
  return u"DOC%1"_s.arg(document);
}

// 40 amounts typed, none of them a sum, different in each document.
QString SavedData(int document) {
  QString data = u"#DataVersion=1"_s;
  for (int field = 1; field <= kSavedFields; ++field)
    data += u"\r\n%1=V=%2,IT"_s.arg(field + (field - 1) / 9).arg(document * 37 + field);
  return data;
}

QString FirstAmountOf(int document) {
  return QString::number(document * 37 + 1);
}

// A store of `count` saved documents of the form, with their index.
struct TSavedStore {
  explicit TSavedStore(int count) : services(dir.path()) {
    const IntfPtr<store::IPelvor_DBManager> db = services.OpenStore();
    const IntfPtr<store::IPelvor_DataFile> file = db->GetDataFile(SavedSymbol(), {}, {});
    for (int i = 0; i < count; ++i) {
      const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(SavedID(i), SavedSymbol());
      doc->SetData(SavedData(i));
      doc->SetUserCaption(u"Zeznanie %1"_s.arg(i));
    }
    file->Post(false);
    // The index of the current version, so that listing it repairs nothing.
    db->GetDataFileIndex(QString(), u"*"_s);
  }

  QTemporaryDir dir;
  TStoreServices services;
};

TSavedStore& TheSavedStore(int count) {
  static std::map<int, std::unique_ptr<TSavedStore>> stores;
  std::unique_ptr<TSavedStore>& store = stores[count];
  if (!store)
    store = std::make_unique<TSavedStore>(count);
  return *store;
}

class TMainWindow : public shell::TBlankorForm {
 public:
  using TBlankorForm::DBManager;
  // The user pressing OK in the chooser.
  void ChooserOk(dialogs::TWyborDanychForm* chooser) {
    WyborDanychUserAction(chooser, dialogs::TWyborDanychForm::TUserAction::ua_OkClick);
  }
};

// The program as it stands after its start with the saved-documents chooser
// listing the store, one document ticked; in the viewer part, the store has
// loaded that document's table before.
struct TSessionAtChooser {
  TSessionAtChooser(const QString& folder, const QString& id, bool storeReady)
      : services(folder), catalogue(kFields, kSavedPages) {
    platform::SetRegistryLocations(
        {registry.filePath(u"machine"_s), registry.filePath(u"user"_s), false});
    docview::InstallPageViewWindows();
    shell::TBuiltInEntries entries;
    entries.DB.push_back(shell::BuiltInStoreEntry());
    shell::StartGlobalRec(services, std::move(entries));
    window = std::make_unique<TMainWindow>();
    window->SetCloseAction(shell::TCloseAction::caNone);
    window->FormInitialize(false, false, false);
    window->UserProfile()->SetDownloadFormMissing(false);
    window->UserProfile()->SetDownloadCurrentVersionForm(false);
    window->resize(1280, 1024);
    window->show();
    bench::RunUntilIdle();
    if (storeReady) {
      store::IPelvor_DBManager* db = TMainWindow::DBManager();
      db->BeginBuffered();
      db->GetDataFile(SavedSymbol(), {}, {})->DataDocByID(id);
      db->EndBuffered();
    }
    ShowChooser(id);
  }
  void ShowChooser(const QString& id) {
    chooser = window->EnsureDataChooser();
    chooser->SetDatasList({});
    chooser->SetOpenMode(shell::TBlankorForm::TOpenMode::om_Open);
    chooser->SetDataArea(window->CurrentDataArea());
    // "wszystkie lata": every document is listed.
    chooser->cb_lata->setCurrentIndex(1);
    chooser->show();
    chooser->AddSelectedID(id);
    bench::RunUntilIdle();
  }
  // Out of line, so that a profile can be limited to it.
  [[gnu::noinline]] void PressOkUntilIdle() {
    window->ChooserOk(chooser);
    bench::RunUntilIdle();
  }
  [[gnu::noinline]] void OpenNewUntilIdle() {
    window->AddNewFormul({SavedSymbol(), QString()}, QString(), {.Silent = true});
    bench::RunUntilIdle();
  }
  // The one document open, its pages shown, and the first amount it holds.
  std::optional<QString> FirstAmountShown() const {
    if (window->MojeDokumentyCount() != 1 || window->PagesViewer()->RysownikCount() != kSavedPages)
      return std::nullopt;
    return window->GetMojeDokumenty(0)
        ->GetDaneDokumentu()
        ->DataFieldBySymbol(u"1"_s)
        ->GetInputText();
  }
  QString OpenID() const { return window->GetMojeDokumenty(0)->GetDaneDokumentu()->GetID(); }
  void CloseDocuments() {
    for (int32_t i = 0; i < window->MojeDokumentyCount(); ++i)
      window->GetMojeDokumenty(i)->SetDeleted(true);
    window->RemoveDeletedMojeDokumenty();
    bench::RunUntilIdle();
  }
  ~TSessionAtChooser() {
    window.reset();
    shell::FreeDocumentsFormsList();
    shell::FreeGlobalRec();
  }

  QTemporaryDir registry;
  TStoreServices services;
  bench::TWarmCatalogue catalogue;
  std::unique_ptr<TMainWindow> window;
  dialogs::TWyborDanychForm* chooser = nullptr;
};

struct TTimes {
  int64_t cpu = 0;
  qint64 wall = 0;
};

template <class Step>
TTimes Timed(Step&& step) {
  QElapsedTimer clock;
  clock.start();
  const int64_t cpuBefore = bench::ThreadCpuNs();
  step();
  return {bench::ThreadCpuNs() - cpuBefore, clock.nsecsElapsed()};
}

// In the fresh process: OK timed until the window is idle, on the main
// thread's CPU clock and on the wall clock; then, as anchors in the same
// process, the same document closed and opened again, and the form opened
// without a document. Prints the first opening's CPU and wall seconds, the
// second opening's and the page build's CPU seconds, and the first amount of
// the document opened.
const QString kFirstSavedOpening = u"first-saved-opening"_s;
int FirstSavedOpening(const QStringList& args) {
  // As the program's start-up sets its heap.
  platform::KeepFreedHeapForReuse();
  const QString id = SavedID(args.value(1).toInt());
  TSessionAtChooser session(args.value(0), id, args.value(2) == u"1"_s);
  const TTimes first = Timed([&] { session.PressOkUntilIdle(); });
  const std::optional<QString> amount = session.FirstAmountShown();
  if (!amount || session.OpenID() != id)
    return 1;
  session.CloseDocuments();
  session.ShowChooser(id);
  const TTimes second = Timed([&] { session.PressOkUntilIdle(); });
  if (session.FirstAmountShown() != amount || session.OpenID() != id)
    return 1;
  session.CloseDocuments();
  const TTimes pages = Timed([&] { session.OpenNewUntilIdle(); });
  if (session.window->MojeDokumentyCount() != 1 ||
      session.window->PagesViewer()->RysownikCount() != kSavedPages)
    return 1;
  QTextStream(stdout) << first.cpu * 1e-9 << u' ' << first.wall * 1e-9 << u' ' << second.cpu * 1e-9
                      << u' ' << pages.cpu * 1e-9 << u' ' << *amount << Qt::endl;
  return 0;
}
const bool kFirstSavedOpeningRegistered =
    bench::RegisterChildRun(kFirstSavedOpening, FirstSavedOpening);

// viewer_part 0: the whole road, the document's table loaded by the store
// on the way; 1: the table loaded before, so that the viewer's part alone is
// timed. The time is the main thread's CPU; wall_ms counts the wall clock,
// in steps of the 5 ms turns that find the window idle. The anchors, on the
// CPU clock of the same process: second_ms, the same document closed and
// opened again; page_build_ms, the form opened without a document after
// that; first_to_second, the ratio of the first opening to the second.
void BM_FirstOpeningOfASavedDocument(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int document = count / 2;
  const QString folder = TheSavedStore(count).dir.path();
  double wall = 0;
  double second = 0;
  double pages = 0;
  double first = 0;
  for (auto _ : state) {
    const std::optional<QByteArray> answer = bench::StartChildRun(
        kFirstSavedOpening, {folder, QString::number(document), QString::number(state.range(1))});
    const QList<QByteArray> figures = answer ? answer->trimmed().split(' ') : QList<QByteArray>();
    bool ok = figures.size() == 5 && figures[4] == FirstAmountOf(document).toUtf8();
    const double seconds = ok ? figures[0].toDouble(&ok) : 0;
    if (!ok) {
      state.SkipWithError("the saved document did not open");
      return;
    }
    first += seconds;
    wall += figures[1].toDouble();
    second += figures[2].toDouble();
    pages += figures[3].toDouble();
    state.SetIterationTime(seconds);
  }
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["second_ms"] =
      benchmark::Counter(second * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["page_build_ms"] =
      benchmark::Counter(pages * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["first_to_second"] = second > 0 ? first / second : 0;
}
BENCHMARK(BM_FirstOpeningOfASavedDocument)
    ->ArgNames({"documents", "viewer_part"})
    ->ArgsProduct({{1'000, 10'000, 50'000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
