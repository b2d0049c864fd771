// The definition's element index and flat list, removal, page numbers and
// copies.
#include <gtest/gtest.h>

#include "docview/definition_loading.h"
#include "docview/model/shapes.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::Definition;
using testing_support::ElementAs;
using testing_support::Load;

// Two polylines under one ID, then a third of its own, on one page.
const QString TwoUnderOneID = Definition(
    u"<GRAPHICS><PD ID=\"1\"><PL ID=\"5\"><XY>1,1,2,2</XY></PL>"
    "<PL ID=\"5\"><XY>3,3,4,4</XY></PL><PL ID=\"6\"><XY>5,5,6,6</XY></PL></PD></GRAPHICS>"_s);

// Polylines 5, 5 and 6 load in that order, so the index answers 5 with the second one, while the
// page walks its children and stops at the first. An ID of 0 has no entry in the index, yet an
// element without an ID that is asked for 0 finds itself.
TEST(DefinitionModel, IndexAnswersTheLastRegisteredAndAWalkTheFirst) {
  const auto definition = Load(TwoUnderOneID);
  ASSERT_TRUE(definition);
  auto* page = ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 1);
  EXPECT_EQ(page->GetElementy(1), definition->ElementByID(5));
  EXPECT_EQ(page->FindByID(5)->MainObject(), page->GetElementy(0));
  EXPECT_EQ(definition->ElementByID(0), nullptr);
  IntfPtr<TGorv5PolyLine> withoutID(core::New<TGorv5PolyLine>());
  // The two casts lead to the element interface by way of the element base class, so that the
  // address compared is that of the same interface FindByID returns.
  EXPECT_EQ(withoutID->FindByID(0).get(),
            static_cast<IGorv5ElementFormularza*>(
                static_cast<TGorv5ElementFormularza*>(withoutID.get())));
  // The highest ID in the definition is 6, which makes the next free one 7. The polyline created
  // above was never added and has no ID to count.
  EXPECT_EQ(definition->NewID(), 7);
}

// Two elements share ID 5, so taking out the one the index answers with has to bring the other one
// forward and not leave 5 unanswered.
TEST(DefinitionModel, RemovalKeepsEveryOtherIDAnswering) {
  const auto definition = Load(TwoUnderOneID);
  auto* page = ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 1);
  TGorv5ElementFormularza* last = definition->ElementByID(5);
  TGorv5ElementFormularza* first = page->GetElementy(0);
  TGorv5ElementFormularza* six = definition->ElementByID(6);
  // The definition's composite table removes from the index too.
  IGorv5ElementZlozony& composite = *definition;
  EXPECT_EQ(composite.ElementyCount(), 1) << "the drawing";
  // The result is the position the element had in the flat list. The polylines stand at 0, 1 and
  // 2, the page at 3 and the drawing at 4, and the second polyline is at 1.
  EXPECT_EQ(composite.RemoveElement(last), 1);
  EXPECT_EQ(definition->ElementByID(5), first);
  EXPECT_EQ(definition->ElementByID(6), six);
  // The page started with three polylines. Removal through the definition therefore takes the
  // element out of its page as well as out of the list and the index.
  EXPECT_EQ(page->ElementyCount(), 2);
  // Null is answered with -1, which cannot be mistaken for a position in the list.
  EXPECT_EQ(definition->RemoveElement(nullptr), -1);
  EXPECT_EQ(definition->RemoveElement(first), 0);
  EXPECT_EQ(definition->ElementByID(5), nullptr);
  // Five entries less the two removed leaves the polyline 6, the page and the drawing.
  EXPECT_EQ(definition->Definition()->FlatElementCount(), 3);
}

// Adding an element that is already in the list returns its present position and appends nothing.
TEST(DefinitionModel, ALoadedElementAddedAgainKeepsItsPlace) {
  const auto definition = Load(TwoUnderOneID);
  TGorv5DefinicjaFormularza& model = *definition->Definition();
  const qsizetype count = model.FlatElementCount();
  // Entered as loaded: the polylines in turn, then the page and the drawing.
  EXPECT_EQ(model.AddElement(definition->ElementByID(6)), 2);
  // The page stands behind its own polylines because an element is entered after its children.
  EXPECT_EQ(model.AddElement(definition->ElementByID(1)), 3);
  EXPECT_EQ(model.FlatElementCount(), count);
  IntfPtr<TGorv5PolyLine> added(core::New<TGorv5PolyLine>());
  // The ID is set before the element is added, and the index then answers for 8 without a further
  // call.
  added->SetID(8);
  // The list holds five entries, so the new polyline lands at position 5. The second call reports
  // 5 again, and the count below grows by one, not two.
  EXPECT_EQ(model.AddElement(added.get()), count);
  EXPECT_EQ(model.AddElement(added.get()), count);
  EXPECT_EQ(definition->ElementByID(8), added.get());
  EXPECT_EQ(model.FlatElementCount(), count + 1);
}

TEST(DefinitionModel, DrawingGivesUpItsListsToTheDefinition) {
  const auto definition = Load(
      Definition(u"<GRAPHICS><PD ID=\"1\"/></GRAPHICS><FIELDSDEF><SF><S>a</S></SF></FIELDSDEF>"_s));
  IGorv5DefinicjaRysunkuFormularza* drawing = definition->GetDefinicjaRysunkuFormularza();
  TGorv5DefinicjaPolDanych* fields = definition->Definition()->GetDefinicjaPolDanych();
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->FindBySymbol(u"a"_s)->DefinicjaFormularza(), definition);
  // The field list is asked of the definition but can be removed through the drawing. Afterwards
  // the definition's own getter gives null, so both work on one list and nothing stale is kept.
  EXPECT_EQ(drawing->RemoveElement(fields), 0);
  EXPECT_EQ(definition->GetDefinicjaPolDanych(), nullptr);
}

// The page numbers are read before the drawing exists and have to be held until its pages are
// there. Each pair is an element's ID followed by the page number.
TEST(DefinitionModel, PageNumbersWaitForTheDrawingAndIgnoreOtherElements) {
  const auto definition =
      Load(Definition(u"<DP>\"\"1,3\",\"2,4\"\"</DP><GRAPHICS><PD ID=\"1\">"
                      "<PL ID=\"2\"><XY>0,0,1,1</XY></PL></PD></GRAPHICS>"_s));
  ASSERT_TRUE(definition);
  // The pair 1,3 gives page 1 the number 3. The pair 2,4 names a polyline and changes no page, but
  // it still counts among the two entries below.
  EXPECT_EQ(ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, 1)->GetPageNumber(), 3);
  EXPECT_EQ(definition->Definition()->DefPagesNum().Count(), 2);
}

// Four pages; a line on the first carries the third page's ID and a figure
// on the second holds a rectangle under the fourth's.
const QString PagesWithSharedIDs = Definition(
    u"<GRAPHICS><PD ID=\"1\"><PL ID=\"3\"><XY>0,0,1,1</XY></PL></PD>"
    "<PD ID=\"2\"><FD ID=\"4\"><RC ID=\"6\"><R>0,0,5,5</R></RC></FD></PD>"
    "<PD ID=\"3\"/><PD ID=\"6\"/></GRAPHICS>"
    "<DP>\"\"2,7\",\"3,8\",\"6,9\",\"2,10\",\"1,5\",\"4,1\"\"</DP>"_s);

// Each entry goes to the first element the drawing's walk meets under its ID, and it is lost when
// that element is not a page. Page 2 is named twice, with 7 and then 10, and ends with 10. The 8
// meant for page 3 meets the line on page 1 instead, so page 3 keeps 0.
TEST(DefinitionModel, PageNumbersGoToThePagesTheDrawingsSearchFindsFirst) {
  const auto definition = Load(PagesWithSharedIDs);
  ASSERT_TRUE(definition);
  const auto pageNumber = [&](int32_t id) {
    return ElementAs<TGorv5DefinicjaRysunkuStrony>(*definition, id)->GetPageNumber();
  };
  EXPECT_EQ(pageNumber(1), 5);
  EXPECT_EQ(pageNumber(2), 10) << "the later entry";
  EXPECT_EQ(pageNumber(3), 0) << "the line comes first";
  EXPECT_EQ(pageNumber(6), 0) << "the figure's rectangle comes first";
}

// The drawing walks its tree, the definition answers from its index.
TEST(DefinitionModel, OneWalkForSeveralIDsAnswersAsASearchForEach) {
  const auto definition = Load(PagesWithSharedIDs);
  ASSERT_TRUE(definition);
  TGorv5DefinicjaFormularza& root = *definition->Definition();
  // Both ways of searching are held to the same rule: whatever the one pass finds must agree with
  // single searches begun at the same element.
  for (TGorv5ElementFormularza* searched :
       {static_cast<TGorv5ElementFormularza*>(root.GetDefinicjaRysunkuFormularza()),
        static_cast<TGorv5ElementFormularza*>(&root)}) {
    QVarLengthArray<TSoughtID, 16> sought;
    // The order is mixed, 6 comes twice and nothing carries 9 or 12. A repeated ID must be filled
    // in at both places. For 0 the two starting points may differ, since a walk can meet an
    // element without an ID while the index has none.
    for (const int32_t id : {6, 0, 3, 9, 4, 1, 6, 2, 12})
      sought.append({id});
    // The second argument is the number of entries still open at the start, and the result is how
    // many remain open after the walk.
    const qsizetype open = searched->MeetByID(sought, sought.size());
    qsizetype notFound = 0;
    for (const TSoughtID& entry : sought) {
      const IntfPtr<IGorv5ElementFormularza> alone = searched->FindByID(entry.id);
      notFound += alone == nullptr ? 1 : 0;
      // Both answers are reduced to their main object, because one object can be reached through
      // several interfaces with different addresses.
      EXPECT_EQ(entry.found == nullptr ? nullptr : entry.found->MainObject(),
                alone == nullptr ? nullptr : alone->MainObject())
          << entry.id;
    }
    EXPECT_EQ(open, notFound);
  }
}

TEST(DefinitionModel, CopyStartsWithoutAnIDAndSharesAttributes) {
  const auto definition =
      Load(Definition(u"<GRAPHICS><PD ID=\"1\"><PEN><W>3</W><C>1</C></PEN>"
                      "<FRC ID=\"2\"><R>0,0,10,10</R><FS>x</FS></FRC></PD></GRAPHICS>"_s));
  auto* source = ElementAs<TGorv5FieldRectangle>(*definition, 2);
  IntfPtr<TGorv5FieldRectangle> copy(core::New<TGorv5FieldRectangle>());
  // Assign takes over the field symbol, the rectangle and the parent but leaves the ID at 0, so
  // the copy cannot answer for its source's ID. The pen is the same object in both, not a second
  // one.
  copy->Assign(source);
  EXPECT_EQ(copy->GetID(), 0);
  EXPECT_EQ(copy->GetPen(), source->GetPen());
  EXPECT_EQ(copy->GetFieldSymbol(), u"x"_s);
  EXPECT_EQ(copy->GetRect(), (TRect{0, 0, 10, 10}));
  // The rectangle is held by value, unlike the pen, so moving the copy leaves the source where it
  // was.
  copy->Offset(5, 5);
  EXPECT_EQ(source->GetRect(), (TRect{0, 0, 10, 10}));
  EXPECT_EQ(copy->ParentObject(), source->ParentObject());
}

TEST(DefinitionModel, ChildrenOutliveTheirCompositeWithoutAParent) {
  IntfPtr<TGorv5PolyLine> child;
  {
    const auto definition = Load(TwoUnderOneID);
    // This reference alone keeps the polyline alive once the block ends and the definition goes.
    // Its links to the page and the definition must then be cleared, or they would point at
    // destroyed objects.
    child = ElementAs<TGorv5PolyLine>(*definition, 6);
  }
  EXPECT_EQ(child->ParentObject(), nullptr);
  EXPECT_EQ(child->DefinicjaFormularza(), nullptr);
}

// Reached through any of its interfaces, an element answers as itself: the
// interfaces' own copies of the element operations run the object's.
TEST(DefinitionModel, ElementsAnswerAlikeThroughEachOfTheirInterfaces) {
  const auto definition =
      Load(Definition(u"<GRAPHICS><PD ID=\"1\"><PEN><W>7</W><C>1</C></PEN><LY><S>A</S></LY>"
                      "<FRC ID=\"2\"><R>0,0,10,10</R><FS>a</FS></FRC></PD></GRAPHICS>"
                      "<DATASECTIONS><DS ID=\"D\">\"Dane\"</DS></DATASECTIONS>"
                      "<FIELDSDEF><SF ID=\"3\"><S>a</S><GID>2</GID><DS>D</DS></SF></FIELDSDEF>"_s));
  ASSERT_TRUE(definition);
  IGorv5DefinicjaPolDanych* fields = definition->GetDefinicjaPolDanych();
  ASSERT_EQ(fields->ElementyCount(), 1);
  IGorv5DefinicjaPolaDanych* field = fields->FindBySymbol(u"a"_s);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->GetID(), 3);
  EXPECT_EQ(fields->GetElementy(0), definition->ElementByID(3));

  IGorv5ListaDefinicjiSekcjiDanych* sections = definition->GetListaDefinicjiSekcjiDanych();
  ASSERT_EQ(sections->ElementyCount(), 1);
  EXPECT_EQ(sections->FindByIDSection(u"D"_s), field->GetDataSection());
  EXPECT_EQ(field->GetDataSection()->Nazwa(), u"Dane"_s);

  ASSERT_EQ(field->ElementSkojarzonyCount(), 1);
  // The GID of the field names rectangle 2, so the field's first associated graphic and the
  // rectangle found by ID are one object seen through two interfaces. The loop below asks both the
  // same questions.
  IGorv5ElementGraficzny* graphic = field->GetElementSkojarzony(0);
  IGorv5FieldRectangle* rectangle = ElementAs<TGorv5FieldRectangle>(*definition, 2);
  ASSERT_TRUE(rectangle);
  for (IGorv5ElementGraficzny* view : {graphic, static_cast<IGorv5ElementGraficzny*>(rectangle)}) {
    EXPECT_EQ(view->GetID(), 2);
    EXPECT_EQ(view->GetPen()->GetWidth(), 7);
    EXPECT_EQ(view->GetLayer(), definition->GetDefinicjaRysunkuFormularza()->LayerBySymbol(u"A"_s));
    EXPECT_EQ(view->FindByID(2)->GetID(), 2);
  }
  // An attribute that is none is ignored, whichever table is asked.
  rectangle->SetPen(nullptr);
  EXPECT_EQ(graphic->GetPen()->GetWidth(), 7);
}

}  // namespace
}  // namespace blankor::docview
