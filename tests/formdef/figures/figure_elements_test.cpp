/*
 * Checks the elements from which converted pages are made: page settings, draw elements that place
 * a figure in a rectangle, and repeats that paint elements at a list of offsets. Each test loads a
 * GRAPHICS text, paints page 1 into a display list and examines the recorded rectangles, the
 * placed copies or the design's error list. A second group of tests feeds in figures that draw or
 * repeat themselves and very long offset lists, where the walks must end and the problem must be
 * reported.
 */
#include "formdef/figures/figure_elements.h"

#include <gtest/gtest.h>

#include "design_fixtures.h"
#include "formdef/drawing/canvas.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/page_painter.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;
using testing::RecordedRectangles;

class FigureElementsTest : public DesignTest {
 protected:
  void SetUp() override { DesignTest::SetUp(); }

  // Records into the fixture's list without clearing it, so the list has to be read with earlier
  // calls in mind.
  TGorv2MetaGraphic& PaintPage(int32_t id = 1, const QString& dataID = {}) {
    TPaintParams params;
    params.MetaGraphic = &list;
    params.FormulDataID = dataID;
    design.PageDefByID(id)->Paint(params);
    return list;
  }

  TGorv2BasicGraph& PageElement(int32_t index) {
    return *design.PageDefByID(1)->GetElements(index);
  }

  TGorv2MetaGraphic list;
};

TEST_F(FigureElementsTest, PageReadsItsPrintSettings) {
  LoadDesign(design,
             uR"(<GRAPHICS><PD ID="1"><M>500,600</M><MDM>1,2,3,4</MDM><CLX>-1</CLX>
      <R>0,0,21000,29700</R><RA>900</RA><RADM>2700</RADM></PD></GRAPHICS>)"_s);
  auto& page = static_cast<TGorv2PageDef&>(*design.PageDefByID(1));
  // M gives two numbers; the two left out become 0, and writing the page puts out all four.
  EXPECT_EQ(page.DefaultPrintMargins(), (TRect{500, 600, 0, 0}));
  EXPECT_EQ(page.DefaultPrintMarginsForDualMode(), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(page.CloneMax(), -1);
  // The rectangle comes from the R key, since this page has no elements to unite.
  EXPECT_EQ(page.GetRect({}, true), (TRect{0, 0, 21000, 29700}));
  EXPECT_EQ(page.DefaultPrintRotateAngle(), 900);
  EXPECT_EQ(testing::WrittenParams(page),
            u"<M>500,600,0,0</M><MDM>1,2,3,4</MDM><CLX>-1</CLX><R>0,0,21000,29700</R>"
            "<RA>900</RA><RADM>2700</RADM>"_s);
  PaintPage();
  // Painting makes the page the current one, and clearing the design must reset that pointer,
  // because the page goes with it.
  EXPECT_EQ(CurrentPage(), &page);
  design.Clear();
  EXPECT_EQ(CurrentPage(), nullptr);
}

TEST_F(FigureElementsTest, DrawPlacesItsFigureScaledIntoItsRectangle) {
  struct Case {
    int32_t angle;
    TRect placed;
  };
  // Turned counter-clockwise about the target's top-left corner (the turn
  // truncates toward zero).
  for (const Case c : {Case{0, {1000, 1000, 3000, 2000}}, Case{900, {999, -1000, 2000, 1000}}}) {
    // A new design for each case keeps the placed copy of one angle out of the next.
    TGorv2FormulDesign one;
    LoadDesign(one,
               uR"(<GRAPHICS><FD ID="20"><RC><R>100,100,600,600</R></RC></FD>
        <PD ID="1"><DW><E>20</E><RC>1000,1000,3000,2000</RC><AE>%1</AE></DW></PD>
      </GRAPHICS>)"_s.arg(c.angle));
    TGorv2MetaGraphic painted;
    TPaintParams params;
    params.MetaGraphic = &painted;
    one.PageDefByID(1)->Paint(params);
    auto& draw = static_cast<TGorv2Draw&>(*one.PageDefByID(1)->GetElements(0));
    // The copy is looked at after painting. The assertion stops the test before the pointer is
    // used if there is none.
    ASSERT_NE(draw.PlacedCopy(), nullptr);
    EXPECT_EQ(draw.PlacedCopy()->GetRect({}, true), c.placed) << c.angle;
    // The figure itself stays where it is defined.
    EXPECT_EQ(one.GetFigureDefinitionByID(20)->GetRect({}, true), (TRect{100, 100, 600, 600}));
  }
}

// A duplicate places its own copy, even of a draw element already placed.
TEST_F(FigureElementsTest, DuplicateOfAPlacedDrawPlacesItsOwnCopy) {
  LoadDesign(design,
             uR"(<GRAPHICS><FD ID="20"><RC><R>0,0,100,100</R></RC></FD>
      <PD ID="1"><DW ID="7"><E>20</E><RC>0,0,400,400</RC><AE>900</AE></DW></PD></GRAPHICS>)"_s);
  PaintPage();
  auto& draw = static_cast<TGorv2Draw&>(PageElement(0));
  testing::THeld<TGorv2Draw> copy(static_cast<TGorv2Draw*>(draw.GetDuplicate(true)));
  EXPECT_EQ(copy->Angle(), 900);
  TGorv2MetaGraphic again;
  TPaintParams params;
  params.MetaGraphic = &again;
  copy->Paint(params);
  ASSERT_NE(copy->PlacedCopy(), nullptr);
  // Equal rectangles show that the duplicate scaled and turned the figure once, from its
  // definition, and not on top of the copy already placed.
  EXPECT_EQ(copy->PlacedCopy()->GetRect({}, true), draw.PlacedCopy()->GetRect({}, true));
}

TEST_F(FigureElementsTest, DrawShowsOnlyForTheTextsOfItsFilter) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF><SF S="P_1"><GID>30</GID></SF></FIELDSDEF>
      <FD ID="20"><PN ID="2"><C>0</C></PN><RC><R>0,0,100,100</R></RC></FD>
      <PD ID="1"><DW ID="30"><E>20</E><RC>0,0,200,200</RC><VF>X</VF><FN>Tak</FN></DW></PD>
    </GRAPHICS>)"_s);
  QString answer;
  // The handler holds answer by reference, so a later change to the variable is what the next
  // request gets. Draw element 30 is tied to the field P_1 through its GID.
  design.OnGetTextForField = [&answer](TGorv2BasicComponent*, const QString&, int32_t,
                                       const QString&, bool& exist, QString& text,
                                       TRParamForFieldData& param) {
    text = answer;
    param.DataColor = 0x0000FF;
    exist = true;
  };
  auto& draw = static_cast<TGorv2Draw&>(PageElement(0));
  // The draw starts hidden, before any text has been asked for through the handler.
  EXPECT_TRUE(draw.State().testFlag(TGorv2BasicGraphState::bgs_hide));
  testing::THeld<TGorv2Draw> copy(static_cast<TGorv2Draw*>(draw.GetDuplicate(true)));
  EXPECT_EQ(copy->VisibleFilter(), u"X"_s);
  EXPECT_EQ(copy->FilterName(), u"Tak"_s);

  PaintPage();
  EXPECT_TRUE(RecordedRectangles(list).isEmpty());
  answer = u"x"_s;
  // Makes the page ask for its texts again, so that the new answer reaches the draw before the
  // next painting. The lower-case x matches the filter X, so case does not matter.
  design.PageDefByID(1)->UpdateTextAndParam({});
  PaintPage();
  // The first painting recorded nothing, so this one rectangle comes from the second.
  EXPECT_EQ(RecordedRectangles(list).size(), 1);
  // The field's colour reached the figure's shape on a pen of its own.
  auto& shape = static_cast<TGorv2Rectangle&>(*design.GetFigureDefinitionByID(20)->GetElements(0));
  EXPECT_EQ(shape.PenColor(), 0x0000FF);
  // The defined pen must keep its colour, or other shapes that use it would change too.
  EXPECT_EQ(static_cast<TGorv2Pen*>(design.AttributesList().ItemByID(2))->Color(), 0);
}

TEST_F(FigureElementsTest, RepeatPaintsItsElementsAtEveryOffset) {
  LoadDesign(design,
             uR"(<GRAPHICS><FD ID="9"><RC ID="5"><R>0,0,100,100</R></RC>
        <RC ID="7"><R>200,0,300,50</R></RC></FD>
      <PD ID="1"><RT><E>5,7,99</E><XY>0,0,0,500,0,1000</XY></RT></PD></GRAPHICS>)"_s);
  auto& repeat = static_cast<TGorv2Repeat&>(PageElement(0));
  // ID 99 is counted although no element has it.
  EXPECT_EQ(repeat.ElementCount(), 3);
  // The two boxes together span 300 by 100, and the last offset adds 1000 to the bottom.
  EXPECT_EQ(repeat.GetRect({}, true), (TRect{0, 0, 300, 1100}));
  PaintPage();
  const QList<TPoints> painted = RecordedRectangles(list);
  // Two existing elements at three offsets make six. Painting goes offset by offset, so indexes 4
  // and 5 belong to the offset 0,1000.
  ASSERT_EQ(painted.size(), 6);
  EXPECT_EQ(painted[4], (TPoints{{0, 1000}, {100, 1100}}));
  EXPECT_EQ(painted[5], (TPoints{{200, 1000}, {300, 1050}}));

  // A quarter turn changes the offsets, not the elements: 0,500 becomes 500,0, while element 5
  // stays where its figure defines it.
  repeat.Rotate(TPoint(0, 0), 900);
  EXPECT_EQ(design.GetElementByID(5)->GetRect({}, true), (TRect{0, 0, 100, 100}));
  EXPECT_EQ(repeat.Offsets().value(1), TPoint(500, 0));
}

// Figure 20 draws itself, and figure 21 repeats both itself and its own repeat. The page also
// draws figure 404, which does not exist and must be reported with the ID of the draw, here 0.
TEST_F(FigureElementsTest, FiguresThatDrawThemselvesEnd) {
  LoadDesign(design,
             uR"(<GRAPHICS>
      <FD ID="20"><RC><R>0,0,100,100</R></RC><DW><E>20</E><RC>0,0,50,50</RC></DW></FD>
      <FD ID="21"><RT ID="22"><E>21,22</E><XY>0,0,10,10</XY></RT><RC><R>0,0,9,9</R></RC></FD>
      <PD ID="1"><DW><E>20</E><RC>0,0,1000,1000</RC></DW><RT><E>21</E><XY>0,0</XY></RT>
        <DW><E>404</E><RC>0,0,10,10</RC></DW></PD>
    </GRAPHICS>)"_s);
  PaintPage();
  EXPECT_GT(list.Count(), 0);
  const QStringList& errors = design.ErrorsList();
  EXPECT_TRUE(
      errors.contains(u"Element DW (ID 0) rysuje figurę o ID 404, której nie zdefiniowano."_s))
      << errors.join(u'\n').toStdString();
  // Looks for the message about nesting that is too deep, which shows that the walk was cut off
  // and did not end by itself.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const QString& error) {
    return error.contains(u"zbyt głęboko"_s);
  })) << errors.join(u'\n').toStdString();
}

// Each walk into a figure that repeats and draws itself ends: painting,
// hit lists, rectangles, and placed copies made while the repeat is painted.
TEST_F(FigureElementsTest, FiguresThatRepeatThemselvesAreWalkedWithinBounds) {
  LoadDesign(design,
             uR"(<GRAPHICS><FIELDSDEF><SF S="P_1"><GID>5</GID></SF></FIELDSDEF>
      <FSC ID="K"><FC S="P_1"><XY>0,0,80,60</XY></FC></FSC>
      <FD ID="100"><RC><R>0,0,100,100</R></RC><RT ID="6"><E>100,6</E><XY>0,0,10,10</XY></RT>
        <DW ID="5"><E>100</E><RC>0,0,50,50</RC></DW></FD>
      <PD ID="1"><RT><E>100</E><XY>0,0,0,1000</XY></RT></PD></GRAPHICS>)"_s);
  TGorv2PagePainter* painter = design.NewPagePainter(1, {});
  // Set before painting, so that the draw with ID 5, which belongs to P_1, is painted as a
  // corrected copy while the repeat around it is being walked.
  painter->SetFieldsCorrectID(u"K"_s);
  TGorv2CustomCanvas canvas;
  painter->CreateMetaFile(canvas, {}, {});
  EXPECT_GT(painter->MetaGraphic()->Count(), 0);
  TGorv2BasicGraphList hits;
  design.PageDefByID(1)->GetElementsByPoint({}, TPoint(20, 20), hits, false);
  EXPECT_GT(hits.Count(), 0);
  // Every level walked into adds its offset, up to the bound.
  const TRect rect = design.PageDefByID(1)->GetRect({}, true);
  EXPECT_EQ(rect.Left, 0);
  EXPECT_GE(rect.Right, 100);
  // Each level adds 10 to the 100 of the box, so an edge below 200 allows fewer than ten levels.
  // The bottom has the page repeat's 1000 on top, hence 1200.
  EXPECT_LT(rect.Right, 200);
  EXPECT_LT(rect.Bottom, 1200);
}

// A figure ID of 0 means that nothing is to be drawn and is not reported, unlike an ID that no
// figure has. Draw 8 stays out of the painting as well, because no text matches its filter.
TEST_F(FigureElementsTest, DrawOfNoFigureIsTheEmptyStateAndNoError) {
  // The empty state of every check box of a converted page is such a draw.
  LoadDesign(design,
             uR"(<GRAPHICS><FD ID="20"><RC><R>0,0,100,100</R></RC></FD>
      <PD ID="1"><DW ID="8"><E>20</E><RC>0,0,200,200</RC><VF>1</VF></DW>
      <DW ID="9"><E>0</E><RC>0,0,200,200</RC></DW></PD></GRAPHICS>)"_s);
  EXPECT_TRUE(design.ErrorsList().isEmpty()) << design.ErrorsList().join(u'\n').toStdString();
  EXPECT_TRUE(RecordedRectangles(PaintPage()).isEmpty());
}

TEST_F(FigureElementsTest, RepeatCountsAreBounded) {
  QStringList offsets;
  // Twice the limit of 10000, so both repeats that use this list are cut to half of it.
  for (int i = 0; i < 20000; ++i)
    offsets << u"0,%1"_s.arg(i);
  LoadDesign(design,
             uR"(<GRAPHICS><FD ID="3"><RC><R>0,0,1,1</R></RC></FD>
      <FD ID="4"><RT><E>3</E><XY>%1</XY></RT></FD>
      <PD ID="1"><RT><E>4</E><XY>%1</XY></RT><RT ID="6"><E>3</E></RT></PD></GRAPHICS>)"_s.arg(
                 offsets.join(u',')));
  // Kept as a reference, so messages added while painting are seen by the last check as well.
  const QStringList& errors = design.ErrorsList();
  EXPECT_TRUE(errors.contains(
      u"Element REPEAT (ID 0) ma 20000 przesunięć XY, dopuszczalne 10000; resztę pominięto."_s))
      << errors.join(u'\n').toStdString();
  // Repeat 6 names an element but has no offsets, so it could not paint anything.
  EXPECT_TRUE(
      errors.contains(u"Element REPEAT (ID 6) nie ma elementów (ELEMENTS) albo przesunięć "
                      "(XY); nic nie zostanie narysowane."_s));
  PaintPage();
  // Ten thousand rows of ten thousand boxes would be too many: the inner
  // repeat is left out within the outer one.
  EXPECT_LT(list.Count(), 200000);
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const QString& error) {
    return error.contains(u"ponad 100000 razy"_s);
  }));
}

}  // namespace
}  // namespace blankor::formdef
