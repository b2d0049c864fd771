// The saved-documents chooser over a store of 1,000 and 10,000 documents:
// opening it (the store's index read, the lists built and shown) and one
// keystroke of a search typed into it (the list filtered and rebuilt). The
// clipboard import window reading clipboard texts of 0.25 to 2 M characters,
// of one document or of many, and shown with its lists filled.
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "dialogs/import_clipboard_form.h"
#include "dialogs/wybor_danych_form.h"
#include "event_loop_idle.h"
#include "platform/date_time.h"
#include "platform/registry_hives.h"
#include "shell/global_rec.h"
#include "store/data_file.h"
#include "store/db_manager.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

const std::vector<int64_t> kDocumentCounts = {1'000, 10'000};
const QStringList kForms = {u"PIT-37"_s, u"PIT-36"_s, u"VAT-7"_s, u"CIT-8"_s};
const QStringList kNames = {u"Kowalski"_s,   u"Nowak"_s,     u"Wiśniewski"_s, u"Łukasiewicz"_s,
                            u"Żółkiewski"_s, u"Zieliński"_s, u"Szymański"_s,  u"Woźniak"_s};

// No card file: the program's parameters and drivers are not asked for.
class TBenchServices : public shell::IShellServices {
 public:
  QString ProgramDir() override { return dir.path(); }
  QString ApplicationSymbol() override { return u"KVT"_s; }
  QString DBManagerModuleName() override { return {}; }
  QString DBManagerModuleDataBaseSymbol() override { return {}; }
  QString KartManagerModuleName() override { return {}; }
  QString KartManagerModuleSymbol() override { return {}; }
  shell::TDataBaseArgs DataBaseArgs() override { return {}; }
  QString ParametryBazyDanych(const QString&) override { return {}; }
  void SetParametryBazyDanych(const QString&, const QString&) override {}
  QString ParametryKartoteki(const QString&) override { return {}; }
  void SetParametryKartoteki(const QString&, const QString&) override {}
  IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface*) override { return {}; }

  QTemporaryDir dir;
};

// `count` documents of four forms, made over the last three years.
struct TStore {
  explicit TStore(int count) {
    manager = IntfPtr<store::TPelvor_DBManager>(core::New<store::TPelvor_DBManager>(
        u"Dane"_s, dir.path(), u"Apl"_s, dir.path(), u"Apl"_s, dir.path(), false, false, false));
    const platform::TDateTime today = platform::DateToDateTime(QDate::currentDate());
    for (const QString& form : kForms) {
      const IntfPtr<store::IPelvor_DataFile> file = manager->GetDataFile(form, {}, {});
      for (int i = kForms.indexOf(form); i < count; i += static_cast<int>(kForms.size())) {
        const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(u"D%1"_s.arg(i), form);
        doc->SetUserCaption(u"%1 %2 %3"_s.arg(form, kNames[i % kNames.size()]).arg(i));
        doc->SetData(u"#DataVersion=1"_s);
        doc->SetDateCreate(today - (i % 1000));
        doc->SetDateModify(today - (i % 1000));
      }
      file->Post(true);
    }
  }

  QTemporaryDir dir;
  IntfPtr<store::TPelvor_DBManager> manager;
};

// The stores go before the program's global record and registry hives do.
std::map<int, std::unique_ptr<TStore>>& Stores() {
  static std::map<int, std::unique_ptr<TStore>> stores;
  return stores;
}

TStore& TheStore(int count) {
  std::unique_ptr<TStore>& store = Stores()[count];
  if (!store)
    store = std::make_unique<TStore>(count);
  return *store;
}

void BM_OpenSavedDocumentsChooser(benchmark::State& state) {
  TStore& store = TheStore(static_cast<int>(state.range(0)));
  int64_t listed = 0;
  for (auto _ : state) {
    dialogs::TWyborDanychForm window(store.manager);
    // "wszystkie lata": every document is listed.
    window.cb_lata->setCurrentIndex(1);
    window.show();
    listed = window.DatasListBox->count();
    window.hide();
  }
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_OpenSavedDocumentsChooser)
    ->ArgsProduct({kDocumentCounts})
    ->Unit(benchmark::kMillisecond);

// Each iteration is one keystroke of "łukasiewicz 12" typed and taken back.
void BM_SearchKeystroke(benchmark::State& state) {
  TStore& store = TheStore(static_cast<int>(state.range(0)));
  dialogs::TWyborDanychForm window(store.manager);
  window.cb_lata->setCurrentIndex(1);
  window.show();
  const QString typed = u"łukasiewicz 12"_s;
  int length = 0;
  int step = 1;
  for (auto _ : state) {
    length += step;
    if (length == typed.size() || length == 0)
      step = -step;
    window.EditFind->setText(typed.left(length));
    window.UpdateDatasListBox();
  }
}
BENCHMARK(BM_SearchKeystroke)->ArgsProduct({kDocumentCounts})->Unit(benchmark::kMillisecond);

// The worst keystroke: the search emptied, every document listed again.
void BM_SearchEmptied(benchmark::State& state) {
  TStore& store = TheStore(static_cast<int>(state.range(0)));
  dialogs::TWyborDanychForm window(store.manager);
  window.cb_lata->setCurrentIndex(1);
  window.show();
  for (auto _ : state) {
    state.PauseTiming();
    window.EditFind->setText(u"ł"_s);
    window.UpdateDatasListBox();
    state.ResumeTiming();
    window.EditFind->clear();
    window.UpdateDatasListBox();
  }
  state.counters["listed"] = static_cast<double>(window.DatasListBox->count());
}
BENCHMARK(BM_SearchEmptied)->ArgsProduct({kDocumentCounts})->Unit(benchmark::kMillisecond);

// One copied document of as many fields as make `size` characters, in the
// extended form the viewer copies.
QString ClipboardText(qsizetype size) {
  QString text =
      u"[ID=1,SYM=PIT,SCAPT=PIT-37,\"CAPT=\"\"Jan Kowalski\"\"\",EXT=1]\r\n"
      u"#DataVersion=1\r\n"_s;
  for (int field = 1; text.size() < size; ++field)
    text += u"%1=V=Wartość pola %1,VT=5,\"CPT=%1. Opis pola\",US=%1\r\n"_s.arg(field);
  return text;
}

// Clipboard texts of 250,000 to 2 M characters, doubling.
void ClipboardSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(2)
      ->Range(250'000, 2'000'000)
      ->Complexity(benchmark::oN)
      ->Unit(benchmark::kMillisecond);
}

// Each iteration is the window reading the clipboard: "Wklej dane" up to
// the window's showing.
void BM_ReadClipboardData(benchmark::State& state) {
  QApplication::clipboard()->setText(ClipboardText(state.range(0)));
  for (auto _ : state) {
    dialogs::TImportClipboardForm window;
    window.SetDataDok({});
    benchmark::DoNotOptimize(window.lb_dane->count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadClipboardData)->Apply(ClipboardSizes);

// Many short documents copied at once, as many as make `size` characters:
// each lists one field.
QString ClipboardDocuments(qsizetype size) {
  QString text;
  for (int doc = 1; text.size() < size; ++doc)
    text += u"[ID=D%1,SYM=PIT,SCAPT=PIT-37,CAPT=%2 %1]\r\n#DataVersion=1\r\n"_s.arg(doc).arg(
        kNames[doc % kNames.size()]);
  return text;
}

// "Wklej dane" up to the window's showing with its lists of documents
// filled; the same documents open in the calling window, or none.
void BM_ReadClipboardDocuments(benchmark::State& state, bool alsoOpen) {
  const QString documents = ClipboardDocuments(state.range(0));
  QApplication::clipboard()->setText(documents);
  for (auto _ : state) {
    dialogs::TImportClipboardForm window;
    window.SetDataDok(alsoOpen ? documents : QString());
    benchmark::DoNotOptimize(window.cbZFormularza->count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_ReadClipboardDocuments, NoneOpen, false)->Apply(ClipboardSizes);
BENCHMARK_CAPTURE(BM_ReadClipboardDocuments, AllOpen, true)->Apply(ClipboardSizes);

// The same up to the window shown, its lists measured and painted, and
// nothing left to do: what the user waits for after "Wklej dane".
void BM_ShowClipboardWindow(benchmark::State& state, bool alsoOpen) {
  const QString documents = ClipboardDocuments(state.range(0));
  QApplication::clipboard()->setText(documents);
  for (auto _ : state) {
    dialogs::TImportClipboardForm window;
    window.SetDataDok(alsoOpen ? documents : QString());
    window.show();
    bench::RunUntilIdle();
    benchmark::DoNotOptimize(window.cbDoFormularza->count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_ShowClipboardWindow, NoneOpen, false)->Apply(ClipboardSizes);
BENCHMARK_CAPTURE(BM_ShowClipboardWindow, AllOpen, true)->Apply(ClipboardSizes);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchServices services;
  platform::SetRegistryLocations(
      {services.dir.filePath(u"machine"_s), services.dir.filePath(u"user"_s), false});
  shell::StartGlobalRec(services, {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Stores().clear();
  shell::FreeGlobalRec();
  return 0;
}
