// The print window over a filled two-page form: "Twórz PDF" run as the
// window's default action until the file is closed, and the window shown
// until the preview has drawn its first sheet. Goal: 300 ms each.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <blankor/intf_ptr.h>
#include <blankor/print_window.h>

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

void BM_PrintWindowShown(benchmark::State& state) {
  TModel model;
  TFilledSet set;
  for (auto _ : state) {
    const IntfPtr<IPrintWindow_ver1_3> window = set.NewWindow();
    window->Show();
    while (!FirstSheetShown(*TFilledSet::Dialog(*window)))
      QCoreApplication::processEvents();
    state.PauseTiming();
    TFilledSet::Dialog(*window)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrintWindowShown)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::print
