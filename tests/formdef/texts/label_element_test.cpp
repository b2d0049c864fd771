/*
 * Reads label elements from small form texts, paints them to a display list and checks the outcome
 * in the recorded text outputs, the laid-out font and the element's own box. The cases cover
 * fitting the font to the box, reading and writing the text, hiding by filter, the footer that
 * replaces the imprint, and values taken from a bound field. The font helpers work on what the
 * last painting laid out, so a label has to be painted before its font is examined. The labels
 * belong to the shared design, so a reference ends with design.Clear().
 */
#include "formdef/texts/label_element.h"

#include <gtest/gtest.h>

#include <QXmlStreamWriter>

#include "formdef/engine/param_writer.h"
#include "text_fixtures.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::Sum;
using testing::TextElementTest;

const QString kImprint = u"Drukowane programem Wodrix XJQ"_s;

class LabelElementTest : public TextElementTest {
 protected:
  // Both values go in through one arg call, so a percent sign in the text is not taken for a
  // placeholder. The text lands in the XML unescaped, so markup characters in it must be written
  // as entities.
  TGorv2LabelElement& Label(const QString& rect, const QString& text) {
    return Element<TGorv2LabelElement>(
        u"<Label><RECT>%1</RECT><TEXT>%2</TEXT></Label>"_s.arg(rect, text));
  }

  // The average character width of the laid-out face at its natural width.
  int32_t NaturalAverage(const TGorv2LabelElement& label) {
    // A width of 0 in a LOGFONTW asks for the face's own proportions at the given height, which
    // makes this the yardstick for a stretched or squeezed font. The label must have been painted
    // before, and the canvas is left with the natural font selected.
    LOGFONTW natural = LaidOutFont(label);
    natural.lfWidth = 0;
    canvas.UseLogFont(natural);
    return canvas.GetTextMetrics().tmAveCharWidth;
  }
};

TEST_F(LabelElementTest, FontStretchesOrSqueezesToFillTheBoxExactly) {
  struct Case {
    const char16_t* rect;
    bool wider;
  };
  // Eight letters are put into a box of 8001 units and then into one of 801. Both corners count as
  // part of the box, so 1000 to 9000 is 8001 wide and 1000 to 1400 is 401 high, the font height
  // expected below.
  for (const Case& c : {Case{u"1000,1000,9000,1400", true}, Case{u"1000,1000,1800,1400", false}}) {
    TGorv2LabelElement& label = Label(QString::fromUtf16(c.rect), u"Podatnik"_s);
    const QList<const TMetaTextOut*> outputs = Painted(label);
    ASSERT_EQ(outputs.size(), 1);
    const LOGFONTW font = LaidOutFont(label);
    EXPECT_EQ(font.lfHeight, 401);
    EXPECT_EQ(font.lfWidth > NaturalAverage(label), c.wider) << font.lfWidth;
    const int32_t boxWidth = label.XY()[1].x() - label.XY()[0].x() + 1;
    EXPECT_EQ(Sum(outputs[0]->FTabPitch), boxWidth);
    EXPECT_EQ(outputs[0]->FTabPitch.size(), 9);
    EXPECT_EQ(TPoint(outputs[0]->FX, outputs[0]->FY), TPoint(1000, 1000));
    // The fitted face itself is close to the box, the advances do the rest.
    EXPECT_NEAR(WidthIn(font, u"Podatnik"_s), boxWidth, boxWidth / 10);
    // Ends the life of the label, so it has to stay behind the last use of the reference in the
    // loop.
    design.Clear();
  }
}

TEST_F(LabelElementTest, WithoutAFontNothingIsPainted) {
  // The empty last argument replaces the fixture's default FONT entry, so the page gives the label
  // no font at all.
  TGorv2LabelElement& label = Element<TGorv2LabelElement>(
      u"<Label><RECT>0,0,5000,400</RECT><TEXT>Bez czcionki</TEXT></Label>"_s, 0, {});
  EXPECT_TRUE(Painted(label).isEmpty());
  // Painted filters for text outputs, while the count covers records of other kinds too, so this
  // also rules out a stray non-text record.
  EXPECT_EQ(list.Count(), 0);
  // Painting again finds the same layout, not positions never laid out.
  EXPECT_TRUE(Painted(label).isEmpty());
  EXPECT_TRUE(label.GetArrayPitch(0).isEmpty());
}

TEST_F(LabelElementTest, TextIsReadWholeAndWrittenSoItReadsAgain) {
  struct Case {
    const char16_t* written;
    const char16_t* read;
  };
  // Quotes around the whole text are dropped and a doubled quote inside becomes one. Without
  // quotes the outer white space goes, yet the commas do not split the text: "  1, 2, 3 \n" is
  // read as "1, 2, 3".
  for (const Case& c :
       {Case{uR"("Adres, ulica")", u"Adres, ulica"}, Case{u"  1, 2, 3 \n", u"1, 2, 3"},
        Case{uR"("""Firma"" sp. z o.o.")", uR"("Firma" sp. z o.o.)"}}) {
    TGorv2LabelElement& label = Label(u"0,0,100,100"_s, QString::fromUtf16(c.written));
    EXPECT_EQ(label.Text(), QString::fromUtf16(c.read));
    QString params;
    QXmlStreamWriter writer(&params);
    WriteParams(writer, label);
    // The written parameters are held in a string of their own, so they outlast the first label
    // and can be loaded as a new one.
    design.Clear();
    TGorv2LabelElement& again = Element<TGorv2LabelElement>(u"<Label>"_s + params + u"</Label>"_s);
    EXPECT_EQ(again.Text(), QString::fromUtf16(c.read)) << params.toStdString();
    design.Clear();
  }
}

TEST_F(LabelElementTest, HideFilterHidesItsEntriesInAnyCase) {
  TGorv2LabelElement& label = Element<TGorv2LabelElement>(
      uR"(<Label><RECT>0,0,2000,300</RECT><TEXT>x</TEXT><HIDEFILTER>Nie,"brak danych"</HIDEFILTER></Label>)"_s);
  EXPECT_EQ(label.HideFilter(), uR"(Nie,"brak danych")"_s);
  struct Case {
    const char16_t* text;
    bool hidden;
  };
  // The order matters twice: "Tak" follows hidden texts and so shows that the flag is cleared
  // again, and the list ends with a hidden text because the painting after the loop relies on that
  // state.
  for (const Case& c : {Case{u"NIE", true}, Case{u"Brak Danych", true}, Case{u"Tak", false},
                        Case{u"", false}, Case{u"nie", true}}) {
    label.SetText(QString::fromUtf16(c.text));
    EXPECT_EQ(label.State().testFlag(TGorv2BasicGraphState::bgs_hide), c.hidden)
        << QString::fromUtf16(c.text).toStdString();
  }
  EXPECT_TRUE(Painted(label).isEmpty());
}

// The form conversion writes the markers of an empty field as one quoted
// list; each of them hides the value as on the screen.
TEST_F(LabelElementTest, AQuotedListOfMarkersHidesForEachOfThem) {
  TGorv2LabelElement& label = Element<TGorv2LabelElement>(
      uR"(<Label><RECT>0,0,2000,300</RECT><TEXT>x</TEXT><HIDEFILTER>"!!X,!!x,!!-,!!\,!!/"</HIDEFILTER></Label>)"_s);
  // The outer quotes are gone after reading and the commas inside now separate the markers, so
  // "!!x" matches one entry instead of the whole string.
  EXPECT_EQ(label.HideFilter(), uR"(!!X,!!x,!!-,!!\,!!/)"_s);
  struct Case {
    const char16_t* text;
    bool hidden;
  };
  for (const Case& c : {Case{u"!!x", true}, Case{u"!!/", true}, Case{u"!!\\", true},
                        Case{u"!!-", true}, Case{u"12", false}, Case{u"", false}}) {
    label.SetText(QString::fromUtf16(c.text));
    EXPECT_EQ(label.State().testFlag(TGorv2BasicGraphState::bgs_hide), c.hidden)
        << QString::fromUtf16(c.text).toStdString();
  }
}

TEST_F(LabelElementTest, FooterTakesThePlaceOfTheImprintLine) {
  const QString footer = u"Wydruk z programu biura rachunkowego ABC"_s;
  TGorv2LabelElement& imprint = Label(u"1000,28000,5000,28300"_s, kImprint);
  ASSERT_EQ(Painted(imprint).value(0)->FText, kImprint);

  SetFooterText(footer);
  // Gives the box its 4001 units again after the first painting, so that the growth computed below
  // has a known starting width.
  imprint.SetXY({{1000, 28000}, {5000, 28300}});
  const QList<const TMetaTextOut*> outputs = Painted(imprint);
  ASSERT_EQ(outputs.size(), 1);
  EXPECT_EQ(outputs[0]->FText, footer);
  // The box grows with the footer's width, so its characters keep theirs.
  const double grown = double(imprint.XY()[1].x() - 1000 + 1) / 4001;
  // The footer has 40 characters and the imprint 30, a ratio of about 1.33. The tolerance is wide
  // because letters differ in width, so a growth between roughly 1.08 and 1.58 passes.
  EXPECT_NEAR(grown, double(footer.size()) / kImprint.size(), 0.25);
  EXPECT_EQ(imprint.XY()[1].y(), 28300);
}

TEST_F(LabelElementTest, FooterBoxStopsAt135MillimetresAndStaysOnThePage) {
  SetFooterText(QString(200, u'x'));
  Element<TGorv2LabelElement>(
      u"<RECT>0,0,21000,29700</RECT><Label><RECT>8000,28000,12000,28300</RECT><TEXT>"_s + kImprint +
      u"</TEXT></Label>"_s);
  // The whole page is painted here instead of the single label, and the page's own RECT supplies
  // the right edge that the box is checked against.
  TGorv2PageDefinition& page = *design.PageDefByID(1);
  page.Paint(params);
  const auto& label = static_cast<TGorv2LabelElement&>(*page.GetElements(0));
  // 8000 + 13500 would end past the page's right edge at 21000.
  EXPECT_EQ(label.XY(), (TPoints{{7500, 28000}, {21000, 28300}}));
}

TEST_F(LabelElementTest, FooterBlanksTheWebAddressAndLeavesOtherTexts) {
  SetFooterReplacedTexts({{kImprint}, u"www.wodrix.example"_s});
  TGorv2LabelElement& web = Label(u"0,0,3000,300"_s, u"www.wodrix.example"_s);
  EXPECT_EQ(Painted(web).size(), 1);
  // Without a footer the address was painted as it stood. The text is set again and bgs_transform
  // cleared before the second painting, which now runs with a footer.
  SetFooterText(u"Stopka"_s);
  web.SetText(u"www.wodrix.example"_s);
  web.SetState(web.State() & ~TGorv2BasicGraphStates(TGorv2BasicGraphState::bgs_transform));
  EXPECT_TRUE(Painted(web).isEmpty());
  design.Clear();
  // One extra character is enough to keep a text from being taken for the imprint, so the
  // comparison is with the whole text and not with its beginning.
  TGorv2LabelElement& other = Label(u"0,0,3000,300"_s, u"Drukowane programem Wodrix XJQ!"_s);
  EXPECT_EQ(Painted(other).value(0)->FText, u"Drukowane programem Wodrix XJQ!"_s);
}

TEST_F(LabelElementTest, FieldTextColourAndFaceComeFromTheBoundField) {
  // The answer reaches the label through its field: P_1 lists GID 7, the ID of the label. The
  // design is loaded directly because FIELDSDEF stands beside PAGEDEF, where the Element helper
  // has no place for it.
  design.OnGetTextForField = [](TGorv2BasicComponent*, const QString&, int32_t, const QString&,
                                bool& exist, QString& text, TRParamForFieldData& param) {
    exist = true;
    text = u"Kowalski"_s;
    param.DataColor = 0x0000FF;
    param.FontStyles = TFontStyle::fsBold;
  };
  testing::LoadDesign(design,
                      uR"(<GRAPHICS><PAGEDEF ID="1">
      <FONT ID="1"><NAME>"Times New Roman"</NAME></FONT>
      <Label ID="7"><RECT>0,0,3000,300</RECT><TEXT>?</TEXT></Label></PAGEDEF>
      <FIELDSDEF><SF S="P_1"><GID>7</GID></SF></FIELDSDEF></GRAPHICS>)"_s);
  auto& label = static_cast<TGorv2LabelElement&>(*design.PageDefByID(1)->GetElements(0));
  ASSERT_EQ(Painted(label).value(0)->FText, u"Kowalski"_s);
  const LOGFONTW font = LaidOutFont(label);
  EXPECT_EQ(font.FaceName(), u"Times New Roman"_s);
  // The bold style from the handler arrives in the font record as weight 600, not as the 700 usual
  // for bold.
  EXPECT_EQ(font.lfWeight, 600);
  EXPECT_EQ(label.FontColor(), 0x0000FF);
}

}  // namespace
}  // namespace blankor::formdef
