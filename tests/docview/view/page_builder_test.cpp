// Building a page from its drawing definition: batching, margins, field
// overlays, label fonts and the rebuild when overlays are switched.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/xml/simple_xml.h"
#include "docview/definition_loading.h"
#include "docview/model/form_definition.h"
#include "docview/view/graphic_shapes.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"
#include "platform/message_box.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// Each test hands Build the XML inside one PAGEDEF, and Build loads it, sets up the page and draws
// it. The tests then read the result back through Shapes, which filters the page's paint list by
// shape type, or through the page's field rectangles. No document data is attached, so the
// overlays have no data field behind them.
class PageBuilder : public ::testing::Test {
 protected:
  // The XML support is started once for the suite, before the first definition is parsed, and is
  // shut down after the last test.
  static void SetUpTestSuite() { core::StartSimpleXML(); }
  static void TearDownTestSuite() { core::ShutDownSimpleXML(); }

  // A page of `body` with margins of 10 and its field overlays.
  TFMRysownik& Build(const QString& body) {
    // The loaded definition goes into the member, not a local, so that it is still held while a
    // test rebuilds the page after Build has returned.
    definition = testing_support::Load(testing_support::Definition(
        u"<GRAPHICS><PAGEDEF ID=\"1\">"_s + body + u"</PAGEDEF></GRAPHICS>"_s));
    EXPECT_TRUE(definition);
    // Margins, overlay creation and the page definition are all set before TworzRysunek, because
    // that call does the building; a setting changed later shows only after another call.
    page.SetMargins(QMarginsF(10, 10, 10, 10));
    page.SetFieldRectCreating(true);
    page.SetDefinicjaRysunku(PageDefinitions(*definition->GetDefinicjaRysunkuFormularza())[0]);
    page.TworzRysunek();
    return page;
  }

  // Of the fixture's page unless another is given.
  template <class T>
  std::vector<T*> Shapes(TFMRysownik* of = nullptr) {
    // The pointers are borrowed from the paint list, which keeps owning the shapes. Collect them
    // again after a rebuild instead of keeping them. The cast also lets through types derived from
    // T.
    std::vector<T*> found;
    for (const TPaintEntry& entry : (of != nullptr ? *of : page).PaintList())
      if (auto* shape = dynamic_cast<T*>(entry.Shape.get()))
        found.push_back(shape);
    return found;
  }

  // Declared before the page, so it is destroyed after it: the page never outlives this reference
  // to the definition it was drawn from.
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  TFMRysownik page;
};

TEST_F(PageBuilder, CompatibleRectanglesShareAShapeUntilTheLayerChanges) {
  Build(
      u"<PEN><W>10</W><C>0</C><S>SOLID</S></PEN><BRUSH><C>#FF</C><S>SOLID</S></BRUSH>"
      "<RECTANGLE><R>0,0,100,100</R></RECTANGLE><RECTANGLE><R>200,0,300,100</R></RECTANGLE>"
      "<LAYER><CP>Inna</CP><S>OTHER</S></LAYER><RECTANGLE><R>400,0,500,100</R></RECTANGLE>"_s);
  // The background comes first, then one shape with the two rectangles drawn under the same pen
  // and brush. The LAYER element ends that batch, so the third rectangle gets a shape of its own
  // although pen and brush have not changed.
  const std::vector<TRectangles*> boxes = Shapes<TRectangles>();
  ASSERT_EQ(boxes.size(), 3u) << "the page background and two batches";
  EXPECT_EQ(boxes[0]->Fill().Color(), 0xFFFFFFFFu);
  EXPECT_EQ(boxes[1]->Rects().size(), 2u);
  EXPECT_EQ(boxes[2]->Rects().size(), 1u);
  // The brush colour #FF has only its lowest byte set, which is red in the Windows order, hence
  // opaque red in the alpha form.
  EXPECT_EQ(boxes[1]->Fill().Color(), 0xFFFF0000u);
}

TEST_F(PageBuilder, PolylinesOfThreePointsStandAloneAndClearPensDrawNothing) {
  Build(
      u"<PEN><W>10</W><C>0</C><S>SOLID</S></PEN>"
      "<POLYLINE><XY>0,0,100,0</XY></POLYLINE><POLYLINE><XY>0,50,100,50,100,100</XY></POLYLINE>"
      "<POLYLINE><XY>0,200,100,200</XY></POLYLINE><POLYLINE><XY>0,300,100,300</XY></POLYLINE>"
      "<PEN><W>10</W><C>0</C><S>CLEAR</S></PEN><POLYLINE><XY>0,400,100,400</XY></POLYLINE>"_s);
  // Five polylines give three shapes: the first line, the three-point one kept apart as a
  // polyline, and the two lines after it joined as 2 + 2 points. The first line cannot join those
  // two across the polyline, and the one under the CLEAR pen adds no shape.
  const std::vector<TLines*> lines = Shapes<TLines>();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->Points().size(), 2u);
  EXPECT_TRUE(lines[1]->PolyLine());
  EXPECT_EQ(lines[2]->Points().size(), 4u) << "the two lines after the polyline merge";
}

TEST_F(PageBuilder, AxisParallelFourPointPolygonsAreRectangles) {
  Build(
      u"<PEN><W>10</W><C>0</C><S>SOLID</S></PEN>"
      "<POLYGON><XY>0,0,100,0,100,100,0,100</XY></POLYGON>"
      "<POLYGON><XY>0,200,100,200,100,300,10,300</XY></POLYGON>"_s);
  // The second polygon ends at 10,300 while it starts at 0,200, so its left side is slanted and it
  // has to stay a polygon. One point out of line is enough.
  EXPECT_EQ(Shapes<TRectangles>().size(), 2u) << "the page background and the rectangle";
  EXPECT_EQ(Shapes<TPolygons>().size(), 1u);
}

TEST_F(PageBuilder, TheDrawingStartsAtThePagesMargins) {
  Build(
      u"<PEN><W>0</W><C>0</C><S>CLEAR</S></PEN><BRUSH><C>0</C><S>SOLID</S></BRUSH>"
      "<RECTANGLE><R>50,100,150,300</R></RECTANGLE>"_s);
  const std::vector<TRectangles*> boxes = Shapes<TRectangles>();
  ASSERT_EQ(boxes.size(), 2u);
  // Ten drawing units make one page unit, so the rectangle's corner 50,100 lies at (5, 10) before
  // the move. Its size of 100 by 200 units becomes 10 by 20, and the page is that size plus a
  // margin of 10 on either side: 30 by 40.
  EXPECT_EQ(boxes[1]->Position(), QPointF(10, 10)) << "moved by (10 - 5, 10 - 10)";
  EXPECT_EQ(page.OriginalWidth(), 10 + 10 + 10);
  EXPECT_EQ(page.OriginalHeight(), 20 + 10 + 10);
}

TEST_F(PageBuilder, AFieldPlaceWithoutAFieldIsNotEditableAndHasNoFill) {
  Build(u"<FIELDRECTANGLE ID=\"5\"><R>1000,1000,3000,1600</R></FIELDRECTANGLE>"_s);
  ASSERT_EQ(page.FieldRectangleCount(), 1);
  TFieldRectangle* field = page.GetFieldRectangle(0);
  EXPECT_TRUE(field->NoEdit());
  EXPECT_EQ(field->FillRect(), nullptr);
  // The place is 2000 by 600 drawing units, that is 200 by 60 on the page; the bounding rectangle
  // is larger by 0.4 and 0.6.
  EXPECT_EQ(field->boundingRect().size(), QSizeF(200.4, 60.6));
}

TEST_F(PageBuilder, LabelsFromWeight600AreBold) {
  Build(
      u"<FONT><N>Arial</N><C>0</C><W>600</W></FONT><LABEL ID=\"1\"><R>0,0,1000,400</R><TX>A</TX>"
      "</LABEL><FONT><N>Arial</N><C>0</C><W>599</W></FONT><LABEL ID=\"2\"><R>0,500,1000,900</R>"
      "<TX>B</TX></LABEL>"_s);
  const std::vector<TMainText*> texts = Shapes<TMainText>();
  ASSERT_EQ(texts.size(), 2u);
  // The limit is inclusive: 600 is bold and 599 is not. The two labels differ in nothing else that
  // touches the font.
  EXPECT_TRUE(texts[0]->Font().Style() & fsBold);
  EXPECT_FALSE(texts[1]->Font().Style() & fsBold);
}

TEST_F(PageBuilder, SwitchingFieldOverlaysTwiceRebuildsTheSameContent) {
  Build(
      u"<PEN><W>10</W><C>0</C><S>SOLID</S></PEN><RECTANGLE><R>0,0,100,100</R></RECTANGLE>"
      "<FIELDRECTANGLE ID=\"5\"><R>1000,1000,3000,1600</R></FIELDRECTANGLE>"_s);
  const size_t shapes = page.PaintList().size();
  // The setter is followed by TworzRysunek each time, since the overlays go and come back with the
  // rebuild.
  page.SetFieldRectCreating(false);
  page.TworzRysunek();
  EXPECT_EQ(page.FieldRectangleCount(), 0);
  page.SetFieldRectCreating(true);
  page.TworzRysunek();
  EXPECT_EQ(page.FieldRectangleCount(), 1);
  // An equal count shows that a rebuild replaces the earlier shapes; if it added to them, the list
  // would have grown after two more builds.
  EXPECT_EQ(page.PaintList().size(), shapes);
}

// The rectangles of the drawing, the page background left out.
size_t DrawnRectangles(const std::vector<TRectangles*>& boxes) {
  size_t count = 0;
  // Starts at 1 because the background is the first TRectangles in the list. With an empty list
  // the loop does not run and the count is 0.
  for (size_t i = 1; i < boxes.size(); ++i)
    count += boxes[i]->Rects().size();
  return count;
}

// A repeat or a drawing that names itself, or one it lies in, is skipped
// where it would come back; the page is built and it is told once.
TEST_F(PageBuilder, WhatNamesAnElementBeingDrawnIsSkippedAndToldOnce) {
  const QString pen = u"<PEN><W>10</W><C>0</C><S>SOLID</S></PEN>"_s;
  // The counts follow from the offsets in XY, two per REPEAT. In the first case 106 is drawn once
  // itself and twice by 108, which makes 3. In the second, 201 is drawn once, twice by 202, and 2
  // x 2 times by 203 through 202, which makes 7. In the third, the figure's own rectangle does not
  // appear among the page's TRectangles, so 0 is expected.
  const struct {
    QString body;
    size_t rectangles;
    QStringList told;
  } cases[] = {
      {pen + u"<RECTANGLE ID=\"106\"><R>0,0,100,100</R></RECTANGLE>"
             "<REPEAT ID=\"108\"><E>106,108</E><XY>0,0,0,1000</XY></REPEAT>"_s,
       3,
       {u"Element REPEAT (ID 108) powtarza element o ID 108, który jest już rysowany; "
        "pominięto go."_s}},
      {pen + u"<RECTANGLE ID=\"201\"><R>0,0,100,100</R></RECTANGLE>"
             "<REPEAT ID=\"202\"><E>201,203</E><XY>0,0,0,2000</XY></REPEAT>"
             "<REPEAT ID=\"203\"><E>202</E><XY>0,500,0,600</XY></REPEAT>"_s,
       7,
       {u"Element REPEAT (ID 203) powtarza element o ID 202, który jest już rysowany; "
        "pominięto go."_s,
        u"Element REPEAT (ID 202) powtarza element o ID 203, który jest już rysowany; "
        "pominięto go."_s}},
      {pen + u"<FIGUREDEF ID=\"10\"><RECTANGLE ID=\"11\"><R>0,0,100,100</R></RECTANGLE>"
             "<LABEL ID=\"14\"><R>0,0,100,40</R><TX>A</TX></LABEL>"
             "<DRAW ID=\"12\"><E>10</E><RC>0,0,50,50</RC></DRAW></FIGUREDEF>"
             "<DRAW ID=\"13\"><E>10</E><RC>0,0,1000,1000</RC></DRAW>"_s,
       0,
       {u"Element DRAW (ID 12) rysuje figurę o ID 10, która jest już rysowana; "
        "pominięto go."_s}},
  };
  for (const auto& c : cases) {
    // Made anew for each case and before the build, so that shown() holds the messages of this
    // case alone.
    const platform::ScriptedMessageBoxes boxes;
    const IntfPtr<IGorv5DefinicjaFormularza> loaded =
        testing_support::Load(testing_support::Definition(u"<GRAPHICS><PAGEDEF ID=\"1\">"_s +
                                                          c.body + u"</PAGEDEF></GRAPHICS>"_s));
    ASSERT_TRUE(loaded);
    TFMRysownik built;
    built.SetFieldRectCreating(true);
    built.SetDefinicjaRysunku(PageDefinitions(*loaded->GetDefinicjaRysunkuFormularza())[0]);
    built.TworzRysunek();
    EXPECT_EQ(built.BuildPass(), 2);
    EXPECT_EQ(DrawnRectangles(Shapes<TRectangles>(&built)), c.rectangles) << c.body.toStdString();
    // The second build meets the same loops again. Together with the first it must still lead to
    // one message box, which is looked for only after the pending events have run.
    built.SetFieldRectCreating(false);
    built.TworzRysunek();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown().size(), 1) << c.body.toStdString();
    // All skipped elements of a page are told in one box, a line each, in the order in which the
    // drawing met them. In the second case 202 is drawn first and runs into 203 naming it, so that
    // line leads.
    EXPECT_EQ(boxes.shown()[0].text, c.told.join(u'\n'));
    EXPECT_TRUE(boxes.shown()[0].flags & platform::MB_ICONWARNING);
  }
}

}  // namespace
}  // namespace blankor::docview
