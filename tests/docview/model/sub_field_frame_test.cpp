/*
 * Builds the frame that shows a field's sub-fields and checks its parts to the unit. A fixture
 * loads a small form and puts field 7 in a document; each test adds sub-fields to that field and
 * then asks its rectangle for the frame. The frame enters the form's drawing, and new definitions
 * for the sub-fields enter its field list, so the tests look at both. Sub-fields have to be added
 * before the frame is built. Exact positions depend on a canvas with fixed text metrics.
 */
#include <gtest/gtest.h>

#include "calc/fields/switch_fields.h"
#include "calc/fields/text_field.h"
#include "document_fixture.h"
#include "docview/definition_loading.h"
#include "docview/model/field_definitions.h"
#include "docview/model/labels.h"
#include "docview/model/measuring_canvas.h"
#include "docview/model/shapes.h"

namespace blankor::docview {
namespace {

using calc::TPrzelacznikField;
using calc::TPrzelacznikiField;
using calc::TTekstField;
using calc::testing_support::TestDocument;
using testing_support::Definition;
using testing_support::ElementAs;
using testing_support::Load;
using namespace Qt::StringLiterals;

// Fixed metrics, so that positions can be told exactly: 100 units a
// character of the longest line, the font height a line.
class TFixedCanvas : public core::Implements<core::TKemoLibInterfacedObject, IGorv5TempCanvas> {
 public:
  // An empty text still counts as one line of no width. "Tak\r\nalbo nie" has a longest line of 8
  // characters and gives 800 by twice the font height.
  QRect GetTextRect(const QString& Text) override {
    const QStringList lines = Text.split(u"\r\n"_s);
    qsizetype longest = 0;
    for (const QString& line : lines)
      longest = std::max(longest, line.size());
    return QRect(0, 0, static_cast<int>(longest * 100), static_cast<int>(lines.size()) * FHeight);
  }
  void SetFontHeight(int32_t AFontHeight) override { FHeight = AFontHeight; }
  void SetFontName(const QString&) override {}

 private:
  // Until a font height is set, text measures as having no height.
  int32_t FHeight = 0;
};

// Field 7 of a page, drawn as a field rectangle, a cell label and a label;
// 8 is a switch of the form.
const QString kForm = Definition(
    uR"(
  <GRAPHICS>
    <PAGEDEF ID="100">
      <LAYER><CP>Opisy</CP><S>cf</S></LAYER>
      <FIELDRECTANGLE ID="11"><R>2000,3000,4000,3400</R><FS>7</FS></FIELDRECTANGLE>
      <LABEL ID="12"><R>2100,2800,2500,3000</R><TX>zł</TX></LABEL>
      <FIELDRECTANGLE ID="13"><R>6000,3000,6400,3400</R><FS>8</FS></FIELDRECTANGLE>
    </PAGEDEF>
  </GRAPHICS>
  <FIELDSDEF>
    <SF><S>7</S><SV>7</SV><CP>Kwota</CP><GID>11,12</GID><LS>L1</LS><DS>A</DS></SF>
    <BF><S>8</S><SV>8</SV><CP>Tak˙albo nie</CP><GID>13</GID></BF>
  </FIELDSDEF>)"_s);

struct FrameFixture {
  FrameFixture()
      : definition(Load(kForm)), field(ElementAs<TGorv5FieldRectangle>(*definition, 11)) {
    // The owner is added to the document without sub-fields, so a test that adds none gets no
    // frame.
    owner = d.Add<TTekstField>(7);
  }

  // Sub-field 1 of field 7 answers to the symbol 7_1, by which the form's definitions are matched
  // to it.
  template <class Field>
  IntfPtr<Field> AddSub(uint16_t subNumber, const QString& caption) {
    const auto sub = d.Add<Field>(7, subNumber);
    sub->SetOpisPola(caption);
    // This link makes the new field a sub-field of the owner; the shared field number alone is not
    // what the fixture relies on.
    sub->SetPoleGlowne(owner.get());
    return sub;
  }

  IntfPtr<TGorv5ElementGraficznyZlozony> Build() {
    return field->GetDefinicjaRamkiPodpol(owner.get(), canvas);
  }

  TGorv5DefinicjaPolDanych& Fields() const {
    return *definition->Definition()->GetDefinicjaPolDanych();
  }

  // Only direct children of the drawing of exactly the composite type count, which leaves out
  // pages even though they too hold elements.
  int32_t FramesInDrawing() const {
    int32_t frames = 0;
    auto* drawing = definition->GetDefinicjaRysunkuFormularza();
    for (int32_t i = 0; i < drawing->ElementyCount(); ++i)
      frames += typeid(*drawing->GetElementy(i)) == typeid(TGorv5ElementGraficznyZlozony);
    return frames;
  }

  TestDocument d;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  // This points into the definition without owning it. The definition is declared first, so it is
  // loaded before this is looked up.
  TGorv5FieldRectangle* field;
  IntfPtr<TTekstField> owner;
  TFixedCanvas canvas;
};

// Matches the exact type and keeps the frame's order. The tests pick labels and lines by position,
// so a change in the order in which the frame adds its parts shows up here.
template <class T>
QList<T*> ChildrenOf(const TGorv5ElementGraficznyZlozony& frame) {
  QList<T*> found;
  for (int32_t i = 0; i < frame.ElementyCount(); ++i) {
    if (typeid(*frame.GetElementy(i)) == typeid(T))
      found.append(static_cast<T*>(frame.GetElementy(i)));
  }
  return found;
}

// With no sub-fields, or with no field at all, nothing is built: the rectangle keeps a frame ID of
// 0 and the drawing stays as it was.
TEST(SubFieldFrame, NothingWithoutSubFieldsOrField) {
  FrameFixture f;
  EXPECT_FALSE(f.Build());
  EXPECT_FALSE(f.field->GetDefinicjaRamkiPodpol(nullptr, f.canvas));
  EXPECT_EQ(f.field->GetIDDefinicjiRamkiPodpol(), 0);
  EXPECT_EQ(f.FramesInDrawing(), 0);
}

TEST(SubFieldFrame, TwoSwitchesGetSquaresLevelWithTheirCaptionsInTouchingBoxes) {
  FrameFixture f;
  f.AddSub<TPrzelacznikField>(1, u"Tak"_s);
  f.AddSub<TPrzelacznikField>(2, u"Nie dotyczy"_s);
  const auto frame = f.Build();
  ASSERT_TRUE(frame);
  EXPECT_EQ(f.field->GetIDDefinicjiRamkiPodpol(), frame->GetID());
  EXPECT_EQ(f.definition->ElementByID(frame->GetID()), frame.get());

  const QList<TGorv5Label*> labels = ChildrenOf<TGorv5Label>(*frame);
  ASSERT_EQ(labels.size(), 5);  // title, then caption and check text per sub-field
  EXPECT_EQ(labels[0]->GetTextDefault(), u"Dane uzupełniające:"_s);
  EXPECT_EQ(labels[0]->Points().first(), QPoint(10, 5));
  EXPECT_EQ(labels[0]->GetFont()->GetColor(), 0xFF0000u);
  EXPECT_EQ(labels[1]->GetTextDefault(), u"Tak"_s);
  // The title starts at 5 and is 260 high, and 150 more separates it from the first caption, which
  // puts that at 415.
  EXPECT_EQ(labels[1]->Points().first(), QPoint(10, 5 + 260 + 150));

  const QList<TGorv5FieldRectangle*> squares = ChildrenOf<TGorv5FieldRectangle>(*frame);
  ASSERT_EQ(squares.size(), 2);
  for (TGorv5FieldRectangle* square : squares) {
    EXPECT_EQ(square->GetRect().Left, 10);
    EXPECT_EQ(square->GetRect().Width(), 400);
    EXPECT_EQ(square->GetRect().Height(), 400);
    // A square inside a frame has no frame of its own.
    EXPECT_EQ(square->GetIDDefinicjiRamkiPodpol(), 0);
    ASSERT_NE(square->GetDefinicjaPolaDanych(), nullptr);
    EXPECT_EQ(square->GetDefinicjaPolaDanych()->GetSymbol(), square->GetFieldSymbol());
    // The form has no definition for these sub-fields, so building makes them. Each must be in the
    // form's field list as well as tied to its square.
    EXPECT_EQ(f.Fields().FindBySymbol(square->GetFieldSymbol()), square->GetDefinicjaPolaDanych());
  }
  // The check texts (empty: new definitions have no caption for the user)
  // stand at 510, their middle level with the square's.
  const TRect firstSquare = squares[0]->GetRect();
  EXPECT_EQ(labels[2]->Points().first().x(), 510);
  const core::TPoints text = labels[2]->Points();
  EXPECT_EQ((text[0].y() + text[1].y()) / 2, firstSquare.Top + 200);

  const QList<TGorv5PolyLine*> lines = ChildrenOf<TGorv5PolyLine>(*frame);
  ASSERT_EQ(lines.size(), 6);  // two diagonals a square, then two outlines
  // The diagonals are the check mark, and the filter starting with 1 ties them to the switched-on
  // value.
  EXPECT_TRUE(lines[0]->GetVisibleFilter() && lines[0]->GetVisibleFilter()->IndexOf(u"1"_s) == 0);
  const core::TPoints first = lines[4]->Points();
  const core::TPoints second = lines[5]->Points();
  // The first box is closed with five points. The second has four and starts at the first one's
  // lower right corner, so the edge they share is drawn once.
  ASSERT_EQ(first.size(), 5);
  ASSERT_EQ(second.size(), 4);
  EXPECT_EQ(first[0], first[4]);
  EXPECT_EQ(first[1].x(), second[0].x());  // equal widths
  EXPECT_EQ(second[0].y(), first[2].y());  // the second box has no top edge of its own
  // The outline runs 75 outside the contents, which start at 10, so its left edge is at -65.
  EXPECT_EQ(first[0].x(), 10 - 75);
}

// The caption mixes upper and lower case, including the Polish letters, and must still be
// recognised as asking for a choice.
TEST(SubFieldFrame, ChoosingCaptionMakesTheLongTitleInAnyCase) {
  FrameFixture f;
  f.AddSub<TTekstField>(1, u"Należy WYBIERZ Właściwe PODPOLE poniżej"_s);
  const auto frame = f.Build();
  ASSERT_TRUE(frame);
  EXPECT_EQ(ChildrenOf<TGorv5Label>(*frame).first()->GetTextDefault(),
            u"Dane uzupełniające (należy wybrać właściwe podpole):"_s);
}

TEST(SubFieldFrame, BitsGiveACheckBoxPerBitInOneBox) {
  FrameFixture f;
  const auto group = f.AddSub<TPrzelacznikiField>(1, u"Rodzaj"_s);
  for (int32_t i = 0; i < 3; ++i) {
    // The bits are switches of field 9 and join the group through AddBit. Only the group is a
    // sub-field of 7, so the frame has one caption and one box.
    const auto bit = f.d.Add<TPrzelacznikField>(9, static_cast<uint16_t>(i + 1));
    bit->SetIndex(i);
    bit->SetOpisPola(u"Wariant "_s + QString::number(i));
    group->AddBit(bit.get());
  }
  const auto frame = f.Build();
  ASSERT_TRUE(frame);
  const QList<TGorv5Label*> labels = ChildrenOf<TGorv5Label>(*frame);
  ASSERT_EQ(labels.size(), 5);  // title, the group's caption once, a text per bit
  EXPECT_EQ(labels[1]->GetTextDefault(), u"Rodzaj"_s);
  EXPECT_EQ(labels[2]->GetTextDefault(), u"Wariant 0"_s);
  const QList<TGorv5FieldRectangle*> squares = ChildrenOf<TGorv5FieldRectangle>(*frame);
  ASSERT_EQ(squares.size(), 3);
  const int32_t captionBottom = labels[1]->Points()[1].y();
  // The first square stands 3 below the caption plus a margin of 75. Between two squares there are
  // two such margins, which makes 150.
  EXPECT_EQ(squares[0]->GetRect().Top, captionBottom + 3 + 75);
  EXPECT_EQ(squares[1]->GetRect().Top, squares[0]->GetRect().Bottom + 150);
  for (TGorv5FieldRectangle* square : squares)
    EXPECT_NE(dynamic_cast<TGorv5BooleanField*>(square->GetDefinicjaPolaDanych()), nullptr);
  const QList<TGorv5PolyLine*> lines = ChildrenOf<TGorv5PolyLine>(*frame);
  ASSERT_EQ(lines.size(), 3 * 2 + 1);  // one box
  // The outline's third point is its lower right corner, so the box must reach below the last
  // square.
  EXPECT_GT(lines.last()->Points()[2].y(), squares[2]->GetRect().Bottom);
}

TEST(SubFieldFrame, RebuildingLeavesOneFrameAndNoDuplicateDefinitions) {
  FrameFixture f;
  const auto sub = f.AddSub<TTekstField>(1, u"Uwagi"_s);
  // Counted after the sub-field is added but before the first build, so the difference later is
  // only what building adds.
  const int32_t fieldsBefore = f.Fields().ElementyCount();
  const auto first = f.Build();
  ASSERT_TRUE(first);
  const int32_t firstID = first->GetID();
  // The second build replaces the first frame: the drawing still holds one and the old ID no
  // longer answers. The sub-field's definition from the first build is used again.
  ASSERT_TRUE(f.Build());
  EXPECT_EQ(f.FramesInDrawing(), 1);
  EXPECT_EQ(f.definition->ElementByID(firstID), nullptr);
  EXPECT_EQ(f.Fields().ElementyCount(), fieldsBefore + 1);
  // The copy of the field's graphics is an editable rectangle of the sub-field.
  const auto* copy = ChildrenOf<TGorv5FieldRectangle>(*f.Build()).value(0);
  // The frame returned by the last build was only a temporary reference. The rectangle stays valid
  // because the drawing keeps the frame.
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetFieldSymbol(), sub->Symbol());
  EXPECT_EQ(copy->GetDefinicjaPolaDanych()->GetSymbol(), sub->Symbol());
}

TEST(SubFieldFrame, CopiedGraphicsKeepTheirLayoutAtTheLeftOfTheFrame) {
  FrameFixture f;
  f.AddSub<TTekstField>(1, u"Uwagi"_s);
  const auto frame = f.Build();
  ASSERT_TRUE(frame);
  const auto* rect = ChildrenOf<TGorv5FieldRectangle>(*frame).value(0);
  ASSERT_NE(rect, nullptr);
  const QList<TGorv5Label*> labels = ChildrenOf<TGorv5Label>(*frame);
  ASSERT_EQ(labels.size(), 3);  // title, caption, the copied "zł"
  // The least first point (2000, 2800) goes to (10, y).
  const int32_t y = labels[1]->Points()[1].y() + 3;
  // The least x among the first points is the rectangle's 2000 and the least y the label's 2800.
  // Moving that corner to (10, y) puts the rectangle 200 below y and the label 100 further right,
  // so their layout is kept.
  EXPECT_EQ(rect->GetRect().Left, 10);
  EXPECT_EQ(rect->GetRect().Top, y + 200);
  EXPECT_EQ(labels[2]->Points().first(), QPoint(110, y));
  EXPECT_EQ(f.definition->ElementByID(11), f.field);  // the page's own rectangle stays
}

TEST(SubFieldFrame, SwitchDefinitionOfTheFormWritesItsCaptionOnTwoLines) {
  FrameFixture f;
  f.AddSub<TPrzelacznikField>(1, u"Wybór"_s);
  // The form defines the sub-field: its own switch, drawn on the page.
  f.Fields().FindBySymbol(u"8"_s)->SetSymbol(u"7_1"_s);
  // The form's switch 8 was renamed before the build, so it is found as the definition of
  // sub-field 7_1. Its caption supplies the check text, with the ˙ turned into a line break.
  const auto frame = f.Build();
  ASSERT_TRUE(frame);
  const QList<TGorv5Label*> labels = ChildrenOf<TGorv5Label>(*frame);
  ASSERT_EQ(labels.size(), 3);
  EXPECT_EQ(labels[2]->GetTextDefault(), u"Tak\r\nalbo nie"_s);
  // Two lines of 250 are higher than the square: the square is centred on them.
  const TRect square = ChildrenOf<TGorv5FieldRectangle>(*frame)[0]->GetRect();
  // The text is 500 high and the square 400, so the square starts half the difference, 50, below
  // the top of the text.
  EXPECT_EQ(square.Top, labels[2]->Points()[0].y() + 50);
  // The switch's own rectangle on the page is not moved with the frame.
  EXPECT_EQ(ElementAs<TGorv5FieldRectangle>(*f.definition, 13)->GetRect(),
            (TRect{6000, 3000, 6400, 3400}));
}

}  // namespace
}  // namespace blankor::docview
