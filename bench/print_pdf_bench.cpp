// Printing a filled form to PDF through the print document (sheet layout,
// page panels, the PDF printer) must stay within 1.5 times of drawing the
// same pages with QPdfWriter straight from their display lists. The form is
// the sample declaration, two pages a document; 1, 10 and 50 pages are one
// document's pages, in turn, of as many documents as it takes, each with
// its own values.
#include <benchmark/benchmark.h>
#include <memory>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "formdef/drawing/canvas.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "platform/string_list.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/print_document.h"

namespace blankor::print {
namespace {

// Times two ways of turning the same filled pages into a PDF file. PdfBench loads the sample
// definition with enough documents added for the pages asked, then either hands the page setup to
// a print document and its printer or draws page painters directly onto a QPdfWriter. Both ways
// use the same page IDs, documents and layers, so they draw the same content, and both delete
// their file within the measured time.
constexpr int32_t kPageIDs[] = {1, 109};
const QString kLayers = QStringLiteral("bg,cf,dt,im");

// The single arg call fills every %1, so a document's ID and its values carry the same number:
// index 3 gives D3 with "1 234,3". The pages find their document by that ID.
QString Document(int index) {
  return QStringLiteral(
             "<DOCDATA ID=\"D%1\"><FDS>PIT-PROBNY</FDS><FDV>FORMUL3</FDV>"
             "<S S=\"2\"><V>\"Urząd Skarbowy %1\"</V></S><S S=\"31\"><V>\"Kowalski Jan %1\"</V></S>"
             "<S S=\"20\"><V>\"1 234,%1\"</V></S><S S=\"3\"><V>\"Warszawa\"</V></S></DOCDATA>")
      .arg(index);
}

struct TModel {
  TModel() { formdef::StartFormDefinitionModel(); }
  ~TModel() { formdef::ShutDownFormDefinitionModel(); }
};

class PdfBench {
 public:
  explicit PdfBench(int pages) : FPages(pages) {
    QFile file(QStringLiteral(SAMPLE_DEFINITION));
    file.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(file.readAll());
    QString documents;
    for (int d = 0; d < Documents(); ++d)
      documents += Document(d);
    // The documents go in just before the closing root tag, so that definition and data load from
    // one text.
    text.replace(QStringLiteral("</root>"), documents + QStringLiteral("</root>"));
    platform::TStringList lines;
    lines.SetText(text);
    FFormuls.LoadFromStrings(lines);
    for (int p = 0; p < FPages; ++p) {
      const qsizetype s = FSetup.New();
      // Two pages in a row belong to one document: page index 5 takes document D2 and, being odd,
      // page definition 109.
      FSetup.SetFormulDataID(s, QStringLiteral("D%1").arg(p / 2));
      FSetup.SetFormulDefSymbol(s, QStringLiteral("PIT-PROBNY"));
      FSetup.SetFormulDefVersion(s, QStringLiteral("FORMUL3"));
      FSetup.SetLargePageScale(s, {100, 100});
      FSetup.SetPageDefID(s, 0, kPageIDs[p % 2]);
      FList.append({p + 1, p, p, false, false});
    }
    FPrinter.SetTempFolderPDF(false);
    FPrinter.SetFolderPDF(FFolder.path());
    FPrinter.SetOpenFolderAfterSave(false);
    FPrinter.SetPDFFileName(QStringLiteral("wydruk"));
    // The printer is a member, not a heap object. This extra reference keeps its count above zero
    // when a print document lets go of it.
    FPrinter.AddRef();
  }

  void PrintThroughTheDocument() {
    // A new document for each run, so that setting it up and laying out the sheets are measured
    // too; the printer, the loaded forms and the page setup are reused.
    TGorv2VCLPrintDocument document;
    document.SetPrinter(&FPrinter);
    document.SetFormuls(&FFormuls);
    document.SetPagesSetup(FSetup);
    document.SetPagesToPrint(FList);
    document.SetVisibleLayersSymbols(kLayers);
    document.PrintPagesToPrinter();
    QFile::remove(FPrinter.LastFileName());
  }

  // Each page recorded once for its document and replayed onto the writer.
  void DrawStraight(bool recorded) {
    // With recorded true the page painters are used as an earlier call left them, so a call with
    // false has to come first.
    const QString name = FFolder.filePath(QStringLiteral("wprost.pdf"));
    QPdfWriter writer(name);
    // Makes one painter unit one screen pixel; at the writer's default of 1200 dpi the same
    // coordinates would cover far less of the sheet. Resolution, page size and margins are set
    // before the painter begins, as the first page takes them from there.
    writer.setResolution(ScreenPixelsPerInch());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    formdef::TGorv2CustomCanvas canvas(&painter);
    for (int p = 0; p < FPages; ++p) {
      // The writer opens with its first page already there, so a new one is asked for from the
      // second on; otherwise the file would start with a blank sheet.
      if (p > 0)
        writer.newPage();
      formdef::TGorv2PagePainter& page = Painter(p);
      if (!recorded)
        page.Update();
      page.CreateMetaFile(canvas, kLayers, QStringLiteral("D%1").arg(p / 2));
      page.Paint(canvas, {});
    }
    // Ends the PDF before its file is removed, rather than leaving that to the painter's
    // destructor.
    painter.end();
    QFile::remove(name);
  }

 private:
  // Rounds up, so that an odd last page still has its document: 1 page needs 1, 10 need 5, 50 need
  // 25.
  int Documents() const { return (FPages + 1) / 2; }

  formdef::TGorv2PagePainter& Painter(int page) {
    // Painters are made on first use, one for each page of the run rather than one for each page
    // definition, so that a recording stays with its own document. Indexes 0 and 2 both use page
    // definition 1 but get separate painters.
    while (int(FPainters.size()) <= page) {
      const int p = int(FPainters.size());
      formdef::TGorv2FormulDesign* design = FFormuls.GetFormulDef(0)->FormulDesign();
      FPainters.push_back(std::make_unique<TGorv2VCLPagePainter>());
      FPainters.back()->SetPagePainter(
          design->NewPagePainter(kPageIDs[p % 2], QString::number(p % 2 + 1)));
    }
    return *FPainters[page]->PagePainter();
  }

  // The first member, so the form model starts before the forms and painters are made and shuts
  // down after they are gone.
  TModel FModel;
  int FPages;
  QTemporaryDir FFolder;
  TGorv2VCLFormuls FFormuls;
  TPagesSetup FSetup;
  TPagesToPrint FList;
  TKEMOLIBPDFPrinter FPrinter;
  // Declared after FFormuls and so destroyed before it, since the painters come from its form
  // design.
  std::vector<std::unique_ptr<TGorv2VCLPagePainter>> FPainters;
};

void BM_PdfThroughThePrintDocument(benchmark::State& state) {
  PdfBench bench(int(state.range(0)));
  for (auto _ : state)
    bench.PrintThroughTheDocument();
  state.counters["pages"] = double(state.range(0));
}
BENCHMARK(BM_PdfThroughThePrintDocument)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_PdfStraightFromRecordedDisplayLists(benchmark::State& state) {
  PdfBench bench(int(state.range(0)));
  // An untimed run makes the painters and their recordings, which leaves the loop with replaying
  // them and writing the file.
  bench.DrawStraight(false);
  for (auto _ : state)
    bench.DrawStraight(true);
}
BENCHMARK(BM_PdfStraightFromRecordedDisplayLists)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

void BM_PdfStraightRecordingEachPage(benchmark::State& state) {
  PdfBench bench(int(state.range(0)));
  for (auto _ : state)
    bench.DrawStraight(false);
}
BENCHMARK(BM_PdfStraightRecordingEachPage)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::print
