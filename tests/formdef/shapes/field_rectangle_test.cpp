/*
 * Checks how a field area is read and written, and how a mark set for one document and one panel
 * turns it into a yellow highlight. The path is Mark, then a recording by CreateMetaFile, then the
 * replay by Paint. The recording is what picks up the mark, and the element keeps the result in
 * its visible-frame flag and its hit area. Images are therefore rendered before those are looked
 * at. The later tests make sure that the highlight stays out of the saved design and that an
 * element without a design or display list fails by assertion.
 */
#include "formdef/shapes/field_rectangle.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "../figures/design_fixtures.h"
#include "../render_helpers.h"
#include "formdef/drawing/canvas.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/painter/page_painter.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;

// Ten logical units to the pixel at 100 per cent.
constexpr int kDpi = testing::kUnitDpi / 10;
// Recording and marking must use the same document name, or the mark is not found; Render and Mark
// both take it from here.
const QString kDocument = u"D1"_s;

// A black square standing for the field's text inside the field area P_1,
// and a red box after the field.
const QString kPage =
    uR"(<GRAPHICS><PAGEDEF ID="1"><RECT>0,0,2000,1000</RECT>
    <PEN ID="1"><STYLE>Clear</STYLE></PEN>
    <BRUSH ID="2"><COLOR>0</COLOR></BRUSH>
    <Rectangle><RECT>600,400,800,600</RECT></Rectangle>
    <FieldRectangle ID="5"><RECT>400,200,1200,800</RECT><FIELDSYMBOL>P_1</FIELDSYMBOL></FieldRectangle>
    <BRUSH ID="3"><COLOR>255</COLOR></BRUSH>
    <Rectangle><RECT>1400,200,1800,800</RECT></Rectangle>
  </PAGEDEF></GRAPHICS>)"_s;

// Full yellow is 255, 255, 0. The limits leave room for blended edge pixels yet keep out white,
// whose blue is 255, and red, whose green is 0.
bool IsYellow(QRgb pixel) {
  return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 60;
}

bool IsRed(QRgb pixel) {
  return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool IsDark(QRgb pixel) {
  return qGray(pixel) < 64;
}

// Counts over the whole image, so that a zero proves there is no highlight anywhere, which a probe
// of one pixel could not.
int YellowCount(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += IsYellow(image.pixel(x, y));
  return count;
}

// Renders pages at 254 dpi, so a logical coordinate divided by ten is the pixel at 100 per cent.
// The tests keep the field under ID 5 wherever they mark it.
class FieldRectangleTest : public DesignTest {
 protected:
  TGorv2FieldRectangle& Field(const QString& graphics, int32_t index = 0) {
    LoadDesign(design, graphics);
    auto* field = dynamic_cast<TGorv2FieldRectangle*>(design.PageDefByID(1)->GetElements(index));
    EXPECT_NE(field, nullptr);
    return *field;
  }

  // The page as a painter of its own records and replays it at that zoom.
  static QImage Render(TGorv2PagePainter& painter, double scale) {
    painter.SetScale(ScaleXY(scale, scale));
    // Takes whole multiples of 100 per cent: 200 gives 2, while 150 would be cut to 1 and the
    // image would be too small for the page.
    const int factor = int(scale / 100);
    // The page of 2000 by 1000 units takes 200 by 100 pixels at 100 per cent, and twice that each
    // way at 200.
    QImage image = testing::WhiteImage(200 * factor, 100 * factor, kDpi);
    QPainter qpainter(&image);
    TGorv2CustomCanvas canvas(&qpainter);
    painter.CreateMetaFile(canvas, {}, kDocument);
    painter.Paint(canvas, {});
    return image;
  }

  static void Mark(TGorv2FormulDesign& target, const TGorv2PagePainter& painter,
                   const QString& mark) {
    // The mark is stored for the element, the document and the painter's ID together, so another
    // painter of the same page doesn't see it.
    target.SetTempTextForElement(*target.GetElementByID(5), kDocument, painter.ID(), mark);
  }
};

TEST_F(FieldRectangleTest, OutlineIsReadFromRectOrXYAndWrittenAsXY) {
  // Two points under RECT are opposite corners and become four, clockwise from the top left. Three
  // points under R are kept as a polygon, and two points under XY stay two, since XY is a plain
  // list of points.
  const struct {
    QString params;
    TPoints outline;
  } cases[] = {
      {u"<RECT>100,200,900,400</RECT>"_s, {{100, 200}, {900, 200}, {900, 400}, {100, 400}}},
      {u"<R>0,0,10,0,10,10</R>"_s, {{0, 0}, {10, 0}, {10, 10}}},
      {u"<XY>100,200,900,400</XY>"_s, {{100, 200}, {900, 400}}},
  };
  for (const auto& c : cases) {
    TGorv2FormulDesign one;
    LoadDesign(one,
               u"<GRAPHICS><PAGEDEF ID=\"1\"><FRC>%1<FS>P_1</FS></FRC></PAGEDEF></GRAPHICS>"_s.arg(
                   c.params));
    auto* field = dynamic_cast<TGorv2FieldRectangle*>(one.PageDefByID(1)->GetElements(0));
    ASSERT_NE(field, nullptr) << c.params.toStdString();
    EXPECT_EQ(field->XY(), c.outline) << c.params.toStdString();
    EXPECT_EQ(field->FieldSymbol(), u"P_1"_s);
    EXPECT_TRUE(one.ErrorsList().isEmpty()) << one.ErrorsList().join(u'\n').toStdString();
  }
  TGorv2FieldRectangle& field = Field(
      u"<GRAPHICS><PAGEDEF ID=\"1\"><FRC><R>100,200,900,400</R><FS>P_1</FS></FRC>"
      "</PAGEDEF></GRAPHICS>"_s);
  // The corners were read from R, but the expanded outline goes out as XY. Written as R, its four
  // points would no longer be the pair of corners that was read.
  EXPECT_EQ(testing::WrittenParams(field),
            u"<XY>100,200,900,200,900,400,100,400</XY><FS>P_1</FS>"_s);
  // An empty symbol still writes its tag, so the parameters keep the same shape with or without a
  // field.
  field.SetFieldSymbol({});
  EXPECT_EQ(testing::WrittenParams(field), u"<XY>100,200,900,200,900,400,100,400</XY><FS></FS>"_s);
}

TEST_F(FieldRectangleTest, TakesLayersOnlyAndItsCopyKeepsTheField) {
  TGorv2FieldRectangle& field = Field(
      uR"(<GRAPHICS><PAGEDEF ID="1"><PEN ID="1"/><BRUSH ID="2"/><LAYER ID="3"><S>POLA</S></LAYER>
        <FRC ID="7"><R>0,0,10,10</R><FS>P_2</FS></FRC></PAGEDEF></GRAPHICS>)"_s);
  // Pen, brush and layer all stand before the field and would be current for it, yet just the
  // layer is attached.
  ASSERT_EQ(field.AttributeCount(), 1);
  EXPECT_EQ(field.Attributes(0)->ID(), 3);
  testing::THeld<TGorv2FieldRectangle> copy(
      static_cast<TGorv2FieldRectangle*>(field.GetDuplicate(false)));
  EXPECT_NE(copy.get(), &field);
  EXPECT_EQ(copy->FieldSymbol(), u"P_2"_s);
  EXPECT_EQ(copy->XY(), field.XY());
}

// The editor's mark is read at every recording, for the painter's own panel
// and the document only, and compared exactly.
TEST_F(FieldRectangleTest, OnlyTheMouseMarkOfThePanelHighlightsTheField) {
  LoadDesign(design, kPage);
  // Two painters share one page and one design; the mark goes to the first, and the second shows
  // that it does not leak to other panels.
  TGorv2PagePainter& screen = *design.NewPagePainter(1, u"1"_s);
  TGorv2PagePainter& printing = *design.NewPagePainter(1, u"1"_s);
  const auto& field = static_cast<const TGorv2FieldRectangle&>(*design.GetElementByID(5));
  const struct {
    QString mark;
    // The last case repeats the first, to show that the highlight returns after it has been taken
    // away and doesn't depend on the first recording.
    bool highlighted;
  } cases[] = {{u"mf"_s, true}, {u"MF"_s, false}, {{}, false}, {u"mf"_s, true}};
  for (const auto& c : cases) {
    Mark(design, screen, c.mark);
    // The painters are reused from case to case, so they are updated between the change of the
    // mark and the next rendering.
    screen.Update();
    printing.Update();
    const QImage shown = Render(screen, 100);
    // Pixel 50, 30 is the point 500, 300 in units: inside the field, but outside the black square
    // that begins at 600, 400.
    EXPECT_EQ(IsYellow(shown.pixel(50, 30)), c.highlighted) << c.mark.toStdString();
    // The flag belongs to the element of the design, not to a painter, so it is read after the
    // screen's recording and before the printing painter records.
    EXPECT_EQ(field.VisibleMouseFrame(), c.highlighted) << c.mark.toStdString();
    EXPECT_EQ(YellowCount(Render(printing, 100)), 0) << c.mark.toStdString();
  }
  EXPECT_FALSE(field.VisibleCalcFrame() || field.VisibleDataRequiredFrame());
}

// Yellow where the page is white, the text black under it, a dashed black
// frame two device pixels wide at every zoom, and the shapes after it drawn
// as ever.
TEST_F(FieldRectangleTest, HighlightKeepsTheTextAndDrawsATwoPixelDashedFrame) {
  LoadDesign(design, kPage);
  TGorv2PagePainter& screen = *design.NewPagePainter(1, u"1"_s);
  Mark(design, screen, u"mf"_s);
  for (const double scale : {100.0, 200.0}) {
    const QImage image = Render(screen, scale);
    const int f = int(scale / 100);
    // In units the five probes are the bare field at 500, 300, the black square at 700, 500, the
    // red box at 1600, 500, the page corner at 100, 100 and the gap between field and box at 1300,
    // 500. The last two must stay pure white.
    EXPECT_TRUE(IsYellow(image.pixel(50 * f, 30 * f))) << scale;
    EXPECT_TRUE(IsDark(image.pixel(70 * f, 50 * f))) << scale;
    EXPECT_TRUE(IsRed(image.pixel(160 * f, 50 * f))) << scale;
    EXPECT_EQ(image.pixel(10 * f, 10 * f), qRgb(255, 255, 255)) << scale;
    EXPECT_EQ(image.pixel(130 * f, 50 * f), qRgb(255, 255, 255)) << scale;

    // Along the top edge: how thick each column of the frame is.
    int thickest = 0;
    int gaps = 0;
    // The field spans the columns 40 to 120 at 100 per cent. Starting at 45 and stopping at 115
    // keeps the vertical sides of the frame out of the count.
    for (int x = 45 * f; x < 115 * f; ++x) {
      int thickness = 0;
      // Nine rows centred on the top edge at unit 200 hold the whole line, whichever side of the
      // edge its two pixels fall on.
      for (int y = 20 * f - 4; y <= 20 * f + 4; ++y)
        thickness += IsDark(image.pixel(x, y));
      thickest = std::max(thickest, thickness);
      gaps += thickness == 0;
    }
    // The maximum is the measure because columns between dashes have no dark pixels. A pen scaled
    // with the page would give 4 at 200 per cent.
    EXPECT_EQ(thickest, 2) << scale;
    // A solid frame would pass the thickness check too; a column without dark pixels is what shows
    // the dashes.
    EXPECT_GT(gaps, 0) << scale;
  }
}

TEST_F(FieldRectangleTest, HitAreaGrowsByTheFramePen) {
  LoadDesign(design, kPage);
  TGorv2PagePainter& screen = *design.NewPagePainter(1, u"1"_s);
  auto& field = static_cast<TGorv2FieldRectangle&>(*design.GetElementByID(5));
  const TPaintParams params;
  EXPECT_EQ(field.GetPoints(params, true, true), field.XY());
  EXPECT_TRUE(field.PtIn(params, TPoint(400, 200)));
  // The left and top edges belong to the area and the right and bottom ones don't: 1199, 799 is
  // inside, while x = 1200 is already outside.
  EXPECT_TRUE(field.PtIn(params, TPoint(1199, 799)));
  EXPECT_FALSE(field.PtIn(params, TPoint(1200, 500)));
  EXPECT_FALSE(field.PtIn(params, TPoint(399, 500)));

  Mark(design, screen, u"mf"_s);
  // Setting the mark is not enough; the area grows once a recording has read it.
  Render(screen, 100);
  // Two pixels at 100 per cent on the 254-dpi page are 20 units.
  EXPECT_EQ(field.GetPoints(params, true, true), RectToPolygon({380, 180, 1220, 820}, false));
  // With the last argument false the answer is the bare outline, so the growth is added on request
  // and the stored points don't change.
  EXPECT_EQ(field.GetPoints(params, true, false), field.XY());
}

// The pen and brush it made for the highlight would become the current
// attributes of the elements after it when the design is read again.
TEST_F(FieldRectangleTest, HighlightLeavesNothingInTheWrittenDesign) {
  LoadDesign(design,
             uR"(<GRAPHICS><PAGEDEF ID="1">
      <FieldRectangle ID="5"><RECT>400,200,1200,800</RECT><FS>P_1</FS></FieldRectangle>
      <Polygon><XY>0,0,100,0,100,100</XY></Polygon>
    </PAGEDEF></GRAPHICS>)"_s);
  TGorv2PagePainter& screen = *design.NewPagePainter(1, u"1"_s);
  Mark(design, screen, u"mf"_s);
  // Without a visible highlight at this point the test would pass for the wrong reason, as there
  // would be nothing to leave out of the saved text.
  EXPECT_GT(YellowCount(Render(screen, 100)), 0);
  platform::TStringList written;
  design.SaveToStrings(written, false, false);

  TGorv2FormulDesign reread;
  LoadDesign(reread, written.Text());
  const TGorv2PageDefinition& page = *reread.PageDefByID(1);
  ASSERT_EQ(page.ElementCount(), 2) << written.Text().toStdString();
  const auto& polygon = static_cast<const TGorv2Polygon&>(*page.GetElements(1));
  // The polygon follows the field and the source has no pen or brush, so one attribute here would
  // mean that the highlight's own had been saved.
  EXPECT_EQ(polygon.AttributeCount(), 0) << written.Text().toStdString();
  const auto& field = static_cast<const TGorv2FieldRectangle&>(*page.GetElements(0));
  // The saved outline is the original one, not the area widened to 380, 180, 1220, 820 for the
  // frame.
  EXPECT_EQ(field.XY(), RectToPolygon({400, 200, 1200, 800}, false));
  EXPECT_EQ(field.FieldSymbol(), u"P_1"_s);
}

TEST_F(FieldRectangleTest, PaintWithoutDisplayListOrBindingWithoutDesignFails) {
  // Made without a design, and the parameters below name no display list, so each of the two
  // actions lacks what it needs.
  TGorv2FieldRectangle loose;
  loose.SetID(3);
  const TPaintParams params;
  // Wrapping both lambdas in std::function gives them one type, which the braced list needs for
  // the loop.
  for (const auto& action : {std::function<void()>([&] { loose.Paint(params); }),
                             std::function<void()>([&] { loose.UpdateTextAndParam(params); })}) {
    try {
      action();
      ADD_FAILURE() << "no assertion";
    } catch (const platform::EAssertionFailed& failure) {
      EXPECT_TRUE(failure.Message().contains(u"UGorv2GraphicElements"))
          << failure.Message().toStdString();
    }
  }
}

}  // namespace
}  // namespace blankor::formdef
