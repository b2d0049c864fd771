// Where the panels go beside a field and which button a shortcut clicks.
#include "docview/panels/field_panels.h"

#include <gtest/gtest.h>

#include "docview/panels/panel_placement.h"
#include "docview/view/field_rectangle.h"
#include "docview/view/graphic_shapes.h"

namespace blankor::docview {
namespace {

// Checks the placement functions as plain arithmetic on rectangles, then a real buttons panel
// through its flags. The placement cases share one area of 800 by 600 and give positions that can
// be worked out by hand from field, panel size, scale and call-out length. The panel tests set the
// Is flags directly; KeyDown reads them at once, while the buttons and the active state follow
// only after Arrange.
const QRectF kArea(0, 0, 800, 600);
const QSizeF kButtons(60, 24);
constexpr QPointF kScale(1, 1);
constexpr qreal kLength = 8;

// The sides are tried in the order left, above, below, right. On the left the width grows to 60 +
// 8, so x is 300 - 68 = 232, and y is 310 - 12 = 298, centred on the field. A field at x 10 has no
// 68 to its left and the panel goes above, at 300 - 32 = 268.
TEST(ButtonsPanelPlacement, TakesTheFirstSideThatFits) {
  struct Case {
    const char* name;
    QRectF field;
    TCalloutPosition callout;
    QPointF position;
  } cases[] = {
      {"room on the left", {300, 300, 100, 20}, TCalloutPosition::Right, {232, 298}},
      {"at the left edge", {10, 300, 100, 20}, TCalloutPosition::Bottom, {10, 268}},
      {"at the top-left corner", {10, 5, 100, 20}, TCalloutPosition::Top, {10, 25}},
      {"at the bottom-left corner, no room above",
       {10, 5, 100, 590},
       TCalloutPosition::Left,
       {110, 288}},
  };
  for (const Case& c : cases) {
    const TButtonsPlacement place = PlaceButtonsPanel(c.field, kArea, kButtons, kScale, kLength);
    EXPECT_EQ(place.Callout, c.callout) << c.name;
    EXPECT_EQ(place.Position, c.position) << c.name;
  }
  // At scale 2 the height of 32 takes 64 of the area, so the panel starts at 300 - 64 = 236 while
  // its Size stays unscaled.
  const TButtonsPlacement above =
      PlaceButtonsPanel({10, 300, 100, 20}, kArea, kButtons, {2, 2}, kLength);
  EXPECT_EQ(above.Size, QSizeF(60, 32)) << "the call-out length goes to the height";
  EXPECT_EQ(above.Position, QPointF(10, 236)) << "sizes count at the panel's scale";
}

TEST(InfoPanelPlacement, GoesBelowUnlessItDoesNotFitAndNeverWiderThanTheArea) {
  // The field's centre is 350, so a panel 200 wide starts at 250. A gap of 2 separates it from the
  // field, and the offset is 100 less half the call-out, 92.
  const TInfoPlacement below = PlaceInfoPanel({300, 100, 100, 20}, kArea, {200, 80}, kScale, 16);
  EXPECT_EQ(below.Callout, TCalloutPosition::Top);
  EXPECT_EQ(below.Position, QPointF(250, 122));
  EXPECT_EQ(below.CalloutOffset, 92) << "centred under the field";

  const TInfoPlacement above = PlaceInfoPanel({300, 550, 100, 20}, kArea, {200, 80}, kScale, 16);
  EXPECT_EQ(above.Callout, TCalloutPosition::Bottom);
  EXPECT_EQ(above.Position, QPointF(250, 468));

  // Centred it would span 650 to 850; it moves to 600, and the offset grows to 750 - 600 - 8 =
  // 142.
  const TInfoPlacement edge = PlaceInfoPanel({700, 100, 100, 20}, kArea, {200, 80}, kScale, 16);
  EXPECT_EQ(edge.Position.x(), 600) << "moved left to stay inside";
  EXPECT_EQ(edge.CalloutOffset, 142) << "still pointing at the field, within the panel";

  // The limit is 760 in an area of 800 and is divided by the scale.
  EXPECT_EQ(InfoPanelWidth(2000, {300, 100, 100, 20}, kArea, 1), 760);
  EXPECT_EQ(InfoPanelWidth(2000, {300, 100, 100, 20}, kArea, 2), 380);
  EXPECT_EQ(InfoPanelWidth(40, {300, 100, 60, 20}, kArea, 1), 100) << "at least 100";
  EXPECT_EQ(InfoPanelWidth(400, {300, 100, 100, 20}, kArea, 1), 200)
      << "halved beside a small field";
  EXPECT_EQ(InfoPanelWidth(400, {300, 100, 100, 20}, kArea, 1, 28), 228)
      << "the room beside the text is not halved";
  EXPECT_EQ(InfoPanelWidth(2000, {300, 100, 100, 20}, kArea, 1, 28), 760)
      << "the room beside counts within the limit";
}

TEST(ButtonsPanelShortcuts, TheFirstMatchingRuleWins) {
  TFieldRectangle field;
  TButtonsPanel panel(field);
  QString clicked;
  // A pressed button leaves its name in `clicked`, which shows both that a shortcut worked and
  // which rule took it.
  for (auto* button :
       {panel.bHelp, panel.bList, panel.bNotes, panel.bAdder, panel.bCalendar, panel.bSpecFunction})
    QObject::connect(button, &QToolButton::pressed,
                     [&clicked, button] { clicked = button->objectName(); });
  struct Case {
    const char* name;
    bool list, calendar, special;
    int key;
    Qt::KeyboardModifiers shift;
    const char* expected;
  } cases[] = {
      {"list beats calendar on F2", true, true, false, Qt::Key_F2, {}, "bList"},
      {"calendar beats special function on F2", false, true, true, Qt::Key_F2, {}, "bCalendar"},
      {"special function alone on F2", false, false, true, Qt::Key_F2, {}, "bSpecFunction"},
      {"calendar on Ctrl+D", false, true, false, Qt::Key_D, Qt::ControlModifier, "bCalendar"},
      {"plain D is no shortcut", false, true, false, Qt::Key_D, {}, ""},
  };
  for (const Case& c : cases) {
    // Without this a case that presses nothing would still see the name from the case before.
    clicked.clear();
    panel.IsList = c.list;
    panel.IsCalendar = c.calendar;
    panel.IsSpecFunction = c.special;
    // An empty expected name means that the key must be reported as not handled.
    EXPECT_EQ(panel.KeyDown(c.key, c.shift), *c.expected != 0) << c.name;
    EXPECT_EQ(clicked, QString::fromLatin1(c.expected)) << c.name;
  }
}

TEST(ButtonsPanelArrange, OnlyTheFlaggedButtonsShowAndNoneMakesItInactive) {
  TFieldRectangle field;
  TButtonsPanel panel(field);
  panel.IsHelp = true;
  panel.Arrange();
  EXPECT_TRUE(panel.Active());
  // isHidden looks at the button's own state; isVisible would also be false just because the panel
  // is not on screen.
  EXPECT_FALSE(panel.bHelp->isHidden());
  EXPECT_TRUE(panel.bList->isHidden());
  // The hidden buttons take up no width.
  EXPECT_EQ(panel.width(), panel.bHelp->width() + 8);
  panel.IsHelp = false;
  panel.Arrange();
  EXPECT_FALSE(panel.Active());
  EXPECT_FALSE(panel.Shown());
}

TEST(FieldRectangleVisibility, AnOverlayWithoutAFieldDefinitionStaysHiddenWithItsFill) {
  TFieldRectangle field;
  IntfPtr<TRectangles> fill(core::New<TRectangles>());
  field.SetFillRect(fill.get());
  // The request to show is turned down while the field has no definition, and the fill has to
  // follow the field.
  field.SetVisible(true);
  EXPECT_FALSE(field.isVisible());
  EXPECT_FALSE(fill->GetVisible());
}

}  // namespace
}  // namespace blankor::docview
