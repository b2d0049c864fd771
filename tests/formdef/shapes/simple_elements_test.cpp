/*
 * Covers the plain shapes of a page: how their points and parameters are read, reported, rotated,
 * recoloured, duplicated, painted and written back. Most tests load a short GRAPHICS text into the
 * fixture's design and take the element from page 1. Painting is checked without an image: Paint
 * appends records to a TGorv2MetaGraphic, and the tests look at their types and contents. Shapes
 * share the attributes held by the design, and the tests of recolouring and duplicates show where
 * that sharing ends.
 */
#include "formdef/shapes/simple_elements.h"

#include <gtest/gtest.h>

#include "../figures/design_fixtures.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/paint_params.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;

// Holds one display list beside the design, so a test can load elements, paint them and read the
// records afterwards.
class SimpleElementsTest : public DesignTest {
 protected:
  // The first element of the page with ID 1 of a GRAPHICS text.
  template <class T>
  T& Element(const QString& page, int32_t index = 0) {
    LoadDesign(design, u"<GRAPHICS><PAGEDEF ID=\"1\">"_s + page + u"</PAGEDEF></GRAPHICS>"_s);
    auto* element = dynamic_cast<T*>(design.PageDefByID(1)->GetElements(index));
    EXPECT_NE(element, nullptr);
    return *element;
  }

  // The shape's own record is looked for at the end of the list, since records for its attributes
  // may come before it.
  TGorv2MetaGraphic& Painted(TGorv2BasicGraph& element) {
    TPaintParams params;
    params.MetaGraphic = &list;
    element.Paint(params);
    return list;
  }

  TGorv2MetaGraphic list;
};

TEST_F(SimpleElementsTest, PointsAreReadInPairs) {
  // Five numbers make two points; the fifth has no partner and is dropped without an entry in the
  // error list.
  TGorv2PolyLine& line = Element<TGorv2PolyLine>(u"<PL><XY>0,0,100,0,100</XY></PL>"_s);
  EXPECT_EQ(line.XY(), (TPoints{{0, 0}, {100, 0}}));
  EXPECT_TRUE(design.ErrorsList().isEmpty()) << design.ErrorsList().join(u'\n').toStdString();
}

TEST_F(SimpleElementsTest, BadShapesAreReportedAndTheRestIsDrawn) {
  LoadDesign(design,
             uR"(<GRAPHICS><PAGEDEF ID="1">
      <PG ID="4"><XY>10,10</XY></PG>
      <RC ID="5"><R>0,0,x,100</R><Kolor>3</Kolor></RC>
      <Trojkat/>
      <EL><XY>0,0,50,50</XY></EL>
    </PAGEDEF></GRAPHICS>)"_s);
  // Loading goes on after each fault, so one pass collects a message for the polygon, the bad
  // number, the unknown parameter and the unknown element.
  const QStringList& errors = design.ErrorsList();
  EXPECT_TRUE(
      errors.contains(u"Element PG (ID 4) ma za mało punktów: 1, potrzeba co najmniej 3."_s))
      << errors.join(u'\n').toStdString();
  EXPECT_TRUE(errors.contains(u"Nie udało się zamienić parametru o KeyName=R na typ Integer"_s));
  EXPECT_TRUE(errors.contains(u"Nieznany element Kolor w elemencie RC."_s));
  EXPECT_TRUE(errors.contains(u"Nieznany element Trojkat."_s));
  TGorv2PageDefinition& page = *design.PageDefByID(1);
  // The polygon with too few points and the damaged rectangle stay on the page. The unknown
  // Trojkat makes no element, which leaves three.
  ASSERT_EQ(page.ElementCount(), 3);
  // Reading stops at the x: the pair 0, 0 before it is kept, and the 100 after it is not used.
  EXPECT_EQ(static_cast<TGorv2Rectangle*>(page.GetElements(1))->XY(), (TPoints{{0, 0}}));
  TPaintParams params;
  params.MetaGraphic = &list;
  page.Paint(params);
  // The one-point polygon and the ellipse; the rectangle without corners is left out.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_NE(dynamic_cast<TMetaEllipse*>(&list.Records(1)), nullptr);
}

TEST_F(SimpleElementsTest, RotatedRectangleBecomesItsOutline) {
  // Angles are in tenths of a degree, so 900 is a quarter turn. The turn by 0 is included because
  // it, too, replaces the two corners with an outline.
  for (const int32_t angle : {900, 0}) {
    TGorv2Rectangle rectangle(&design);
    rectangle.SetXY({{100, 100}, {300, 200}});
    rectangle.Rotate(TPoint(100, 100), angle);
    // Four corners and the first one again, so the outline is closed.
    ASSERT_EQ(rectangle.XY().size(), 5);
    EXPECT_EQ(rectangle.XY().first(), rectangle.XY().last());
    EXPECT_EQ(rectangle.GetRect({}, false), PointsBoundsRect(rectangle.XY()));
    TGorv2MetaGraphic painted;
    TPaintParams params;
    params.MetaGraphic = &painted;
    rectangle.Paint(params);
    // A rectangle record can't hold a turned shape, so after Rotate the painting ends in a
    // polygon.
    EXPECT_NE(dynamic_cast<TMetaPolygon*>(&painted.Records(painted.Count() - 1)), nullptr);
  }
  TGorv2Rectangle rectangle(&design);
  rectangle.SetXY({{100, 100}, {300, 200}});
  rectangle.Rotate(TPoint(100, 100), 900);
  // Turned counter-clockwise on the page it stands above its corner (the
  // turn truncates toward zero).
  EXPECT_EQ(rectangle.GetRect({}, false), (TRect{99, -100, 200, 100}));
}

TEST_F(SimpleElementsTest, FrameHitAreaCoversItsPen) {
  TGorv2Rectangle& frame =
      Element<TGorv2Rectangle>(u"<PN><W>20</W></PN><RC><R>100,100,300,200</R></RC>"_s);
  // The area grows by the full pen width on each side, not by half of it: 100 - 20 = 80 and 300 +
  // 20 = 320. GetRect below still gives the bare corners.
  EXPECT_EQ(frame.GetPoints({}, true, true), RectToPolygon({80, 80, 320, 220}, false));
  EXPECT_EQ(frame.GetRect({}, true), (TRect{100, 100, 300, 200}));
}

TEST_F(SimpleElementsTest, RecolouringGivesTheElementItsOwnAttributes) {
  LoadDesign(design,
             uR"(<GRAPHICS><PAGEDEF ID="1"><PN ID="3"><C>255</C></PN>
      <RC><R>0,0,10,10</R></RC><RC><R>20,0,30,10</R></RC><PL><XY>0,0,5,5</XY></PL>
    </PAGEDEF></GRAPHICS>)"_s);
  TGorv2PageDefinition& page = *design.PageDefByID(1);
  auto& first = static_cast<TGorv2Rectangle&>(*page.GetElements(0));
  auto& second = static_cast<TGorv2Rectangle&>(*page.GetElements(1));
  // Both rectangles use pen 3 up to here. Changing that pen in place would recolour the second one
  // too, so the first gets a pen of its own.
  first.SetPenColor(0x00FF00);
  EXPECT_EQ(first.PenColor(), 0x00FF00);
  EXPECT_EQ(second.PenColor(), 255);
  // The pen with ID 3 in the design's list is still the one the second rectangle uses, so the new
  // pen hasn't taken its place.
  EXPECT_EQ(design.AttributesList().ItemByID(3), second.AttributeByID(3));

  TGorv2PolyLine bare(&design);
  // With no pen attached, setting the colour creates one. A polyline takes no brush, so the brush
  // colour adds nothing and the count below stays at 1.
  bare.SetPenColor(0x123456);
  bare.SetBrushColor(0x654321);
  EXPECT_EQ(bare.PenColor(), 0x123456);
  EXPECT_EQ(bare.AttributeCount(), 1);
}

TEST_F(SimpleElementsTest, PictureBytesAreReadInChunksAndWrittenAsOne) {
  // The spaces, the comma and the mixed case are there to show that they don't matter: the digits
  // run together to five bytes and are written in upper case without gaps.
  TGorv2Bitmap& picture = Element<TGorv2Bitmap>(
      u"<BM ID=\"8\"><XY>0,0,100,100</XY><BMP>42 4d 0A,ff00</BMP><IB>4</IB></BM>"_s);
  EXPECT_EQ(picture.BMP(), QByteArray::fromHex("424d0aff00"));
  EXPECT_EQ(testing::WrittenParams(picture), u"<XY>0,0,100,100</XY><B>424D0AFF00</B><IB>4</IB>"_s);

  // Duplicated for one document it has no bytes, yet paints the original's.
  testing::THeld<TGorv2Bitmap> shown(static_cast<TGorv2Bitmap*>(picture.GetDuplicate(false)));
  EXPECT_NE(shown.get(), &picture);
  EXPECT_TRUE(shown->BMP().isEmpty());
  Painted(*shown);
  auto* draw = dynamic_cast<TMetaStrechDraw*>(&list.Records(list.Count() - 1));
  ASSERT_NE(draw, nullptr);
  // The duplicate holds no bytes of its own, so what it paints has to be fetched from the original
  // picture, which must still be there.
  EXPECT_EQ(draw->FBMP, picture.BMP());
}

TEST_F(SimpleElementsTest, ShapeWithoutIDIsItsOwnDuplicate) {
  TGorv2Ellipse anonymous(&design);
  anonymous.SetXY({{0, 0}, {10, 10}});
  // The result may be the element itself, so a caller must not take it for a separate object to
  // change or release.
  EXPECT_EQ(anonymous.GetDuplicate(false), &anonymous);
  TGorv2Ellipse named(&design);
  named.SetID(4);
  named.SetXY({{0, 0}, {10, 10}});
  // With an ID the duplicate is a new object that keeps the ID and the points.
  testing::THeld<TGorv2BasicGraph> copy(named.GetDuplicate(false));
  EXPECT_NE(copy.get(), &named);
  EXPECT_EQ(copy->ID(), 4);
  EXPECT_EQ(static_cast<TGorv2Ellipse*>(copy.get())->XY(), named.XY());
}

TEST_F(SimpleElementsTest, ParametersAreWrittenAsTheyAreRead) {
  struct Case {
    QString element;
    QString params;
  };
  // Where input and output differ, the written form is the settled one: a style given as 0 comes
  // out as FILL, and one corner radius of 10 comes out as the pair 10,10. A curve without a style
  // gets no S tag, so reading it again doesn't fill it.
  const Case cases[] = {
      {u"<PB><XY>0,0,10,20,30,20,40,0</XY><S>FILL</S></PB>"_s,
       u"<XY>0,0,10,20,30,20,40,0</XY><S>FILL</S>"_s},
      {u"<PB><XY>0,0,10,20,30,20,40,0</XY><S>0</S></PB>"_s,
       u"<XY>0,0,10,20,30,20,40,0</XY><S>FILL</S>"_s},
      {u"<PB><XY>0,0,10,20,30,20,40,0</XY></PB>"_s, u"<XY>0,0,10,20,30,20,40,0</XY>"_s},
      {u"<RR><R>0,0,100,50</R><RA>10</RA></RR>"_s, u"<R>0,0,100,50</R><RA>10,10</RA>"_s},
      {u"<PPG><XY>0,0,10,0,10,10,20,20,30,20,30,30</XY><PC>3,3</PC></PPG>"_s,
       u"<XY>0,0,10,0,10,10,20,20,30,20,30,30</XY><PC>3,3</PC>"_s},
  };
  for (const Case& c : cases) {
    TGorv2FormulDesign one;
    LoadDesign(one, u"<GRAPHICS><PAGEDEF ID=\"1\">"_s + c.element + u"</PAGEDEF></GRAPHICS>"_s);
    EXPECT_EQ(testing::WrittenParams(*one.PageDefByID(1)->GetElements(0)), c.params)
        << c.element.toStdString();
  }
}

// Through the design's writer and reader, as a stored definition travels.
TEST_F(SimpleElementsTest, CurveFillSurvivesWritingAndReading) {
  // Both spellings of the style mean a filled curve, and the empty string stands for a curve
  // without the parameter, which must stay unfilled.
  for (const QString& style : {u"<S>FILL</S>"_s, u"<STYLE>0</STYLE>"_s, QString()}) {
    TGorv2FormulDesign source;
    LoadDesign(source,
               u"<GRAPHICS><PAGEDEF ID=\"1\"><PB><XY>0,0,10,20,30,20,40,0</XY>%1</PB>"
               "</PAGEDEF></GRAPHICS>"_s.arg(style));
    const auto& curve = static_cast<TGorv2PolyBezier&>(*source.PageDefByID(1)->GetElements(0));
    platform::TStringList written;
    source.SaveToStrings(written, false, false);
    TGorv2FormulDesign reread;
    LoadDesign(reread, written.Text());
    const auto* back = dynamic_cast<TGorv2PolyBezier*>(reread.PageDefByID(1)->GetElements(0));
    ASSERT_NE(back, nullptr) << written.Text().toStdString();
    EXPECT_EQ(back->Style(), curve.Style()) << written.Text().toStdString();
    // Comparing the two styles alone would also pass if both readings had lost the fill, so the
    // flag is checked against the input as well.
    EXPECT_EQ(back->Style().testFlag(TGorv2PolyBezierStyle::pbs_Fill), !style.isEmpty());
    EXPECT_TRUE(reread.ErrorsList().isEmpty()) << reread.ErrorsList().join(u'\n').toStdString();
  }
}

}  // namespace
}  // namespace blankor::formdef
