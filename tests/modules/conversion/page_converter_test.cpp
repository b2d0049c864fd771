// One page's drawing records, made by the real drawing object from tables of
// the test, converted with the colours of a loaded fixture module and
// fonts of fixed metrics: the shapes and their repeats, the texts, and the
// data fields with their crosses, combs, labels and frames.
#include "modules/conversion/page_converter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "modules/drawing_callbacks.h"
#include "modules/elements/graph_attributes.h"
#include "modules/fixture_modules.h"
#include "modules/formul3_dll.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;
using formdef::LOGFONTW;
using formdef::OUTLINETEXTMETRICW;

// Every character 10 units wide; the typographic ascent four fifths of the
// Windows one.
class TFixedScreenFonts final : public IScreenFonts {
 public:
  // Counts up from zero, so the first handle is 1 and no two fonts of one object share a handle.
  // The font description is ignored: size and weight change neither the ascents nor the widths
  // below.
  TFontHandle CreateFont(const LOGFONTW&) override { return ++FLast; }
  void DeleteFont(TFontHandle) override {}
  std::optional<OUTLINETEXTMETRICW> OutlineMetrics(TFontHandle) override {
    OUTLINETEXTMETRICW metrics;
    metrics.otmTextMetrics.tmAscent = 10;
    metrics.otmAscent = 8;
    return metrics;
  }
  // Ten units for each UTF-16 unit, whatever the font: ",00" measures 30, the margin the amount
  // field is expected to get further down.
  int32_t TextWidth(TFontHandle, const QString& text) override {
    return static_cast<int32_t>(text.size()) * 10;
  }

 private:
  TFontHandle FLast = 0;
};

// Makes one table entry for a field with its left edge, right edge and top. Table units are ten
// times coarser than those of the written text: 100 here becomes 1000 there. The braces zero what
// is not set.
tRekTekstowWPolach Field(uint16_t nrp, int16_t xl, int16_t xp, int16_t y1, uint8_t maxLin = 1,
                         uint16_t maxZn = 16) {
  tRekTekstowWPolach entry{};
  entry.nrp = nrp;
  // The text position starts at the left edge; a test that wants the text at the right edge moves
  // xs to xp itself.
  entry.xl = entry.xs = xl;
  entry.xp = xp;
  entry.y1 = y1;
  entry.maxLin = maxLin;
  entry.miejsce.maxZn = maxZn;
  return entry;
}

// Counts plain substrings, so a search part needs care: "<PG" also finds tags with attributes,
// while the trailing space in "<FD " keeps out longer tag names.
qsizetype Occurrences(const QString& text, const QString& part) {
  return text.count(part);
}

// Each test draws through draw_, which fills records_, and then calls Convert once to turn those
// records into page_. Settings made through state_ apply to the draws that follow them.
class PageConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The former fonts are kept so that TearDown can put them back; without that, later tests in
    // the same process would measure with the fixed widths.
    previous_ = ReplaceScreenFonts(std::make_unique<TFixedScreenFonts>());
    module_->SetActive(true);
    std::u16string_view arial = u"Arial";
    // Copies the five letters only, without a terminating zero; the rest of the buffer stays as it
    // was. The name comes back in the NAME tag of the text test.
    std::copy(arial.begin(), arial.end(), static_cast<IRObject&>(state_).Get_czcionka());
  }
  void TearDown() override { ReplaceScreenFonts(std::move(previous_)); }

  QString Convert() {
    // Builds a new converter over all records drawn so far. The result stays in page_, so a test
    // can check the field objects as well as the returned text.
    TPageConverter(*module_, records_, page_).Convert();
    return page_.XML;
  }
  TFormul3DataField& DataField(std::size_t index) {
    // A failed EXPECT does not stop the test, but at() then throws, so a wrong index never reads
    // past the end.
    EXPECT_LT(index, page_.DataFields.size());
    return *page_.DataFields.at(index);
  }

  // The order of these members matters: druk_ is built from the address of records_ and from
  // module_, and draw_ and state_ refer into druk_. Destruction runs backwards, so the drawing
  // object goes before what it was given.
  fixtures::ModulePtr module_ = fixtures::NewModule(QStringLiteral(FIXTURE_MODULE_WIDE));
  TProjectArr records_;
  IntfPtr<TDruk_Formularz_implement> druk_ =
      core::New<TDruk_Formularz_implement>(true, &records_, module_.get());
  IDruk_Formularz& draw_ = *druk_;
  tRObject_implement& state_ = druk_->PrintState();
  TConvertedPage page_;

 private:
  std::unique_ptr<IScreenFonts> previous_;
};

TEST_F(PageConverterTest, BoxesOfOneSizeAndLookRepeatTheFirst) {
  // Four boxes of 50 by 50 with the same last value, 5, which comes out as the pen width 50. They
  // differ in position alone, which is what lets one figure serve all four.
  const tRekRectangle boxes[] = {
      {0, 0, 50, 50, 5}, {100, 0, 150, 50, 5}, {0, 100, 50, 150, 5}, {100, 100, 150, 150, 5}};
  draw_.RysujRectangle(boxes, 4, 1);
  const QString text = Convert();
  EXPECT_EQ(Occurrences(text, u"<PG"_s), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(u"<PG ID=\"1\"><XY>0,0,500,0,500,500,0,500</XY></PG>"_s));
  // The repeats are offsets from the first box, not positions of their own. The first box lies at
  // 0,0, so here the two look alike: the box at 100,0 gives 1000,0.
  EXPECT_TRUE(text.contains(u"<RT><E>1</E><XY>1000,0,0,1000,1000,1000</XY></RT>"_s));
  // The default line colour of the fixture is its second, red.
  EXPECT_TRUE(text.contains(u"<PEN><C>16711680</C><W>50</W><S>SOLID</S></PEN>"_s));
}

TEST_F(PageConverterTest, LinesOfOneVectorRepeatTheFirstAndTakeTheirPens) {
  // The first and third lines share the vector 100,0; the second runs 0,100. With the dotted line
  // that makes three figures for four lines.
  const tRekKreski lines[] = {{0, 0, 100, 0, 0}, {0, 50, 0, 150, 0}, {0, 200, 100, 200, 0}};
  const tRekKreski dotted[] = {{0, 0, 0, 10, 0x83}};
  draw_.RysujKreski(lines, 3, 1);
  draw_.RysujKreski(dotted, 1, 1);
  const QString text = Convert();
  EXPECT_EQ(Occurrences(text, u"<PL"_s), 3) << text.toStdString();
  EXPECT_TRUE(text.contains(u"<PL ID=\"1\"><XY>0,0,1000,0</XY></PL>"_s));
  // The third line starts 200 below the first, so its repeat is the offset 0,2000; its end point
  // is not written again.
  EXPECT_TRUE(text.contains(u"<RT><E>1</E><XY>0,2000</XY></RT>"_s));
  EXPECT_TRUE(text.contains(u"<W>1</W><S>SOLID</S>"_s));
  EXPECT_TRUE(text.contains(u"<W>6</W><S>DOT</S>"_s));
}

TEST_F(PageConverterTest, AreasTakeWhiteOrTheColourOfTheirPattern) {
  const tRekObszarow area[] = {{0, 0, 10, 10}};
  // The colour number is taken when the area is drawn, not when the page is converted: one Convert
  // at the end still gives both the white area and the coloured one.
  state_.Set_nrKoloru(255);
  draw_.RysujObszary(area, 1, 0, 1);
  state_.Set_nrKoloru(0);
  draw_.RysujObszary(area, 1, 1, 1);
  // 9 lies past the module's colour table and must be reported. The exact error list also shows
  // that 255, though larger, is accepted, as is 0.
  state_.Set_nrKoloru(9);
  draw_.RysujObszary(area, 1, 0, 1);
  const QString text = Convert();
  EXPECT_TRUE(text.contains(u"<BRUSH><C>16777215</C><S>SOLID</S></BRUSH>"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"<BRUSH><C>16711680</C><S>SOLID</S></BRUSH>"_s));
  EXPECT_TRUE(text.contains(u"<PEN><C>0</C><W>0</W><S>CLEAR</S></PEN>"_s));
  EXPECT_EQ(module_->Errors(),
            QStringList{u"W pat_Obszary nrKoloru spoza zakresu tablicy kolorów."_s});
}

TEST_F(PageConverterTest, TextsArePlacedByTheirAngle) {
  // The second text begins and ends at 100, so it has no width and is left out. With the slanted
  // text dropped as well, two LL entries remain of four texts.
  const tRekTekstow level[] = {{100, 200, 500, u'L', 0, 0, u"Poziomy", 0},
                               {100, 300, 100, u'L', 0, 0, u"Pusty", 0}};
  const tRekTekstow upright[] = {{100, 900, 400, u'L', 0, 0, u"Pionowy", 0}};
  const tRekTekstow slanted[] = {{100, 900, 400, u'L', 0, 0, u"Skośny", 0}};
  draw_.RysujTeksty0(level, 2, 0, 40, 700, 0, 1);
  draw_.RysujTeksty0(upright, 1, 0, 40, 700, 90, 1);
  draw_.RysujTeksty0(slanted, 1, 0, 40, 700, 45, 1);
  const QString text = Convert();
  EXPECT_EQ(Occurrences(text, u"<LL>"_s), 2) << text.toStdString();
  EXPECT_TRUE(
      text.contains(u"<LL><R>1000,2028,5000,2437</R><TX>\"Poziomy\"</TX><AE>0</AE></LL>"_s));
  // An upright text runs from 900 to 400, and that length of 500 becomes the rectangle's width,
  // 6030 - 1030 = 5000. The angle is written in tenths of a degree, 90 as 900.
  EXPECT_TRUE(
      text.contains(u"<LL><R>1030,9000,6030,9372</R><TX>\"Pionowy\"</TX><AE>900</AE></LL>"_s));
  EXPECT_TRUE(text.contains(u"<NAME>\"Arial\"</NAME>"_s));
}

// A text without its own shows the module's string resource of its number.
TEST_F(PageConverterTest, TextsWithoutTextShowTheModulesStringResource) {
  const tRekTekstow texts[] = {{100, 200, 500, u'L', 0, 0, nullptr, 12},
                               {100, 300, 500, u'L', 0, 0, nullptr, 13}};
  draw_.RysujTeksty0(texts, 2, 0, 40, 700, 0, 1);
  const QString text = Convert();
  EXPECT_TRUE(text.contains(u"<TX>\"Zasób 12\"</TX>"_s)) << text.toStdString();
  // A missing resource does not drop the text: its entry is still written, with an empty string.
  EXPECT_TRUE(text.contains(u"<TX>\"\"</TX>"_s));  // no resource 13
}

TEST_F(PageConverterTest, FieldsOfOneSizeShareTheirCrossFigures) {
  const tRekTekstowWPolach fields[] = {Field(1, 100, 500, 100), Field(2, 100, 500, 200),
                                       Field(3, 100, 520, 300), Field(4, 10, 40, 400)};
  draw_.RysujTekstyWPolach(fields, 4, 0, 50, 0, 1, 1);
  const QString text = Convert();
  // X, "/", "\" and "-" of 40 mm; the "-" of 42 mm; all four of the
  // narrow field, whose width comes from its right edge.
  EXPECT_EQ(Occurrences(text, u"<FD "_s), 9) << text.toStdString();
  ASSERT_EQ(page_.DataFields.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(DataField(i).IDElements.size(), 5u) << i;  // four draws and the label
  // The first field's figures and draws take turns; the second has only
  // its draws and label.
  EXPECT_EQ(DataField(0).IDElements, (std::vector<int32_t>{2, 4, 6, 8, 9}));
  // Figures, draws and labels share one run of identifiers. The first field used 1 to 9, its
  // figures taking 1, 3, 5 and 7; the second makes no figures, so its five elements follow without
  // gaps from 10 to 14.
  EXPECT_EQ(DataField(1).IDElements, (std::vector<int32_t>{10, 11, 12, 13, 14}));
  EXPECT_TRUE(
      text.contains(u"<DRAW ID=\"2\"><E>1</E><RC>1000,1050,5000,1450</RC><VF>\"!!X,!!x\"</VF>"_s));
  // The field's line spans 1000 to 1500. The X is inset by 50 at top and bottom, giving 1050 to
  // 1450, while the "-" takes a band of 100 around the middle, 1200 to 1300.
  EXPECT_TRUE(text.contains(u"<RC>1000,1200,5000,1300</RC><VF>\"!!-\"</VF>"_s));
}

TEST_F(PageConverterTest, FieldsPrintedWithAMinusAreMadeFirst) {
  // The entry must be in the list before Convert. It changes the printed number alone: Symbol
  // stays "2" and DisplaySymbol becomes "-2". Field 2 is drawn second yet made first, so the order
  // of DataFields is not the drawing order.
  module_->ListaTekstowychNumerPol().Add(u"2=-2"_s);
  const tRekTekstowWPolach fields[] = {Field(1, 100, 500, 100), Field(2, 100, 500, 200)};
  draw_.RysujTekstyWPolach(fields, 2, 0, 50, 0, 1, 1);
  Convert();
  ASSERT_EQ(page_.DataFields.size(), 2u);
  EXPECT_EQ(DataField(0).Symbol, u"2"_s);
  EXPECT_EQ(DataField(0).DisplaySymbol, u"-2"_s);
  EXPECT_EQ(DataField(1).Symbol, u"1"_s);
}

// A text height no page has keeps the fields, without anything to show.
TEST_F(PageConverterTest, FieldsOfAnImpossibleHeightHaveNoVisiblePart) {
  // Asks for 200 lines, each of the height 100000 passed below. The field object must survive for
  // its data even though no element is made for it, and the whole call gives a single error.
  const tRekTekstowWPolach fields[] = {Field(1, 100, 500, 100, 200)};
  draw_.RysujTekstyWPolach(fields, 1, 0, 100000, 0, 1, 1);
  const QString text = Convert();
  ASSERT_EQ(page_.DataFields.size(), 1u);
  EXPECT_TRUE(DataField(0).IDElements.empty());
  EXPECT_FALSE(text.contains(u"<ML"_s)) << text.toStdString();
  EXPECT_EQ(module_->Errors(),
            QStringList{u"W pat_Pola wysokość tekstu 100000 spoza zakresu; pola nie mają części "
                        u"widocznej."_s});
}

TEST_F(PageConverterTest, FieldTypesGiveKindsRoundingAndDatePictures) {
  module_->SetFormatDaty(u"DD-MM-YYYY"_s);
  // The object stored with the symbol is a section index counted from zero, so 1 is expected as
  // section "S2".
  module_->ListaSymboliPol().AddObject(u"3=DATA"_s, reinterpret_cast<void*>(1));
  // Field 1 is listed twice and stays a currency field, so its first entry wins. Field 2 is not
  // listed and falls back to a string.
  const tRTypowPol types[] = {{1, tTypPola::tp_kwota, 0.01L, 2, 1, 0},
                              {3, tTypPola::tp_data, 0, 0, 0, sd_mies | sd_dzien},
                              {1, tTypPola::tp_tekst, 0, 0, 0, 0}};
  tRekTekstowWPolach fields[] = {Field(1, 100, 500, 100), Field(2, 100, 500, 200),
                                 Field(3, 100, 500, 300, 3)};
  fields[0].xs = fields[0].xp;  // the amount's text ends at the box's edge
  draw_.PrzegladajTypyPol(types, 3, 1);
  draw_.RysujTekstyWPolach(fields, 3, 0, 50, 1, 1, 1);
  const QString text = Convert();
  ASSERT_EQ(page_.DataFields.size(), 3u);
  EXPECT_EQ(DataField(0).FieldType, TFormul3FieldType::ft_currency);
  EXPECT_EQ(DataField(0).RoundStyle, 3);
  EXPECT_EQ(DataField(0).Decimal, 2);
  EXPECT_EQ(DataField(1).FieldType, TFormul3FieldType::ft_string);
  EXPECT_EQ(DataField(2).FieldType, TFormul3FieldType::ft_DateTime);
  // Only the month and day flags are set, so the year and its separator are cut from the module's
  // DD-MM-YYYY.
  EXPECT_EQ(DataField(2).DateFormat, u"DD-MM"_s);
  EXPECT_EQ(DataField(2).DataLinkSymbols, u"DATA"_s);
  EXPECT_EQ(DataField(2).DataSectionSymbol, u"S2"_s);
  // Several lines: three crosses, the last also for "-", and no "-" draw.
  EXPECT_EQ(DataField(2).IDElements.size(), 4u);
  EXPECT_TRUE(text.contains(u"<VF>\"!!\\,!!-\"</VF>"_s)) << text.toStdString();
  // Right-aligned amount: its margin grows by ",00" in the field's font.
  EXPECT_TRUE(text.contains(u"<AL>decimal</AL><MGR>30</MGR>"_s));
  EXPECT_TRUE(text.contains(u"<LC>3</LC><AL>right</AL>"_s));
}

TEST_F(PageConverterTest, CombFieldsHaveCellsAndARepeatedLine) {
  // Four characters across a width of 400 make cells 100 wide.
  const tRekTekstowWPolach comb[] = {Field(1, 100, 500, 100, 1, 4)};
  draw_.RysujTekstyWPolachEx(comb, 1, 0, 50, 0, 1, 1, 2, 1);
  const QString text = Convert();
  // The first pair is the cell size, 1000 by 500; the four pairs after it are the top left corners
  // of the cells.
  EXPECT_TRUE(text.contains(u"<XY>1000,500,1000,1000,2000,1000,3000,1000,4000,1000</XY>"_s))
      << text.toStdString();
  // Four cells need three dividing lines: the first stands at 2000 and the repeats move it by 1000
  // and 2000.
  EXPECT_TRUE(text.contains(u"<XY>2000,1000,2000,1500</XY></PL>"_s));
  EXPECT_TRUE(text.contains(u"<XY>1000,0,2000,0</XY></RT>"_s));
  EXPECT_TRUE(text.contains(u"<W>4</W>"_s));
}

TEST_F(PageConverterTest, FramesOfOneFieldGatherIntoBitGroups) {
  // The last value splits the frames: the three with 0 form the group numbered 1, the one with 1
  // forms the group numbered 0. Frame number 1 may therefore occur twice in field 6.
  const tRekProstokatow frames[] = {{6, 2, 200, 100, 3, 0, 0},
                                    {6, 1, 100, 100, 3, 0, 0},
                                    {6, 3, 300, 100, 3, 0, 0},
                                    {6, 1, 100, 300, 3, 0, 1}};
  draw_.RysujRamki(frames, 4, 40, 40, 1, 1);
  const QString text = Convert();
  // Two groups of one mark figure each.
  EXPECT_EQ(Occurrences(text, u"<FD "_s), 2) << text.toStdString();
  std::vector<TFormul3BitsDataField*> groups;
  for (const auto& field : page_.DataFields)
    if (auto* group = dynamic_cast<TFormul3BitsDataField*>(field.get()))
      groups.push_back(group);
  ASSERT_EQ(groups.size(), 2u);
  std::vector<int32_t> order;
  for (TFormul3DataField* bit : groups[0]->DataFields())
    order.push_back(static_cast<TFormul3BitDataField*>(bit)->nrRamki);
  // The frames were drawn as 2, 1, 3, so the group puts its members in order itself.
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(groups[1]->DataFields().size(), 1u);
  EXPECT_EQ(groups[1]->DataFields()[0]->Group, 0);
  EXPECT_EQ(groups[0]->DataFields()[0]->Group, 1);
  EXPECT_TRUE(text.contains(u"<FS>6_1</FS>"_s));
  // A frame of kind 0 draws its own box in the frame's pen.
  EXPECT_TRUE(text.contains(u"<PEN><C>16711680</C><W>30</W><S>SOLID</S></PEN>"_s));
}

// A picture without figure text in the module is read as a metafile; one
// that does not read is reported and left out, and the page converts.
TEST_F(PageConverterTest, PicturesAreReadFromTheirMetafiles) {
  QTemporaryDir folder;
  const QString damaged = folder.filePath(u"uszkodzony.emf"_s);
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  // Closed before converting, so that the bytes are on disk when the picture is read.
  file.close();
  // Both paths are named strings because the table holds bare pointers: c_str() of a temporary
  // would dangle before the draw call.
  const std::u16string picture = QStringLiteral(EMF_PICTURES_DIR "/scaled.emf").toStdU16String();
  const std::u16string broken = damaged.toStdU16String();
  const tRekRysunku pictures[] = {{10, 20, 410, 220, 0, broken.c_str()},
                                  {10, 20, 410, 220, 0, picture.c_str()}};
  draw_.RysujRysunki(pictures, 2, 0, 0, 0);
  const QString text = Convert();
  // The damaged picture comes first in the table, yet the good one gets identifier 1: a picture
  // that fails uses up no number.
  EXPECT_TRUE(text.contains(u"<FD ID=\"1\">"_s)) << text.toStdString();
  // 20 x 10 mm drawn into 40 x 20 mm: both scales 2.
  EXPECT_TRUE(text.contains(u"<PG><XY>120,220,320,220,320,320</XY></PG>"_s));
  EXPECT_TRUE(text.contains(u"<PEN><C>0</C><W>0</W><S>CLEAR</S></PEN>"_s));
  EXPECT_EQ(Occurrences(text, u"<DRAW>"_s), 1);
  EXPECT_TRUE(text.contains(u"<DRAW><E>1</E><RC>100,200,4100,2200</RC></DRAW>"_s));
  // Must stop the test on a wrong count, since front() of an empty list is undefined.
  ASSERT_EQ(module_->Errors().size(), 1);
  EXPECT_TRUE(module_->Errors().front().contains(u"uszkodzony.emf"_s));
}

}  // namespace
}  // namespace blankor::modules
