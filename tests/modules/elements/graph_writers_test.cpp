// The lines the graphic elements of a converted page write into its form
// definition, under the Polish regional settings as well as any other.
#include <gtest/gtest.h>

#include <QLocale>

#include "modules/elements/graph_attributes.h"
#include "modules/elements/graph_containers.h"
#include "modules/elements/graph_labels.h"
#include "modules/elements/graph_placements.h"
#include "modules/elements/graph_shapes.h"
#include "modules/elements/xml_escaping.h"
#include "platform/format_settings.h"
#include "support/string_list_lines.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Polish regional settings for the whole test: numbers must not follow them.
class GraphWritersTest : public testing::Test {
 protected:
  // Both the default locale of Qt and the platform's format settings are switched, as a number
  // could be formatted through either.
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    platform::FormatSettings() = platform::TFormatSettings::FromLocale(QLocale());
  }
  // Both settings are global and would otherwise leak into later tests of the same program.
  void TearDown() override {
    QLocale::setDefault(savedLocale);
    platform::FormatSettings() = savedSettings;
  }

  // Makes an element as the conversion's parameters describe it: the list of values is positional,
  // so its order matters. An identifier of 0, the default, stands for none and is not written.
  template <class T>
  T* Make(std::vector<QVariant> params = {}, int32_t id = 0) {
    T* graph = objects.Add<T>(TMode::f3m_Gorv2);
    graph->SetParams(std::move(params));
    graph->SetID(id);
    return graph;
  }

  static QStringList Lines(const TFormul3Graph& graph) {
    platform::TStringList S;
    graph.SaveToStrings(S);
    return test::LinesOf(S);
  }
  // The joined form also shows how many lines there are: a second line would bring a bar into the
  // result.
  static QString Line(const TFormul3Graph& graph) { return Lines(graph).join(u'|'); }

  TFormul3GraphList objects;

 private:
  // A default-built QLocale copies the current default. As a member it is initialised before SetUp
  // runs and so holds the settings from before the change.
  QLocale savedLocale;
  platform::TFormatSettings savedSettings = platform::FormatSettings();
};

TEST_F(GraphWritersTest, PensAndBrushesNameTheirStyles) {
  // The style number is compared as a whole. 8197 is 8192 + 5, yet it is not taken for 5, CLEAR;
  // like 1 it falls back to SOLID.
  const struct {
    int32_t style;
    const char16_t* name;
  } pens[] = {{0, u"SOLID"}, {2, u"DOT"}, {5, u"CLEAR"}, {8197, u"SOLID"}, {1, u"SOLID"}};
  for (const auto& pen : pens) {
    EXPECT_EQ(
        Line(*Make<TFormul3Pen>({16711680, 20, pen.style, 0})),
        u"<PEN><C>16711680</C><W>20</W><S>"_s + QString::fromUtf16(pen.name) + u"</S></PEN>"_s);
  }
  // Brushes number their styles apart from pens: 1 means CLEAR here, while a pen with 1 is solid.
  EXPECT_EQ(Line(*Make<TFormul3Brush>({255, 1})), u"<BRUSH><C>255</C><S>CLEAR</S></BRUSH>"_s);
  EXPECT_EQ(Line(*Make<TFormul3Brush>({0xFFFFFF, 7})),
            u"<BRUSH><C>16777215</C><S>SOLID</S></BRUSH>"_s);
}

TEST_F(GraphWritersTest, FontsCarryItalicInTheirWeightAndACharacterSetOnlyWhenSet) {
  // Italic is folded into the weight. 33168 is 32768 + 400 and gives 400 with the style I; -33468
  // is -(32768 + 700) and gives 700 with the same style. A weight of 0 or above 900 becomes 100,
  // and -5 becomes 100 but still counts as italic.
  const struct {
    int32_t weight;
    int32_t charSet;
    const char16_t* line;
  } fonts[] = {
      {-33468, 0,
       u"<FONT><NAME>\"Arial\"</NAME><COLOR>5</COLOR><WEIGHT>700</WEIGHT>"
       u"<S>\"I\"</S></FONT>"},
      {33168, 238,
       u"<FONT><NAME>\"Arial\"</NAME><COLOR>5</COLOR><WEIGHT>400</WEIGHT>"
       u"<S>\"I\"</S><CS>238</CS></FONT>"},
      {0, 0, u"<FONT><NAME>\"Arial\"</NAME><COLOR>5</COLOR><WEIGHT>100</WEIGHT></FONT>"},
      {901, 1,
       u"<FONT><NAME>\"Arial\"</NAME><COLOR>5</COLOR><WEIGHT>100</WEIGHT>"
       u"<CS>1</CS></FONT>"},
      {900, 0, u"<FONT><NAME>\"Arial\"</NAME><COLOR>5</COLOR><WEIGHT>900</WEIGHT></FONT>"},
      {-5, 0,
       u"<FONT><NAME>\"Arial\"</NAME><COLOR>5</COLOR><WEIGHT>100</WEIGHT>"
       u"<S>\"I\"</S></FONT>"},
  };
  for (const auto& font : fonts) {
    // The parameters put the character set before the weight, the other way round from the fields
    // of the struct above.
    EXPECT_EQ(Line(*Make<TFormul3Font>({u"Arial"_s, 0, 5, font.charSet, font.weight})),
              QString::fromUtf16(font.line))
        << font.weight;
  }
}

TEST_F(GraphWritersTest, ShapesWriteTheirPointsAndAnIdentifierOnlyWhenTheyHaveOne) {
  auto* line = Make<TFormul3Polyline>({}, 7);
  line->AddPointLog({10, 20});
  // Negative coordinates are written with their sign, and the pairs run on in one comma-separated
  // list.
  line->AddPointLog({-30, 40});
  EXPECT_EQ(Line(*line), u"<PL ID=\"7\"><XY>10,20,-30,40</XY></PL>"_s);

  auto* polygon = Make<TFormul3Polygon>();
  for (const QPoint point : {QPoint(0, 0), QPoint(100, 0), QPoint(100, 50)})
    polygon->AddPointLog(point);
  // The outline is not closed by repeating the first point: three points go in and three come out.
  EXPECT_EQ(Line(*polygon), u"<PG><XY>0,0,100,0,100,50</XY></PG>"_s);

  auto* ellipse = Make<TFormul3Ellipse>({}, 3);
  ellipse->AddPointLog({1, 2});
  ellipse->AddPointLog({3, 4});
  EXPECT_EQ(Line(*ellipse), u"<EL ID=\"3\"><XY>1,2,3,4</XY></EL>"_s);

  auto* polyPolygon = Make<TFormul3PolyPolygon>();
  // The counts divide one common list of points. They must add up to its length, here 3 + 2 = 5,
  // because XY itself shows no border between the polygons.
  polyPolygon->FPolygonPointsCount = {3, 2};
  for (const QPoint point : {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(5, 5), QPoint(6, 6)})
    polyPolygon->AddPointLog(point);
  EXPECT_EQ(Line(*polyPolygon), u"<PPG><PC>3,2</PC><XY>0,0,1,0,1,1,5,5,6,6</XY></PPG>"_s);

  auto* roundRect = Make<TFormul3RoundRect>({}, 12);
  roundRect->RadiusX = 40;
  roundRect->RadiusY = 30;
  roundRect->AddPointLog({0, 0});
  roundRect->AddPointLog({400, 300});
  // The two points become the rectangle R, and the radii follow in a part of their own, horizontal
  // before vertical.
  EXPECT_EQ(Line(*roundRect), u"<RR ID=\"12\"><R>0,0,400,300</R><RA>40,30</RA></RR>"_s);

  // A repeat never names itself.
  auto* repeat = Make<TFormul3Repeat>({7}, 9);
  repeat->AddPointLog({500, 0});
  repeat->AddPointLog({1000, 0});
  EXPECT_EQ(Line(*repeat), u"<RT><E>7</E><XY>500,0,1000,0</XY></RT>"_s);
}

TEST_F(GraphWritersTest, TextLabelsRoundARealLeftAndEscapeTheirText) {
  // The parameters are left, top, width and height, but the line holds the corners: 100 + 3000 =
  // 3100 and 200 + 465 = 665. Quotes, angle brackets and ampersands in the text become numeric
  // references, so the quotes around it stay the only plain ones.
  EXPECT_EQ(Line(*Make<TFormul3StdLabel>({100, 200, 3000, 465, u"Kwota \"A\" <B> & C"_s, 900}, 4)),
            u"<LL ID=\"4\"><R>100,200,3100,665</R>"
            u"<TX>\"Kwota &#34;A&#34; &#60;B&#62; &#38; C\"</TX><AE>900</AE></LL>"_s);
  // Halves go to even.
  EXPECT_EQ(Line(*Make<TFormul3StdLabel>({12.5, 13.5, 10, 10, u"x"_s, 0})),
            u"<LL><R>12,14,22,24</R><TX>\"x\"</TX><AE>0</AE></LL>"_s);
  // Rounding half up would give 2633 here; 2632 is the even neighbour.
  EXPECT_EQ(Line(*Make<TFormul3StdLabel>({2632.5, 0, 100, 10, u"y"_s, 2700})),
            u"<LL><R>2632,0,2732,10</R><TX>\"y\"</TX><AE>2700</AE></LL>"_s);
}

TEST_F(GraphWritersTest, DrawsAndFieldRectanglesAddFilterAndSymbolOnlyWhenGiven) {
  // The four numbers of the rectangle are written as they come, unlike a text label's, where width
  // and height are added to the corner.
  EXPECT_EQ(Line(*Make<TFormul3Draw>({5, 100, 200, 300, 400, u"!!X,!!x"_s}, 8)),
            u"<DRAW ID=\"8\"><E>5</E><RC>100,200,300,400</RC><VF>\"!!X,!!x\"</VF></DRAW>"_s);
  // A null filter leaves out VF, and the text after it has no effect. The element number is
  // written even when it is 0.
  EXPECT_EQ(Line(*Make<TFormul3Draw>({0, 1, 2, 3, 4, QString(), u"unused"_s})),
            u"<DRAW><E>0</E><RC>1,2,3,4</RC></DRAW>"_s);
  EXPECT_EQ(Line(*Make<TFormul3FieldRect>({10, 20, 30, 40, u"12_1"_s}, 2)),
            u"<FRC ID=\"2\"><R>10,20,30,40</R><FS>12_1</FS></FRC>"_s);
  // An empty symbol drops the FS part instead of writing it empty.
  EXPECT_EQ(Line(*Make<TFormul3FieldRect>({10, 20, 30, 40, QString()})),
            u"<FRC><R>10,20,30,40</R></FRC>"_s);
}

TEST_F(GraphWritersTest, CellLabelsListTheirCells) {
  auto* bare = Make<TFormul3SquareLabel>();
  // The arguments are left, top, cell width, cell height and number of cells. The list opens with
  // the size 500,450 and goes on with one corner per cell, moved by the width: 1000, 1500, 2000,
  // all at 2000.
  bare->AutoAdd(1000, 2000, 500, 450, 3);
  EXPECT_EQ(Line(*bare), u"<CL><XY>500,450,1000,2000,1500,2000,2000,2000</XY><AL>left</AL></CL>"_s);

  // Cells have no decimal alignment, so taComma is written as left. The edit labels of the next
  // test write decimal for the same value.
  const struct {
    TTextAlignment alignment;
    const char16_t* name;
  } alignments[] = {{TTextAlignment::taRightJustify, u"right"},
                    {TTextAlignment::taCenter, u"center"},
                    {TTextAlignment::taComma, u"left"}};
  for (const auto& a : alignments) {
    // The first parameter becomes HF and the second VF, both after the alignment.
    auto* label = Make<TFormul3SquareLabel>({u"!!X,!!x"_s, u"1"_s}, 6);
    label->AutoAdd(0, 10, 20, 30, 1);
    label->TextAlignment = a.alignment;
    EXPECT_EQ(Line(*label), u"<CL ID=\"6\"><XY>20,30,0,10</XY><AL>"_s + QString::fromUtf16(a.name) +
                                u"</AL><HF>\"!!X,!!x\"</HF><VF>\"1\"</VF></CL>"_s);
  }
  // An identifier below 0 is not written; an empty filter neither.
  auto* negative = Make<TFormul3SquareLabel>({QString()}, -1);
  // Without AutoAdd there is just the size, 0,0, and no corner after it.
  EXPECT_EQ(Line(*negative), u"<CL><XY>0,0</XY><AL>left</AL></CL>"_s);
}

TEST_F(GraphWritersTest, EditLabelsWriteTheirBoxLinesAndMarginByAlignment) {
  // The margin goes to the side the text leans on, MGL or MGR, and centred text has none. A fixed
  // margin adds MFX for left and right, but not for decimal alignment, which still uses the right
  // margin. The value 7 lies outside the named alignments and must give an empty AL, not a wrong
  // name.
  const struct {
    TTextAlignment alignment;
    bool fixed;
    const char16_t* tail;
  } cases[] = {
      {TTextAlignment::taLeftJustify, false, u"<AL>left</AL><MGL>30</MGL>"},
      {TTextAlignment::taLeftJustify, true, u"<AL>left</AL><MGL>30</MGL><MGLT>MFX</MGLT>"},
      {TTextAlignment::taRightJustify, false, u"<AL>right</AL><MGR>30</MGR>"},
      {TTextAlignment::taRightJustify, true, u"<AL>right</AL><MGR>30</MGR><MGRT>MFX</MGRT>"},
      {TTextAlignment::taCenter, true, u"<AL>center</AL>"},
      {TTextAlignment::taComma, true, u"<AL>decimal</AL><MGR>30</MGR>"},
      {static_cast<TTextAlignment>(7), true, u"<AL></AL>"},
  };
  for (const auto& c : cases) {
    auto* label = Make<TFormul3EditLabel>({u"!!X,!!x,!!-,!!\\,!!/"_s}, 11);
    label->AddPointLog({1000, 2000});
    // The second point is a size, not a corner. The written corner is the last unit inside the
    // box: 1000 + 3000 - 1 = 3999 and 2000 + 500 - 1 = 2499.
    label->AddPointLog({3000, 500});
    label->Margin = 30;
    label->MarginFixed = c.fixed;
    label->TextAlignment = c.alignment;
    EXPECT_EQ(Line(*label), u"<ML ID=\"11\"><R>1000,2000,3999,2499</R>"_s +
                                QString::fromUtf16(c.tail) +
                                u"<HF>\"!!X,!!x,!!-,!!\\,!!/\"</HF></ML>"_s);
  }

  // A null first parameter drops HF while the second is still written as VF, so the two filters do
  // not depend on each other.
  auto* memo = Make<TFormul3EditLabel>({QString(), u"!!X"_s});
  memo->AddPointLog({0, 0});
  memo->AddPointLog({100, 100});
  memo->Text = u"a<b"_s;
  memo->MaxLines = 4;
  memo->LinesCount = 3;
  // The text and its line counts come before the alignment. A margin of 0 is written all the same.
  EXPECT_EQ(Line(*memo),
            u"<ML><R>0,0,99,99</R><TX>\"a&#60;b\"</TX><MXL>4</MXL><LC>3</LC>"
            u"<AL>left</AL><MGL>0</MGL><VF>\"!!X\"</VF></ML>"_s);
}

TEST_F(GraphWritersTest, LayersWriteAnAttributeOnlyWhenItDiffersFromTheLastOfItsKind) {
  auto* layer = Make<TFormul3Layer>();
  layer->Caption = u"Tło"_s;
  layer->Symbol = u"bg"_s;
  auto* thinPen = Make<TFormul3Pen>({0, 10, 0});
  // A separate object with the same values: it must count as equal to thinPen, so comparing
  // addresses would not do.
  auto* samePen = Make<TFormul3Pen>({0, 10, 0});
  auto* brush = Make<TFormul3Brush>({0, 0});
  // Equal as digits run together, different as pens.
  auto* colourOnePen = Make<TFormul3Pen>({1, 23, 0});
  auto* colourTwelvePen = Make<TFormul3Pen>({12, 3, 0});
  // The third element brings no pen, which writes nothing and does not reset the last pen. The
  // final thinPen is written again, because the comparison is with the last pen, not with all pens
  // written so far.
  const std::vector<std::vector<TFormul3Graph*>> attributesOf = {
      {thinPen, brush}, {samePen, brush}, {brush}, {colourOnePen}, {colourTwelvePen}, {thinPen}};
  for (std::size_t i = 0; i < attributesOf.size(); ++i) {
    auto* polygon = Make<TFormul3Polygon>();
    // The index serves as the first coordinate, so the expected lines show which element each
    // polygon is.
    polygon->AddPointLog({static_cast<int>(i), 0});
    for (TFormul3Graph* attribute : attributesOf[i])
      polygon->AddGraphAttributes(attribute);
    layer->AddGraphElement(polygon);
  }
  // The layer's own line is complete in itself. Its elements follow as separate lines, with an
  // attribute line before the first element that needs it.
  EXPECT_EQ(Lines(*layer), (QStringList{
                               u"<LY><CP>\"Tło\"</CP><S>\"bg\"</S></LY>"_s,
                               u"<PEN><C>0</C><W>10</W><S>SOLID</S></PEN>"_s,
                               u"<BRUSH><C>0</C><S>SOLID</S></BRUSH>"_s,
                               u"<PG><XY>0,0</XY></PG>"_s,
                               u"<PG><XY>1,0</XY></PG>"_s,
                               u"<PG><XY>2,0</XY></PG>"_s,
                               u"<PEN><C>1</C><W>23</W><S>SOLID</S></PEN>"_s,
                               u"<PG><XY>3,0</XY></PG>"_s,
                               u"<PEN><C>12</C><W>3</W><S>SOLID</S></PEN>"_s,
                               u"<PG><XY>4,0</XY></PG>"_s,
                               u"<PEN><C>0</C><W>10</W><S>SOLID</S></PEN>"_s,
                               u"<PG><XY>5,0</XY></PG>"_s,
                           }));
}

TEST_F(GraphWritersTest, FiguresKeepOneAttributeOfEachKindInItsPlace) {
  auto* figure = Make<TFormul3Figure>({}, 21);
  auto* brush = Make<TFormul3Brush>({0, 0});
  auto* clearPen = Make<TFormul3Pen>({0, 0, 5});
  auto* redPen = Make<TFormul3Pen>({255, 20, 0});
  figure->AddGraphAttributes(brush);
  figure->AddGraphAttributes(clearPen);
  auto* before = Make<TFormul3Polygon>();
  before->AddPointLog({1, 1});
  // The element takes over the attributes the figure has at this moment. A later change of the
  // figure's pen must not reach it.
  for (TFormul3Graph* attribute : figure->Attributes())
    before->AddGraphAttributes(attribute);
  figure->AddGraphElement(before);
  // The red pen takes the place of the clear one, behind the brush; adding it a second time
  // changes nothing.
  figure->AddGraphAttributes(redPen);
  figure->AddGraphAttributes(redPen);
  EXPECT_EQ(figure->Attributes(), (std::vector<TFormul3Graph*>{brush, redPen}));
  auto* after = Make<TFormul3Polygon>();
  after->AddPointLog({2, 2});
  for (TFormul3Graph* attribute : figure->Attributes())
    after->AddGraphAttributes(attribute);
  figure->AddGraphElement(after);

  // Ready-made lines are written ahead of the figure's own attributes and elements, and the blank
  // lines at their end are dropped.
  figure->SetIntXML(u"<PL><XY>0,0,1,1</XY></PL>\r\n\r\n"_s);
  // The figure writes its present attributes first, the brush and the red pen, and these count as
  // the last written. So the first polygon needs just its clear pen, the second needs the red one
  // again, and the brush is not repeated.
  EXPECT_EQ(Lines(*figure), (QStringList{
                                u"<FD ID=\"21\">"_s,
                                u"<PL><XY>0,0,1,1</XY></PL>"_s,
                                u"<BRUSH><C>0</C><S>SOLID</S></BRUSH>"_s,
                                u"<PEN><C>255</C><W>20</W><S>SOLID</S></PEN>"_s,
                                u"<PEN><C>0</C><W>0</W><S>CLEAR</S></PEN>"_s,
                                u"<PG><XY>1,1</XY></PG>"_s,
                                u"<PEN><C>255</C><W>20</W><S>SOLID</S></PEN>"_s,
                                u"<PG><XY>2,2</XY></PG>"_s,
                                u"</FD>"_s,
                            }));
  platform::TStringList bare;
  // With true as the second argument the enclosing FD lines are left out, while the content
  // between them stays.
  figure->SaveToStrings(bare, true);
  EXPECT_EQ(bare.Strings(0), u"<PL><XY>0,0,1,1</XY></PL>"_s);
  EXPECT_EQ(bare.Strings(bare.Count() - 1), u"<PG><XY>2,2</XY></PG>"_s);
}

TEST_F(GraphWritersTest, AFigureHoldingALayerWritesTheLayerAsItsFirstElement) {
  auto* holder = Make<TFormul3Layer>();
  holder->Caption = u"Dane"_s;
  holder->Symbol = u"dt"_s;
  auto* figure = Make<TFormul3Figure>({}, 3);
  // A layer is passed here where the other tests add shapes. It has no elements of its own, so its
  // line stands alone.
  figure->AddGraphElement(holder);
  auto* cross = Make<TFormul3Polyline>();
  cross->AddGraphAttributes(Make<TFormul3Pen>({0, 20, 0}));
  cross->AddPointLog({0, 0});
  cross->AddPointLog({500, 400});
  figure->AddGraphElement(cross);
  // The cross belongs to the figure and not to the layer, yet its pen and points follow the
  // layer's line directly, since that line opens no enclosing block.
  EXPECT_EQ(Lines(*figure), (QStringList{
                                u"<FD ID=\"3\">"_s,
                                u"<LY><CP>\"Dane\"</CP><S>\"dt\"</S></LY>"_s,
                                u"<PEN><C>0</C><W>20</W><S>SOLID</S></PEN>"_s,
                                u"<PL><XY>0,0,500,400</XY></PL>"_s,
                                u"</FD>"_s,
                            }));
}

TEST_F(GraphWritersTest, TextsOfTheModuleCannotBreakTheDefinition) {
  // The name tries to close its own tag. As its quote and brackets are turned into references, it
  // remains text between the quotes of NAME.
  EXPECT_EQ(Line(*Make<TFormul3Font>({u"A\"</NAME>&"_s, 0, 0, 0, 400})),
            u"<FONT><NAME>\"A&#34;&#60;/NAME&#62;&#38;\"</NAME><COLOR>0</COLOR>"
            u"<WEIGHT>400</WEIGHT></FONT>"_s);
  // The text is not searched for references already in it: the ampersand is escaped again, so
  // reading the definition gives back exactly the characters that went in.
  EXPECT_EQ(EscapeXML(u"&#38;"_s), u"&#38;#38;"_s);
  // No reference carries a control character: it goes, tab and line ends stay.
  EXPECT_EQ(EscapeXML(u"a\u0001b\tc\r\n\uFFFF"_s), u"ab\tc\r\n"_s);
  // Header texts lose control characters too. Their special characters turn into named references
  // rather than numeric ones, and a character without a place in the code page, like the check
  // mark below, becomes a question mark.
  EXPECT_EQ(QuoteToXML(u"\u0005PIT"_s), u"PIT"_s);
  // Header texts keep what the code page keeps.
  EXPECT_EQ(QuoteToXML(u"PIT \"37\" & <Ż> ✓"_s), u"PIT &quot;37&quot; &amp; &lt;Ż&gt; ?"_s);
}

}  // namespace
}  // namespace blankor::modules
