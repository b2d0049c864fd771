/*
 * Checks how pens, brushes, fonts and layers load from XML, are written back, become display list
 * records and end up as pixels. LoadGraphic and WrittenParams make the round trip through text,
 * while Recorded looks at the single record an attribute paints into a list of its own. The replay
 * tests paint into the fixture's display list and let Replay draw it on a white image whose ink is
 * measured. The logo tests share the application's font database, so each has to leave the logo
 * face removed.
 */
#include "formdef/graphics/graphic_attributes.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QXmlStreamWriter>

#include "../graphic_fixtures.h"
#include "../render_helpers.h"
#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/drawing/logo_font.h"
#include "formdef/drawing/scaler.h"
#include "formdef/engine/param_writer.h"
#include "formdef/graphics/paint_params.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::GraphicModelTest;
using testing::InkBounds;
using testing::LoadGraphic;
using testing::TBox;
using testing::THeld;
using testing::WrittenParams;
using enum TGorv2PenStyle;
using enum TBrushStyle;
using enum TFontStyle;
using enum TGorv2BasicGraphState;

// One pixel is ten logical units (0.1 mm) at 100 per cent.
constexpr int kDpi = testing::kUnitDpi / 10;

class AttributesTest : public GraphicModelTest {
 protected:
  // Transform and Paint fail an assertion when the parameters have no display list, so the link is
  // made before a test body runs. Tests that paint several objects into params collect their
  // records in one list.
  AttributesTest() { params.MetaGraphic = &displayList; }

  // What painting the attribute records, as the only record of a fresh list.
  template <class Record>
  static Record Recorded(TGorv2GraphicAttribute& attribute) {
    // A local list keeps records of earlier calls out of the count. It dies here, so the record is
    // returned by value.
    TGorv2MetaGraphic list;
    TPaintParams own;
    own.MetaGraphic = &list;
    attribute.Paint(own);
    EXPECT_EQ(list.Count(), 1) << attribute.ClassName().toStdString();
    auto* record = list.Count() == 1 ? dynamic_cast<Record*>(&list.Records(0)) : nullptr;
    EXPECT_NE(record, nullptr) << attribute.ClassName().toStdString();
    // The expectations above report without stopping, so an empty record is returned to let the
    // caller go on reading fields.
    return record != nullptr ? *record : Record({});
  }

  // Replays the list onto a white image the way the page painter does.
  static QImage Replay(TGorv2MetaGraphic& list, int width, int height) {
    QImage image = testing::WhiteImage(width, height, kDpi);
    QPainter painter(&image);
    TGorv2CustomCanvas canvas(&painter);
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTransform(ScaleXY(100, 100), 0, TPoint());
    list.SetOldTransform({TPoint(), 0, ScaleXY(100, 100)});
    list.SetCanvas(&canvas);
    // Rewinding allows the same list to be replayed again after another layer is made active.
    list.SetPosition(0);
    list.Play();
    // The canvas lives only in this function, so the list must let go of it before returning.
    list.SetCanvas(nullptr);
    painter.end();
    return image;
  }

  TGorv2MetaGraphic displayList;
  TPaintParams params;
};

// True only when the action throws EAssertionFailed with the unit's name in its message. Ending
// normally gives false, and an exception of another type passes through to the test.
bool FailsNaming(const std::function<void()>& action, QStringView unit) {
  try {
    action();
  } catch (const platform::EAssertionFailed& failure) {
    return failure.Message().contains(unit);
  }
  return false;
}

// --- Loading ---

TEST_F(AttributesTest, AttributesLoadFromTheirParameterTexts) {
  bool loaded = false;
  // Long and short element names load alike, and style words are read without regard to case and
  // joined into one set.
  THeld pen(LoadGraphic<TGorv2Pen>(
      u"<PEN ID=\"4\"><COLOR>255</COLOR><W>30</W><S>Solid,dash</S></PEN>"_s, &loaded));
  EXPECT_TRUE(loaded);
  EXPECT_EQ(pen->ID(), 4);
  EXPECT_EQ(pen->Color(), 255);
  EXPECT_EQ(pen->Width(), 30);
  EXPECT_EQ(pen->Style(), psSolid | psDash);

  // Colours may be hexadecimal after #, and a style may be a number: 514 is 512 + 2, the round end
  // cap and the dash together.
  THeld numbered(LoadGraphic<TGorv2Pen>(u"<PN><C>#FF00</C><S>514</S></PN>"_s));
  EXPECT_EQ(numbered->Color(), 0xFF00);
  EXPECT_EQ(numbered->Style(), psDash | psENDCAP_ROUND);

  THeld brush(LoadGraphic<TGorv2Brush>(u"<BR><C>65280</C><S>Vartical</S></BR>"_s));
  EXPECT_EQ(brush->Color(), 65280);
  EXPECT_EQ(brush->Style(), bsVertical);

  THeld font(LoadGraphic<TGorv2Font>(
      u"<FONT><N>\"Times New Roman CE\"</N><S>B I</S><W>700</W><CS>238</CS><C>16711680</C>"
      "</FONT>"_s));
  // The quotes and the ending CE are gone from the face name; the character set is a parameter of
  // its own.
  EXPECT_EQ(font->FontName(), u"Times New Roman"_s);
  EXPECT_EQ(font->Style(), fsBold | fsItalic);
  EXPECT_EQ(font->Weight(), 700);
  EXPECT_EQ(font->Charset(), 238);
  EXPECT_EQ(font->Color(), 16711680);

  THeld layer(LoadGraphic<TGorv2Layer>(
      u"<LY ID=\"3\"><S>TLO</S><CAPTION>\"Tło formularza\"</CAPTION></LY>"_s));
  EXPECT_EQ(layer->ID(), 3);
  EXPECT_EQ(layer->Symbol(), u"TLO"_s);
  EXPECT_EQ(layer->Caption(), u"Tło formularza"_s);
  for (const TGorv2Basic* attribute :
       {static_cast<TGorv2Basic*>(pen.get()), static_cast<TGorv2Basic*>(numbered.get()),
        static_cast<TGorv2Basic*>(brush.get()), static_cast<TGorv2Basic*>(font.get()),
        static_cast<TGorv2Basic*>(layer.get())})
    EXPECT_TRUE(attribute->ErrorsList().isEmpty()) << attribute->ClassName().toStdString();
}

TEST_F(AttributesTest, FailedConversionKeepsTheDefaultAndTheMessage) {
  // 3.5 is not cut down to 3: text that is no whole number leaves the width at its default of 100,
  // and the style after it is still read.
  THeld pen(LoadGraphic<TGorv2Pen>(u"<PN><C>czerwony</C><W>3.5</W><S>Dash</S></PN>"_s));
  EXPECT_EQ(pen->Color(), 0);
  EXPECT_EQ(pen->Width(), 100);
  EXPECT_EQ(pen->Style(), psDash);
  EXPECT_EQ(pen->ErrorsList(),
            (QStringList{u"Nie udało się zamienić parametru o KeyName=C na typ Integer"_s,
                         u"Nie udało się zamienić parametru o KeyName=W na typ Integer"_s}));

  // An unknown word is dropped from the style with its message; the rest is kept.
  THeld font(LoadGraphic<TGorv2Font>(u"<FN><S>Bold,Fett</S></FN>"_s));
  EXPECT_EQ(font->Style(), TFontStyles(fsBold));
  EXPECT_EQ(font->ErrorsList().size(), 1);

  // A parameter without text is refused, and the load answers so.
  bool loaded = true;
  // The refused W does not end the load: C after it is still taken, though the answer is false.
  THeld empty(LoadGraphic<TGorv2Pen>(u"<PN><W/><C>5</C></PN>"_s, &loaded));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(empty->Width(), 100);
  EXPECT_EQ(empty->Color(), 5);
}

TEST_F(AttributesTest, WrittenParametersLeaveOutDefaultsAndReadBack) {
  // Each row pairs an element with the exact text the writer must give. The order is the writer's
  // own: S before W in the second pen comes out as C, W, S. Solid,JoinBevel is written as the
  // number 1 + 4096 = 4097. A default style is left out, while colour, width and character set are
  // written even at their defaults, and a font weight is written as stored.
  const struct {
    QString element;
    QString written;
  } cases[] = {
      {u"<PN/>"_s, u"<C>0</C><W>100</W>"_s},
      {u"<PN><S>Clear</S><W>20</W></PN>"_s, u"<C>0</C><W>20</W><S>32</S>"_s},
      {u"<PN><S>Solid,JoinBevel</S></PN>"_s, u"<C>0</C><W>100</W><S>4097</S>"_s},
      {u"<BR/>"_s, u"<C>0</C>"_s},
      {u"<BR><S>3</S><C>9</C></BR>"_s, u"<C>9</C><S>3</S>"_s},
      {u"<FN/>"_s, u"<C>0</C><N>Arial</N><W>0</W><CS>0</CS>"_s},
      {u"<FN><S>StrikeOut,I,U</S><W>33468</W></FN>"_s,
       u"<C>0</C><N>Arial</N><S>I,U,SO</S><W>33468</W><CS>0</CS>"_s},
      {u"<LY><S>A</S><CP>Pierwsza</CP></LY>"_s, u"<S>A</S><CP>Pierwsza</CP>"_s},
  };
  for (const auto& c : cases) {
    THeld loaded(LoadGraphic<TGorv2GraphicAttribute>(c.element));
    const QString written = WrittenParams(*loaded);
    EXPECT_EQ(written, c.written) << c.element.toStdString();
    // Takes the two letters after the opening bracket, so each row above needs a two-letter
    // element name.
    const QString name = c.element.mid(1, 2);
    // Writing the reread object must give the same text, which fails if a parameter left out does
    // not equal the default on loading.
    THeld reread(LoadGraphic<TGorv2GraphicAttribute>(u"<%1>%2</%1>"_s.arg(name, written)));
    EXPECT_EQ(WrittenParams(*reread), written) << c.element.toStdString();
  }
}

// Read back through the design's own writer; a number would read as one
// style's ordinal.
TEST_F(AttributesTest, EveryFontStyleIsWrittenInWordsThatReadBack) {
  const TFontStyles styles[] = {
      {},
      fsBold,
      fsItalic,
      fsUnderline,
      fsStrikeOut,
      fsBold | fsUnderline,
      fsBold | fsItalic | fsUnderline | fsStrikeOut,
  };
  for (const TFontStyles style : styles) {
    TGorv2Font font;
    font.SetStyle(style);
    QString written;
    {
      QXmlStreamWriter xml(&written);
      xml.writeStartElement(u"FN"_s);
      WriteParams(xml, font);
      xml.writeEndElement();
    }
    THeld reread(LoadGraphic<TGorv2Font>(written));
    EXPECT_EQ(reread->Style(), style) << written.toStdString();
    EXPECT_TRUE(reread->ErrorsList().isEmpty()) << written.toStdString();
  }
}

// --- Pens ---

TEST_F(AttributesTest, PenStyleChoosesTheSimpleOrTheExtendedRecord) {
  // The flag says which record type the pen must give. Solid with at most a line pattern makes the
  // simple record, as does Clear; Dash without Solid, an end cap, a join or an inside frame makes
  // the extended one, with PS_GEOMETRIC added.
  const struct {
    QString style;
    bool simple;
    uint32_t constants;
  } cases[] = {
      {{}, true, PS_SOLID},
      {u"Dash"_s, false, PS_GEOMETRIC | PS_DASH},
      {u"Solid,Dash"_s, true, PS_DASH},
      {u"Solid,JoinRound"_s, false, PS_GEOMETRIC | PS_JOIN_ROUND},
      {u"514"_s, false, PS_GEOMETRIC | PS_DASH | PS_ENDCAP_ROUND},
      {u"Clear"_s, true, PS_NULL},
      {u"Solid,EndcapFlat,JoinMitter"_s, false, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER},
      {u"Solid,192"_s, false, PS_GEOMETRIC | PS_INSIDEFRAME},
      // An unknown word leaves the style empty: neither solid nor clear.
      {u"Wavy"_s, false, PS_GEOMETRIC},
  };
  for (const auto& c : cases) {
    const QString style = c.style.isEmpty() ? QString() : u"<S>%1</S>"_s.arg(c.style);
    THeld pen(LoadGraphic<TGorv2Pen>(u"<PN><C>255</C><W>40</W>%1</PN>"_s.arg(style)));
    if (c.simple) {
      const LOGPEN record = Recorded<TMetaUsePen>(*pen).RPen;
      // Colour 255 is pure red, since red is the low byte of a COLORREF. The width stands in both
      // coordinates of the point.
      EXPECT_EQ(record, (LOGPEN{c.constants, TPoint(40, 40), RGB(255, 0, 0)}))
          << c.style.toStdString();
    } else {
      const EXTLOGPEN record = Recorded<TMetaUseExtPen>(*pen).RPen;
      EXPECT_EQ(record.elpPenStyle, c.constants) << c.style.toStdString();
      EXPECT_EQ(record.elpWidth, 40u);
      EXPECT_EQ(record.elpColor, RGB(255, 0, 0));
      EXPECT_EQ(record.elpBrushStyle, BS_SOLID);
      EXPECT_TRUE(record.elpStyleEntry.empty());
    }
  }

  // A patterned pen is always extended and carries its hatch.
  TGorv2Pen hatched;
  // The line style is still the default Solid, which would give a simple record; the hatch alone
  // forces the extended one.
  hatched.SetBrushStyle(bsCross);
  const EXTLOGPEN record = Recorded<TMetaUseExtPen>(hatched).RPen;
  EXPECT_EQ(record.elpPenStyle, PS_GEOMETRIC);
  EXPECT_EQ(record.elpBrushStyle, BS_HATCHED);
  EXPECT_EQ(record.elpHatch, HS_CROSS);
}

TEST_F(AttributesTest, PreparedPenIsKeptUntilThePenChanges) {
  TGorv2Pen pen;
  EXPECT_TRUE(FailsNaming([&] { pen.Paint(TPaintParams()); }, u"UGorv2GraphicAttributes"));
  EXPECT_TRUE(FailsNaming([&] { pen.Transform(TPaintParams()); }, u"UGorv2GraphicAttributes"));
  EXPECT_TRUE(pen.Transform(params));
  EXPECT_TRUE(pen.State().testFlag(bgs_transform));

  // The changes from here on follow a transform or a paint, so a prepared record kept too long
  // would still show the old value.
  pen.AddParamValues(u"WIDTH"_s, {50});
  EXPECT_FALSE(pen.State().testFlag(bgs_transform));
  EXPECT_EQ(Recorded<TMetaUsePen>(pen).RPen.lopnWidth, TPoint(50, 50));
  pen.SetColor(RGB(0, 0, 9));
  EXPECT_EQ(Recorded<TMetaUsePen>(pen).RPen.lopnColor, RGB(0, 0, 9));
  pen.SetStyle(psDot);
  EXPECT_EQ(Recorded<TMetaUseExtPen>(pen).RPen.elpPenStyle, PS_GEOMETRIC | PS_DOT);

  // The width is scaled as an X distance and never goes below 0.
  pen.SetWidth(100);
  pen.Transform(params);
  // 100 x 0.5 = 50; the Y factor of 2 plays no part.
  pen.ScaleSize(TGorv2Scaler(0.5f, 2.0f));
  EXPECT_EQ(pen.Width(), 50);
  EXPECT_FALSE(pen.State().testFlag(bgs_transform));
  // 50 x -1 would be -50, which is held at 0.
  pen.ScaleSize(TGorv2Scaler(-1.0f, 1.0f));
  EXPECT_EQ(pen.Width(), 0);
}

// --- Brushes, fonts, layers ---

TEST_F(AttributesTest, BrushStyleComesFromTheFirstWordOrOrdinal) {
  // The rows share one brush and run in order. A refused value must leave the result of the row
  // before it, so moving a row changes what the others expect.
  const struct {
    TVariants values;
    bool taken;
    LOGBRUSH record;
  } cases[] = {
      {{u"Vartical"_s}, true, {BS_HATCHED, 7, HS_VERTICAL}},
      {{3}, true, {BS_HATCHED, 7, HS_VERTICAL}},
      {{u"clear"_s, u"Cross"_s}, true, {BS_NULL, 7, 0}},
      {{u"DiagCross"_s}, true, {BS_HATCHED, 7, HS_DIAGCROSS}},
      {{u"Horizontal"_s}, true, {BS_HATCHED, 7, HS_HORIZONTAL}},
      // Refused: the style stays as it was (horizontal).
      {{u"Zigzag"_s}, false, {BS_HATCHED, 7, HS_HORIZONTAL}},
      {{8}, false, {BS_HATCHED, 7, HS_HORIZONTAL}},
      {{-1}, false, {BS_HATCHED, 7, HS_HORIZONTAL}},
      // Neither number nor word: nothing changes, and nothing is refused.
      {{QVariant()}, true, {BS_HATCHED, 7, HS_HORIZONTAL}},
      {{0}, true, {BS_SOLID, 7, 0}},
  };
  TGorv2Brush brush;
  brush.SetColor(7);
  for (const auto& c : cases) {
    EXPECT_EQ(brush.AddParamValues(u"S"_s, c.values), c.taken)
        << c.values.first().toString().toStdString();
    EXPECT_EQ(Recorded<TMetaUseBrush>(brush).RBrush, c.record)
        << c.values.first().toString().toStdString();
  }
  // An empty list is refused, unlike the invalid QVariant in the table, which counts as a value.
  EXPECT_FALSE(brush.AddParamValues(u"S"_s, {}));
  EXPECT_TRUE(brush.Transform(params));
  EXPECT_TRUE(brush.State().testFlag(bgs_transform));
  EXPECT_TRUE(FailsNaming([&] { brush.Transform(TPaintParams()); }, u"UGorv2GraphicAttributes"));
}

TEST_F(AttributesTest, FontNameWeightAndStyleRules) {
  // Only a name ending in a space and capital CE is shortened. CE by itself has no space before
  // it, small letters do not match, and a space after CE means it is no longer the ending.
  const struct {
    QString given;
    QString kept;
  } names[] = {
      {u"Arial CE"_s, u"Arial"_s},
      {u"CE"_s, u"CE"_s},
      {u"Arial ce"_s, u"Arial ce"_s},
      {u"Arial CE "_s, u"Arial CE "_s},
  };
  TGorv2Font font;
  EXPECT_EQ(font.FontName(), u"Arial"_s);
  for (const auto& n : names) {
    font.SetFontName(n.given);
    EXPECT_EQ(font.FontName(), n.kept) << n.given.toStdString();
  }

  // The stored number can differ from the weight in effect. 33468 is 32768 + 700 and reads as 700
  // with either sign, while 32768 itself reads as 100. So do 0, -5 and 901; 900 is still taken as
  // it is.
  const struct {
    int32_t stored;
    int32_t weight;
  } weights[] = {{0, 100},  {400, 400},   {900, 900},    {901, 100},
                 {-5, 100}, {33468, 700}, {-33468, 700}, {32768, 100}};
  for (const auto& w : weights) {
    font.SetWeight(w.stored);
    EXPECT_EQ(font.Weight(), w.weight) << w.stored;
  }

  // Numbers are ordinals, and each value adds to the style already there.
  EXPECT_TRUE(font.AddParamValues(u"STYLE"_s, {1}));
  EXPECT_EQ(font.Style(), TFontStyles(fsItalic));
  EXPECT_TRUE(font.AddParamValues(u"S"_s, {u"SO"_s, u"undeline"_s}));
  EXPECT_EQ(font.Style(), fsItalic | fsStrikeOut | fsUnderline);
  // 4 is no style and makes the answer false, but 0 in the same call still adds bold.
  EXPECT_FALSE(font.AddParamValues(u"S"_s, {4, 0}));
  EXPECT_EQ(font.Style(), fsItalic | fsStrikeOut | fsUnderline | fsBold);

  // Only the text colour is recorded.
  font.SetColor(RGB(10, 20, 30));
  EXPECT_EQ(Recorded<TMetaTextColor>(font).FColor, RGB(10, 20, 30));
  EXPECT_TRUE(FailsNaming([&] { font.Paint(TPaintParams()); }, u"UGorv2GraphicAttributes"));
}

TEST_F(AttributesTest, SystemColoursAreTakenFromThePalette) {
  const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
  const COLORREF windowRGB = RGB(window.red(), window.green(), window.blue());
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000005)), windowRGB);
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000040)), 0u);

  TGorv2Font font;
  // The attribute may hold a system colour as it is; the record made by painting must already hold
  // the real RGB value.
  font.SetColor(static_cast<TColor>(0x80000005));
  EXPECT_EQ(Recorded<TMetaTextColor>(font).FColor, windowRGB);
  TGorv2Brush brush;
  brush.SetColor(static_cast<TColor>(0x80000005));
  EXPECT_EQ(Recorded<TMetaUseBrush>(brush).RBrush.lbColor, windowRGB);
}

TEST_F(AttributesTest, LayerTakesNeitherIDNorStateFromItsParameters) {
  TGorv2Layer layer;
  // The flag is set by hand to show that a layer keeps it when it takes a parameter, whereas a pen
  // drops it.
  layer.SetState(bgs_transform);
  EXPECT_FALSE(layer.AddParamValues(u"ID"_s, {5}));
  EXPECT_FALSE(layer.AddParamValues(u"S"_s, {}));
  EXPECT_FALSE(layer.AddParamValues(u"COLOR"_s, {5}));
  EXPECT_TRUE(layer.AddParamValues(u"symbol"_s, {u"B"_s, u"C"_s}));
  EXPECT_EQ(layer.ID(), 0);
  EXPECT_EQ(layer.Symbol(), u"B"_s);
  EXPECT_TRUE(layer.State().testFlag(bgs_transform));
  EXPECT_EQ(Recorded<TMetaUseLayer>(layer).FSymbol, u"B"_s);
}

TEST_F(AttributesTest, DuplicatesCopyEveryParameterButNoPreparedRecord) {
  THeld pen(LoadGraphic<TGorv2Pen>(u"<PN ID=\"2\"><C>3</C><W>4</W><S>Dot</S></PN>"_s));
  pen->SetBrushStyle(bsBDiagonal);
  // Preparing the original first makes the cleared flag in the copy mean something: prepared state
  // is not carried over.
  pen->Transform(params);
  THeld penCopy(dynamic_cast<TGorv2Pen*>(pen->GetDuplicate(true)));
  EXPECT_EQ(WrittenParams(*penCopy), WrittenParams(*pen));
  EXPECT_EQ(penCopy->ID(), 2);
  EXPECT_EQ(penCopy->BrushStyle(), bsBDiagonal);
  EXPECT_FALSE(penCopy->State().testFlag(bgs_transform));

  for (const QString& element :
       {u"<BR><C>3</C><S>Cross</S></BR>"_s,
        u"<FN><C>1</C><N>Courier New</N><S>U</S><W>-33468</W><CS>238</CS></FN>"_s,
        u"<LY><S>X</S><CP>Y</CP></LY>"_s}) {
    THeld original(LoadGraphic<TGorv2GraphicAttribute>(element));
    THeld copy(dynamic_cast<TGorv2GraphicAttribute*>(original->GetDuplicate(true)));
    EXPECT_EQ(copy->ClassName(), original->ClassName());
    // The font's weight of -33468 must come back as stored, not as the 700 it reads as.
    EXPECT_EQ(WrittenParams(*copy), WrittenParams(*original)) << element.toStdString();
  }
}

// --- Replay ---

TEST_F(AttributesTest, OnlyTheActiveLayersAreReplayed) {
  THeld first(LoadGraphic<TGorv2Layer>(u"<LY><S>A</S></LY>"_s));
  THeld second(LoadGraphic<TGorv2Layer>(u"<LY><S>B</S></LY>"_s));
  THeld noLine(LoadGraphic<TGorv2Pen>(u"<PN><S>Clear</S></PN>"_s));
  THeld black(LoadGraphic<TGorv2Brush>(u"<BR><C>0</C></BR>"_s));
  TBox left(nullptr, {100, 100, 400, 400});
  TBox right(nullptr, {600, 100, 900, 400});
  for (TBox* box : {&left, &right}) {
    // The layer is added first so that its record stands before those it governs. With no outline
    // drawn, the ink is just the filled area, pixels 10 to 40 or 60 to 90 across.
    box->AddAttribute(box == &left ? first.get() : second.get());
    box->AddAttribute(noLine.get());
    box->AddAttribute(black.get());
    box->Transform(params);
    box->Paint(params);
  }

  displayList.AddActiveLayer(u"a"_s);
  const QRect onlyLeft = InkBounds(Replay(displayList, 100, 50));
  EXPECT_NEAR(onlyLeft.left(), 10, 1);
  EXPECT_NEAR(onlyLeft.right(), 40, 1);
  EXPECT_NEAR(onlyLeft.top(), 10, 1);
  EXPECT_NEAR(onlyLeft.bottom(), 40, 1);

  // Activating B adds to the active layers: the left edge stays at 10 while the right one moves
  // from 40 to 90.
  displayList.AddActiveLayer(u"B"_s);
  const QRect both = InkBounds(Replay(displayList, 100, 50));
  EXPECT_NEAR(both.left(), 10, 1);
  EXPECT_NEAR(both.right(), 90, 1);
}

TEST_F(AttributesTest, PenWidthIsInLogicalUnitsAtReplay) {
  // A frame 1 mm wide round a hollow box from 20 mm to 80 mm.
  THeld pen(LoadGraphic<TGorv2Pen>(u"<PN><W>100</W></PN>"_s));
  THeld hollow(LoadGraphic<TGorv2Brush>(u"<BR><S>Clear</S></BR>"_s));
  TBox box(nullptr, {200, 200, 800, 800});
  box.AddAttribute(pen.get());
  box.AddAttribute(hollow.get());
  box.Paint(params);
  // Width 100 is 10 pixels, centred on the edge at pixel 20, so the left side covers about 15 to
  // 25. Pixel 20 is therefore dark, while 28 and the middle stay white.
  const QImage thick = Replay(displayList, 100, 100);
  const QRect frame = InkBounds(thick);
  EXPECT_NEAR(frame.left(), 15, 1);
  EXPECT_NEAR(frame.right(), 85, 1);
  EXPECT_EQ(qGray(thick.pixel(50, 50)), 255);
  EXPECT_LT(qGray(thick.pixel(20, 50)), 128);
  EXPECT_EQ(qGray(thick.pixel(28, 50)), 255);

  // Halved, the frame is half as thick.
  box.ScaleSize(TGorv2Scaler(0.5f, 0.5f));
  TGorv2MetaGraphic halved;
  TPaintParams halvedParams;
  halvedParams.MetaGraphic = &halved;
  box.Paint(halvedParams);
  const QRect thin = InkBounds(Replay(halved, 100, 100));
  // The box keeps its corners and only the pen shrinks, to 50 units or 5 pixels: 20 - 2.5 = 17.5
  // on the left, 80 + 2.5 = 82.5 on the right.
  EXPECT_NEAR(thin.left(), 17, 1);
  EXPECT_NEAR(thin.right(), 83, 1);
}

// --- The logo face ---

const QString kLogoFamily = u"XJQ Logo"_s;

// The logo face, named in another case, at an em of 10 mm.
LOGFONTW LogoRecord() {
  LOGFONTW record;
  record.SetFaceName(u"xjq logo");
  // A negative height gives the em rather than the cell, so 1000 units make an em of 100 pixels in
  // Replay.
  record.lfHeight = -1000;
  record.lfCharSet = 238;
  return record;
}

TEST_F(AttributesTest, LogoFaceIsAddedOnceAtItsFirstUse) {
  const QString& family = kLogoFamily;
  EXPECT_FALSE(QFontDatabase::families().contains(family));
  LOGFONTW record = LogoRecord();
  TGorv2InternalFont font;
  font.SetLogFont(record);
  EXPECT_EQ(font.LogFont().lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.LogFont().lfHeight, -1000);
  EXPECT_TRUE(QFontDatabase::families().contains(family));
  TGorv2InternalFont again;
  // A second font with the same face must not add it again; the single removal further down
  // depends on that.
  again.SetLogFont(record);

  // Our own glyph: an X 62 % of the em wide and 70 % high, on the baseline.
  EXPECT_EQ(Recorded<TMetaUseFont>(font).RFont, font.LogFont());
  font.Paint(params);
  displayList.SetTextAlign(TA_BASELINE);
  // The baseline at 900 is pixel 90, so the last inked row is 89. With an em of 100 pixels the
  // percentages are pixel counts: 62 wide and 70 high.
  displayList.TextOut(100, 900, u"X"_s, {});
  const QRect glyph = InkBounds(Replay(displayList, 100, 100));
  EXPECT_NEAR(glyph.left(), 14, 1);
  EXPECT_NEAR(glyph.width(), 62, 2);
  EXPECT_NEAR(glyph.bottom(), 89, 1);
  EXPECT_NEAR(glyph.height(), 70, 2);

  // Added once: one removal takes it away.
  RemoveLogoFont();
  EXPECT_FALSE(QFontDatabase::families().contains(family));
  RemoveLogoFont();

  // An ordinary face keeps its character set and adds nothing.
  record.SetFaceName(u"Arial");
  font.SetLogFont(record);
  EXPECT_EQ(font.LogFont().lfCharSet, 238);
  EXPECT_FALSE(QFontDatabase::families().contains(family));

  // A copy has an empty record.
  THeld copy(dynamic_cast<TGorv2InternalFont*>(font.GetDuplicate(true)));
  EXPECT_EQ(copy->LogFont(), LOGFONTW());
}

TEST_F(AttributesTest, ShutDownRemovesTheLogoFace) {
  {
    TGorv2InternalFont font;
    font.SetLogFont(LogoRecord());
  }
  // The font that brought the face in is destroyed by now, so the face outlives it until it is
  // removed explicitly.
  EXPECT_TRUE(QFontDatabase::families().contains(kLogoFamily));
  ShutDownFormDefinitionModel();
  EXPECT_FALSE(QFontDatabase::families().contains(kLogoFamily));
  // Starts the model again so that tests run later in this process find it started.
  StartFormDefinitionModel();
}

TEST_F(AttributesTest, VocabularyMakesTheAttributeClasses) {
  for (const QString& name : {u"LAYER"_s, u"PN"_s, u"brush"_s, u"FN"_s}) {
    THeld object(GraphicsRegister().CreateByKeyName(name));
    ASSERT_NE(object.get(), nullptr) << name.toStdString();
    EXPECT_EQ(object->ClassName(), GraphicsRegister().ClassByKeyName(name));
    EXPECT_NE(dynamic_cast<TGorv2GraphicAttribute*>(object.get()), nullptr);
  }
}

}  // namespace
}  // namespace blankor::formdef
