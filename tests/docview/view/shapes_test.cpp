// The light shapes: shared brushes, visibility by layers and filters,
// geometry under rotation, and the points and rectangles they paint.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>

#include "docview/view/graphic_shapes.h"
#include "docview/view/shape_caches.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

TEST(ShapeCaches, EqualStrokesShareOneBrushUntilTheLastGoes) {
  // The count is taken first and the expectations below are relative to it, so brushes still held
  // elsewhere in the process do not upset the test.
  const int32_t before = BrushCacheCount();
  {
    TStroke a, b;
    a.SetColor(0xFF102030);
    b.SetColor(0xFF102030);
    EXPECT_EQ(&a.Brush(), &b.Brush());
    // Two strokes of 0xFF102030 add one entry between them; the fill below, one unit of blue away,
    // adds a second.
    EXPECT_EQ(BrushCacheCount(), before + 1);
    TFill other;
    other.SetColor(0xFF102031);
    // Called for its effect on the cache alone; the brush itself is not needed.
    other.Brush();
    EXPECT_EQ(BrushCacheCount(), before + 2);
  }
  // Leaving the block destroys both strokes and the fill, and each brush leaves the cache with its
  // last holder. A holder that failed to let go would keep the count above its start.
  EXPECT_EQ(BrushCacheCount(), before);
}

TEST(ShapeCaches, ARecolouredFillFetchesTheBrushOfItsNewColour) {
  TFill fill;
  fill.SetColor(0xFF0000FF);
  EXPECT_EQ(fill.Brush().color(), QColor(0, 0, 0xFF));
  // By now the fill has already fetched a blue brush, so a new colour has to make it let go of
  // that one instead of answering it again.
  fill.SetColor(0xFF00FF00);
  EXPECT_EQ(fill.Brush().color(), QColor(0, 0xFF, 0));
  // The colour stays set here; the kind alone is enough to turn the brush into one that paints
  // nothing.
  fill.SetKind(TBrushKind::bkNone);
  EXPECT_EQ(fill.Brush().style(), Qt::NoBrush);
}

TEST(ShapeCaches, FontsAreSharedByFamilySizeAndStyle) {
  const int32_t before = FontCacheCount();
  TFont_ a, b, c;
  // The font a is left as constructed, so sharing with b rests on 10 being the default size.
  // Changing that default breaks this test.
  b.SetSize(10);
  c.SetStyle(fsBold);
  EXPECT_EQ(&a.Font(), &b.Font());
  EXPECT_NE(&a.Font(), &c.Font());
  // Three shape fonts make two entries: a and b share one, and the bold c has its own.
  EXPECT_EQ(FontCacheCount(), before + 2);
}

// Named in any letter case, the program's logo face is added to the fonts
// when the first shape font of that name is made, not before.
TEST(ShapeCaches, TheLogoFaceJoinsTheFontsWhenAShapeFirstAsksForIt) {
  const QString logo = QStringLiteral("XJQ Logo");
  TFont_ plain;
  plain.SetFamily(QStringLiteral("Arial"));
  // Making a font of another name comes first, to show that shape fonts in general do not bring
  // the logo face in.
  plain.Font();
  // Font families are registered for the whole process, so this holds only while nothing run
  // earlier has asked for the logo face.
  ASSERT_FALSE(QFontDatabase::families().contains(logo));
  TFont_ font;
  font.SetFamily(QStringLiteral("xjq logo"));
  // QFontInfo tells which face was really matched, not which was asked for, so this fails if Qt
  // falls back to another font.
  EXPECT_EQ(QFontInfo(font.Font()).family(), logo);
  EXPECT_TRUE(QFontDatabase::families().contains(logo));
}

TEST(MainShape, ARectangleBatchAnswersAlikeUnderItsOwnTable) {
  IntfPtr<TRectangles> boxes(core::New<TRectangles>());
  IntfPtr<TLines> lines(core::New<TLines>());
  // The cast picks the TMainShape side of the object before it is narrowed to the interface; the
  // TLines below gets there without one.
  const IntfPtr<IElementGraficzny> shape(static_cast<TMainShape*>(boxes.get()));
  const IntfPtr<IRectangles> table = shape.Query<IRectangles>();
  ASSERT_TRUE(table);
  // From the interface the way leads back to the very same object, not to a wrapper around it.
  EXPECT_EQ(AsRectangles(table.get()), boxes.get());
  EXPECT_FALSE(IntfPtr<IElementGraficzny>(lines.get()).Query<IRectangles>());
  // What is set through one interface is read through the other, since both stand for one object
  // with one state.
  table->SetVisible(false);
  EXPECT_FALSE(shape->GetVisible());
  table->SetText(u"a"_s);
  EXPECT_EQ(shape->GetText(), u"a"_s);
}

TEST(MainShape, ActiveLayersShowTheShapesOfTheirLayerOrAll) {
  IntfPtr<TRectangles> shape(core::New<TRectangles>());
  const QStringList mine{u"x"_s, u""_s};
  const QStringList all{u"All"_s};
  const QStringList other{u"x"_s};
  struct Case {
    const QStringList* layers;
    bool visible;
  } cases[] = {{&mine, true}, {&all, true}, {&other, false}, {nullptr, true}};
  // The shape is given no layer of its own. A list naming "All" shows it, a list naming just "x"
  // hides it, and a null list means that layers are not filtered.
  for (const Case& c : cases) {
    shape->SetActiveLayers(c.layers);
    EXPECT_EQ(shape->GetVisible(), c.visible);
  }
}

TEST(MainShape, TextFiltersHideOrShowByTheShapesText) {
  IntfPtr<TMainText> text(core::New<TMainText>());
  const QStringList words{u"A"_s, u"B"_s};
  // The filter is in place before the text, and SetText alone then brings the visibility up to
  // date, in both directions.
  text->SetHideFilter(&words);
  text->SetText(u"A"_s);
  EXPECT_FALSE(text->GetVisible());
  text->SetText(u"C"_s);
  EXPECT_TRUE(text->GetVisible());

  text->SetHideFilter(nullptr);
  text->SetVisibleFilter(&words);
  // No text is set after the filters are swapped, so the visibility is refreshed by hand. The text
  // is still "C", which is not among the words to show.
  text->UpdateVisibility();
  EXPECT_FALSE(text->GetVisible());
  text->SetText(u"B"_s);
  EXPECT_TRUE(text->GetVisible());
}

TEST(MainShape, ATurnedTextTurnsAboutTheMiddleOfItsBox) {
  IntfPtr<TMainText> text(core::New<TMainText>());
  text->SetPosition({100, 50});
  text->SetWidth(20);
  text->SetHeight(10);
  text->SetRotationCenter({0.5, 0.5});
  text->SetRotationAngle(90);
  // The box runs from (100, 50) to (120, 60), with its middle at (110, 55). A quarter turn about
  // that point keeps it in place and swaps 20 by 10 into 10 by 20; about the corner, the middle
  // would land at (95, 60).
  const QRectF turned = text->AbsoluteRect();
  EXPECT_NEAR(turned.center().x(), 110, 1e-4);
  EXPECT_NEAR(turned.center().y(), 55, 1e-4);
  EXPECT_NEAR(turned.width(), 10, 1e-4);
  EXPECT_NEAR(turned.height(), 20, 1e-4);
}

TEST(MainShape, AbsoluteMatricesFollowTheParentShape) {
  IntfPtr<TRectangles> parent(core::New<TRectangles>());
  IntfPtr<TRectangles> child(core::New<TRectangles>());
  parent->SetPosition({10, 20});
  child->SetParent(parent.get());
  child->SetPosition({1, 2});
  // The child's position counts from its parent's: 10 + 1 and 20 + 2.
  EXPECT_EQ(child->LocalToAbsolute({0, 0}), QPointF(11, 22));
  parent->SetPosition({0, 0});
  // The child is recalculated before it is read, so this test does not promise that moving a
  // parent reaches its children by itself.
  child->RecalcAbsolute();
  EXPECT_EQ(child->LocalToAbsolute({0, 0}), QPointF(1, 2));
}

TEST(GraphicShapes, PolygonsJoinTheirPartsWithBreakPoints) {
  IntfPtr<TPolygons> polygons(core::New<TPolygons>());
  // The seven points are one flat list, and the counts 4 and 3 cut it into a square and a
  // triangle.
  polygons->AddPolygons({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {5, 5}, {6, 5}, {6, 6}}, {4, 3});
  const QPolygonF points = polygons->PaintedPoints();
  // Four points, one break and three points make eight, so the break stands at index 4 and the
  // triangle starts at 5. Code that walks these points has to look out for the break.
  ASSERT_EQ(points.size(), 8);
  EXPECT_EQ(points[4], kPolygonBreak);
  EXPECT_EQ(points[5], QPointF(5, 5));
}

TEST(GraphicShapes, BatchesTakeAbsolutePointsAndMakeThemRelative) {
  IntfPtr<TLines> lines(core::New<TLines>());
  lines->AddLine({10, 10}, {20, 10});
  lines->AddLine({15, 5}, {15, 30});
  // The smallest x comes from the first line and the smallest y from the second, so the bounds
  // cover the batch and not just its last line.
  EXPECT_EQ(lines->Bounds().Min(), QPointF(10, 5));
  EXPECT_EQ(lines->Bounds().Max(), QPointF(20, 30));
  // The position has to be set before UpdatePoints, which takes it away from the stored points:
  // (10, 10) less (10, 5) leaves (0, 5).
  lines->SetPosition(lines->Bounds().Min());
  lines->UpdatePoints();
  EXPECT_EQ(lines->Points()[0], QPointF(0, 5));
  // Scaling works on the relative points: the second one, (20, 10), has become (10, 5) and now
  // doubles in x to (20, 5).
  lines->Scale(2, 1);
  EXPECT_EQ(lines->Points()[1], QPointF(20, 5));
}

// A hairline of the form (a comb's separator) is drawn one pixel wide, black
// and not smoothed into grey, at any zoom, as on paper.
TEST(GraphicShapes, AHairlineIsAWholePixelWide) {
  // A thickness of 0.2 comes to 0.08 of a pixel at the first zoom and 0.2 at the second. The
  // line's height falls at 4.2 and 10.5 pixels, so it is tried both off and on the middle of a
  // pixel row.
  for (const qreal zoom : {0.4, 1.0}) {
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QGraphicsRectItem page(0, 0, 100, 50);
    IntfPtr<TLines> lines(core::New<TLines>());
    lines->SetParent(&page);
    lines->AddLine({10, 10.5}, {90, 10.5});
    lines->Stroke().SetColor(0xFF000000);
    lines->Stroke().SetThickness(0.2f);
    {
      QPainter painter(&image);
      // With smoothing on, so thin a line would normally come out as a pale grey; the shape has to
      // draw it black all the same.
      painter.setRenderHint(QPainter::Antialiasing);
      painter.scale(zoom, zoom);
      TShapeCanvas canvas(painter, QRectF(0, 0, 100, 50));
      lines->PaintOn(canvas);
    }
    // Across the line: one inked pixel, and that one black.
    int darkest = 255;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
      // The column scanned is the middle of the line, x = 20 or x = 50, well away from its ends.
      const int grey = qGray(image.pixel(qRound(50 * zoom), y));
      darkest = std::min(darkest, grey);
      // The limit is close to white, so even a faint smear in a neighbouring row counts as ink and
      // makes the count 2.
      inked += grey < 250 ? 1 : 0;
    }
    EXPECT_LT(darkest, 32) << zoom;
    EXPECT_EQ(inked, 1) << zoom;
  }
}

// Rectangles outside the dirty area are left alone.
TEST(GraphicShapes, RectanglesPaintOnlyWhereTheCanvasIsDirty) {
  QImage image(40, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QGraphicsRectItem page(0, 0, 40, 20);
  IntfPtr<TRectangles> boxes(core::New<TRectangles>());
  boxes->SetParent(&page);
  boxes->AddRect({0, 0, 10, 10});
  // Taken as x, y, width and height, the negative width makes this box reach leftwards, from 30 to
  // 20.
  boxes->AddRect({30, 10, -10, 10});
  boxes->Fill().SetColor(0xFFFF0000);
  {
    QPainter painter(&image);
    // The dirty area ends at x = 15: the first box lies inside it and the second, starting at 20,
    // lies wholly outside.
    TShapeCanvas canvas(painter, QRectF(0, 0, 15, 20));
    boxes->PaintOn(canvas);
  }
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
  // This point is inside the second box, so it would be red had that box been painted.
  EXPECT_EQ(image.pixel(25, 15), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace blankor::docview
