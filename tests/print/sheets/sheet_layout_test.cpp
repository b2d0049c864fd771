/*
 * Checks the pixel rectangles, scales, rotation and visibility that sheet layout gives to page
 * panels on an A4 sheet. A fixture loads a small three-page model and fixes the device resolution,
 * and its helper turns page numbers and positions into a setup, builds the panels, runs the layout
 * and returns their bounds. Tests set the context flags first, call the helper, then inspect the
 * returned rectangles or the panels it leaves behind. The last test needs no model.
 */
#include "print/sheets/sheet_layout.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QImage>

#include "../model_test_fixture.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Pages 1 and 3: 100 × 50 mm; page 2: 300 × 100 mm.
const QString kDefinition =
    uR"(<FDEF SYMBOL="F" VERSION="1"><GRAPH>
  <PD ID="1"><PG><XY>0,0,10000,0,10000,5000,0,5000</XY></PG></PD>
  <PD ID="2"><PG><XY>0,0,30000,0,30000,10000,0,10000</XY></PG></PD>
  <PD ID="3"><PG><XY>0,0,10000,0,10000,5000,0,5000</XY></PG></PD>
  </GRAPH></FDEF><DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>)"_s;

// A4 with 5 mm margins.
TPrinterMargins A4() {
  // In hundredths of a millimetre. The printable area is entered by hand and has to agree with the
  // margins: 21000 - 2 * 500 = 20000 and 29700 - 2 * 500 = 28700. At the test resolution that is
  // 2000 by 2870 pixels, starting at pixel 50, 50.
  TPrinterMargins m;
  m.sheetWidth = 21000;
  m.sheetHeight = 29700;
  m.LeftMarg = m.TopMarg = m.RightMarg = m.BottomMarg = 500;
  m.sheetAreaW = 20000;
  m.sheetAreaH = 28700;
  return m;
}

class SheetLayoutTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // 254 dots per inch: one pixel is 0.1 mm, ten logical units.
    device_.setDotsPerMeterX(10000);
    device_.setDotsPerMeterY(10000);
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    ASSERT_TRUE(formuls_->LoadFromStrings(testing::Lines(testing::Rooted(kDefinition))));
    context_.Margins = A4();
    context_.Device = &device_;
  }
  void TearDown() override {
    // Panels go first because their sources hold a raw pointer to the model released on the next
    // line.
    panels_.clear();
    formuls_.reset();
    ModelTest::TearDown();
  }

  // A sheet of the given pages at their positions, laid out.
  QList<QRect> Layout(const QList<std::pair<int32_t, TPoint>>& pages, TPageScaleMethod method,
                      int32_t angle = 0) {
    // Each call starts again from a single sheet at index 0, so one test can lay out several
    // times. The context is not reset: a flag set by a test stays on for its later calls.
    setup_.Clear();
    setup_.New();
    setup_.SetPageScaleMethod(0, method);
    setup_.SetLargePageScale(0, {100, 100});
    setup_.SetLargePageAngle(0, angle);
    panels_.clear();
    QList<TSheetPagePanel*> panels;
    for (qsizetype k = 0; k < pages.size(); ++k) {
      setup_.SetPageDefID(0, k, pages[k].first);
      setup_.SetPagePos(0, k, pages[k].second);
      TSheetPageSource source{formuls_.get(), u"F"_s,         u"1"_s, u"A"_s,
                              pages[k].first, int32_t(k) + 1, false};
      // The caller's positions are zero-based, while the source numbers the pages from one.
      // Building new panels invalidates any panel pointer kept from an earlier call.
      panels_.push_back(std::make_unique<TSheetPagePanel>(source));
      panels_.back()->SetDevice(&device_);
      panels.append(panels_.back().get());
    }
    // Built after the setup is filled and with the dual-page flag passed in, so a test has to set
    // that flag before calling the helper.
    TSheetValues values(setup_, 0, context_.DualPagesMode);
    LayoutSheet(panels, context_, values);
    QList<QRect> bounds;
    for (const auto& panel : panels_)
      bounds.append(panel->Bounds());
    return bounds;
  }

  QImage device_{1, 1, QImage::Format_RGB32};
  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  TPagesSetup setup_;
  TSheetLayoutContext context_;
  // Held by pointer so that the raw addresses handed to the layout stay valid while the vector
  // grows.
  std::vector<std::unique_ptr<TSheetPagePanel>> panels_;
};

TEST_F(SheetLayoutTest, AutomaticSheetsKeepFittingContentAndMoveWhatSticksOut) {
  struct Case {
    const char* what;
    int32_t page;
    TPoint pos;
    QRect bounds;
  };
  // Widths and heights are one more than the scaled length: 100 mm is 1000 pixels and gives 1001.
  // In the last case the factor is 1980 / 3000 = 0.66, so the height becomes 1000 * 0.66 + 1 =
  // 661.
  const Case cases[] = {
      {"fits: natural size, stored place", 1, {2000, 3000}, {200, 300, 1001, 501}},
      // The right edge ends 1 mm inside the printable area.
      {"sticks out right", 1, {15000, 3000}, {1500 - 461, 300, 1001, 501}},
      {"sticks out left", 1, {0, 3000}, {60, 300, 1001, 501}},
      // Shrunk to 99 % of the printable width, centred by half a per cent.
      {"too large", 2, {0, 0}, {60, 64, 1981, 661}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Layout({{c.page, c.pos}}, TPageScaleMethod::psm_auto).at(0), c.bounds) << c.what;
    EXPECT_TRUE(panels_[0]->Visible());
  }
}

TEST_F(SheetLayoutTest, OriginalSizeAndTheDataLayerAloneNeverMoveContent) {
  EXPECT_EQ(Layout({{1, {15000, 3000}}}, TPageScaleMethod::psm_orginal).at(0),
            QRect(1500, 300, 1001, 501));
  EXPECT_EQ(Layout({{2, {0, 0}}}, TPageScaleMethod::psm_orginal).at(0), QRect(0, 0, 3001, 1001));
  // The same page and position are moved to 1039 in the automatic test; with this flag they stay
  // at 1500.
  context_.OnlyData = true;
  EXPECT_EQ(Layout({{1, {15000, 3000}}}, TPageScaleMethod::psm_auto).at(0),
            QRect(1500, 300, 1001, 501));
}

// Scales are percentages of natural size. The target is 99 % of the printable area, 1980 by 2841
// pixels, so a page of 1000 by 500 gets 198 across and 568.2 down. The proportional method uses
// 198 for both, giving a height of 990 + 1. The stored position of 7000, 7000 has no effect on the
// corner.
TEST_F(SheetLayoutTest, JustifyStretchesEachAxisAndProportionalTakesTheSmallerFactor) {
  Layout({{1, {7000, 7000}}}, TPageScaleMethod::psm_Justify);
  EXPECT_DOUBLE_EQ(panels_[0]->ScaleX(), 198);
  EXPECT_DOUBLE_EQ(panels_[0]->ScaleY(), 2841.0 / 500 * 100);
  EXPECT_EQ(panels_[0]->Bounds().topLeft(), QPoint(60, 64));
  Layout({{1, {7000, 7000}}}, TPageScaleMethod::psm_ProportionalJustify);
  EXPECT_DOUBLE_EQ(panels_[0]->ScaleX(), 198);
  EXPECT_DOUBLE_EQ(panels_[0]->ScaleY(), 198);
  EXPECT_EQ(panels_[0]->Bounds(), QRect(60, 64, 1981, 991));
}

// Two pages side by side are fitted together in a second pass: the first
// starts at the printable corner plus half a per cent, the second keeps
// its offset, scaled.
TEST_F(SheetLayoutTest, TwoPagesAreFittedTogether) {
  context_.DualPagesMode = true;
  const QList<QRect> bounds =
      Layout({{1, {0, 0}}, {3, {10000, 0}}}, TPageScaleMethod::psm_ProportionalJustify);
  // Together the pages span 2000 pixels, and 1980 / 2000 gives 99 %. The second page's offset of
  // 1000 shrinks to 990, which puts it at 60 + 990 = 1050.
  EXPECT_DOUBLE_EQ(panels_[0]->ScaleX(), 99);
  EXPECT_DOUBLE_EQ(panels_[1]->ScaleY(), 99);
  EXPECT_EQ(bounds[0].topLeft(), QPoint(60, 64));
  EXPECT_EQ(bounds[1].topLeft(), QPoint(1050, 64));
  EXPECT_EQ(bounds[0].width(), 991);
}

// The angle is in tenths of a degree, so 900 is a quarter turn and swaps width and height. Left
// and top minima are taken separately, since the corner of the pair may come from different pages.
TEST_F(SheetLayoutTest, ATurnedTwoPageSheetKeepsItsCornerAtTheFirstPagesPlace) {
  context_.DualPagesMode = true;
  const QList<QRect> bounds =
      Layout({{1, {2000, 1000}}, {3, {0, 6000}}}, TPageScaleMethod::psm_orginal, 900);
  EXPECT_EQ(panels_[0]->RotateAngle(), 900);
  EXPECT_EQ(bounds[0].size(), QSize(501, 1001));  // turned
  EXPECT_EQ(std::min(bounds[0].left(), bounds[1].left()), 200);
  EXPECT_EQ(std::min(bounds[0].top(), bounds[1].top()), 100);
  EXPECT_NE(bounds[0].topLeft(), bounds[1].topLeft());
}

// The last source field marks the simulating page: it reports definition 0 yet is measured from
// page 1. The second panel has page 0 without that mark and ends with null bounds.
TEST_F(SheetLayoutTest, ASimulatingPageLendsItsSizeButStaysHidden) {
  context_.DualPagesMode = true;
  setup_.New();
  TSheetPageSource source{formuls_.get(), u"F"_s, u"1"_s, u"A"_s, 1, 1, true};
  TSheetPagePanel stand(source);
  TSheetPagePanel missing({formuls_.get(), u"F"_s, u"1"_s, u"A"_s, 0, 2, false});
  stand.SetDevice(&device_);
  EXPECT_EQ(stand.PageDefID(), 0);
  TSheetValues values(setup_, 0, true);
  LayoutSheet({&stand, &missing}, context_, values);
  EXPECT_EQ(stand.Bounds().size(), QSize(1001, 501));
  EXPECT_FALSE(stand.Visible());
  EXPECT_TRUE(missing.Bounds().isNull());
}

// The match is exact and case-sensitive, and an empty layer list does not count as data only.
TEST(SheetLayoutLayers, OnlyTheDataLayerAloneCounts) {
  EXPECT_TRUE(IsOnlyDataLayer(u"dt"_s));
  EXPECT_FALSE(IsOnlyDataLayer(u"dt,tl"_s));
  EXPECT_FALSE(IsOnlyDataLayer(QString()));
  EXPECT_FALSE(IsOnlyDataLayer(u"DT"_s));
}

}  // namespace
}  // namespace blankor::print
