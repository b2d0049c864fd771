/*
 * Checks a single page panel: how its scale is chosen, how panel pixels and logical units convert,
 * and which fields lie under a point. SetUpPanel binds the panel to the loaded sample, after which
 * tests change scale, margins or rotation and usually call AdjustPanelSize before they measure.
 * Further tests cover the rectangle used to place an editor, temporary field rectangles, layers
 * and painting. Positions are computed from the page's elements, so expected points go through the
 * same conversion that a pointer position would reverse.
 */
#include "print/views/page_panel.h"

#include <gtest/gtest.h>

#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/painter/page_painter.h"
#include "formdef/shapes/field_rectangle.h"
#include "print/views/page_fit.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using formdef::TPoint;
using formdef::TRect;

class PagePanelTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    SetUpPanel(panel);
  }
  void TearDown() override {
    owned.reset();
    ViewsTest::TearDown();
  }

  // The centre of a page element, in panel pixels at the panel's scale.
  TPoint CentreOf(int32_t elementID) {
    formdef::TGorv2BasicGraph* element = panel.PageDefinition()->ElementByID(elementID);
    const TRect rect = element->GetRect(formdef::TPaintParams(), true);
    return panel.LPToDP(TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2));
  }

  // Takes panel pixels, as LPToDP returns them, and lists the symbols in the order the panel
  // reports the fields.
  QStringList FieldsAt(TPoint point) {
    QList<formdef::TGorv2FieldDefinition*> fields;
    panel.GetFieldsByPoint(point, fields);
    QStringList symbols;
    for (const formdef::TGorv2FieldDefinition* field : fields)
      symbols.append(field->Symbol());
    return symbols;
  }

  // Gone before the model's check at shut-down.
  std::unique_ptr<TGorv2VCLPagePanel> owned = std::make_unique<TGorv2VCLPagePanel>();
  // Bound to the object in owned, which has to be declared first because members are initialised
  // in order of declaration. It dangles once TearDown has released owned.
  TGorv2VCLPagePanel& panel = *owned;
};

// Scales are per cent. Zero and negative values become 1, while 0.5 is accepted as it is. Fitting
// 400 pixels to an extent of 800 gives 50, the sign of the extent does not matter, and an extent
// of zero gives no scale instead of a division by zero.
TEST(PageFitTest, ScalesAndFits) {
  EXPECT_EQ(AcceptedScale(0), 1.0);
  EXPECT_EQ(AcceptedScale(-5), 1.0);
  EXPECT_EQ(AcceptedScale(0.5), 0.5);
  EXPECT_EQ(FitScale(400, 800), 50.0);
  EXPECT_EQ(FitScale(400, -800), 50.0);
  EXPECT_EQ(FitScale(400, 0), std::nullopt);
}

TEST_F(PagePanelTest, ScalesOfZeroOrBelowBecomeOnePerCent) {
  panel.SetScaleX(0);
  panel.SetScaleY(-3);
  EXPECT_EQ(panel.ScaleX(), 1.0);
  EXPECT_EQ(panel.ScaleY(), 1.0);
  EXPECT_EQ(panel.PagePainter()->Scale(), formdef::ScaleXY(1, 1));
}

TEST_F(PagePanelTest, WithBothSwitchesTheWidthFitWinsOnBothAxes) {
  // Half the page's width calls for 50 % and a quarter of its height for 25 %. With both switches
  // on, 50 must end up on both axes, although the vertical one was set first.
  const TRect page = panel.GetRect(formdef::ScaleXY(100, 100));
  panel.resize(page.Width() / 2, page.Height() / 4);
  panel.SetAdjustVert(true);
  panel.SetAdjustHorz(true);
  EXPECT_NEAR(panel.ScaleX(), 50, 0.5);
  EXPECT_EQ(panel.ScaleY(), panel.ScaleX());
}

TEST_F(PagePanelTest, APageWithoutExtentKeepsItsScale) {
  // Declared before the panel that points to it, so it is destroyed after that panel.
  TGorv2VCLFormuls empty;
  ASSERT_TRUE(empty.LoadFromStrings(testing::Lines(
      testing::Rooted(uR"(<FDEF SYMBOL="Z" VERSION="1"><GRAPH><PD ID="1"/></GRAPH></FDEF>)"_s))));
  TGorv2VCLPagePanel flat;
  flat.SetVCLFormuls(&empty);
  flat.SetFormulDefSymbol(u"Z"_s);
  flat.SetFormulDefVersion(u"1"_s);
  flat.SetPageDefID(1);
  ASSERT_NE(flat.PagePainter(), nullptr);
  flat.SetScaleX(70);
  flat.SetScaleY(70);
  flat.resize(300, 200);
  flat.SetAdjustHorz(true);
  flat.SetAdjustVert(true);
  // An extent of zero offers no fitting scale, so 70 survives both switches.
  EXPECT_EQ(flat.ScaleX(), 70);
  EXPECT_EQ(flat.ScaleY(), 70);
}

TEST_F(PagePanelTest, AnAutomaticResizeDoesNotRefitButTheNextResizeDoes) {
  // Qt delivers a resize event at once only to a visible widget, and the test depends on those
  // events.
  panel.show();
  panel.SetAdjustHorz(true);
  panel.SetMarginX(100);
  panel.SetScaleX(50);
  panel.SetScaleY(50);
  panel.SetAutoSize(true);
  ASSERT_TRUE(panel.AdjustPanelSize());
  // Refitting to the grown panel would count the margins in.
  EXPECT_EQ(panel.ScaleX(), 50);
  // Only the height changes, yet the width is fitted again. The panel now includes its horizontal
  // margins, so the scale rises above the 50 that was set.
  panel.resize(panel.width(), panel.height() + 10);
  EXPECT_GT(panel.ScaleX(), 55);
}

TEST_F(PagePanelTest, PixelsAndLogicalUnitsConvertBothWays) {
  // The margins differ so that mixing up the axes would shift the result.
  panel.SetMarginX(10);
  panel.SetMarginY(20);
  panel.SetScaleX(200);
  panel.SetScaleY(200);
  panel.AdjustPanelSize();
  const TPoint logical(5000, 8000);
  const TPoint device = panel.LPToDP(logical);
  // One pixel at 96 dpi and 200 % covers 2540 / 192, about 13 logical units, so a round trip
  // through whole pixels can be off by nearly that much.
  EXPECT_NEAR(panel.DPToLP(device).x(), logical.x(), 15);
  EXPECT_NEAR(panel.DPToLP(device).y(), logical.y(), 15);
  // 0.01 mm at 96 dpi and 200 %: 50 mm are 378 pixels.
  EXPECT_NEAR(panel.LPToDP(TPoint(5000, 0)).x() - panel.LPToDP(TPoint(0, 0)).x(), 378, 1);
}

TEST_F(PagePanelTest, FieldsUnderAPoint) {
  panel.AdjustPanelSize();
  EXPECT_EQ(FieldsAt(CentreOf(22)), QStringList{u"2"_s});
  EXPECT_EQ(FieldsAt(TPoint(-50, -50)), QStringList{});
  formdef::TGorv2FieldDefinition* name = panel.DataFieldsDefinitions()->GetFieldByElementID(22);
  // The hide flag is set on the field, not on its element, and that is enough to take it out of
  // the hit test.
  name->SetState(name->State() | formdef::TGorv2BasicGraphState::bgs_hide);
  EXPECT_EQ(FieldsAt(CentreOf(22)), QStringList{});
}

TEST_F(PagePanelTest, HitTestsFollowTheTurnedPage) {
  panel.SetRotateAngle(900);
  // The painter must take over the angle before the panel is sized and before its rotation point
  // is read below.
  panel.UpdatePagePainter();
  panel.AdjustPanelSize();
  formdef::TGorv2BasicGraph* element = panel.PageDefinition()->ElementByID(22);
  const TRect rect = element->GetRect(formdef::TPaintParams(), true);
  // GetRect is used as the place on the unturned page, so the centre is turned about the painter's
  // point by the same angle before it becomes pixels.
  TPoint centre((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  formdef::RotatePoint(centre, panel.PagePainter()->RotatePoint(), 900);
  EXPECT_EQ(FieldsAt(panel.LPToDP(centre)), QStringList{u"2"_s});
}

TEST_F(PagePanelTest, EditorPlaceIsTheFieldRectangleOrTheUnionOfTheElements) {
  formdef::TGorv2DataFieldsDefinitions& fields = *panel.DataFieldsDefinitions();
  TRect rect;
  // Starts as true so that the false expected for field 2 must have been written by the call.
  // Element 22 has no field rectangle and its place comes from the elements; the field of element
  // 9 has one, a square of 400 units or 4 mm.
  bool exists = true;
  ASSERT_TRUE(panel.FindEditorRect(fields.GetFieldByElementID(22), rect, exists));
  EXPECT_FALSE(exists);
  EXPECT_EQ(rect.Left, 1200);
  ASSERT_TRUE(panel.FindEditorRect(fields.GetFieldByElementID(9), rect, exists));
  EXPECT_TRUE(exists);
  EXPECT_EQ(rect, (TRect{1500, 10600, 1900, 11000}));
  formdef::TPoints points;
  ASSERT_TRUE(panel.FindPointsForDataField(fields.GetFieldByElementID(9), points, true, exists));
  EXPECT_EQ(formdef::PointsBoundsRect(points).Left, 1500);
}

TEST_F(PagePanelTest, FieldsWithoutRectangleGetATemporaryOneThatIsNotSaved) {
  formdef::TGorv2FieldDefinition* name = panel.DataFieldsDefinitions()->GetFieldByElementID(22);
  panel.AppendFieldsRectangle();
  TRect rect;
  bool exists = false;
  ASSERT_TRUE(panel.FindEditorRect(name, rect, exists));
  EXPECT_TRUE(exists);
  // The new entry is appended at the end. It is marked temporary in the field's list, and the
  // rectangle itself carries the no-save state on the page.
  const formdef::TRGraphicElementsID added = name->GraphicElementsID().back();
  EXPECT_TRUE(added.Temporary);
  const formdef::TGorv2BasicGraph* rectangle = panel.PageDefinition()->ElementByID(added.ID);
  ASSERT_NE(dynamic_cast<const formdef::TGorv2FieldRectangle*>(rectangle), nullptr);
  EXPECT_TRUE(rectangle->State().testFlag(formdef::TGorv2BasicGraphState::bgs_noSave));
  // A second run adds none.
  const size_t count = name->GraphicElementsID().size();
  panel.AppendFieldsRectangle();
  EXPECT_EQ(name->GraphicElementsID().size(), count);
}

TEST_F(PagePanelTest, LayersOfThePageOnce) {
  // The list is passed in with one layer already present; the panel must not enter that one again.
  QStringList layers{u"dt=Dane"_s};
  panel.GetLayers(&layers);
  EXPECT_EQ(layers.count(u"dt=Dane"_s), 1);
}

TEST_F(PagePanelTest, SimulatingPanelReportsNoPageButMeasuresItsOwn) {
  TGorv2VCLSimulatingPagePanel simulating;
  SetUpPanel(simulating, 109);
  // The page ID reads as 0 although page 109 is set and still found as the definition. An ordinary
  // panel on the same page provides the size to compare with.
  EXPECT_EQ(simulating.PageDefID(), 0);
  EXPECT_EQ(simulating.PageDefinition()->ID(), 109);
  TGorv2VCLPagePanel second;
  SetUpPanel(second, 109);
  EXPECT_FALSE(simulating.GetRect(formdef::ScaleXY(100, 100)).IsEmpty());
  EXPECT_EQ(simulating.GetRect(formdef::ScaleXY(100, 100)),
            second.GetRect(formdef::ScaleXY(100, 100)));
}

TEST_F(PagePanelTest, AHiddenPanelPaintsOnlyForThePrinter) {
  panel.SetAutoSize(true);
  panel.AdjustPanelSize();
  QImage image = formdef::testing::WhiteImage(panel.width(), panel.height());
  // The panel is never shown in this test, so rendering it leaves the image white until printer
  // output is switched on.
  panel.render(&image);
  EXPECT_EQ(formdef::testing::InkCount(image), 0);
  panel.SetToPrinter(true);
  panel.render(&image);
  image.save(u"/tmp/hidden.png"_s);
  EXPECT_GT(formdef::testing::InkCount(image), 1000);
}

}  // namespace
}  // namespace blankor::print
