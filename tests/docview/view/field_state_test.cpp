// Crossing texts, colours and panel scales of field overlays.
#include "docview/view/field_state.h"

#include <gtest/gtest.h>

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using calc::TCrossType;

// A blank text gets "!!" plus the mark of the type only when crossedBlank is set and the type is
// not ct_none. A text that is itself a lone x, X or backslash is crossed whatever the flag and
// type say, and X comes out as a small x. Other texts, such as "12", pass unchanged.
TEST(FieldState, BlankFieldsAreCrossedAsTheDocumentSays) {
  struct Case {
    QString text;
    bool crossedBlank;
    TCrossType type;
    QString shown;
  } cases[] = {
      {u""_s, true, TCrossType::ct_slash, u"!!/"_s},
      {u""_s, true, TCrossType::ct_x, u"!!x"_s},
      {u""_s, true, TCrossType::ct_none, u""_s},
      {u""_s, false, TCrossType::ct_dash, u""_s},
      {u"x"_s, false, TCrossType::ct_none, u"!!x"_s},
      {u"X"_s, true, TCrossType::ct_dash, u"!!x"_s},
      {u"\\"_s, false, TCrossType::ct_none, u"!!\\"_s},
      {u"12"_s, true, TCrossType::ct_x, u"12"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CrossedFieldText(c.text, c.crossedBlank, c.type), c.shown) << c.text.toStdString();
  // Only "!!" followed by a known cross mark is taken back to a blank; "!!a" stays as it is,
  // because a is no mark.
  EXPECT_EQ(UncrossedFieldText(u"!!-"_s), u""_s);
  EXPECT_EQ(UncrossedFieldText(u"!!a"_s), u"!!a"_s);
}

TEST(FieldState, ColoursConvertBetweenWindowsAndAlphaForms) {
  // The Windows form keeps red in the lowest byte, so 0x00332211 is red 11, green 22, blue 33 and
  // turns into 0xFF112233 with full alpha. The way back drops the alpha, here 0x80.
  EXPECT_EQ(ColorToAlphaColor(0x00332211), 0xFF112233u);
  EXPECT_EQ(AlphaColorToColor(0x80112233), 0x00332211u);
  EXPECT_EQ(HalfColor(kCalculatedColor), 0x7FD3D3D3u);
}

TEST(FieldState, PanelsGrowWithTheZoomFromHalfOfIt) {
  const QPointF base{1, 1};
  // At zoom 0.5 the last argument decides between 0.7 and the plain base of 1. The other results
  // fit base + zoom - 0.5, as in 1.25 + 1 - 0.5 = 1.75.
  EXPECT_EQ(FieldPanelScale(0.5, 0.5, base, true), QPointF(0.7, 0.7));
  EXPECT_EQ(FieldPanelScale(0.5, 0.5, base, false), QPointF(1, 1));
  EXPECT_EQ(FieldPanelScale(1, 1, base, true), QPointF(1.5, 1.5));
  EXPECT_EQ(FieldPanelScale(1, 1, {1.25, 1.25}, false), QPointF(1.75, 1.75));
}

}  // namespace
}  // namespace blankor::docview
