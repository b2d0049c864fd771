// Opening a form by its symbol in a viewer window, from a catalogue that has
// listed its forms folder already, until the first page is painted: the
// generated module of 6 pages and 500 fields with their descriptions. The
// first opening in the process converts the module's pages; later ones find
// the module open in the catalogue and its pages in the page cache.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "catalogue/main_form_xjq_man.h"
#include "core/xml/simple_xml.h"
#include "docview/view/pages_viewer.h"
#include "formdef/drawing/selected_font.h"
#include "shell/outside_modules.h"
#include "shell/viewer/documents_form.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

constexpr int kFields = 500;
constexpr int kPages = 6;
const QString kSymbol = u"BENCH-500-6"_s;

// The forms folder holds a link to the generated module, so that the
// catalogue loads the very library this benchmark shaped.
class WarmCatalogue {
 public:
  WarmCatalogue() : library_(dlopen(GENERATED_FORM_MODULE, RTLD_NOW)) {
    reinterpret_cast<void (*)(int)>(dlsym(library_, "BenchSetFieldCount"))(kFields);
    reinterpret_cast<void (*)(int)>(dlsym(library_, "BenchSetPageCount"))(kPages);
    QFile::link(QStringLiteral(GENERATED_FORM_MODULE), dir_.filePath(u"BENCH.KXF"_s));
    const QString folder = dir_.path();
    modules::IMainFormXJQMan_ver1_0* intf = nullptr;
    FormsXJQManagerMainIntfEx(intf, reinterpret_cast<const char16_t*>(folder.utf16()), nullptr,
                              nullptr, modules::TUpdateType::ut_none, false,
                              modules::TUpdateType::ut_none, "", u"");
    manager_ = intf;
    intf->_Release();
    manager_->Reload(modules::TUpdateType::ut_now, false, modules::TUpdateType::ut_none, nullptr,
                     {}, {});
    SetMainFormXJQMan(manager_.get());
  }
  ~WarmCatalogue() {
    SetMainFormXJQMan(nullptr);
    manager_ = nullptr;
    modules::ShutDownFormsCatalogue();
    dlclose(library_);
  }

 private:
  void* library_;
  QTemporaryDir dir_;
  IntfPtr<modules::IMainFormXJQMan_ver1_0> manager_;
};

// Opens the form, paints the viewport and answers whether a page showed.
bool OpenAndPaint(shell::TDocumentsForm& window, QImage& image) {
  if (!window.AddNewFormul({kSymbol, QString()}, QString(), {.Silent = true}))
    return false;
  window.PagesViewer()->viewport()->render(&image);
  return window.PagesViewer()->RysownikCount() == kPages;
}

void Close(shell::TDocumentsForm& window) {
  for (int32_t i = 0; i < window.MojeDokumentyCount(); ++i)
    window.GetMojeDokumenty(i)->SetDeleted(true);
  window.RemoveDeletedMojeDokumenty();
}

struct TShownWindow {
  TShownWindow() {
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    image = QImage(window.PagesViewer()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  }
  shell::TDocumentsForm window;
  QImage image;
};

void BM_FirstOpeningBySymbol(benchmark::State& state) {
  WarmCatalogue catalogue;
  TShownWindow shown;
  for (auto _ : state)
    if (!OpenAndPaint(shown.window, shown.image))
      state.SkipWithError("the form did not open");
  Close(shown.window);
}
BENCHMARK(BM_FirstOpeningBySymbol)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpeningBySymbol(benchmark::State& state) {
  WarmCatalogue catalogue;
  TShownWindow shown;
  OpenAndPaint(shown.window, shown.image);
  Close(shown.window);
  for (auto _ : state) {
    if (!OpenAndPaint(shown.window, shown.image))
      state.SkipWithError("the form did not open");
    state.PauseTiming();
    Close(shown.window);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpeningBySymbol)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  blankor::formdef::InstallFontSubstitutions();
  blankor::core::StartSimpleXML();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
