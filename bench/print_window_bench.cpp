// The print window over a filled two-page form: "Twórz PDF" run as the
// window's default action until the file is closed, and the window shown
// until the preview has drawn its first sheet, offscreen and on the X
// display that DISPLAY names, where a window is exposed only once the
// server has mapped it. Goal: 300 ms each.
#include <benchmark/benchmark.h>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <blankor/intf_ptr.h>
#include <blankor/print_window.h>

#include "child_run.h"
#include "formdef/engine/form_definition_model.h"
#include "print/frame/print_window.h"
#include "print/objects/print_exports.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {
namespace {

const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

struct TModel {
  TModel() { formdef::StartFormDefinitionModel(); }
  ~TModel() { formdef::ShutDownFormDefinitionModel(); }
};

// The sample declaration with one filled document, as a host makes it.
class TFilledSet {
 public:
  TFilledSet() {
    IMain_ver1_2* main = nullptr;
    FormXJQMainInterface_ver1_2(nullptr, &main);
    FMain = IntfPtr<IMain_ver1_2>::Attach(main);
    QFile file(QStringLiteral(SAMPLE_DEFINITION));
    file.open(QIODevice::ReadOnly);
    FMain->RegisterFormsDefinitionsFromData(W(QString::fromUtf8(file.readAll())));
    FSet = IntfPtr<ISetForms_ver1_2>::Attach(FMain->NewSetForms_ver1_2());
    FForm = IntfPtr<IForm_ver1_1>::Attach(FSet->NewForm(u"PIT-PROBNY"));
    FForm->Set_Title(W(QStringLiteral("Kowalski")));
    const std::pair<const char*, const char*> values[] = {
        {"2", "Urząd Skarbowy"}, {"31", "Kowalski Jan"}, {"20", "1 234,50"}, {"3", "Warszawa"}};
    for (const auto& [symbol, text] : values) {
      IField_ver1_1* field = nullptr;
      FForm->Get_Field(W(QString::fromUtf8(symbol)), &field);
      IntfPtr<IField_ver1_1>::Attach(field)->Set_VisibleText(W(QString::fromUtf8(text)));
    }
    FParent.show();
  }
  ~TFilledSet() {
    FForm = nullptr;
    FSet = nullptr;
    FMain = nullptr;
  }

  IntfPtr<IPrintWindow_ver1_3> NewWindow() {
    IntfPtr<IPrintWindow_ver1_3> window =
        IntfPtr<IPrintWindow_ver1_3>::Attach(FSet->NewPrintWindow_ver1_3());
    window->Set_ParentWindowHandle(static_cast<uintptr_t>(FParent.winId()));
    window->Set_PrintTitle(W(QStringLiteral("Wydruk formularzy")));
    return window;
  }
  static TPrintForm* Dialog(IPrintWindow_ver1_3& window) {
    return static_cast<TFormPrintWindow_ver1_0&>(window).GetPrintForm();
  }

 private:
  IntfPtr<IMain_ver1_2> FMain;
  IntfPtr<ISetForms_ver1_2> FSet;
  IntfPtr<IForm_ver1_1> FForm;
  QWidget FParent;
};

void BM_TworzPdfToTheFileClosed(benchmark::State& state) {
  TModel model;
  TFilledSet set;
  QTemporaryDir folder;
  for (auto _ : state) {
    state.PauseTiming();
    const IntfPtr<IPrintWindow_ver1_3> window = set.NewWindow();
    window->Set_DefaultAction(1);
    window->Set_PDFDir(W(folder.path()));
    window->Set_ShowMode(4);
    TFilledSet::Dialog(*window)->PrinterFrame->SetPrinter(new TKEMOLIBPDFPrinter);
    state.ResumeTiming();
    window->Show();
    state.PauseTiming();
    for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("*.pdf")}))
      QFile::remove(QDir(folder.path()).filePath(name));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TworzPdfToTheFileClosed)->Unit(benchmark::kMillisecond);

// On the screen with a page of the first sheet laid out and drawn.
bool FirstSheetShown(TPrintForm& dialog) {
  if (dialog.windowHandle() == nullptr || !dialog.windowHandle()->isExposed())
    return false;
  const TGorv2VCLPrintDocumentViewer& preview = *dialog.PrinterFrame->PrintDocumentViewer;
  for (qsizetype i = 0; i < preview.PagePanelsCount(); ++i)
    if (preview.PagePanels(i)->Visible() && !preview.PagePanels(i)->Simulating())
      return true;
  return false;
}

// Seconds from Show until the first sheet is on the screen.
double SecondsToFirstSheet(TFilledSet& set) {
  const IntfPtr<IPrintWindow_ver1_3> window = set.NewWindow();
  QElapsedTimer clock;
  clock.start();
  window->Show();
  while (!FirstSheetShown(*TFilledSet::Dialog(*window)))
    QCoreApplication::processEvents();
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  TFilledSet::Dialog(*window)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return seconds;
}

void BM_PrintWindowShown(benchmark::State& state) {
  TModel model;
  TFilledSet set;
  for (auto _ : state)
    state.SetIterationTime(SecondsToFirstSheet(set));
}
BENCHMARK(BM_PrintWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// The child run on X: one figure per line, seconds, for the times asked.
const QString kShownOnX = QStringLiteral("print_window_shown");
int ShownOnX(const QStringList& args) {
  TModel model;
  TFilledSet set;
  const int times = args.value(0).toInt();
  for (int i = 0; i < times; ++i)
    std::printf("%.9f\n", SecondsToFirstSheet(set));
  return 0;
}
const bool kShownOnXRegistered = bench::RegisterChildRun(kShownOnX, ShownOnX);

// A process's platform is chosen once, so the X run is a child of its own:
// its second window is timed, as the offscreen run times windows after the
// first, and its first is shown beside.
void BM_PrintWindowShownOnX(benchmark::State& state) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    state.SkipWithError("no X display (DISPLAY is not set)");
    return;
  }
  double first = 0;
  for (auto _ : state) {
    const std::optional<QByteArray> answer = bench::StartChildRun(
        kShownOnX, {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("2")});
    const QList<QByteArray> lines = answer ? answer->trimmed().split('\n') : QList<QByteArray>();
    bool read = lines.size() == 2;
    first += read ? lines[0].toDouble() : 0;
    const double seconds = read ? lines[1].toDouble(&read) : 0;
    if (!read) {
      state.SkipWithError("the window did not show on X");
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["first_window_ms"] =
      benchmark::Counter(first * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrintWindowShownOnX)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::print
