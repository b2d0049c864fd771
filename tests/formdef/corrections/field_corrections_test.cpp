/*
 * Reads sets of field corrections from a form's text, looks them up, writes and copies them, and
 * turns a chosen set into position changes on a page. A set holds corrections, each giving a field
 * symbol a new rectangle. A design answers for its own sets and also for those in a program-wide
 * list that belong to the same form and version, so that list is state shared between designs. The
 * last test follows the whole path: symbol to element numbers, elements to a common rectangle, and
 * that rectangle to the painter's corrections.
 */
#include "formdef/corrections/field_corrections.h"

#include <gtest/gtest.h>

#include "../figures/design_fixtures.h"
#include "formdef/painter/page_painter.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::DesignTest;
using testing::LoadDesign;
using testing::TRectBox;

// Makes sets and corrections for the tests. Both helpers return bare pointers, so the caller
// either adds the object to a list or set that takes it over, or keeps it in a THeld.
class FieldCorrectionsTest : public DesignTest {
 protected:
  // A set given no ID answers to one made from its title, with the spaces turned into underscores.
  TGorv2FieldsCorrect* NewSet(TGorv2FormulDesign& owner, const QString& id,
                              const QString& title = {}) {
    auto* set = new TGorv2FieldsCorrect(&owner);
    set->SetIDText(id);
    set->SetTitle(title);
    return set;
  }
  static TGorv2FieldCorrect* NewCorrect(const QString& symbol, TRect rect = {}) {
    auto* correct = new TGorv2FieldCorrect;
    correct->SetFieldSymbol(symbol);
    correct->SetRectNew(rect);
    return correct;
  }
};

TEST_F(FieldCorrectionsTest, SetReadFromTheTextKeepsEveryCorrection) {
  LoadDesign(design,
             uR"(<GRAPHICS>
      <FIELDSCORRECT TITLE="Moje poprawki">
        <FC S="P_1"><XY>10,20,30,40</XY></FC>
        <FC S="P_1"><XY>1,2</XY></FC>
        <LAYER/>
      </FIELDSCORRECT></GRAPHICS>)"_s);
  ASSERT_EQ(design.FieldsCorrectCount(), 1);
  // The text gives a title and no ID, so the set is found by the title with its space replaced.
  TGorv2CustomFieldsCorrect* set = design.FieldsCorrectByID(u"Moje_poprawki"_s);
  ASSERT_NE(set, nullptr);
  // Reading keeps a second correction for P_1, although Add refuses one. A lookup by symbol then
  // finds the first, and the second is reached by its index.
  ASSERT_EQ(set->Count(), 2);
  EXPECT_EQ(set->FieldCorrectByFieldSymbol(u"P_1"_s)->RectNew(), (TRect{10, 20, 30, 40}));
  // Coordinates left out of the text are zero, so "1,2" reads as 1, 2, 0, 0.
  EXPECT_EQ(set->FieldCorrect(1)->RectNew(), (TRect{1, 2, 0, 0}));
  // Symbols of corrections are matched with their letter case.
  EXPECT_EQ(set->FieldCorrectByFieldSymbol(u"p_1"_s), nullptr);
  // The misplaced element is reported in the list of errors, but it does not stop the set around
  // it from being read.
  EXPECT_TRUE(design.ErrorsList().contains(u"Niewłaściwe miejsce elementu LAYER."_s));
}

TEST_F(FieldCorrectionsTest, AddTakesOneCorrectionPerSymbol) {
  testing::THeld<TGorv2FieldsCorrect> set(NewSet(design, u"A"_s));
  // A correction that Add refuses stays with its caller, so the two meant to be refused are held
  // here and the accepted one is handed over bare.
  testing::THeld<TGorv2FieldCorrect> second(NewCorrect(u"P_1"_s));
  testing::THeld<TGorv2FieldCorrect> unnamed(NewCorrect({}));
  // Add answers the index of the new correction, or -1 for a symbol already present, a missing
  // symbol or a null pointer.
  EXPECT_EQ(set->Add(NewCorrect(u"P_1"_s)), 0);
  EXPECT_EQ(set->Add(second.get()), -1);
  EXPECT_EQ(set->Add(unnamed.get()), -1);
  EXPECT_EQ(set->Add(nullptr), -1);
  EXPECT_EQ(set->Count(), 1);
}

TEST_F(FieldCorrectionsTest, DesignSeesItsOwnSetsFirstThenThoseOfItsFormInTheProgramList) {
  design.SetFormulSymbol(u"PIT-37"_s);
  design.SetFormulVersion(u"21"_s);
  TGorv2FormulDesign older;
  older.SetFormulSymbol(u"PIT-37"_s);
  older.SetFormulVersion(u"20"_s);
  TGorv2FieldsCorrect* own = NewSet(design, u"X"_s);
  design.OwnFieldsCorrectList().Add(own);
  TGorv2FieldsCorrectList& global = GlobalFieldsCorrectList();
  global.Add(NewSet(older, u"Y"_s));
  TGorv2FieldsCorrect* sameID = NewSet(design, u"X"_s);
  global.Add(sameID);
  TGorv2FieldsCorrect* user = NewSet(design, {}, u"Moje poprawki"_s);
  global.Add(user);

  // One own set and two from the program's list. The set "Y" is left out because its design has
  // the same symbol but version 20 instead of 21.
  EXPECT_EQ(design.FieldsCorrectCount(), 3);
  EXPECT_EQ(design.GetFieldsCorrect(0), own);
  EXPECT_EQ(design.GetFieldsCorrect(1), sameID);
  EXPECT_EQ(design.GetFieldsCorrect(2), user);
  EXPECT_EQ(design.GetFieldsCorrect(3), nullptr);
  // Two sets carry the ID "X", and the design's own one hides the other. Asked directly, the
  // program's list knows just its own.
  EXPECT_EQ(design.FieldsCorrectByID(u"X"_s), own);
  EXPECT_EQ(design.FieldsCorrectByID(u"Y"_s), nullptr);
  EXPECT_EQ(global.FieldsCorrectByID(u"X"_s), sameID);
  EXPECT_EQ(global.FieldsCorrectByID(u"Moje_poprawki"_s), user);
}

TEST_F(FieldCorrectionsTest, SetIsWrittenAsTheCorrectionsTextAndReadBack) {
  testing::THeld<TGorv2FieldsCorrect> set(NewSet(design, {}, uR"(Wydruk "A" & <B>)"_s));
  set->Add(NewCorrect(u"P_1"_s, {10, 20, 30, 40}));
  platform::TStringList lines;
  set->SaveToStrings(lines, false, false);
  // The ID is made from the title with its spaces replaced, while the quotes, the ampersand and
  // the angle brackets stay in it. They are escaped in both attributes, or the text could not be
  // read back.
  EXPECT_EQ(
      lines.Strings(0),
      uR"(<FSC ID="Wydruk_&quot;A&quot;_&amp;_&lt;B&gt;" T="Wydruk &quot;A&quot; &amp; &lt;B&gt;">)"_s);
  EXPECT_EQ(lines.Strings(1), uR"(<FC S="P_1"><XY>10,20,30,40</XY></FC>)"_s);
  EXPECT_EQ(lines.Strings(2), u"</FSC>"_s);

  TGorv2FormulDesign reread;
  // The written set is a fragment, so it is wrapped in the element a design expects before a fresh
  // design reads it. The title must come back unescaped.
  LoadDesign(reread, u"<GRAPHICS>"_s + lines.Text() + u"</GRAPHICS>"_s);
  ASSERT_EQ(reread.FieldsCorrectCount(), 1);
  EXPECT_EQ(reread.GetFieldsCorrect(0)->Title(), set->Title());
  EXPECT_EQ(reread.GetFieldsCorrect(0)->FieldCorrect(0)->RectNew(), (TRect{10, 20, 30, 40}));

  testing::THeld<TGorv2FieldsCorrect> empty(NewSet(design, u"K"_s, u"Pusty"_s));
  platform::TStringList emptyLines;
  // A set without corrections still writes its opening and closing lines, so it is not lost when
  // saved.
  empty->SaveToStrings(emptyLines, false, false);
  ASSERT_EQ(emptyLines.Count(), 2);
  EXPECT_EQ(emptyLines.Strings(0), uR"(<FSC ID="K" T="Pusty">)"_s);
  EXPECT_EQ(emptyLines.Strings(1), u"</FSC>"_s);
}

TEST_F(FieldCorrectionsTest, AssignedSetHoldsCopiesOfTheCorrections) {
  testing::THeld<TGorv2FieldsCorrect> source(NewSet(design, u"S"_s, u"Tytuł"_s));
  source->Add(NewCorrect(u"P_1"_s, {1, 2, 3, 4}));
  testing::THeld<TGorv2FieldsCorrect> target(NewSet(design, u"T"_s));
  target->Add(NewCorrect(u"P_9"_s));
  // Assigning replaces what the target held: P_9 is gone, and the ID is now the source's.
  source->AssignTo(*target);
  EXPECT_EQ(target->IDText(), u"S"_s);
  ASSERT_EQ(target->Count(), 1);
  // The correction is a copy, so the two sets can be changed and released independently of each
  // other.
  EXPECT_NE(target->FieldCorrect(0), source->FieldCorrect(0));
  EXPECT_EQ(target->FieldCorrect(0)->RectNew(), (TRect{1, 2, 3, 4}));
}

// The defined width counts one unit more than the new one.
TEST_F(FieldCorrectionsTest, PainterTurnsTheChosenSetIntoPositionCorrections) {
  // P_1 stands for the elements 5 and 6, P_2 for 40 and P_3 for 7. The set corrects P_1 and P_2
  // only.
  LoadDesign(design,
             uR"(<GRAPHICS>
      <FIELDSDEF><SF S="P_1"><GID>5,6</GID></SF><SF S="P_2"><GID>40</GID></SF>
        <SF S="P_3"><GID>7</GID></SF></FIELDSDEF>
      <FSC ID="K"><FC S="P_1"><XY>5000,6000,6000,6300</XY></FC>
        <FC S="P_2"><XY>0,0,10,10</XY></FC></FSC>
    </GRAPHICS>)"_s);
  TGorv2PageDefinition* page = testing::AddPage(design, 1);
  // Together the elements 5 and 6 cover 1000 to 2000 across and 2000 to 2300 down, 1000 by 300,
  // which is also the size of the new rectangle.
  page->AddElement(new TRectBox(&design, {1000, 2000, 1600, 2300}, 5));
  page->AddElement(new TRectBox(&design, {1600, 2000, 2000, 2100}, 6));
  page->AddElement(new TRectBox(&design, {0, 0, 10, 10}, 7));
  TGorv2PagePainter* painter = design.NewPagePainter(1, u"1"_s);
  painter->SetFieldsCorrectID(u"K"_s);

  const TGorv2IDBasicList& positions = painter->CorrectPositionElementsList();
  // Element 40 is not on the page and element 7 has no correction in the set, so just the two
  // elements of P_1 remain.
  ASSERT_EQ(positions.Count(), 2);
  for (int32_t id : {5, 6}) {
    const auto* position = dynamic_cast<TCorrectPositionElement*>(positions.ItemByID(id));
    ASSERT_NE(position, nullptr);
    // Both elements get the same scale and the same origin, those of the whole field, so they keep
    // their places relative to each other when moved. Element 6 is thus placed from (1000, 2000),
    // not from its own corner at 1600.
    EXPECT_DOUBLE_EQ(position->ScaleWidth, 1000.0 / 1001.0);
    EXPECT_DOUBLE_EQ(position->ScaleHeight, 300.0 / 301.0);
    EXPECT_EQ(position->OrgPosition, TPoint(1000, 2000));
    EXPECT_EQ(position->NewPosition, TPoint(5000, 6000));
  }
}

}  // namespace
}  // namespace blankor::formdef
