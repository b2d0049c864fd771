/*
 * Checks figures and pages as containers of elements: finding by ID, uniting rectangles,
 * duplicating, cloning, painting with corrections and collecting the elements under a point. The
 * tests build their pages in code from TRectBox elements, whose rectangles are known exactly.
 * Painting goes into a TGorv2MetaGraphic list passed in TPaintParams, and the recorded rectangles
 * are then compared with the expected ones.
 */
#include "formdef/figures/figure_definition.h"

#include <gtest/gtest.h>

#include "design_fixtures.h"
#include "formdef/corrections/field_corrections.h"
#include "formdef/graphics/paint_params.h"

namespace blankor::formdef {
namespace {

using testing::AddPage;
using testing::DesignTest;
using testing::RecordedRectangles;
using testing::TRectBox;

class FigureDefinitionTest : public DesignTest {
 protected:
};

TEST_F(FigureDefinitionTest, ElementByIDDescendsIntoChildren) {
  TGorv2PageDefinition* page = AddPage(design, 1);
  auto* figure = new TGorv2FigureDefinition(&design);
  page->AddElement(new TRectBox(&design, {0, 0, 10, 10}, 5));
  page->AddElement(figure);
  auto* nested = new TRectBox(&design, {0, 0, 10, 10}, 9);
  figure->AddElement(nested);

  EXPECT_EQ(page->ElementByID(9), nested);
  // The design finds the element through its page list, where AddPage has put the page.
  EXPECT_EQ(design.GetElementByID(9), nested);
  EXPECT_EQ(page->ElementByID(4), nullptr);
}

TEST_F(FigureDefinitionTest, RectangleUnitesOnlyElementsThatAreNotEmpty) {
  TGorv2FigureDefinition figure(&design);
  EXPECT_EQ(figure.GetRect({}, false), TRect());
  // This box is 850 high, so counting it would stretch the result from 50 to 900 in height.
  figure.AddElement(new TRectBox(&design, {50, 50, 50, 900}));  // no width
  figure.AddElement(new TRectBox(&design, {100, 200, 300, 400}));
  figure.AddElement(new TRectBox(&design, {-10, 250, 20, 260}));
  // Left -10 comes from the last box, the other three sides from the one before it.
  EXPECT_EQ(figure.GetRect({}, false), (TRect{-10, 200, 300, 400}));
}

TEST_F(FigureDefinitionTest, PageDuplicateWithoutCopyIsANewPageSharingItsElements) {
  TGorv2PageDefinition* page = AddPage(design, 1);
  auto* box = new TRectBox(&design, {0, 0, 10, 10}, 3);
  page->AddElement(box);

  // Even with false a page gives a new object, so both results have to be held. The flag decides
  // whether the elements are shared or copied.
  testing::THeld<TGorv2BasicGraph> shared(page->GetDuplicate(false));
  testing::THeld<TGorv2BasicGraph> copied(page->GetDuplicate(true));
  EXPECT_NE(shared.get(), page);
  EXPECT_EQ(shared->GetElements(0), box);
  EXPECT_NE(copied->GetElements(0), box);
  EXPECT_EQ(copied->GetElements(0)->ID(), 3);
}

TEST_F(FigureDefinitionTest, PageGeometryIsFixedOnceAsked) {
  TGorv2PageDefinition* page = AddPage(design, 1);
  page->AddElement(new TRectBox(&design, {0, 0, 100, 50}));
  EXPECT_EQ(page->GetRect({}, true), (TRect{0, 0, 100, 50}));
  // The outline is asked for before the move, since the first request is what fixes it.
  const TPoints outline = page->GetPoints({}, true, false);
  page->MovePosition(TPoint(1000, 1000));
  EXPECT_EQ(page->GetRect({}, true), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(page->GetPoints({}, true, false), outline);
}

TEST_F(FigureDefinitionTest, CloneShowsTheElementsOfItsSource) {
  TGorv2PageDefinition* page = AddPage(design, 1);
  page->AddElement(new TRectBox(&design, {0, 0, 100, 50}));
  testing::THeld<TGorv2ClonePageDefinition> first(new TGorv2ClonePageDefinition(&design));
  testing::THeld<TGorv2ClonePageDefinition> second(new TGorv2ClonePageDefinition(&design));

  // Without a source a clone counts as a page with no elements and returns empty geometry.
  EXPECT_EQ(second->ElementCount(), 0);
  EXPECT_EQ(second->GetRect({}, true), TRect());
  EXPECT_TRUE(second->GetPoints({}, true, true).isEmpty());

  first->SetSourcePageDefinition(page);
  // A clone given as source is replaced by its own source, so second refers to the page directly
  // and not to first.
  second->SetSourcePageDefinition(first.get());
  EXPECT_EQ(second->SourcePageDefinition(), page);
  EXPECT_EQ(second->ElementCount(), 1);

  TGorv2MetaGraphic list;
  TPaintParams params;
  params.MetaGraphic = &list;
  second->Paint(params);
  // The page has one box, so the clone must record exactly one rectangle.
  EXPECT_EQ(RecordedRectangles(list).size(), 1);

  // The clone keeps its source alive after the design lets it go.
  design.DeletePageDefinition(1);
  EXPECT_EQ(second->ElementCount(), 1);
}

// A correction of one dimension must not be lost: the other factor is 1.0.
TEST_F(FigureDefinitionTest, CorrectedElementsArePaintedAsMovedAndScaledCopies) {
  struct Case {
    double scaleWidth, scaleHeight;
    TPoints painted;
  };
  // The box is 100 by 50 and moves by 500 both ways to 600,700. Scaling keeps that corner: height
  // factor 0.5 gives 25 and a bottom of 725, width factor 2.0 gives 200 and a right edge of 800.
  const Case cases[] = {
      {1.0, 1.0, {{600, 700}, {700, 750}}},
      {1.0, 0.5, {{600, 700}, {700, 725}}},
      {2.0, 1.0, {{600, 700}, {800, 750}}},
      {0.5, 2.0, {{600, 700}, {650, 800}}},
  };
  for (const Case& c : cases) {
    TGorv2FigureDefinition figure(&design);
    auto* box = new TRectBox(&design, {100, 200, 200, 250}, 7);
    figure.AddElement(box);
    TGorv2IDBasicList corrections;
    auto* correction = new TCorrectPositionElement;
    // Corrections are matched to elements by ID, so this must be the ID of the box.
    correction->SetID(7);
    correction->OrgPosition = TPoint(100, 200);
    correction->NewPosition = TPoint(600, 700);
    correction->ScaleWidth = c.scaleWidth;
    correction->ScaleHeight = c.scaleHeight;
    corrections.Add(correction);

    TGorv2MetaGraphic list;
    TPaintParams params;
    params.MetaGraphic = &list;
    params.CorrectPositionsList = &corrections;
    figure.Paint(params);
    EXPECT_EQ(RecordedRectangles(list).value(0), c.painted) << c.scaleWidth << "x" << c.scaleHeight;
    // The correction is applied to a copy; if it changed the box itself, each further painting
    // would move and scale it again.
    EXPECT_EQ(box->rect(), (TRect{100, 200, 200, 250}));
  }
}

TEST_F(FigureDefinitionTest, HitListHoldsElementsUnderThePointAndTheirChildren) {
  TGorv2PageDefinition* page = AddPage(design, 1);
  auto* anonymous = new TRectBox(&design, {0, 0, 100, 100});
  auto* named = new TRectBox(&design, {50, 50, 150, 150}, 4);
  auto* group = new TGorv2FigureDefinition(&design);
  group->SetID(8);
  auto* inner = new TRectBox(&design, {60, 60, 70, 70});
  // The group has no rectangle of its own. It is hit because its child covers 60 to 70, which
  // includes 65.
  group->AddElement(inner);
  page->AddElement(anonymous);
  page->AddElement(named);
  page->AddElement(group);
  page->AddElement(new TRectBox(&design, {500, 500, 600, 600}, 6));

  TGorv2BasicGraphList all;
  // The box at 500 is missed. A group comes before its children in the list.
  page->GetElementsByPoint({}, TPoint(65, 65), all, false);
  ASSERT_EQ(all.Count(), 4);
  EXPECT_EQ(all.Items(0), anonymous);
  EXPECT_EQ(all.Items(1), named);
  EXPECT_EQ(all.Items(2), group);
  EXPECT_EQ(all.Items(3), inner);

  TGorv2BasicGraphList withID;
  // With true the first box drops out because it has no ID, while inner stays although it has none
  // either.
  page->GetElementsByPoint({}, TPoint(65, 65), withID, true);
  // Children count whatever their ID.
  ASSERT_EQ(withID.Count(), 3);
  EXPECT_EQ(withID.Items(0), named);
  EXPECT_EQ(withID.Items(1), group);
  EXPECT_EQ(withID.Items(2), inner);
}

}  // namespace
}  // namespace blankor::formdef
