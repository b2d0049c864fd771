/*
 * Checks the scrolling view that lays out the pages of several documents. A specification string
 * selects documents, page definitions and page numbers; UpdatePanels turns it into page panels and
 * UpdatePanelsPosition arranges them, so Show calls them in that order. The remaining tests send
 * mouse and key events and read the scroll bar, the reported clicks or the layers of the panels.
 */
#include "print/views/document_viewer.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "formdef/figures/figure_definition.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class DocumentViewerTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    viewer = std::make_unique<TGorv2VCLCustomDocumentViewer>();
    viewer->SetFormuls(formuls.get());
    // At this scale the pages do not fit into the 400 pixel height, which gives the vertical bar
    // the range that the scrolling tests need.
    viewer->SetScale(50);
    viewer->resize(500, 400);
    viewer->show();
    viewer->OnMouseClick = [this](TGorv2VCLCustomDocumentViewer*, QPoint point, bool&) {
      clicks.append(point);
    };
  }
  void TearDown() override {
    viewer.reset();
    ViewsTest::TearDown();
  }

  void Show(const QString& specification = {}) {
    viewer->SetPagesSpecification(specification);
    viewer->UpdatePanels();
    viewer->UpdatePanelsPosition();
  }

  // Describes each panel as document/page definition/page number, so "D1/109/2" is definition 109
  // shown as page 2 of D1.
  QStringList Shown() const {
    QStringList shown;
    for (qsizetype i = 0; i < viewer->PagePanelsCount(); ++i)
      shown.append(u"%1/%2/%3"_s.arg(viewer->PagePanels(i)->FormulDataID())
                       .arg(viewer->PagePanels(i)->PageDefID())
                       .arg(viewer->PagePanels(i)->PageNum()));
    return shown;
  }

  std::unique_ptr<TGorv2VCLCustomDocumentViewer> viewer;
  QList<QPoint> clicks;
};

TEST_F(DocumentViewerTest, WithoutAChoiceEveryDefaultPageOfEveryDocument) {
  Show();
  // Page numbers start again at 1 in each document.
  EXPECT_EQ(Shown(), (QStringList{u"D1/1/1"_s, u"D1/109/2"_s, u"D2/1/1"_s, u"D2/109/2"_s}));
  EXPECT_TRUE(viewer->PagePanels(0)->isVisible());
}

TEST_F(DocumentViewerTest, APageShownTwiceIsAFreshCopyAtEveryRun) {
  Document().FormulDefinition()->PageDefByID(1)->SetCloneMax(-1);
  // The numbers after the second equals sign are page numbers, so definition 1 is wanted as pages
  // 1 and 4. The first panel uses the definition itself and the second a copy with its own ID. The
  // next run makes another copy, so such an ID must not be kept across UpdatePanels.
  Show(u"D1=1=1;4"_s);
  ASSERT_EQ(viewer->PagePanelsCount(), 2);
  EXPECT_EQ(viewer->PagePanels(0)->PageDefID(), 1);
  EXPECT_EQ(viewer->PagePanels(1)->PageNum(), 4);
  const int32_t copy = viewer->PagePanels(1)->PageDefID();
  EXPECT_NE(copy, 1);
  Show(u"D1=1=1;4"_s);
  ASSERT_EQ(viewer->PagePanelsCount(), 2);
  EXPECT_NE(viewer->PagePanels(1)->PageDefID(), copy);
}

TEST_F(DocumentViewerTest, UnknownPagesNumbersZeroAndMissingDocumentsAreSkipped) {
  // The quotes hold the commas of D1's entry together. Of its parts, 77 is no page, x is no number
  // and 1=0 asks for page zero, which leaves 109=2. D9 does not exist, and D2 names no pages and
  // so gets its default ones.
  Show(u"\"D1=77=1,x=1,1=0,109=2\",D9,D2"_s);
  EXPECT_EQ(Shown(), (QStringList{u"D1/109/2"_s, u"D2/1/1"_s, u"D2/109/2"_s}));
}

TEST_F(DocumentViewerTest, FitModeGivesAZoomBelowNaturalSizeInANarrowWindow) {
  // A scale of -1 turns on fitting to the window; the zoom then follows from the width and the
  // number of columns.
  viewer->SetScale(-1);
  viewer->SetColumnPageCount(2);
  Show();
  const double zoom = viewer->PagePanels(0)->ScaleX();
  EXPECT_LT(zoom, 100);
  EXPECT_GT(zoom, 10);
  // The second page of a full row ends 5 pixels from the right edge.
  EXPECT_EQ(viewer->PagePanels(1)->geometry().right(), viewer->viewport()->width() - 5 - 1);
  // Four pages in two columns make two rows. The bar may appear only after events are processed,
  // hence the wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->verticalScrollBar()->isVisible(); }));
}

TEST_F(DocumentViewerTest, AShortClickIsReportedALongerOneScrolls) {
  Show();
  QWidget* page = viewer->PagePanels(0);
  // A movement of 3 pixels on each axis still counts as a click, reported at the press point in
  // viewport coordinates. The 4 pixels upwards below are already a drag: they report no click and
  // raise the bar by 4.
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(page, QPoint(53, 53));
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(53, 53));
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0], page->mapTo(viewer->viewport(), QPoint(50, 50)));

  const int before = viewer->verticalScrollBar()->value();
  QTest::mousePress(page, Qt::LeftButton, {}, QPoint(50, 80));
  QTest::mouseMove(page, QPoint(50, 76));
  QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(50, 76));
  EXPECT_EQ(clicks.size(), 1);
  EXPECT_EQ(viewer->verticalScrollBar()->value(), before + 4);
}

TEST_F(DocumentViewerTest, DraggingOutsideKeepsTheContentMoving) {
  Show();
  QWidget* page = viewer->PagePanels(0);
  viewer->verticalScrollBar()->setValue(200);
  // Both points are chosen in viewport coordinates, one inside and one 10 pixels above the upper
  // edge, and mapped to the page after it was scrolled to 200.
  const QPoint start = page->mapFrom(viewer->viewport(), QPoint(100, 100));
  const QPoint above = page->mapFrom(viewer->viewport(), QPoint(100, -10));
  QTest::mousePress(page, Qt::LeftButton, {}, start);
  QTest::mouseMove(page, above);
  // Twice the distance outside every 50 ms.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return viewer->verticalScrollBar()->value() >= 200 + 2 * 20 * 2; }));
  QTest::mouseRelease(page, Qt::LeftButton, {}, above);
}

TEST_F(DocumentViewerTest, KeysAndWheelMoveTheContent) {
  Show();
  QScrollBar* bar = viewer->verticalScrollBar();
  QTest::keyClick(viewer.get(), Qt::Key_PageDown);
  // Page Down moves by one viewport height and Up goes back by a tenth of it, in whole pixels.
  EXPECT_EQ(bar->value(), viewer->viewport()->height());
  QTest::keyClick(viewer.get(), Qt::Key_Up);
  EXPECT_EQ(bar->value(), viewer->viewport()->height() - viewer->viewport()->height() / 10);
}

TEST_F(DocumentViewerTest, LayersDefaultToAllOfTheDefinitions) {
  Show();
  EXPECT_EQ(viewer->VisibleLayersSymbols().split(u','),
            (QStringList{u"bg"_s, u"im"_s, u"cf"_s, u"dt"_s}));
  viewer->SetVisibleLayersSymbols(u"dt"_s);
  EXPECT_EQ(viewer->PagePanels(0)->VisibleLayersSymbols(), u"dt"_s);
  // An empty choice means all layers again, and it reaches panels that already exist.
  viewer->SetVisibleLayersSymbols({});
  EXPECT_EQ(viewer->PagePanels(0)->VisibleLayersSymbols().split(u',').size(), 4);
}

}  // namespace
}  // namespace blankor::print
