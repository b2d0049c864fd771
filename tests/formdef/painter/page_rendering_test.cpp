// A whole page read from a GRAPHICS text, recorded and replayed through the
// page painter, compared with reference images kept beside the tests.
#include <gtest/gtest.h>

#include <QBuffer>

#include "../figures/design_fixtures.h"
#include "../render_helpers.h"
#include "formdef/drawing/canvas.h"
#include "formdef/painter/page_painter.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;

// Makes a yellow 8 by 8 bitmap with a blue diagonal and returns its BMP bytes as hex digits, the
// form in which the page text below carries a picture. The diagonal makes a flipped or mirrored
// picture visible.
QString PictureHex() {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::yellow);
  for (int i = 0; i < 8; ++i)
    picture.setPixel(i, i, qRgb(0, 0, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return QString::fromLatin1(bytes.toHex());
}

// Every shape, a repeat of a figure, two draw elements of another (one
// shown by its field's text, one turned), and a correction set that moves
// and stretches the field box P_1.
QString DemoGraphics() {
  // Attributes apply to the elements after them, so their order matters: the first three shapes
  // use pen 5, the later ones pen 7. REPEAT draws figure 101 at four offsets, taking its rectangle
  // from 19000 down to 22000. Figure 100 spans 1000 by 1000 and is stretched into the rectangle of
  // each DRAW, to twice its width for element 20 and four times for 21. The %1 takes the picture's
  // hex digits.
  return uR"(<GRAPHICS>
  <FIGUREDEF ID="100">
    <PEN ID="1"><COLOR>0</COLOR><WIDTH>40</WIDTH></PEN>
    <BRUSH ID="2"><STYLE>Clear</STYLE></BRUSH>
    <Ellipse><XY>0,0,1000,1000</XY></Ellipse>
    <PolyLine><XY>200,500,450,800,850,200</XY></PolyLine>
  </FIGUREDEF>
  <FIGUREDEF ID="101">
    <PEN ID="3"><COLOR>8421504</COLOR><WIDTH>15</WIDTH></PEN>
    <BRUSH ID="4"><COLOR>14745599</COLOR></BRUSH>
    <Rectangle ID="50"><RECT>1000,19000,6000,19800</RECT></Rectangle>
  </FIGUREDEF>
  <PAGEDEF ID="1">
    <MARGINS>500,500,500,500</MARGINS><RECT>0,0,21000,29700</RECT><ROTATEANGLE>900</ROTATEANGLE>
    <PEN ID="5"><COLOR>0</COLOR><WIDTH>60</WIDTH></PEN>
    <BRUSH ID="6"><STYLE>Clear</STYLE></BRUSH>
    <Rectangle><RECT>500,500,20500,29200</RECT></Rectangle>
    <Rectangle ID="10"><RECT>1000,1000,8000,3000</RECT></Rectangle>
    <RoundRect><RECT>9000,1000,20000,3000</RECT><RADIUS>800,800</RADIUS></RoundRect>
    <PEN ID="7"><COLOR>255</COLOR><WIDTH>30</WIDTH></PEN>
    <BRUSH ID="8"><COLOR>65280</COLOR></BRUSH>
    <Polygon><XY>1000,4000,4000,4000,2500,6500</XY></Polygon>
    <PolyPolygon><XY>5000,4000,8000,4000,8000,6500,6000,4500,7000,4500,7000,5500</XY><PC>3,3</PC></PolyPolygon>
    <PolyBezier><XY>9000,6500,11000,3000,13000,8000,15000,4000</XY><STYLE>FILL</STYLE></PolyBezier>
    <Ellipse><XY>16000,4000,20000,7000</XY></Ellipse>
    <PolyLine><XY>1000,7500,20000,7500</XY></PolyLine>
    <BitMap><XY>16000,23000,20000,27000</XY><BMP>%1</BMP></BitMap>
    <REPEAT><ELEMENTS>101</ELEMENTS><XY>0,0,0,1000,0,2000,0,3000</XY></REPEAT>
    <DRAW ID="20"><ELEMENT>100</ELEMENT><RECT>8000,9000,10000,11000</RECT><VISIBLEFILTER>X</VISIBLEFILTER></DRAW>
    <DRAW ID="21"><ELEMENT>100</ELEMENT><RECT>12000,9000,16000,11000</RECT><VISIBLEFILTER>X</VISIBLEFILTER></DRAW>
    <DRAW><ELEMENT>100</ELEMENT><RECT>4000,24000,6000,26000</RECT><ANGLE>450</ANGLE></DRAW>
  </PAGEDEF>
  <FIELDSDEF><SF S="P_1"><GID>10</GID></SF><SF S="P_2"><GID>20</GID></SF><SF S="P_3"><GID>21</GID></SF></FIELDSDEF>
  <FIELDSCORRECT ID="K" T="Przesunięte"><FC S="P_1"><XY>1000,13000,8001,16001</XY></FC></FIELDSCORRECT>
</GRAPHICS>)"_s.arg(PictureHex());
}

// Loads the demo page for each test and answers its fields through an event handler. Fonts are
// pinned before anything is drawn, as the reference images depend on them.
class PageRenderingTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    testing::PinLiberationFonts();
    LoadDesign(design, DemoGraphics());
    ConnectFields(design);
  }

  // P_2 is checked; field elements are drawn in their field's colour.
  static void ConnectFields(TGorv2FormulDesign& target) {
    // Elements 20 and 21 have the same filter, X, and are bound to P_2 and P_3. Only P_2 answers
    // x, so the page holds both a filter that is met and one that is not.
    target.OnGetTextForField = [](TGorv2BasicComponent*, const QString& symbol, int32_t,
                                  const QString&, bool& exist, QString& text,
                                  TRParamForFieldData& param) {
      text = symbol == u"P_2" ? u"x"_s : u"-"_s;
      param.DataColor = symbol == u"P_1" ? 0x0000FF : 0xC00000;
      exist = true;
    };
  }

  // Scale is in percent and the angle in tenths of a degree. The correction set K is in force in
  // every rendering made here.
  static QImage Render(TGorv2FormulDesign& source, double scale, int32_t angle) {
    return testing::RenderPage(source, scale, angle, u"K"_s);
  }
};

TEST_F(PageRenderingTest, PageLooksAsItsReferenceAtTwoScalesTurned) {
  EXPECT_TRUE(design.ErrorsList().isEmpty()) << design.ErrorsList().join(u'\n').toStdString();
  testing::ExpectLikeReference(Render(design, 25, 0), u"demo_page_25"_s);
  testing::ExpectLikeReference(Render(design, 50, 900), u"demo_page_50_turned"_s);
}

TEST_F(PageRenderingTest, LinesScaleWithThePage) {
  const QImage small = Render(design, 25, 0);
  const QImage large = Render(design, 50, 0);
  // The page frame, 60 units wide: 0.6 mm, about 2 and 1 pixels at 96 dpi.
  auto frameWidth = [](const QImage& image, int row) {
    // Counts dark pixels at the very left edge first. The frame normally starts further in, so the
    // count is then 0 and the second search looks for it.
    int width = 0;
    for (int x = 0; x < image.width() / 4 && qGray(image.pixel(x, row)) < 128; ++x)
      ++width;
    // Measures the first dark run only, as a width above 0 ends the search. This matters because
    // the corrected box P_1 crosses the middle row too, with its left side at 1000 units, just
    // beyond the frame at 500. A row with no dark pixel in its left quarter gives 0.
    for (int x = 0; x < image.width() / 4 && width == 0; ++x)
      if (qGray(image.pixel(x, row)) < 128)
        for (int w = x; w < image.width() && qGray(image.pixel(w, row)) < 128; ++w)
          ++width;
    return width;
  };
  const int smallWidth = frameWidth(small, small.height() / 2);
  const int largeWidth = frameWidth(large, large.height() / 2);
  // Without this check a frame missing from both images would give 0 and 0 and pass the comparison
  // below.
  EXPECT_GE(smallWidth, 1);
  EXPECT_NEAR(largeWidth, 2 * smallWidth, 1);
  EXPECT_NEAR(large.width(), 2 * small.width(), 2);
}

TEST_F(PageRenderingTest, HitsAndClipRegionsFollowTheCorrection) {
  TGorv2PageDefinition& page = *design.PageDefByID(1);
  TGorv2BasicGraphList hits;
  // Hits are sought at the elements' own places, where box 10 reaches from 1000 to 3000 in height.
  // The page frame surrounds the point as well but is not reported, and the second point, which
  // has only the frame around it, hits nothing.
  page.GetElementsByPoint({}, TPoint(4000, 2000), hits, true);
  ASSERT_EQ(hits.Count(), 1);
  EXPECT_EQ(hits.Items(0)->ID(), 10);
  TGorv2BasicGraphList none;
  page.GetElementsByPoint({}, TPoint(4000, 3500), none, true);
  EXPECT_EQ(none.Count(), 0);

  TGorv2PagePainter* painter = design.NewPagePainter(1, u"1"_s);
  // The stretch applies to the pen margin as well: 60 units become about 90, so the top is 13000 -
  // 90 = 12910, pixel 1291, and the bottom about 16089, pixel 1608. In width the factor is
  // 7001/7001, so left and right stay at 94 and 805.
  painter->SetFieldsCorrectID(u"K"_s);
  QImage device = testing::WhiteImage(10, 10, testing::kUnitDpi / 10);
  QPainter qpainter(&device);
  TGorv2CustomCanvas canvas(&qpainter);
  // Ten units a pixel; the box's area takes in its pen (60 units) on every
  // side, and the correction moves it down to 13000 and stretches it by
  // 3001/2001 in height.
  EXPECT_EQ(painter->CreateRegionByElements(canvas, {}, &hits).boundingRect(),
            QRect(QPoint(94, 1291), QPoint(805, 1608)));
  // An empty ID turns the correction off, and the region returns to the box's own place: 1000 - 60
  // = 940 gives pixel 94, and 3000 + 60 = 3060 ends at pixel 305.
  painter->SetFieldsCorrectID({});
  EXPECT_EQ(painter->CreateRegionByElements(canvas, {}, &hits).boundingRect(),
            QRect(QPoint(94, 94), QPoint(805, 305)));
}

TEST_F(PageRenderingTest, WrittenDesignReadsBackIntoTheSameDrawing) {
  platform::TStringList written;
  design.SaveToStrings(written, false, false);
  TGorv2FormulDesign reread;
  LoadDesign(reread, written.Text());
  // Event handlers are not part of the written text, so the second design needs its own.
  ConnectFields(reread);
  EXPECT_TRUE(reread.ErrorsList().isEmpty()) << reread.ErrorsList().join(u'\n').toStdString();
  // The ellipse and the polyline; the figure's pen and brush do not count as elements.
  EXPECT_EQ(reread.GetFigureDefinitionByID(100)->ElementCount(), 2);
  // Written once more, before painting gives fields their colours, it is
  // the same text.
  platform::TStringList again;
  reread.SaveToStrings(again, false, false);
  EXPECT_EQ(again.Text().toStdString(), written.Text().toStdString());

  // Both images come from the same run, so they must match exactly and need no reference image.
  EXPECT_EQ(Render(reread, 25, 0), Render(design, 25, 0));
  EXPECT_EQ(Render(reread, 50, 900), Render(design, 50, 900));
}

}  // namespace
}  // namespace blankor::formdef
