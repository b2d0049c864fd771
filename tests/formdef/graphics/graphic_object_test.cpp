/*
 * Checks the reference-counted graphic objects: the lists that hold them, the base object's ID,
 * hit test, text lookup and parent search, and elements with their attributes. Small subclasses at
 * the top override the virtual methods that the base classes call, so a test can watch objects
 * being freed, count lookups or supply children. A new object starts without references; a list,
 * an element or THeld takes one, and the object goes when the last is given back. Designs are
 * declared before the objects that point to them, so they are destroyed after them.
 */
#include "formdef/graphics/graphic_object.h"

#include <gtest/gtest.h>

#include <QHash>

#include "../graphic_fixtures.h"
#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/drawing/scaler.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/graphic_element.h"
#include "formdef/graphics/graphic_lists.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;
using testing::GraphicModelTest;
using testing::LoadGraphic;
using testing::TBox;
using testing::THeld;
using enum TGorv2BasicGraphState;

// Writes its name into a shared log when it goes.
class TProbe : public TGorv2BasicGraphNoAbstract {
 public:
  // The log is kept by reference and written in the destructor, so it must outlive the probe.
  // Tests therefore declare it before the lists that hold probes.
  TProbe(int32_t id, QStringList& log, QString name) : log_(log), name_(std::move(name)) {
    SetID(id);
  }
  ~TProbe() override { log_.append(name_); }

 private:
  QStringList& log_;
  QString name_;
};

// A figure that holds the elements it is given.
class TFigure : public TGorv2BasicGraphNoAbstract {
 public:
  explicit TFigure(QList<const TGorv2BasicGraph*> elements) : elements_(std::move(elements)) {}
  int32_t IndexOfElement(const TGorv2BasicGraph* element) const override {
    return static_cast<int32_t>(elements_.indexOf(element));
  }

 private:
  QList<const TGorv2BasicGraph*> elements_;
};

// A box with children, which the hit test asks in turn.
class TGroup : public TBox {
 public:
  // The children are plain pointers that the group does not own, so they must outlive it. An index
  // out of range gives null, as QList::value does.
  TGroup(TRect rect, QList<TGorv2BasicGraph*> children)
      : TBox(nullptr, rect), children_(children) {}
  int32_t ElementCount() const override { return static_cast<int32_t>(children_.size()); }
  TGorv2BasicGraph* GetElements(int32_t index) const override { return children_.value(index); }

 private:
  QList<TGorv2BasicGraph*> children_;
};

// Answers the texts it is given by element ID, counting the lookups.
class TTextDesign : public TGorv2FormulDesign {
 public:
  // The counter goes up before the search, so lookups that find nothing count too. The data ID is
  // appended to the text to show which one the caller passed.
  bool GetVisibleTextAndParamForElement(const TGorv2BasicGraph& element,
                                        const QString& formulDataID, QString& text,
                                        TRParamForFieldData&) override {
    ++lookups;
    if (!texts.contains(element.ID()))
      return false;
    text = texts.value(element.ID()) + u'@' + formulDataID;
    return true;
  }

  QHash<int32_t, QString> texts;
  int lookups = 0;
};

class TDerivedPen : public TGorv2Pen {
 protected:
  // GetDuplicate needs each class to make an instance of itself; without this override the copy
  // would not be a TDerivedPen. The new pen carries no reference yet, so the caller takes the
  // first.
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* design) const override {
    auto* pen = new TDerivedPen;
    pen->SetFormulDesign(design);
    return pen;
  }
};

// Leaves out the constructor of its own class.
class TUncopiable : public TBox {};

// --- Lists ---

TEST(BasicGraphList, ItemsKeepTheirOrderAndTheNewestOfEqualIDsAnswers) {
  QStringList freed;
  TProbe outside(0, freed, u"outside"_s);
  TGorv2BasicGraphList list;
  auto* first = new TProbe(7, freed, u"first"_s);
  auto* second = new TProbe(7, freed, u"second"_s);
  auto* third = new TProbe(2, freed, u"third"_s);
  EXPECT_EQ(list.Add(first), 0);
  EXPECT_EQ(list.Add(second), 1);
  list.Insert(0, third);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0), third);
  EXPECT_EQ(list.IndexOf(second), 2);
  // Both probes have ID 7; the one added later answers, although the insertion at 0 has moved them
  // to positions 1 and 2.
  EXPECT_EQ(list.ItemByID(7), second);
  EXPECT_EQ(list.ItemByID(2), third);
  EXPECT_EQ(list.ItemByID(3), nullptr);
  EXPECT_EQ(first->RefCount(), 1);
  // With three items, 3 is the last place to insert at, so 4 throws. The refused probe must not
  // have gained a reference, since it lives on the stack.
  EXPECT_THROW(list.Insert(4, &outside), platform::EListError);
  EXPECT_EQ(outside.RefCount(), 0);
  list.Clear();
  // Clear frees from the last position to the first.
  EXPECT_EQ(freed, (QStringList{u"second"_s, u"first"_s, u"third"_s}));
  EXPECT_EQ(list.Count(), 0);
}

TEST(BasicGraphList, LeavingTheListFreesOnlyWhatNothingElseHolds) {
  QStringList freed;
  TGorv2BasicGraphList list;
  TGorv2BasicGraphList other;
  auto* alone = new TProbe(1, freed, u"alone"_s);
  auto* shared = new TProbe(2, freed, u"shared"_s);
  auto* replaced = new TProbe(3, freed, u"replaced"_s);
  auto* replacement = new TProbe(4, freed, u"replacement"_s);
  list.Add(alone);
  list.Add(shared);
  list.Add(replaced);
  other.Add(shared);

  // Remove answers with the position the item had, or -1 when it is not in the list.
  EXPECT_EQ(list.Remove(shared), 1);
  EXPECT_EQ(list.Remove(shared), -1);
  EXPECT_EQ(shared->RefCount(), 1);
  EXPECT_EQ(list.Remove(alone), 0);
  EXPECT_EQ(freed, QStringList{u"alone"_s});

  // Putting an item in its own place must not drop its only reference on the way, which would free
  // it before it is stored again.
  list.SetItems(0, replaced);  // the item already there
  EXPECT_EQ(replaced->RefCount(), 1);
  list.SetItems(0, replacement);
  EXPECT_EQ(freed, (QStringList{u"alone"_s, u"replaced"_s}));
  EXPECT_EQ(list.ItemByID(3), nullptr);
  EXPECT_EQ(list.ItemByID(4), replacement);
  EXPECT_THROW(list.Items(1), platform::EListError);
  EXPECT_THROW(list.Add(nullptr), platform::EAssertionFailed);
  EXPECT_THROW(list.Remove(nullptr), platform::EAssertionFailed);
}

TEST(BasicGraphList, ReleaseAllFreesItemsHeldByOneAnotherAndByOutsiders) {
  QStringList freed;
  TGorv2BasicGraphList list;
  // The element comes first and holds the pen behind it, which a pass from
  // the last item would otherwise free under the element.
  auto* element = new TBox;
  auto* pen = new TGorv2Pen;
  element->AddAttribute(pen);
  list.Add(element);
  list.Add(pen);
  auto* held = new TProbe(9, freed, u"held"_s);
  list.Add(held);
  // These two references are never given back: ReleaseAll frees the object all the same, so
  // whoever holds one is left with a dead pointer.
  BasicAddRef(held);
  BasicAddRef(held);
  auto* twice = new TProbe(10, freed, u"twice"_s);
  list.Add(twice);
  list.Add(twice);
  const qsizetype alive = LiveEngineObjectsCount();
  list.ReleaseAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(freed, (QStringList{u"twice"_s, u"held"_s}));
  // The box and the pen write no log, so the live count covers them: box, pen, held and twice make
  // 4, with twice freed once despite its two places.
  EXPECT_EQ(LiveEngineObjectsCount(), alive - 4);
}

TEST_F(GraphicModelTest, AttributeListKeepsOneItemOfEachExactClass) {
  TGorv2ActualAttributesList list;
  auto* brush = new TGorv2Brush;
  auto* first = new TGorv2Pen;
  THeld second(new TGorv2Pen);
  auto* derived = new TDerivedPen;
  list.Add(first);
  list.Add(brush);
  const qsizetype alive = LiveEngineObjectsCount();
  // A second pen takes over the first one's place, so the answer is 0 and the brush stays at 1.
  // THeld keeps this pen alive independently of the list.
  EXPECT_EQ(list.Add(second.get()), 0);
  EXPECT_EQ(LiveEngineObjectsCount(), alive - 1);  // the first pen had no other holder
  // A derived class counts as a class of its own, so it is appended at 2 and replaces no pen.
  EXPECT_EQ(list.Add(derived), 2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.ItemByClass(u"TGorv2Pen"_s), second.get());
  EXPECT_EQ(list.ItemByClass(u"TDerivedPen"_s), derived);
  EXPECT_EQ(list.ItemByClass(u"TGorv2CustomPen"_s), nullptr);
  EXPECT_THROW(list.ItemByClass({}), platform::EAssertionFailed);
  // Inserting bypasses the one-per-class rule.
  list.Insert(0, new TGorv2Brush);
  EXPECT_EQ(list.Count(), 4);
}

// --- The base object ---

TEST(BasicGraph, IDParameterAndIDReport) {
  TGorv2FormulDesign design;
  TBox box(&design);
  box.SetState(bgs_transform | bgs_hide);
  // An empty value list is accepted and leaves ID at 0. It also drops the prepared flag but leaves
  // bgs_hide alone.
  EXPECT_TRUE(box.AddParamValues(u"ID"_s, {}));
  EXPECT_EQ(box.ID(), 0);
  EXPECT_EQ(box.State(), TGorv2BasicGraphStates(bgs_hide));

  QString symbol = u"stale"_s;
  TVariants values{1};
  bool isNull = false;
  // ID 0 means there is nothing to report: the answer is false and the stale outputs are emptied.
  EXPECT_FALSE(box.GetParamValues(0, symbol, values, isNull));
  EXPECT_TRUE(isNull);
  EXPECT_TRUE(symbol.isEmpty() && values.isEmpty());

  box.SetState(bgs_transform);
  EXPECT_FALSE(box.AddParamValues(u"id"_s, {5}));
  EXPECT_FALSE(box.AddParamValues(u"ID"_s, {QVariant()}));
  EXPECT_EQ(box.ID(), 0);
  // The flag is gone although both calls were refused, so a refusal does not mean that the state
  // is untouched.
  EXPECT_FALSE(box.State().testFlag(bgs_transform));
  EXPECT_TRUE(box.AddParamValues(u"ID"_s, {7}));
  EXPECT_TRUE(box.GetParamValues(0, symbol, values, isNull));
  EXPECT_EQ(symbol, u"ID"_s);
  EXPECT_EQ(values, TVariants{7});
  EXPECT_FALSE(isNull);
  EXPECT_FALSE(box.GetParamValues(1, symbol, values, isNull));

  // The design never hands out an ID its objects took.
  box.SetID(40);
  EXPECT_EQ(design.NewID(), 41);
  box.Clear();
  EXPECT_EQ(box.State(), TGorv2BasicGraphStates());
}

TEST(BasicGraph, HitTestNeedsTheBoundsAndThenTheOutlineOrAChild) {
  const TPaintParams params;
  const TRect bounds{0, 0, 100, 100};
  TBox noOutline(nullptr, bounds);
  EXPECT_FALSE(noOutline.PtIn(params, TPoint(50, 50)));

  // A triangle over the left half of the bounds.
  TBox triangle(nullptr, bounds, TPoints{{0, 0}, {50, 0}, {0, 100}});
  // On the slanted side x is 50 - y / 2. At y = 10 that is 45, so x = 10 is inside; at y = 60 it
  // is 20, so x = 60 is outside, though within the bounds.
  EXPECT_TRUE(triangle.PtIn(params, TPoint(10, 10)));
  EXPECT_FALSE(triangle.PtIn(params, TPoint(60, 60)));

  // The outline reaches to 200, beyond the bounds, so the bounds alone decide at 99 and 100.
  TBox square(nullptr, bounds, TPoints{{0, 0}, {200, 0}, {200, 200}, {0, 200}});
  EXPECT_TRUE(square.PtIn(params, TPoint(99, 99)));
  EXPECT_FALSE(square.PtIn(params, TPoint(100, 50)));  // right and bottom edges are outside
  EXPECT_FALSE(square.PtIn(params, TPoint(50, 100)));

  // Children answer for a group, whatever the group's own outline.
  TBox child(nullptr, {60, 60, 90, 90}, TPoints{{60, 60}, {90, 60}, {90, 90}, {60, 90}});
  TGroup group(bounds, {&noOutline, &child});
  // The first child has no outline and answers false, so the search must go on to the second. At
  // (20, 20) no child answers, though the point lies within the group's bounds.
  EXPECT_TRUE(group.PtIn(params, TPoint(70, 70)));
  EXPECT_FALSE(group.PtIn(params, TPoint(20, 20)));
}

TEST(BasicGraph, FieldTextIsLookedUpUntilALookupFindsNone) {
  TTextDesign design;
  design.texts.insert(5, u"12,50"_s);
  TPaintParams params;
  params.FormulDataID = u"D1"_s;

  // An object with ID 0 cannot be bound to a field, so no lookup is made.
  TBox unnumbered(&design);
  unnumbered.UpdateTextAndParam(params);
  EXPECT_EQ(design.lookups, 0);

  TBox field(&design);
  field.SetID(5);
  field.UpdateTextAndParam(params);
  EXPECT_EQ(field.Text(), u"12,50@D1"_s);

  TBox unbound(&design);
  unbound.SetID(6);
  unbound.UpdateTextAndParam(params);
  // The failed lookup has set bgs_NoTextChange, so this call asks nothing and the count stays at
  // 2: one for field, one for unbound. Clear lifts the flag, and the next call asks again.
  unbound.UpdateTextAndParam(params);
  EXPECT_EQ(design.lookups, 2);
  EXPECT_TRUE(unbound.State().testFlag(bgs_NoTextChange));
  unbound.Clear();
  unbound.UpdateTextAndParam(params);
  EXPECT_EQ(design.lookups, 3);

  TBox orphan;
  // This box has ID 0 as well, yet it throws, so the design is required before the ID is looked
  // at.
  EXPECT_THROW(orphan.UpdateTextAndParam(params), platform::EAssertionFailed);
  // A plain design binds no field yet.
  TGorv2FormulDesign plain;
  TBox element(&plain);
  element.SetID(5);
  element.UpdateTextAndParam(params);
  EXPECT_TRUE(element.State().testFlag(bgs_NoTextChange));
}

TEST(BasicGraph, ParentIsTheFirstFigureElseTheFirstPageHoldingTheObject) {
  TGorv2FormulDesign design;
  TBox inPage(&design);
  TBox inBoth(&design);
  TBox nowhere(&design);
  auto* figure = new TFigure({&inBoth});
  auto* page = new TFigure({&inPage, &inBoth});
  design.FigureDefsList().Add(new TFigure({}));
  design.FigureDefsList().Add(figure);
  design.PageDefsList().Add(page);
  // The first figure is empty, so the search has to pass over it. inBoth is held by a figure and a
  // page, and the figure wins; inPage is found only once the figures are exhausted.
  EXPECT_EQ(inPage.GetParentElement(), page);
  EXPECT_EQ(inBoth.GetParentElement(), figure);
  EXPECT_EQ(nowhere.GetParentElement(), nullptr);
  EXPECT_EQ(TBox().GetParentElement(), nullptr);
}

// --- Elements ---

TEST_F(GraphicModelTest, ElementLoadsTheAttributesItsAttrChildNames) {
  TGorv2FormulDesign design;
  for (const int32_t id : {3, 4, 5}) {
    auto* pen = new TGorv2Pen(&design);
    pen->SetID(id);
    pen->SetWidth(id * 10);
    design.AttributesList().Add(pen);
  }
  auto* brush = new TGorv2Brush(&design);
  brush->SetID(6);
  design.AttributesList().Add(brush);

  THeld element(new TBox);
  element->SetFormulDesign(&design);
  platform::TStringList text;
  text.SetText(
      u"<ROOT><RC ID=\"8\"><R>1,2,3,4</R><ATTR>3, 0, -2, x, 6, 5, 99</ATTR></RC></ROOT>"_s);
  EXPECT_TRUE(element->LoadFromStrings(text));
  EXPECT_EQ(element->ID(), 8);
  // The pens replace one another; unknown and non-positive IDs are passed over.
  ASSERT_EQ(element->AttributeCount(), 2);
  EXPECT_EQ(element->Attributes(0)->ID(), 5);
  EXPECT_EQ(element->Attributes(1), brush);
  EXPECT_EQ(element->AttributeByID(6), brush);
  EXPECT_EQ(element->AttributeByClass(u"TGorv2Pen"_s)->ID(), 5);
  // The loaded ID 8 is the highest the design has seen, so 9 comes next.
  EXPECT_EQ(design.NewID(), 9);

  TBox orphan;
  EXPECT_FALSE(orphan.LoadFromStrings(text));
  EXPECT_TRUE(orphan.ErrorsList().join(u' ').contains(u"UGorv2GraphicClasses"_s));
}

TEST_F(GraphicModelTest, ElementTransformsAndPaintsItsAttributesInOrder) {
  TGorv2MetaGraphic displayList;
  TPaintParams params;
  TBox empty;
  // The display list is required even when there are no attributes to go through.
  EXPECT_THROW(empty.TransformAttributes(params), platform::EAssertionFailed);
  EXPECT_THROW(empty.PaintAttributes(params), platform::EAssertionFailed);
  params.MetaGraphic = &displayList;
  EXPECT_TRUE(empty.TransformAttributes(params));
  EXPECT_TRUE(empty.Transform(params));
  EXPECT_TRUE(empty.CheckPaint(params));

  TBox element(nullptr, {0, 0, 10, 10});
  auto* pen = new TGorv2Pen;
  auto* brush = new TGorv2Brush;
  EXPECT_TRUE(element.AddAttribute(pen));
  EXPECT_TRUE(element.AddAttribute(brush));
  EXPECT_THROW(element.AddAttribute(nullptr), platform::EAssertionFailed);
  EXPECT_TRUE(element.Transform(params));
  EXPECT_TRUE(pen->State().testFlag(bgs_transform));
  EXPECT_TRUE(brush->State().testFlag(bgs_transform));
  element.Clear();
  EXPECT_FALSE(pen->State().testFlag(bgs_transform));

  // Painting works although Clear has just dropped the prepared state. The pen and brush records
  // must stand before the rectangle, because replay draws it with what was selected last.
  element.Paint(params);
  ASSERT_EQ(displayList.Count(), 3);
  EXPECT_NE(dynamic_cast<TMetaUsePen*>(&displayList.Records(0)), nullptr);
  EXPECT_NE(dynamic_cast<TMetaUseBrush*>(&displayList.Records(1)), nullptr);
  EXPECT_NE(dynamic_cast<TMetaRectangle*>(&displayList.Records(2)), nullptr);

  // Moving, turning and scaling reach the attributes.
  element.ScaleSize(TGorv2Scaler(2, 2));
  EXPECT_EQ(pen->Width(), 200);
}

TEST_F(GraphicModelTest, DuplicateCopiesTheElementWithCopiesOfItsAttributes) {
  TGorv2FormulDesign design;
  THeld element(new TBox(&design, {0, 0, 10, 10}));
  element->SetID(12);
  element->SetState(bgs_noSave | bgs_transform);
  auto* pen = new TGorv2Pen(&design);
  pen->SetWidth(35);
  pen->SetID(3);
  auto* brush = new TGorv2Brush(&design);
  brush->SetColor(RGB(1, 2, 3));
  element->AddAttribute(pen);
  element->AddAttribute(brush);

  EXPECT_EQ(element->GetDuplicate(false), element.get());
  THeld copy(dynamic_cast<TBox*>(element->GetDuplicate(true)));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(copy->ID(), 12);
  EXPECT_EQ(copy->FormulDesign(), &design);
  // bgs_noSave is copied, but the prepared flag is not.
  EXPECT_EQ(copy->State(), TGorv2BasicGraphStates(bgs_noSave));
  ASSERT_EQ(copy->AttributeCount(), 2);
  auto* penCopy = dynamic_cast<TGorv2Pen*>(copy->Attributes(0));
  auto* brushCopy = dynamic_cast<TGorv2Brush*>(copy->Attributes(1));
  ASSERT_TRUE(penCopy != nullptr && brushCopy != nullptr);
  EXPECT_NE(penCopy, pen);
  EXPECT_EQ(penCopy->Width(), 35);
  EXPECT_EQ(penCopy->ID(), 3);
  EXPECT_EQ(brushCopy->Color(), RGB(1, 2, 3));
  EXPECT_EQ(penCopy->RefCount(), 1);

  THeld uncopiable(new TUncopiable);
  const qsizetype alive = LiveEngineObjectsCount();
  EXPECT_THROW(uncopiable->GetDuplicate(true), platform::EAssertionFailed);
  // A refused duplicate must leave no half-made object behind.
  EXPECT_EQ(LiveEngineObjectsCount(), alive);
}

TEST_F(GraphicModelTest, ElementCanStopSharingOrDropItsAttributes) {
  THeld shared(new TGorv2Pen);
  THeld element(new TBox);
  auto* brush = new TGorv2Brush;
  element->AddAttribute(shared.get());
  element->AddAttribute(brush);
  EXPECT_EQ(shared->RefCount(), 2);
  element->DuplicateAttributes();
  EXPECT_EQ(shared->RefCount(), 1);
  EXPECT_NE(element->Attributes(0), shared.get());
  EXPECT_EQ(element->Attributes(0)->ClassName(), u"TGorv2Pen"_s);

  // DuplicateAttributes has freed the original brush, which only the element held, so the copy has
  // to be fetched and the old pointer not used again.
  TGorv2GraphicAttribute* ownBrush = element->Attributes(1);
  // A null in the list is passed over.
  element->RemoveAttributes({nullptr, ownBrush});
  EXPECT_EQ(element->AttributeCount(), 1);
  // An empty list means all attributes, not none.
  element->RemoveAttributes({});
  EXPECT_EQ(element->AttributeCount(), 0);
}

TEST(PaintParams, CanvasIsTheOneSetElseTheDisplayListsOne) {
  TPaintParams params;
  EXPECT_EQ(params.Canvas(), nullptr);
  TGorv2MetaGraphic displayList;
  TGorv2CustomCanvas attached;
  TGorv2CustomCanvas own;
  params.MetaGraphic = &displayList;
  EXPECT_EQ(params.Canvas(), nullptr);
  displayList.SetCanvas(&attached);
  EXPECT_EQ(params.Canvas(), &attached);
  // A canvas set here wins over the one attached to the display list, which stays attached.
  params.SetCanvas(&own);
  EXPECT_EQ(params.Canvas(), &own);
}

}  // namespace
}  // namespace blankor::formdef
