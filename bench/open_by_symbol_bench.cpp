// Opening a form by its symbol in a viewer window, from a catalogue that has
// listed its forms folder already, until the first page is painted: the
// generated module of 500 fields with their descriptions on 6 and on 20
// pages. The first opening in a process converts the module's pages; it is
// timed in a fresh process of this program for every iteration. Later
// openings find the module open in the catalogue and its pages in the page
// cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTextStream>

#include "child_run.h"
#include "docview/view/pages_viewer.h"
#include "shell/viewer/documents_form.h"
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

}  // namespace
