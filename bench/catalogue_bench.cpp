// The catalogue of a forms folder of N modules: the cold scan, which loads
// every module, against the listing from the stored cache text of an
// unchanged folder, and a full scan from that text, which looks at every
// file but loads none; and the server's forms list of N lines merged into
// an empty cache, and a section text of N sections read.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "catalogue/form_section.h"
#include "catalogue/main_form_xjq_man.h"
#include "catalogue/off_line_files.h"
#include "core/objects/interfaced_object.h"
#include "platform/heap_policy.h"

using namespace blankor;
using namespace blankor::modules;

namespace {

// Keeps the catalogue's cache text in memory, so the scans are measured without the cost of a
// cache file. LoadData answers false while the text is empty, and that is how a benchmark makes
// the manager start without a cache.
class TStoredText
    : public core::Implements<core::TKemoLibInterfacedObject, IMainFormXJQMan_Events_ver1_0> {
 public:
  bool LoadData(const QString&, QString& Data) override {
    Data = text;
    return !text.isEmpty();
  }
  // The name is ignored here and in LoadData: one object holds one text, and each save replaces
  // the one before.
  bool SaveData(const QString&, const QString& Data) override {
    text = Data;
    return true;
  }
  void SaveDataStream(calc::IPelvor_DataStream*, const QString&) override {}
  QString text;
};

// A temporary folder with count copies of one generated module, numbered to four digits: i = 7
// gives FORM0007.KXF. The files go with the object, so it has to outlive the scans of its path.
struct Folder {
  explicit Folder(int count) {
    for (int i = 0; i < count; ++i)
      QFile::copy(QStringLiteral(GENERATED_FORM_MODULE),
                  dir.filePath(QStringLiteral("FORM%1.KXF").arg(i, 4, 10, QChar(u'0'))));
  }
  QTemporaryDir dir;
};

IntfPtr<IMainFormXJQMan_ver1_0> Manager(const QString& path, TStoredText* stored) {
  IMainFormXJQMan_ver1_0* intf = nullptr;
  FormsXJQManagerMainIntfEx(&intf, reinterpret_cast<const char16_t*>(path.utf16()), nullptr, stored,
                            TUpdateType::ut_none, false, TUpdateType::ut_none, "", u"");
  IntfPtr<IMainFormXJQMan_ver1_0> manager(intf);
  // The pointer above holds the object by now, so the reference that came through the out
  // parameter is given back. Releasing before that could end the object.
  intf->_Release();
  return manager;
}

// The benchmarks vary just the kind; the other arguments stay fixed, so a difference in time comes
// from the kind and from the stored text.
void Reload(IMainFormXJQMan_ver1_0& manager, TUpdateType kind) {
  manager.Reload(kind, false, TUpdateType::ut_none, nullptr, {}, {});
}

void BM_ColdScan(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  IntfPtr<TStoredText> stored(core::New<TStoredText>());
  auto manager = Manager(folder.dir.path(), stored.get());
  for (auto _ : state) {
    // Has to be done in each iteration: a text saved by the previous reload would turn the next
    // one into a listing from the cache.
    stored->text.clear();
    Reload(*manager, TUpdateType::ut_planned);
    benchmark::DoNotOptimize(manager->GetFormCount());
  }
  state.SetComplexityN(state.range(0));
}

void BM_ListedFromCacheText(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  IntfPtr<TStoredText> stored(core::New<TStoredText>());
  auto manager = Manager(folder.dir.path(), stored.get());
  // An untimed scan fills the stored text through SaveData. The folder is not touched afterwards,
  // so the timed reloads meet an unchanged one.
  Reload(*manager, TUpdateType::ut_planned);
  for (auto _ : state) {
    Reload(*manager, TUpdateType::ut_planned);
    benchmark::DoNotOptimize(manager->GetFormCount());
  }
  state.SetComplexityN(state.range(0));
}

void BM_FullScanFromCacheText(benchmark::State& state) {
  Folder folder(static_cast<int>(state.range(0)));
  IntfPtr<TStoredText> stored(core::New<TStoredText>());
  auto manager = Manager(folder.dir.path(), stored.get());
  Reload(*manager, TUpdateType::ut_planned);
  for (auto _ : state) {
    // The sole difference from BM_ListedFromCacheText: ut_now has the files looked at again
    // although the stored text is there.
    Reload(*manager, TUpdateType::ut_now);
    benchmark::DoNotOptimize(manager->GetFormCount());
  }
  state.SetComplexityN(state.range(0));
}

// A heading line, then one line per form. The first arg fills every %1 and the second fills %2: i
// = 123 gives FORM-123 in RODZINA23. However long the list, it has at most 50 families.
QString FormsList(int lines) {
  QString text = QStringLiteral("naglowek\r\n");
  for (int i = 0; i < lines; ++i)
    text += QStringLiteral(
                "FORM-%1,RODZINA%2,\"Formularz %1\",pliki/form%1,x,FORM%1,1545666560,"
                "23329,0,1,<SE>Podatki<SE>Roczne</SE></SE>\r\n")
                .arg(i)
                .arg(i % 50);
  return text;
}

void BM_FormsListMerge(benchmark::State& state) {
  const QString list = FormsList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new cache each time, since a second merge into the same one would meet lines it already
    // has. Making and destroying it is part of the time.
    TOffLineFiles cache;
    cache.ApplyFormsList(list);
    benchmark::DoNotOptimize(cache.Count());
  }
  state.SetComplexityN(state.range(0));
}

// The sections are siblings on one level, so the count read back is that of the root's direct
// children. The text is built before the timing starts.
void BM_SectionTextParse(benchmark::State& state) {
  QString text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += QStringLiteral("<SE>Sekcja %1</SE>").arg(i);
  for (auto _ : state) {
    IntfPtr<TFormSection_ver1_0> root(core::New<TFormSection_ver1_0>());
    root->ParseSectionText(text);
    benchmark::DoNotOptimize(root->GetSubSectionCount());
  }
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ColdScan)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ListedFromCacheText)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity();
// The sizes double, so a linear merge takes about twice as long at each step and a quadratic one
// about four times.
BENCHMARK(BM_FormsListMerge)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SectionTextParse)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_FullScanFromCacheText)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// The heap keeps freed memory as the program's start-up tells it to.
int main(int argc, char** argv) {
  blankor::platform::KeepFreedHeapForReuse();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The managers are locals of the benchmarks and are gone by now, while the application object
  // still exists.
  ShutDownFormsCatalogue();
  benchmark::Shutdown();
  return 0;
}
