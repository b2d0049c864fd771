// The sample form in the print preview, against the reference images in
// tests/print/reference: a sheet alone with every layer, and in two-page
// mode the data alone for pre-printed paper with a correction set that
// moves the taxpayer's name and the amount; sheets turned by each angle.
#include <gtest/gtest.h>

#include <QTest>

#include "../views/views_fixture.h"
#include "formdef/corrections/field_corrections.h"
#include "formdef/drawing/scaler.h"
#include "print/preview/print_preview.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

std::string Text(const QRect& r) {
  return QStringLiteral("(%1, %2 %3x%4)")
      .arg(r.left())
      .arg(r.top())
      .arg(r.width())
      .arg(r.height())
      .toStdString();
}

class PreviewDrawingTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    preview = std::make_unique<TGorv2VCLPrintDocumentViewer>();
    preview->resize(420, 560);
    preview->SetPrinter(new TKEMOLIBPDFPrinter);
    preview->SetVCLFormuls(formuls.get());
    preview->OnGetPageToPrint = [](auto*, int32_t& num, int32_t& index) {
      num = 1;
      index = 0;
    };
    // Shown first: a resize hides the pages until the preview lays them
    // out again.
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
  }
  void TearDown() override {
    preview.reset();
    ViewsTest::TearDown();
  }

  void Show(bool dual, const QString& layers) {
    preview->SetDualPagesMode(dual);
    preview->SetVisibleLayersSymbols(layers);
    ASSERT_NE(preview->CreateOrgPagesSetup({1}), nullptr);
    preview->UpdateAndRepaint(true);
  }

  // A user set of the sample's design moving fields 2 and 10.
  void MoveTwoFields() {
    auto* set = new formdef::TGorv2FieldsCorrect(Document().FormulDefinition()->FormulDesign());
    set->SetIDText(u"K1"_s);
    for (const auto& [symbol, rect] :
         {std::pair{u"2"_s, formdef::TRect{3000, 7000, 11799, 7349}},
          std::pair{u"10"_s, formdef::TRect{10500, 13792, 19299, 14141}}}) {
      auto* correct = new formdef::TGorv2FieldCorrect;
      correct->SetFieldSymbol(symbol);
      correct->SetRectNew(rect);
      set->Add(correct);
    }
    formdef::GlobalFieldsCorrectList().Add(set);
    preview->BasicPagesSetup().SetFieldCorrectID(testing::kSampleDocumentID, u"K1"_s);
  }

  // The shown sheet's first page turned by the angle at the zoom, sized
  // automatically.
  TSheetPagePanel& ShowTurned(int32_t angle, double zoom) {
    preview->SetPrintScaleX(zoom);
    preview->SetPrintScaleY(zoom);
    Show(false, testing::kSampleLayers);
    preview->BasicPagesSetup().SetPageScaleMethod(0, TPageScaleMethod::psm_auto);
    preview->BasicPagesSetup().SetLargePageAngle(0, angle);
    preview->UpdateAndRepaint(true);
    return *preview->PagePanels(0);
  }

  // The smallest rectangle holding every dark pixel of the grab; the red
  // frame of the printable area is not dark, nor is the small caption at
  // the page's margin, whose grey changes with the scale.
  QRect Ink() {
    const QImage grab = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect ink;
    for (int y = 0; y < grab.height(); ++y)
      for (int x = 0; x < grab.width(); ++x) {
        const QColor c = grab.pixelColor(x, y);
        if (c.red() < 96 && c.green() < 96 && c.blue() < 96)
          ink |= QRect(x, y, 1, 1);
      }
    return ink;
  }

  QRect PrintableArea() {
    const TPrinterMargins m = preview->PrinterMargins();
    const formdef::TGorv2Scaler scaler(float(preview->ScaleX()), float(preview->ScaleY()),
                                       preview.get());
    const TPoint corner = scaler.LogToPix(TPoint(m.LeftMarg, m.TopMarg));
    const formdef::TSize area = scaler.LogToPix(formdef::TSize{m.sheetAreaW, m.sheetAreaH});
    return QRect(preview->SheetOrigin() + corner, QSize(area.cx, area.cy));
  }

  QRect Sheet() {
    const TPrinterMargins m = preview->PrinterMargins();
    const formdef::TGorv2Scaler scaler(float(preview->ScaleX()), float(preview->ScaleY()),
                                       preview.get());
    const formdef::TSize size = scaler.LogToPix(formdef::TSize{m.sheetWidth, m.sheetHeight});
    return QRect(preview->SheetOrigin(), QSize(size.cx, size.cy));
  }

  std::unique_ptr<TGorv2VCLPrintDocumentViewer> preview;
};

// Moving the two fields makes some 190 pixels differ.
constexpr int kAllowed = 40;

TEST_F(PreviewDrawingTest, TheSampleSheetAloneAndInTwoPageModeWithMovedFields) {
  Show(false, testing::kSampleLayers);
  testing::ExpectLikeViewReference(preview->grab().toImage(), u"preview_single"_s);
  Show(true, u"dt"_s);
  const QImage unmoved = preview->grab().toImage();
  MoveTwoFields();
  preview->UpdateAndRepaint(true);
  // At full size: the sheet is small and its values a few pixels high.
  testing::ExpectViewReferenceTellsApart(preview->grab().toImage(), unmoved,
                                         u"preview_dual_corrected"_s, 1, kAllowed);
}

// A turned sheet shows the whole page, turned and not squashed, inside the
// printable area, wherever the zoom puts the sheet.
TEST_F(PreviewDrawingTest, ATurnedSheetShowsTheWholePageTurnedInsideThePrintableArea) {
  for (const double zoom : {50.0, 100.0}) {
    const TSheetPagePanel& upright = ShowTurned(0, zoom);
    const double uprightScale = upright.ScaleX();
    const QRect uprightInk = Ink();
    for (const int32_t angle : {900, 1800, 2700}) {
      SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", angle " << angle);
      const TSheetPagePanel& page = ShowTurned(angle, zoom);
      EXPECT_EQ(page.RotateAngle(), angle);
      EXPECT_DOUBLE_EQ(page.ScaleX(), page.ScaleY());
      const QRect ink = Ink();
      EXPECT_TRUE(page.Bounds().adjusted(-2, -2, 2, 2).contains(ink))
          << Text(page.Bounds()) << " " << Text(ink);
      // The page nearly fills the printable height: a pixel may overhang.
      EXPECT_TRUE(PrintableArea().adjusted(-1, -1, 1, 1).contains(ink))
          << Text(PrintableArea()) << " " << Text(ink);
      const double k = page.ScaleX() / uprightScale;
      const QSize expected = angle == 1800 ? uprightInk.size() : uprightInk.size().transposed();
      EXPECT_NEAR(ink.width(), expected.width() * k, 3) << Text(ink);
      EXPECT_NEAR(ink.height(), expected.height() * k, 3) << Text(ink);
    }
  }
}

// A page moved partly off the paper shows only what the paper gets, none of
// it over the grey surround; one moved wholly off the paper is told apart.
TEST_F(PreviewDrawingTest, APageOffThePaperShowsOnlyWhatThePaperGets) {
  Show(false, testing::kSampleLayers);
  const TPrinterMargins m = preview->PrinterMargins();
  for (const int32_t by : {m.sheetWidth / 2, -m.sheetWidth / 2}) {
    SCOPED_TRACE(by);
    preview->BasicPagesSetup().SetPagePosCorrect(0, 0, TPoint(by, 0));
    preview->UpdateAndRepaint(true);
    const QRect page = preview->PagePanels(0)->Bounds();
    ASSERT_FALSE(Sheet().contains(page)) << Text(page);
    EXPECT_FALSE(preview->PageOffSheet());
    // The paper's edge is drawn a pixel beyond its rectangle.
    EXPECT_TRUE(Sheet().adjusted(0, 0, 1, 1).contains(Ink()))
        << Text(Sheet()) << " " << Text(Ink());
  }
  for (const TPoint by :
       {TPoint(m.sheetWidth, 0), TPoint(-m.sheetWidth, 0), TPoint(0, m.sheetHeight)}) {
    preview->BasicPagesSetup().SetPagePosCorrect(0, 0, by);
    preview->UpdateAndRepaint(true);
    EXPECT_TRUE(preview->PageOffSheet()) << by.x() << " " << by.y();
  }
}

}  // namespace
}  // namespace blankor::print
