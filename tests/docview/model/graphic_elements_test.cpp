// What the graphic elements and drawing attributes make of their values,
// and the rectangles they report.
#include <gtest/gtest.h>

#include "docview/definition_loading.h"
#include "docview/model/labels.h"
#include "docview/model/shapes.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::Definition;
using testing_support::ElementAs;
using testing_support::Load;

// The header goes ahead of the drawing and the items go onto page 1. Figure 90 and its polyline 91
// stand before the page so that items can refer to them by ID.
IntfPtr<IGorv5DefinicjaFormularza> LoadPage(const QString& items, const QString& header = {}) {
  return Load(Definition(header +
                         u"<GRAPHICS><FD ID=\"90\"><PL ID=\"91\"><XY>0,0,5,5</XY></PL></FD>"
                         "<PD ID=\"1\">"_s +
                         items + u"</PD></GRAPHICS>"_s));
}

IntfPtr<core::IKemoLIBPointDynArray> PointList(const core::TPoints& points) {
  return core::New<core::TKemoLIBPointDynArray>(points);
}

// A pen applies to the elements that follow it, so polyline 2 gets the dashed pen and polyline 3
// the solid one.
TEST(DrawingAttributes, PenWidthTenWithoutSolidIsTwenty) {
  const auto definition = LoadPage(
      u"<PEN><W>10</W><C>1</C><S>DASH</S></PEN><PL ID=\"2\"><XY>0,0,1,1</XY></PL>"
      "<PEN><W>10</W><C>1</C><S>SOLID</S></PEN><PL ID=\"3\"><XY>0,0,1,1</XY></PL>"_s);
  TGorv5Pen* dashed = ElementAs<TGorv5PolyLine>(*definition, 2)->GetPen();
  EXPECT_EQ(dashed->GetWidth(), 20);
  // The width is read twice because the change from 10 to 20 must not build up: a second reading
  // that doubled again would give 40.
  EXPECT_EQ(dashed->GetWidth(), 20);
  EXPECT_EQ(ElementAs<TGorv5PolyLine>(*definition, 3)->GetPen()->GetWidth(), 10);
}

TEST(DrawingAttributes, FontNamesAndStyles) {
  struct Case {
    QString font;
    QString name;
    TGorv5FontStyles style;
    bool refused;
  };
  // A trailing CE is cut from the name unless it is the whole name. Styles come as words, short
  // forms, a decimal number or hexadecimal after #, with bold as bit 0, italic 1, underline 2 and
  // strikeout 3. So 5 is bold and underline, and #A is italic and strikeout.
  const Case cases[] = {
      {u"<N>Arial CE</N><S>BOLD,ITALIC</S>"_s, u"Arial"_s, 0b0011, false},
      {u"<N>CE</N><S>5</S>"_s, u"CE"_s, 0b0101, false},
      {u"<N>Times</N><S>#A</S>"_s, u"Times"_s, 0b1010, false},
      {u"<N>Times</N><S>u,so</S>"_s, u"Times"_s, 0b1100, false},
      {u"<N>Times</N><S>BOLD,WIDE</S>"_s, u"Times"_s, 0b0001, true},
      {u"<N>Times</N><S>#ZZ</S>"_s, u"Times"_s, 0, true},
  };
  for (const Case& c : cases) {
    QStringList errors;
    const auto definition =
        Load(Definition(u"<GRAPHICS><PD ID=\"1\"><FN>"_s + c.font +
                        u"</FN><LL ID=\"2\"><R>0,0,1,1</R></LL></PD></GRAPHICS>"_s),
             &errors);
    // A refused style still leaves a usable font: BOLD,WIDE keeps the bold bit and #ZZ leaves no
    // style, each with an error reported.
    TGorv5Font* font = ElementAs<TGorv5Label>(*definition, 2)->GetFont();
    EXPECT_EQ(font->GetName(), c.name) << c.font.toStdString();
    EXPECT_EQ(font->GetStyle(), c.style) << c.font.toStdString();
    EXPECT_EQ(!errors.isEmpty(), c.refused) << c.font.toStdString();
  }
}

TEST(GraphicElements, Rectangles) {
  // The first rectangle is what GetRect gives by default, the second what it gives when asked for
  // the turned one.
  struct Case {
    QString item;
    TRect plain;
    TRect turned;
  };
  // The RC corners come in reverse and are put in order. The CL has cells of 10 by 20 at x 0 and
  // 30, which reach to 40. The DW shows figure 90, and its AE of 900 is a quarter turn about the
  // top left corner, taking 100 by 50 to 50 by 100 above it; 3600 is a full turn and changes
  // nothing. The RT names 91, a polyline, and stays empty.
  const Case cases[] = {
      {u"<LL ID=\"2\"><R>0,0,100,400</R></LL>"_s, {0, -20, 100, 379}, {0, -20, 100, 379}},
      {u"<RC ID=\"2\"><R>100,50,0,0</R></RC>"_s, {0, 0, 100, 50}, {0, 0, 100, 50}},
      {u"<PPG ID=\"2\"><XY>5,9,1,2,7,3</XY><PC>3</PC></PPG>"_s, {1, 2, 7, 9}, {1, 2, 7, 9}},
      // An ellipse's own rectangle wants two corners; the turned one is the
      // points' box.
      {u"<EL ID=\"2\"><XY>4,4</XY></EL>"_s, {}, {4, 4, 4, 4}},
      {u"<CL ID=\"2\"><XY>10,20</XY></CL>"_s, {}, {}},
      {u"<CL ID=\"2\"><XY>10,20,0,0,30,0</XY></CL>"_s, {0, 0, 40, 20}, {0, 0, 40, 20}},
      {u"<DW ID=\"2\"><E>90</E><RC>0,0,100,50</RC><AE>900</AE></DW>"_s,
       {0, 0, 100, 50},
       {0, -100, 50, 0}},
      {u"<ML ID=\"2\"><R>10,10,110,60</R><AE>3600</AE></ML>"_s,
       {10, 10, 110, 60},
       {10, 10, 110, 60}},
      {u"<RT ID=\"2\"><E>91</E><XY>0,0,100,10</XY></RT>"_s, {}, {}},
  };
  for (const Case& c : cases) {
    const auto definition = LoadPage(c.item);
    auto* element = ElementAs<TGorv5ElementGraficzny>(*definition, 2);
    ASSERT_TRUE(element) << c.item.toStdString();
    EXPECT_EQ(element->GetRect(), c.plain) << c.item.toStdString();
    EXPECT_EQ(element->GetRect(true), c.turned) << c.item.toStdString();
  }
}

// The line's box is 0,0,5,5. Drawn at 0,0 and again at 100,10 it reaches 105,15, so the points of
// a repeat are offsets and not corners.
TEST(GraphicElements, RepeatSpansItsChildrenAtEachOffset) {
  IntfPtr<TGorv5Repeat> repeat(core::New<TGorv5Repeat>());
  IntfPtr<TGorv5PolyLine> line(core::New<TGorv5PolyLine>());
  line->AddElement(PointList({{0, 0}, {5, 5}}), u"XY"_s);
  repeat->AppendChild(line);
  repeat->AddElement(PointList({{0, 0}, {100, 10}}), u"XY"_s);
  EXPECT_EQ(repeat->GetRect(), (TRect{0, 0, 105, 15}));
  EXPECT_EQ(line->ParentObject(), repeat.get());
}

// The polyline inside the figure would pull the left and top to -50 if it counted. The other two
// boxes, 5,5,10,10 and 20,0,30,8, join to 5,0,30,10.
TEST(GraphicElements, PageSpansItsChildrenButFigures) {
  const auto unsized = LoadPage(
      u"<FD><PL><XY>-50,-50,1,1</XY></PL></FD><PL><XY>5,5,10,10</XY></PL>"
      "<RC><R>20,0,30,8</R></RC>"_s);
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*unsized, 1)->GetRect(), (TRect{5, 0, 30, 10}));
}

TEST(GraphicElements, CellLabelTakesItsFirstPointAsTheCellSize) {
  const auto definition = LoadPage(u"<CL ID=\"2\"><XY>50,60,0,0,50,0</XY><AL>right</AL></CL>"_s);
  auto* cells = ElementAs<TGorv5CellLabel>(*definition, 2);
  EXPECT_EQ(cells->GetCellSize(), core::TPoint(50, 60));
  // Three points were written. The first is taken out as the cell size, so only the two cell
  // positions remain in the list.
  EXPECT_EQ(cells->GetXY()->Count(), 2);
  EXPECT_EQ(cells->GetAlign(), TGorv5LabelAlign::la_Right);
}

// The same word is given to a cell label and a memo label, as they do not know the same set:
// justify works for the memo, while the cell label stays at the left.
TEST(GraphicElements, AlignWordsInAnyLetterCase) {
  struct TCase {
    QString word;
    TGorv5LabelAlign cells;
    TGorv5LabelAlign memo;
  };
  // A dotless i is an I in upper case; an unknown word leaves the left.
  const TCase cases[] = {
      {u"Center"_s, TGorv5LabelAlign::la_Center, TGorv5LabelAlign::la_Center},
      {u"LEFT"_s, TGorv5LabelAlign::la_Left, TGorv5LabelAlign::la_Left},
      {u"r\u0131ght"_s, TGorv5LabelAlign::la_Right, TGorv5LabelAlign::la_Right},
      {u"justify"_s, TGorv5LabelAlign::la_Left, TGorv5LabelAlign::la_Justify},
      {u"centre"_s, TGorv5LabelAlign::la_Left, TGorv5LabelAlign::la_Left},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    // Memo label 3 is centred ahead of the labels under test. An alignment carried over from one
    // label to the next would then show up in the cases that expect the left.
    const auto definition = LoadPage(
        u"<ML ID=\"3\"><AL>center</AL></ML>"
        "<CL ID=\"2\"><XY>5,5,0,0</XY><AL>"_s +
        c.word + u"</AL></CL><ML ID=\"4\"><AL>"_s + c.word + u"</AL></ML>"_s);
    EXPECT_EQ(ElementAs<TGorv5CellLabel>(*definition, 2)->GetAlign(), c.cells);
    EXPECT_EQ(ElementAs<TGorv5MemoLabel>(*definition, 4)->GetAlign(), c.memo);
  }
}

// The definition's decimal character is the default for memo labels without one of their own, so
// label 2 gives the semicolon and label 3 its dot. The unknown margin word SIDEWAYS ends as the
// floating type.
TEST(GraphicElements, MemoLabelValuesAndTheDefinitionsDecimalChar) {
  const auto definition = LoadPage(
      u"<ML ID=\"2\"><R>0,0,9,9</R><AL>DECIMAL</AL><MGRT>MFX</MGRT><MGLT>SIDEWAYS</MGLT>"
      "<LC>2</LC><MXC>40</MXC></ML><ML ID=\"3\"><R>0,0,9,9</R><DC>.</DC></ML>"_s,
      u"<DC>;</DC>"_s);
  auto* memo = ElementAs<TGorv5MemoLabel>(*definition, 2);
  EXPECT_EQ(memo->GetAlign(), TGorv5LabelAlign::la_Decimal);
  EXPECT_EQ(memo->GetMarginRightType(), TGorv5LabelMarginType::lmt_Fixed);
  EXPECT_EQ(memo->GetMarginLeftType(), TGorv5LabelMarginType::lmt_Float);
  EXPECT_EQ(memo->GetLinesCount(), 2);
  EXPECT_EQ(memo->GetMaxChars(), 40);
  EXPECT_EQ(memo->GetDecimalChar(), u';');
  EXPECT_EQ(ElementAs<TGorv5MemoLabel>(*definition, 3)->GetDecimalChar(), u'.');
}

// The words are sorted on reading, so zima,lato comes back as lato,zima. The tag for the visible
// filter is written in mixed case and is not taken, which leaves that filter null.
TEST(GraphicElements, FiltersAreSortedWordLists) {
  const auto definition = LoadPage(
      u"<LL ID=\"2\"><R>0,0,1,1</R><HF>zima,lato</HF><VIsIBLEFILTER>x</VIsIBLEFILTER></LL>"_s);
  auto* label = ElementAs<TGorv5Label>(*definition, 2);
  ASSERT_TRUE(label->GetHideFilter());
  EXPECT_EQ(label->GetHideFilter()->CommaText(), u"lato,zima"_s);
  EXPECT_EQ(label->GetVisibleFilter(), nullptr);
  IntfPtr<TGorv5Label> copy(core::New<TGorv5Label>());
  copy->Assign(label);
  ASSERT_TRUE(copy->GetHideFilter());
  // Unlike a pen, which a copy shares, the filter list is duplicated, so a change to one label's
  // words cannot reach the other's.
  EXPECT_NE(copy->GetHideFilter(), label->GetHideFilter());
  EXPECT_EQ(copy->GetHideFilter()->CommaText(), u"lato,zima"_s);
}

}  // namespace
}  // namespace blankor::docview
