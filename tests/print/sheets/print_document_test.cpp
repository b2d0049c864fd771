#include "print/sheets/print_document.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>

#include <blankor/intf_ptr.h>

#include "../model_test_fixture.h"
#include "../poppler.h"
#include "../private_cups.h"
#include "../recording_host.h"
#include "core/ui/save_dialog.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "platform/message_box.h"
#include "print/objects/print_exports.h"
#include "print/objects/set_forms.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_layout.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::PdfInfo;
using testing::Poppler;
using testing::W;

// Moves field 31 (page 2) to the page's lower left.
// Every layer the sample form draws.
const QString kAllLayers = u"bg,cf,dt,im"_s;

const QString kCorrections =
    uR"(<FSC ID="K"><FC S="31"><XY>2000,24000,11300,24290</XY></FC></FSC>)"_s;

// Pages 1 and 109 of the sample form.
constexpr int32_t kFirstPage = 1;
constexpr int32_t kSecondPage = 109;

QString Page(const QString& file, int page) {
  return Poppler(u"pdftotext"_s, {u"-layout"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                  QString::number(page), file, u"-"_s});
}

// The left edge, in points, of the first word on the page that reads so.
double WordLeft(const QString& file, int page, const QString& word) {
  return testing::WordTopLeft(file, page, word).x();
}

// The sample declaration filled in by the host's road: documents with
// titles and values, and sheets of their pages in page order.
class PrintDocumentTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    IMain_ver1_2* main = nullptr;
    FormXJQMainInterface_ver1_2(host_.get(), &main);
    main_ = IntfPtr<IMain_ver1_2>::Attach(main);
    QString definition = testing::SampleDefinition();
    definition.replace(u"</GRAPHICS>"_s, kCorrections + u"</GRAPHICS>"_s);
    ASSERT_EQ(main_->RegisterFormsDefinitionsFromData(W(definition)), 1);
    set_ = IntfPtr<ISetForms_ver1_2>::Attach(main_->NewSetForms_ver1_2());
    pdf_.SetTempFolderPDF(false);
    pdf_.SetFolderPDF(folder_.path());
    pdf_.SetOpenFolderAfterSave(false);
  }
  void TearDown() override {
    core::TSaveDialog::SetRunner({});
    forms_.clear();
    set_ = nullptr;
    main_ = nullptr;
    ModelTest::TearDown();
  }

  void AddDocument(const QString& title, const QString& name, const QString& first) {
    forms_.append(IntfPtr<IForm_ver1_1>::Attach(set_->NewForm(u"PIT-PROBNY")));
    ASSERT_TRUE(forms_.back());
    forms_.back()->Set_Title(W(title));
    Fill(u"31"_s, name);
    Fill(u"2"_s, first);
    Fill(u"20"_s, u"1 234,50"_s);
  }
  void Fill(const QString& symbol, const QString& text) {
    IField_ver1_1* field = nullptr;
    ASSERT_EQ(forms_.back()->Get_Field(W(symbol), &field), S_OK);
    IntfPtr<IField_ver1_1>::Attach(field)->Set_VisibleText(W(text));
  }
  TGorv2VCLFormuls& Formuls() {
    auto* set = static_cast<TSetForms_ver1_0*>(static_cast<TSetFormsEntries_ver1_2*>(set_.get()));
    return set->VCLFormuls();
  }

  // One sheet a page: of document d the pages given, in order.
  void AddSheets(qsizetype d, const QList<QList<int32_t>>& sheets) {
    formdef::TGorv2FormulData* data = Formuls().GetFormulData(d);
    for (const QList<int32_t>& pages : sheets) {
      const qsizetype s = setup_.New();
      setup_.SetFormulDataID(s, data->DataID());
      setup_.SetFormulDefSymbol(s, data->FormulDefSymbol());
      setup_.SetFormulDefVersion(s, data->FormulDefVersion());
      setup_.SetLargePageScale(s, {100, 100});
      for (qsizetype k = 0; k < pages.size(); ++k) {
        setup_.SetPageDefID(s, k, pages[k]);
        if (k > 0)
          setup_.SetPagePos(s, k, {21000, 0});
      }
      list_.append({int32_t(s) + 1, int32_t(s), int32_t(s), false, false});
    }
  }

  bool Print(TKEMOLIBCustomPrinter& printer, bool separate, const QString& layers = kAllLayers) {
    TGorv2VCLPrintDocument document;
    document.SetPrinter(&printer);
    document.SetFormuls(&Formuls());
    document.SetPagesSetup(setup_);
    document.SetPagesToPrint(list_);
    document.SetVisibleLayersSymbols(layers);
    document.SetFormulsSeparate(separate);
    document.SetTitle(u"Wydruk"_s);
    return document.PrintPagesToPrinter();
  }
  QString PrintPdf(bool separate, const QString& layers = kAllLayers) {
    pdf_.AddRef();  // the document's reference must not free it
    EXPECT_TRUE(Print(pdf_, separate, layers));
    return pdf_.LastFileName();
  }

  // The sheet as the screen shows it: laid out on a page at the screen's
  // resolution and drawn from its display list.
  QImage ScreenPage(qsizetype sheet, const QString& layers, QSize size) {
    QImage screen(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(ScreenPixelsPerInch() / 0.0254);
    screen.setDotsPerMeterX(dotsPerMeter);
    screen.setDotsPerMeterY(dotsPerMeter);
    screen.fill(Qt::white);
    TSheetPagePanel panel({&Formuls(), setup_.GetFormulDefSymbol(sheet),
                           setup_.GetFormulDefVersion(sheet), setup_.GetFormulDataID(sheet),
                           setup_.GetPageDefID(sheet, 0), 1, false});
    panel.SetDevice(&screen);
    panel.SetVisibleLayersSymbols(layers);
    if (IsOnlyDataLayer(layers))
      panel.SetFieldsCorrectID(setup_.GetFieldCorrectID(setup_.GetFormulDataID(sheet)));
    TSheetLayoutContext context;
    context.Margins = pdf_.GetPrinterMargins();
    context.Device = &screen;
    context.OnlyData = IsOnlyDataLayer(layers);
    TSheetValues values(setup_, sheet, false);
    LayoutSheet({&panel}, context, values);
    QPainter painter(&screen);
    panel.PaintAt(painter, panel.Bounds().topLeft());
    painter.end();
    return screen.convertToFormat(QImage::Format_Grayscale8);
  }

  IntfPtr<testing::THost> host_ = core::New<testing::THost>();
  IntfPtr<IMain_ver1_2> main_;
  IntfPtr<ISetForms_ver1_2> set_;
  QList<IntfPtr<IForm_ver1_1>> forms_;
  TPagesSetup setup_;
  TPagesToPrint list_;
  QTemporaryDir folder_;
  TKEMOLIBPDFPrinter pdf_;
  platform::ScriptedMessageBoxes boxes_;
};

TEST_F(PrintDocumentTest, APdfShowsEveryFilledValueWithItsFontsEmbedded) {
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddDocument(QString(), u"Nowak Anna"_s, u"Drugi"_s);
  AddSheets(0, {{kFirstPage}, {kSecondPage}});
  AddSheets(1, {{kFirstPage}, {kSecondPage}});
  const QString file = PrintPdf(false);
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith(u"PDFFormul_"_s)) << file.toStdString();
  EXPECT_EQ(PdfInfo(file, u"Pages"_s), u"4"_s);
  EXPECT_TRUE(PdfInfo(file, u"Page size"_s).contains(u"(A4)"_s));
  EXPECT_TRUE(Page(file, 1).contains(u"Pierwszy"_s)) << Page(file, 1).toStdString();
  EXPECT_TRUE(Page(file, 2).contains(u"Kowalski Jan"_s)) << Page(file, 2).toStdString();
  EXPECT_TRUE(Page(file, 2).contains(u"1 234,50"_s));
  EXPECT_TRUE(Page(file, 3).contains(u"Drugi"_s));
  EXPECT_TRUE(Page(file, 4).contains(u"Nowak Anna"_s));
  const QStringList fonts = Poppler(u"pdffonts"_s, {file}).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_GE(fonts.size(), 3);
  for (const QString& font : fonts.mid(2))
    EXPECT_TRUE(font.contains(u" yes "_s)) << font.toStdString();
  EXPECT_EQ(Poppler(u"pdfimages"_s, {u"-list"_s, file}).split(u'\n', Qt::SkipEmptyParts).size(), 2);
}

TEST_F(PrintDocumentTest, InAPdfEachDocumentStartsOnAnOddPage) {
  struct Case {
    QList<QList<int32_t>> first;
    bool separate;
    const char16_t* pages;
    int blank;  // 0 for none
  };
  const Case cases[] = {{{{1}, {109}, {1}}, true, u"6", 4},
                        {{{1}, {109}, {1}}, false, u"5", 0},
                        {{{1}, {109}}, true, u"4", 0}};
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddDocument(QString(), u"Nowak Anna"_s, u"Drugi"_s);
  for (const Case& c : cases) {
    setup_.Clear();
    list_.clear();
    AddSheets(0, c.first);
    AddSheets(1, {{kFirstPage}, {kSecondPage}});
    const QString file = PrintPdf(c.separate);
    EXPECT_EQ(PdfInfo(file, u"Pages"_s), QString::fromUtf16(c.pages));
    if (c.blank != 0) {
      EXPECT_TRUE(Page(file, c.blank).trimmed().isEmpty()) << Page(file, c.blank).toStdString();
      EXPECT_TRUE(Page(file, c.blank + 1).contains(u"Drugi"_s));
    }
  }
}

TEST_F(PrintDocumentTest, AnEmptyEntryIsABlankPageExceptFirst) {
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kFirstPage}, {kSecondPage}});
  list_.insert(1, {2, -1, -1, false, true});
  QString file = PrintPdf(false);
  EXPECT_EQ(PdfInfo(file, u"Pages"_s), u"3"_s);
  EXPECT_TRUE(Page(file, 2).trimmed().isEmpty());
  list_.removeAt(1);
  list_.prepend({1, -1, -1, false, true});
  file = PrintPdf(false);
  EXPECT_EQ(PdfInfo(file, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(Page(file, 1).contains(u"Pierwszy"_s));
}

// A title names the file only as a bare name inside the PDF folder; the
// name is this run's and not the printer's next one.
TEST_F(PrintDocumentTest, ATitledDocumentNamesItsPdf) {
  AddDocument(u"../../Kowalski/Jan"_s, u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kFirstPage}});
  const QString file = PrintPdf(false);
  EXPECT_EQ(file, folder_.filePath(u"Kowalski Jan.PDF"_s));
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(pdf_.OwnPDFFileName().isEmpty());
}

TEST_F(PrintDocumentTest, SeveralTitledDocumentsAskForTheName) {
  AddDocument(u"Kowalski Jan"_s, u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddDocument(u"Nowak Anna"_s, u"Nowak Anna"_s, u"Drugi"_s);
  AddSheets(0, {{kFirstPage}});
  AddSheets(1, {{kFirstPage}});
  QString proposed;
  QString start;
  QString answer;
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    start = QFileInfo(dialog.FileName).path();
    proposed = QFileInfo(dialog.FileName).fileName();
    dialog.FileName = answer;
    return !answer.isEmpty();
  });
  const QString before = pdf_.LastFileName();
  PrintPdf(false);
  EXPECT_EQ(proposed, u"Pierwszy w pliku - Kowalski Jan.PDF"_s);
  EXPECT_EQ(start, folder_.path());
  EXPECT_EQ(pdf_.LastFileName(), before);  // cancelled: nothing written
  EXPECT_TRUE(QDir(folder_.path()).isEmpty());

  answer = folder_.filePath(u"Razem.PDF"_s);
  EXPECT_EQ(PrintPdf(false), answer);
  EXPECT_EQ(PdfInfo(answer, u"Pages"_s), u"2"_s);
}

// The name is proposed in the PDF profile's folder; a file the user keeps
// goes to the documents folder in place of the temporary one.
TEST_F(PrintDocumentTest, SeveralTitledDocumentsAreProposedTheKeptPdfsFolder) {
  AddDocument(u"Kowalski Jan"_s, u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddDocument(u"Nowak Anna"_s, u"Nowak Anna"_s, u"Drugi"_s);
  AddSheets(0, {{kFirstPage}});
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  struct TCase {
    bool temporary;
    QString folder;
    QString proposed;
  };
  for (const TCase& c :
       {TCase{false, folder_.path(), folder_.path()}, TCase{true, folder_.path(), documents},
        TCase{false, QString(), documents}}) {
    pdf_.SetTempFolderPDF(c.temporary);
    pdf_.SetFolderPDF(c.folder);
    QString start;
    core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
      start = QFileInfo(dialog.FileName).path();
      return false;
    });
    PrintPdf(false);
    EXPECT_EQ(start, c.proposed) << c.temporary << " " << c.folder.toStdString();
  }
}

// On a fresh account the documents folder is not there yet: it is made, as
// for a single form's PDF, so that the name is offered where it will go.
TEST_F(PrintDocumentTest, SeveralTitledDocumentsAreOfferedTheDocumentsFolderOfAFreshAccount) {
  QTemporaryDir home;
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  const auto restore = qScopeGuard([&] { qputenv("HOME", savedHome); });
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
  ASSERT_FALSE(QFileInfo::exists(documents));
  AddDocument(u"Kowalski Jan"_s, u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddDocument(u"Nowak Anna"_s, u"Nowak Anna"_s, u"Drugi"_s);
  AddSheets(0, {{kFirstPage}});
  pdf_.SetTempFolderPDF(true);
  bool shown = false;
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    shown = QFileInfo(dialog.FileName).dir() == QDir(documents) && QFileInfo::exists(documents);
    return false;
  });
  PrintPdf(false);
  EXPECT_TRUE(shown) << "offered in the documents folder, which is there";
}

TEST_F(PrintDocumentTest, CorrectionsMoveFieldsOnlyWhenTheDataLayerIsPrintedAlone) {
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kSecondPage}});
  setup_.SetFieldCorrectID(Formuls().GetFormulData(0)->DataID(), u"K"_s);
  const double corrected = WordLeft(PrintPdf(false, u"dt"_s), 1, u"Kowalski"_s);
  const double together = WordLeft(PrintPdf(false, kAllLayers), 1, u"Kowalski"_s);
  ASSERT_GT(corrected, 0);
  ASSERT_GT(together, 0);
  // The set moves the field's box from 105 mm to 20 mm from the page's
  // edge; the text keeps its place in the box.
  EXPECT_GT(together - corrected, 80 / 25.4 * 72);
}

TEST_F(PrintDocumentTest, AnEmptyFirstHalfPrintsTheSecondAtItsTwoPagePlace) {
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kFirstPage, kSecondPage}, {0, kSecondPage}});
  TGorv2VCLPrintDocument document;
  pdf_.AddRef();
  document.SetPrinter(&pdf_);
  document.SetFormuls(&Formuls());
  document.SetDualPagesMode(true);
  document.SetPagesSetup(setup_);
  document.SetPagesToPrint(list_);
  document.SetVisibleLayersSymbols(kAllLayers);
  ASSERT_TRUE(document.PrintPagesToPrinter());
  const QString file = pdf_.LastFileName();
  ASSERT_EQ(PdfInfo(file, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(Page(file, 1).contains(u"Pierwszy"_s));
  EXPECT_FALSE(Page(file, 2).contains(u"Pierwszy"_s));
  EXPECT_GT(WordLeft(file, 1, u"Kowalski"_s), 0);
  EXPECT_NEAR(WordLeft(file, 2, u"Kowalski"_s), WordLeft(file, 1, u"Kowalski"_s), 0.5);
}

// The page as pdftoppm sees it at the screen's resolution.
QImage PdfPageImage(const QString& file, int page, const QString& prefix) {
  Poppler(u"pdftoppm"_s,
          {u"-r"_s, QString::number(ScreenPixelsPerInch()), u"-png"_s, u"-f"_s,
           QString::number(page), u"-l"_s, QString::number(page), u"-singlefile"_s, file, prefix});
  return QImage(prefix + u".png"_s).convertToFormat(QImage::Format_Grayscale8);
}

// Dark pixels of one image with no dark pixel of the other within a pixel,
// per thousand dark pixels.
int MisplacedInk(const QImage& a, const QImage& b) {
  const auto dark = [](const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           image.constScanLine(y)[x] < 128;
  };
  int ink = 0;
  int misplaced = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!dark(a, x, y))
        continue;
      ++ink;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = dark(b, x + dx, y + dy);
      misplaced += near ? 0 : 1;
    }
  return ink == 0 ? 1000 : misplaced * 1000 / ink;
}

// Two documents, the first with a blank page after it and the second with
// its name field moved by a correction set, printed with the data layer
// alone as on a pre-printed form; each page beside the same page drawn for
// the screen by the sheet layout and the page's display list.
TEST_F(PrintDocumentTest, WhatIsPrintedIsWhereTheScreenShowsIt) {
  AddDocument(u"Kowalski Jan"_s, u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddDocument(u"Nowak Anna"_s, u"Nowak Anna"_s, u"Drugi"_s);
  AddSheets(0, {{kFirstPage}, {kSecondPage}});
  list_.append({3, -1, -1, false, true});
  AddSheets(1, {{kFirstPage}, {kSecondPage}});
  setup_.SetFieldCorrectID(Formuls().GetFormulData(1)->DataID(), u"K"_s);
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    dialog.FileName = folder_.filePath(u"Pokaz.PDF"_s);
    return true;
  });
  const QString images = qEnvironmentVariable("BLANKOR_PRINT_IMAGES", folder_.path());
  for (const QString& layers : {u"dt"_s, kAllLayers}) {
    const QString file = PrintPdf(false, layers);
    ASSERT_EQ(PdfInfo(file, u"Pages"_s), u"5"_s);
    EXPECT_TRUE(Page(file, 3).trimmed().isEmpty());
    const QString kind = layers == kAllLayers ? u"caly"_s : u"dane"_s;
    for (const int page : {1, 2, 4, 5}) {
      const QString name = images + u"/%1-%2"_s.arg(kind).arg(page);
      const QImage printed = PdfPageImage(file, page, name + u"-wydruk"_s);
      ASSERT_FALSE(printed.isNull());
      const QImage shown = ScreenPage(page < 3 ? page - 1 : page - 2, layers, printed.size());
      shown.save(name + u"-ekran.png"_s);
      EXPECT_LT(MisplacedInk(printed, shown), 50) << "page " << page << " " << layers.toStdString();
      EXPECT_LT(MisplacedInk(shown, printed), 50) << "page " << page << " " << layers.toStdString();
    }
  }
}

// Sheets turned by each angle and sized automatically print where the
// screen shows them.
TEST_F(PrintDocumentTest, TurnedSheetsPrintWhereTheScreenShowsThem) {
  AddDocument(u"Kowalski Jan"_s, u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kFirstPage}, {kFirstPage}, {kFirstPage}});
  for (qsizetype sheet = 0; sheet < 3; ++sheet)
    setup_.SetLargePageAngle(sheet, int32_t(sheet + 1) * 900);
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    dialog.FileName = folder_.filePath(u"Obrocone.PDF"_s);
    return true;
  });
  const QString file = PrintPdf(false);
  ASSERT_EQ(PdfInfo(file, u"Pages"_s), u"3"_s);
  for (int page = 1; page <= 3; ++page) {
    const QImage printed = PdfPageImage(file, page, folder_.filePath(u"obrot-%1"_s.arg(page)));
    ASSERT_FALSE(printed.isNull());
    const QImage shown = ScreenPage(page - 1, kAllLayers, printed.size());
    EXPECT_LT(MisplacedInk(printed, shown), 50) << "angle " << page * 90;
    EXPECT_LT(MisplacedInk(shown, printed), 50) << "angle " << page * 90;
  }
}

class PaperPrintDocumentTest : public PrintDocumentTest {
 protected:
  void SetUp() override {
    if (!testing::TPrivateCups::SchedulerInstalled())
      GTEST_SKIP() << testing::kNoScheduler;
    const QString problem = scheduler_.Start({u"Plik"_s});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    cups_ = scheduler_.Cups;
    PrintDocumentTest::SetUp();
    paper_.SetPrinter(scheduler_.Printer.get());
    paper_.SetID(u"Plik"_s);
    paper_.AddRef();  // the documents' references must not free it
  }

  testing::TCupsPrinter scheduler_;
  testing::TPrivateCups* cups_ = nullptr;
  TKEMOLIBPrinter paper_;
};

// A PDF's first page at kInkDotsPerInch: a pixel is 0.05 mm.
constexpr int kInkDotsPerInch = 508;
QImage FirstPageInk(const QString& file) {
  Poppler(u"pdftoppm"_s, {u"-r"_s, QString::number(kInkDotsPerInch), u"-gray"_s, u"-f"_s, u"1"_s,
                          u"-l"_s, u"1"_s, u"-singlefile"_s, file, file});
  return QImage(file + u".pgm"_s);
}

QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.constScanLine(y)[x] < 128)
        box |= QRect(x, y, 1, 1);
  return box;
}

// A sheet printed on a device stands where the PDF of the same paper has
// it: the file queue passes the print system's PDF on unchanged, the PDF
// driver's queue (a sheet without unprintable margins) makes its own
// through ghostscript. A landscape sheet shrinks the portrait page to its
// printable height, and comes as a portrait page turned.
TEST_F(PaperPrintDocumentTest, ASheetStandsOnEveryDeviceWhereThePdfOfItsPaperHasIt) {
  ASSERT_TRUE(cups_->AddCupsPdfQueue(u"BezMarginesow"_s));
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kFirstPage}});
  struct TCase {
    QString queue;
    int32_t margin;  // of the device's paper, on every side
    TPrinterOrientation orientation;
  };
  constexpr TPrinterOrientation kPortrait = TPrinterOrientation::poPortrait;
  constexpr TPrinterOrientation kLandscape = TPrinterOrientation::poLandscape;
  QMap<QString, int> jobsOf;
  for (const TCase& c :
       {TCase{u"BezMarginesow"_s, 0, kPortrait}, TCase{u"Plik"_s, 423, kPortrait},
        TCase{u"BezMarginesow"_s, 0, kLandscape}, TCase{u"Plik"_s, 423, kLandscape}}) {
    SCOPED_TRACE(c.orientation == kLandscape ? "landscape" : "portrait");
    paper_.SetID(c.queue);
    paper_.AddRef();
    paper_.SetOrientation(c.orientation);
    const QString title = u"Polozenie-%1-%2-%3"_s.arg(QCoreApplication::applicationPid())
                              .arg(c.margin)
                              .arg(int(c.orientation));
    TGorv2VCLPrintDocument document;
    document.SetPrinter(&paper_);
    document.SetFormuls(&Formuls());
    document.SetPagesSetup(setup_);
    document.SetPagesToPrint(list_);
    document.SetVisibleLayersSymbols(kAllLayers);
    document.SetTitle(title);
    const int resolution = scheduler_.Printer->resolution();
    ASSERT_TRUE(document.PrintPagesToPrinter());
    EXPECT_EQ(scheduler_.Printer->resolution(), resolution) << "the stored device setting";
    const int jobs = ++jobsOf[c.queue];
    ASSERT_EQ(cups_->CompletedJobs(c.queue, jobs), jobs) << c.queue.toStdString();
    const QString job = c.margin == 0 ? cups_->TakeCupsPdfJob(title) : cups_->JobFile(c.queue);
    ASSERT_FALSE(job.isEmpty()) << c.queue.toStdString();

    // The PDF of the paper takes its sheet, as the viewer's PDF does.
    pdf_.SetSourcePrinter(&paper_);
    ASSERT_NEAR(pdf_.GetPrinterMargins().LeftMarg, c.margin, 1);
    const QImage direct = FirstPageInk(PrintPdf(false));
    QImage printed = FirstPageInk(job);
    if ((printed.width() < printed.height()) != (direct.width() < direct.height()))
      printed = printed.transformed(QTransform().rotate(90));
    const QRect printedBox = InkBox(printed);
    const QRect directBox = InkBox(direct);
    ASSERT_FALSE(printedBox.isEmpty()) << c.queue.toStdString();
    // Every line and letter, not only the outer ones: all but 2 % of the ink
    // within 0.05 mm.
    EXPECT_LT(MisplacedInk(printed, direct), 20) << c.queue.toStdString();
    EXPECT_LT(MisplacedInk(direct, printed), 20) << c.queue.toStdString();
    for (const auto& [name, edge] :
         {std::pair{"left", &QRect::left}, std::pair{"top", &QRect::top},
          std::pair{"right", &QRect::right}, std::pair{"bottom", &QRect::bottom}})
      EXPECT_NEAR((printedBox.*edge)(), (directBox.*edge)(), 2)
          << c.queue.toStdString() << ": the " << name << " edge of the ink, within 0.1 mm";
  }
}

// The strokes a picture shows, each as thick as the ink a row of pixels
// crosses in it, in pixels: only those narrower than kWidest with the same
// background on both sides (a line over a fill or over the paper, not the
// fill's own edge).
std::vector<double> StrokesAcrossRows(const QImage& picture) {
  constexpr int kDark = 96;
  constexpr int kWidest = 40;
  constexpr int kEdge = 4;  // the smoothed edge of a stroke
  std::vector<double> strokes;
  for (int y = 0; y < picture.height(); ++y) {
    const uchar* line = picture.constScanLine(y);
    for (int x = 0; x < picture.width();) {
      if (line[x] >= kDark) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < picture.width() && line[x] < kDark)
        ++x;
      const int before = start - kEdge;
      const int after = x + kEdge - 1;
      if (x - start > kWidest || before < 0 || after >= picture.width() ||
          std::abs(line[before] - line[after]) > 8 || line[before] < 128)
        continue;
      const double background = (line[before] + line[after]) / 2.0;
      double ink = 0;
      for (int k = before + 1; k < after; ++k)
        ink += std::max(0.0, background - line[k]) / background;
      strokes.push_back(ink);
    }
  }
  return strokes;
}

// The median thickness, in millimetres, of the strokes that rows (or, when
// Columns, columns) of the box of a PDF's first page cross, rendered at
// 1200 dots an inch; the box in millimetres of the sheet.
double StrokeWidth(const QString& file, const QRectF& box, bool columns) {
  constexpr double kDotsPerInch = 1200;
  const auto dots = [](double mm) { return QString::number(qRound(mm / 25.4 * kDotsPerInch)); };
  const QString prefix = file + u"-kreski"_s;
  // Cairo, as pdftoppm would round thin strokes to whole pixels.
  Poppler(u"pdftocairo"_s,
          {u"-png"_s, u"-gray"_s, u"-r"_s, QString::number(kDotsPerInch), u"-x"_s, dots(box.x()),
           u"-y"_s, dots(box.y()), u"-W"_s, dots(box.width()), u"-H"_s, dots(box.height()), u"-f"_s,
           u"1"_s, u"-l"_s, u"1"_s, u"-singlefile"_s, file, prefix});
  QImage picture(prefix + u".png"_s);
  if (picture.isNull())
    return 0;
  if (columns)
    picture = picture.transformed(QTransform().rotate(90));
  std::vector<double> strokes =
      StrokesAcrossRows(picture.convertToFormat(QImage::Format_Grayscale8));
  if (strokes.empty())
    return 0;
  std::nth_element(strokes.begin(), strokes.begin() + strokes.size() / 2, strokes.end());
  return strokes[strokes.size() / 2] / kDotsPerInch * 25.4;
}

// Lines of 0.2 mm print 0.2 mm wide on paper and in the PDF, though the job
// is laid out on the screen's grid, where they are thinner than a pixel: the
// upright bar of the emblem's cross over its fill, and the crosses over the
// empty fields, which print with the data layer alone.
TEST_F(PaperPrintDocumentTest, EveryLinePrintsAsWideAsTheFormDrawsIt) {
  // The name field empty, as the shell hands it over: crossed out.
  AddDocument(QString(), QString(), u"!!x"_s);
  AddSheets(0, {{kFirstPage}});
  // In millimetres of the sheet: the emblem, and the middle of the cross
  // over the name field. The cross's figure of 85 by 2.8 mm is stretched to
  // the field's 88 by 2.9 mm, its pen with it, and a column crosses its
  // slope a little longer than square.
  const double crossWidth = 0.2 * std::sqrt(88.0 / 85 * 2.9 / 2.8) / std::cos(std::atan(2.9 / 88));
  struct TCase {
    QString layers;
    QRectF box;
    bool columns;
    double width;
  };
  pdf_.SetSourcePrinter(&paper_);
  for (const TCase& c : {TCase{kAllLayers, QRectF(9, 3, 19, 19), false, 0.2},
                         TCase{u"dt"_s, QRectF(30, 50, 40, 12), true, crossWidth}}) {
    SCOPED_TRACE(c.layers.toStdString());
    paper_.AddRef();
    ASSERT_TRUE(Print(paper_, false, c.layers));
    const int jobs = c.layers == kAllLayers ? 1 : 2;
    ASSERT_EQ(cups_->CompletedJobs(u"Plik"_s, jobs), jobs);
    const QString job = folder_.filePath(u"papier-%1.pdf"_s.arg(jobs));
    ASSERT_TRUE(QFile::copy(cups_->JobFile(u"Plik"_s), job));
    EXPECT_NEAR(StrokeWidth(job, c.box, c.columns), c.width, 0.01) << "on paper";
    EXPECT_NEAR(StrokeWidth(PrintPdf(false, c.layers), c.box, c.columns), c.width, 0.01)
        << "in the PDF";
  }
}

TEST_F(PaperPrintDocumentTest, EachDocumentIsAPrintJobOfItsOwn) {
  for (const QString& name : {u"Kowalski Jan"_s, u"Nowak Anna"_s, u"Wiśniewska Ewa"_s}) {
    AddDocument(QString(), name, u"Pierwszy"_s);
    AddSheets(forms_.size() - 1, {{kFirstPage}, {kSecondPage}});
  }
  paper_.AddRef();
  ASSERT_TRUE(Print(paper_, true));
  ASSERT_EQ(cups_->CompletedJobs(u"Plik"_s, 3), 3);
  // The file holds the last job.
  const QString job = cups_->JobFile(u"Plik"_s);
  EXPECT_EQ(PdfInfo(job, u"Pages"_s), u"2"_s);
  EXPECT_TRUE(testing::PdfText(job).contains(u"Wiśniewska Ewa"_s))
      << testing::PdfText(job).toStdString();
}

TEST_F(PaperPrintDocumentTest, PrintingStopsForThePaperToBeTurned) {
  AddDocument(QString(), u"Kowalski Jan"_s, u"Pierwszy"_s);
  AddSheets(0, {{kFirstPage}, {kSecondPage}});
  list_[0].StopBeforePrint = true;  // the first never stops
  list_[1].StopBeforePrint = true;
  list_[1].PageNo = 5;
  boxes_.Answer(platform::IDYES);
  paper_.AddRef();
  ASSERT_TRUE(Print(paper_, false));
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].text,
            u"Oczekiwanie na drukowanie strony nr.5...\nPrzełóż kartki i naciśnik \"Tak\""_s);
  EXPECT_EQ(boxes_.shown()[0].flags, platform::MB_YESNO | platform::MB_ICONWARNING);
  EXPECT_EQ(cups_->CompletedJobs(u"Plik"_s, 2), 2);

  boxes_.Answer(platform::IDNO);
  paper_.AddRef();
  EXPECT_FALSE(Print(paper_, false));
  EXPECT_EQ(cups_->CompletedJobs(u"Plik"_s, 3), 3);
  EXPECT_EQ(PdfInfo(cups_->JobFile(u"Plik"_s), u"Pages"_s), u"1"_s);
}

}  // namespace
}  // namespace blankor::print
