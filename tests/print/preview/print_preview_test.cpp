/*
 * Checks how the print preview numbers sheets, builds their page setups and shows them. The first
 * group of tests works on the sheet functions alone: a model is loaded from form and document
 * strings, then asked for sheet counts, page lists and shared setups. The second group puts a
 * preview widget on top of such a model; a callback tells it which sheet to show, and each update
 * rereads that choice, so a test changes the sheet number and updates again. Setups depend on
 * one-page or two-page mode, so they are made again after the mode changes.
 */
#include "print/preview/print_preview.h"

#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QWheelEvent>

#include "../model_test_fixture.h"
#include "formdef/drawing/scaler.h"
#include "print/preview/preview_sheets.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Form F: pages 1 and 2 of 100 × 50 mm, single-page placements (5, 7) and
// (6, 8) mm, two-page placements (20, 30) and (40, 50) mm; two sheets
// alone, one sheet in two-page mode. Form G: one page, and in two-page mode
// a sheet whose first half is empty.
const QString kForms =
    uR"(<FDEF SYMBOL="F" VERSION="1"><DP>"1,1","2,2"</DP><DPL>"1=1,2"</DPL><GRAPH>
  <PD ID="1"><M>500,700</M><MDM>2000,3000</MDM><RADM>900</RADM>
    <PG><XY>0,0,10000,0,10000,5000,0,5000</XY></PG></PD>
  <PD ID="2"><M>600,800</M><MDM>4000,5000</MDM>
    <PG><XY>0,0,10000,0,10000,5000,0,5000</XY></PG></PD>
  </GRAPH></FDEF>
  <FDEF SYMBOL="G" VERSION="1"><DP>"1,1"</DP><DPL>"1=0,1"</DPL><GRAPH>
  <PD ID="1"><M>1000,1100</M><MDM>3000,4000</MDM>
    <PG><XY>0,0,10000,0,10000,5000,0,5000</XY></PG></PD>
  </GRAPH></FDEF>)"_s;

// One document of the given form, version 1 to match the forms above. Both values go in with a
// single arg call, so a percent sign in the first is not taken for a placeholder.
QString Document(const QString& id, const QString& form) {
  return u"<DOCDATA ID=\"%1\"><FDS>%2</FDS><FDV>1</FDV></DOCDATA>"_s.arg(id, form);
}

class PreviewSheetsTest : public testing::ModelTest {
 protected:
  // Replaces the model, so pointers taken from the previous one are invalid afterwards. A second
  // call lets a test make documents disappear.
  void Load(const QString& documents) {
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    ASSERT_TRUE(formuls_->LoadFromStrings(testing::Lines(testing::Rooted(kForms + documents))));
  }
  void TearDown() override {
    formuls_.reset();
    ModelTest::TearDown();
  }

  std::unique_ptr<TGorv2VCLFormuls> formuls_;
};

// Form F gives two sheets alone and G one, so A, B, C count 2 + 1 + 2 = 5; in two-page mode each
// document has one sheet, hence 3. Given a document index, here 1 for B, the count covers that
// document alone.
TEST_F(PreviewSheetsTest, NumbersTheSheetsOfEveryDocumentOneAfterAnother) {
  Load(Document(u"A"_s, u"F"_s) + Document(u"B"_s, u"G"_s) + Document(u"C"_s, u"F"_s));
  EXPECT_EQ(GetMaxPageNum(formuls_.get(), false, -1), 5);
  EXPECT_EQ(GetMaxPageNum(formuls_.get(), true, -1), 3);
  EXPECT_EQ(GetMaxPageNum(formuls_.get(), false, 1), 1);
  EXPECT_EQ(GetMaxPageNum(nullptr, false, -1), 0);

  // The sheet counts from 1, over all documents when index is -1 and otherwise within the document
  // at that zero-based index. The place is the sheet's number inside its own document.
  struct Case {
    int32_t sheet;
    bool dual;
    int32_t index;
    QString document;
    int32_t place;
    QList<int32_t> pages;
  };
  // Sheet 5 passes A's two sheets and B's one, which leaves 2: the second sheet of C, holding page
  // 2. Sheet 2 in two-page mode passes A's single sheet and lands on B.
  const Case cases[] = {
      {1, false, -1, u"A"_s, 1, {1}},   {2, false, -1, u"A"_s, 2, {2}},
      {3, false, -1, u"B"_s, 1, {1}},   {5, false, -1, u"C"_s, 2, {2}},
      {1, false, 2, u"C"_s, 1, {1}},    {2, true, -1, u"B"_s, 1, {0, 1}},
      {3, true, -1, u"C"_s, 1, {1, 2}}, {1, true, 1, u"B"_s, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    const TSheetFormulList list = GetFormulList(formuls_.get(), c.sheet, c.dual, c.index, 7);
    SCOPED_TRACE(c.sheet);
    EXPECT_EQ(list.FormulDataID, c.document);
    EXPECT_EQ(list.PlaceInDocument, c.place);
    QList<int32_t> pages;
    for (const TSheetFormulPage& page : list.Pages) {
      pages.append(page.PageID);
      // Page ID 0 marks the empty half of a two-page sheet, which has no definition to point to.
      EXPECT_EQ(page.PageDef != nullptr, page.PageID != 0);
    }
    EXPECT_EQ(pages, c.pages);
  }
  // Single-page entries carry the number asked for, two-page ones the half.
  EXPECT_EQ(GetFormulList(formuls_.get(), 1, false, -1, 7).Pages[0].Number, 7);
  EXPECT_EQ(GetFormulList(formuls_.get(), 1, true, -1, 7).Pages[1].Number, 2);
  // One past the last of the five sheets yields an empty list rather than the nearest sheet.
  EXPECT_TRUE(GetFormulList(formuls_.get(), 6, false, -1, 1).Pages.isEmpty());
}

// The basic setup gets an entry for every sheet in the model, A1, A2, B1, C1, C2, although sheets
// 1 and 5 alone are asked for. Entries 3 and 4 point to the same objects as 0 and 1, since A and C
// use one form.
TEST_F(PreviewSheetsTest, DocumentsOfOneFormShareTheirSheetSetups) {
  Load(Document(u"A"_s, u"F"_s) + Document(u"B"_s, u"G"_s) + Document(u"C"_s, u"F"_s));
  TPagesSetup basic;
  const auto setup = CreateOrgPagesSetup(basic, formuls_.get(), false, -1, {1, 5});
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(basic.Count(), 5);
  EXPECT_EQ(basic.GetLargePage(3), basic.GetLargePage(0));
  EXPECT_EQ(basic.GetLargePage(4), basic.GetLargePage(1));
  EXPECT_EQ(basic.GetFormulDataID(4), u"C"_s);
  EXPECT_EQ(basic.GetPagePos(1, 0), TPoint(600, 800));
  EXPECT_EQ(basic.GetPageDefID(2, 0), 1);
  // Filling a setup from the form's own placements does not count as a modification.
  EXPECT_FALSE(basic.GetLargePage(0)->LastModified());

  ASSERT_EQ(setup->Count(), 2);
  EXPECT_EQ(setup->GetLargePage(0), basic.GetLargePage(0));
  EXPECT_EQ(setup->GetFormulDataID(1), u"C"_s);
  // A placement changed for one document shows for the other.
  setup->SetPagePos(1, 0, TPoint(1, 2));
  // Entry 1 of the returned setup is C's second sheet and entry 1 of the basic one is A's; both
  // point to one object, so the write is seen here.
  EXPECT_EQ(basic.GetPagePos(1, 0), TPoint(1, 2));

  // Sheets numbered within the third document.
  const auto third = CreateOrgPagesSetup(basic, formuls_.get(), false, 2, {2});
  // Index 2 is document C, whose own sheet 2 carries page 2.
  ASSERT_EQ(third->Count(), 1);
  EXPECT_EQ(third->GetFormulDataID(0), u"C"_s);
  EXPECT_EQ(third->GetPageDefID(0, 0), 2);
}

TEST_F(PreviewSheetsTest, TwoPageSheetsTakeTheTwoPagePlacements) {
  Load(Document(u"A"_s, u"F"_s) + Document(u"B"_s, u"G"_s));
  TPagesSetup basic;
  ASSERT_NE(CreateOrgPagesSetup(basic, formuls_.get(), true, -1, {}), nullptr);
  ASSERT_EQ(basic.Count(), 2);
  EXPECT_EQ(basic.GetPagePos(0, 0), TPoint(2000, 3000));
  // Angles are in tenths of a degree, so 900 is a quarter turn.
  EXPECT_EQ(basic.GetPageAngle(0, 0), 900);
  EXPECT_EQ(basic.GetPagePos(0, 1), TPoint(4000, 5000));
  // The empty first half stands where the page would stand alone; the page
  // keeps its two-page offset from it.
  EXPECT_EQ(basic.GetPageDefID(1, 0), 0);
  EXPECT_EQ(basic.GetPagePos(1, 0), TPoint(1000, 1100));
  // The offset is the two-page placement less the one-page one: 3000 - 1000 = 2000 and 4000 - 1100
  // = 2900.
  EXPECT_EQ(basic.GetPagePos(1, 1), TPoint(2000, 2900));
}

TEST_F(PreviewSheetsTest, DocumentsGoneLoseAllTheirEntriesAndNoOther) {
  Load(Document(u"A"_s, u"F"_s) + Document(u"B"_s, u"G"_s) + Document(u"C"_s, u"F"_s));
  TPagesSetup basic;
  ASSERT_NE(CreateOrgPagesSetup(basic, formuls_.get(), false, -1, {}), nullptr);
  TRLargePages* bSheet = basic.GetLargePage(2);
  // The extra reference keeps B's sheet alive whatever the basic setup drops, so an equal address
  // below means the same object and not a new one allocated in its place.
  bSheet->AddRef();
  Load(Document(u"B"_s, u"G"_s));
  ASSERT_NE(CreateOrgPagesSetup(basic, formuls_.get(), false, -1, {1}), nullptr);
  ASSERT_EQ(basic.Count(), 1);
  // B's entry moves from index 2 to 0 but keeps its object, and with it whatever placements were
  // changed there.
  EXPECT_EQ(basic.GetLargePage(0), bSheet);
  bSheet->ReleaseRef();
}

TEST_F(PreviewSheetsTest, AnUnresolvedSheetGivesNoSetup) {
  TPagesSetup basic;
  EXPECT_EQ(CreateOrgPagesSetup(basic, nullptr, false, -1, {1}), nullptr);
  // The document loads, but names a form that is not defined, so it contributes no sheets.
  Load(Document(u"A"_s, u"X"_s));
  EXPECT_EQ(GetMaxPageNum(formuls_.get(), false, -1), 0);
  EXPECT_TRUE(GetFormulList(formuls_.get(), 1, false, -1, 1).Pages.isEmpty());
}

// A PDF printer whose paper cannot be measured.
class MuteOfMarginsPrinter : public TKEMOLIBPDFPrinter {
 public:
  TPrinterMargins GetPrinterMargins() override { throw std::runtime_error("no device"); }
};

// The preview gets a plain pointer to the model, so the model is loaded before the preview is made
// and must outlive it.
class PrintPreviewTest : public PreviewSheetsTest {
 protected:
  void SetUp() override {
    PreviewSheetsTest::SetUp();
    Load(Document(u"A"_s, u"F"_s) + Document(u"B"_s, u"G"_s));
    preview_ = std::make_unique<TGorv2VCLPrintDocumentViewer>();
    preview_->resize(400, 500);
    preview_->SetPrinter(new TKEMOLIBPDFPrinter);
    preview_->SetVCLFormuls(formuls_.get());
    // Reads the member at the time of the call, so a test switches sheets by assigning it and
    // updating the preview. The number counts from 1, the index from 0.
    preview_->OnGetPageToPrint = [this](auto*, int32_t& num, int32_t& index) {
      num = sheet_;
      index = sheet_ - 1;
    };
    ASSERT_NE(preview_->CreateOrgPagesSetup({}), nullptr);
  }
  void TearDown() override {
    // The preview goes first because the base class frees the model it points to.
    preview_.reset();
    PreviewSheetsTest::TearDown();
  }

  // The paper's rectangle in widget pixels, worked out from the printer's sheet size in hundredths
  // of a millimetre at the preview's current scale. It is valid after an update, which sets the
  // scale and the origin.
  QRect SheetRect() {
    const TPrinterMargins m = preview_->PrinterMargins();
    const formdef::TGorv2Scaler scaler(float(preview_->ScaleX()), float(preview_->ScaleY()),
                                       preview_.get());
    const formdef::TSize size = scaler.LogToPix(formdef::TSize{m.sheetWidth, m.sheetHeight});
    return QRect(preview_->SheetOrigin(), QSize(size.cx, size.cy));
  }

  std::unique_ptr<TGorv2VCLPrintDocumentViewer> preview_;
  int32_t sheet_ = 1;
};

TEST_F(PrintPreviewTest, TheWholeSheetFitsCentredAndZoomGrowsIt) {
  preview_->UpdateAndRepaint(true);
  const QRect fitted = SheetRect();
  EXPECT_TRUE(QRect(0, 0, 400, 500).contains(fitted));
  // One side must fill the widget to within two pixels; which one depends on the paper's
  // proportions.
  EXPECT_TRUE(fitted.width() >= 398 || fitted.height() >= 498);
  EXPECT_LE(std::abs(fitted.center().x() - 200), 1);
  EXPECT_LE(std::abs(fitted.center().y() - 250), 1);

  preview_->SetPrintScaleX(200);
  preview_->SetPrintScaleY(200);
  preview_->UpdateAndRepaint(true);
  const QRect zoomed = SheetRect();
  // A zoom of 200 doubles the fitted size. At A4 proportions 353 × 500 pixels would become 706 ×
  // 1000, and centred in 400 × 500 its corner would lie near (-153, -250).
  EXPECT_NEAR(zoomed.width(), 2 * fitted.width(), 2);
  EXPECT_LT(zoomed.left(), 0);
  EXPECT_LT(zoomed.top(), 0);
}

TEST_F(PrintPreviewTest, ShowsThePagesOfTheAskedSheet) {
  preview_->UpdateAndRepaint(true);
  ASSERT_EQ(preview_->PagePanelsCount(), 1);
  EXPECT_EQ(preview_->PagePanels(0)->PageDefID(), 1);
  EXPECT_TRUE(preview_->PagePanels(0)->Visible());
  // A takes sheets 1 and 2, so 3 is B's sheet.
  sheet_ = 3;
  preview_->UpdateAndRepaint(false);
  ASSERT_EQ(preview_->PagePanelsCount(), 1);
  EXPECT_EQ(preview_->PagePanels(0)->FormulDataID(), u"B"_s);

  // In two-page mode the empty half is a hidden page of its partner's size.
  preview_->SetDualPagesMode(true);
  ASSERT_NE(preview_->CreateOrgPagesSetup({}), nullptr);
  // In two-page mode A takes one sheet, so B's is now number 2.
  sheet_ = 2;
  preview_->UpdateAndRepaint(true);
  ASSERT_EQ(preview_->PagePanelsCount(), 2);
  TSheetPagePanel* empty = preview_->PagePanels(0);
  TSheetPagePanel* page = preview_->PagePanels(1);
  EXPECT_TRUE(empty->Simulating());
  EXPECT_FALSE(empty->Visible());
  EXPECT_TRUE(page->Visible());
  EXPECT_EQ(empty->Bounds().size(), page->Bounds().size());
}

TEST_F(PrintPreviewTest, PaintsPaperPrintableAreaAndPage) {
  preview_->UpdateAndRepaint(true);
  const QImage image = preview_->grab().toImage();
  const QRect sheet = SheetRect();
  // Three pixels tell three zones apart: the unprintable edge just inside the paper's corner, the
  // white printable area, and the grey surround outside the paper.
  EXPECT_EQ(image.pixelColor(sheet.topLeft() + QPoint(2, 2)), QColor(0xF6, 0xF6, 0xF6));
  EXPECT_EQ(image.pixelColor(sheet.center()), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0x80, 0x80, 0x80));
  // The printable area's frame is red somewhere along its top.
  const TPrinterMargins m = preview_->PrinterMargins();
  const formdef::TGorv2Scaler scaler(float(preview_->ScaleX()), float(preview_->ScaleY()),
                                     preview_.get());
  const int top = sheet.top() + scaler.LogToPix(TPoint(0, m.TopMarg)).y();
  bool red = false;
  for (int x = sheet.center().x() - 10; x < sheet.center().x() + 10; ++x)
    red = red || image.pixelColor(x, top) == QColor(Qt::red);
  EXPECT_TRUE(red);
}

// The first update, with a printer that can measure, gives a zoom to keep. The exception from the
// second printer must not leave the preview: the margins fall back to their defaults and painting
// still works.
TEST_F(PrintPreviewTest, APrinterThatCannotMeasureLeavesTheZoom) {
  preview_->UpdateAndRepaint(true);
  const double zoom = preview_->ScaleX();
  preview_->SetPrinter(new MuteOfMarginsPrinter);
  preview_->UpdateAndRepaint(true);
  EXPECT_EQ(preview_->ScaleX(), zoom);
  EXPECT_EQ(preview_->PrinterMargins(), TPrinterMargins{});
  EXPECT_FALSE(preview_->grab().isNull());
}

TEST_F(PrintPreviewTest, TheWheelTowardsTheUserScrollsNegative) {
  int delta = 0;
  preview_->OnMouseScroll = [&](auto*, Qt::KeyboardModifiers, Qt::MouseButtons, int y) {
    delta = y;
  };
  // The pixel delta is empty and the angle delta is one notch, 120 units, negative towards the
  // user. Sending is synchronous, so the callback has run when sendEvent returns.
  QWheelEvent towards(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(preview_.get(), &towards);
  EXPECT_EQ(delta, -120);
}

}  // namespace
}  // namespace blankor::print
