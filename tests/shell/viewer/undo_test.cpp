// The window's undo history: snapshots shared where nothing changed, none
// added for an unchanged window.
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_fixture.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;
using testing_support::SampleDocument;

// Builds one record of a snapshot from its ID, data and alias, so that the history can be fed by
// hand. The first tests add lists of such records and look at the count and at which objects the
// snapshots share. The window test then lets a form take the snapshots itself through its
// calculations.
IntfPtr<IImportFormData> Item(const QString& id, const QString& data, const QString& alias = {}) {
  IntfPtr<TImportFormData> item(core::New<TImportFormData>());
  item->SetID(id);
  item->SetData(data);
  item->SetAlias(alias);
  return item;
}

TEST(UndoManagerForForms, AnUnchangedStepIsSkippedEvenWhenOnlyTheAliasDiffers) {
  TUndoManagerForForms undo;
  undo.Add(u"a"_s, {Item(u"1"_s, u"x"_s, u"ZAL1"_s)}, true);
  // The alias does not take part in the comparison, so this step equals the one before and is
  // skipped.
  undo.Add(u"b"_s, {Item(u"1"_s, u"x"_s, u"ZAL2"_s)}, true);
  EXPECT_EQ(undo.Count(), 1);
  undo.Add(u"c"_s, {Item(u"1"_s, u"x"_s)}, false);
  EXPECT_EQ(undo.Count(), 2) << "without the flag every step counts";
}

TEST(UndoManagerForForms, ANewStepSharesTheItemsThatDidNotChange) {
  TUndoManagerForForms undo;
  undo.Add({}, {Item(u"1"_s, u"x"_s), Item(u"2"_s, u"y"_s)}, true);
  // Holding the first snapshot allows its items to be compared by pointer with those of the next
  // one.
  const IntfPtr<IImportFormsDatas> first = *undo.Item();
  // The order is swapped on purpose: unchanged items are found by their ID, not by their place, so
  // the new first item is the old second one.
  undo.Add({}, {Item(u"2"_s, u"y"_s), Item(u"1"_s, u"x"_s), Item(u"3"_s, u"z"_s)}, true);
  ASSERT_EQ(undo.Count(), 2);
  const IntfPtr<IImportFormsDatas> second = *undo.Item();
  EXPECT_EQ(second->GetFormData(0), first->GetFormData(1));
  EXPECT_EQ(second->GetFormData(1), first->GetFormData(0));
  EXPECT_EQ(second->GetFormData(2)->GetID(), u"3"_s);
}

TEST(UndoManagerForForms, ASkippedStepStillDropsWhatCouldBeRedone) {
  TUndoManagerForForms undo;
  undo.Add({}, {Item(u"1"_s, u"a"_s)}, true);
  undo.Add({}, {Item(u"1"_s, u"b"_s)}, true);
  ASSERT_TRUE(undo.Undo());
  // After the undo the history stands at "a", so adding "a" again brings no new snapshot. The "b"
  // ahead of it is dropped all the same, which leaves one.
  undo.Add({}, {Item(u"1"_s, u"a"_s)}, true);
  EXPECT_EQ(undo.Count(), 1);
  EXPECT_FALSE(undo.CanRedo());
}

class WindowUndo : public testing_support::ViewerTest {};

TEST_F(WindowUndo, EveryCalculationThatChangedSomethingLeavesOneSnapshot) {
  TDocumentsForm* form = NewForm();
  const SampleDocument sample = OpenSample(*form);
  // Marks the only document and calculates it, as the window does after an edit.
  const auto calculate = [form] {
    form->ToCalculate(form->GetMojeDokumenty(0), false, false);
    form->CalculateMojeDokumenty(false, false, false);
  };
  sample.Type(u"10"_s, u"1000"_s);
  calculate();
  // Nothing was typed since the last calculation, so this one must not add a snapshot.
  calculate();
  EXPECT_EQ(form->UndoManager()->Count(), 1);
  sample.Type(u"10"_s, u"2000"_s);
  calculate();
  ASSERT_EQ(form->UndoManager()->Count(), 2);
  const IntfPtr<IImportFormData> taken = (*form->UndoManager()->Item())->GetFormData(0);
  EXPECT_EQ(taken->GetID(), sample.data->GetID());
  EXPECT_EQ(taken->GetFormSymbol(), testing_support::SampleSymbol());
  EXPECT_TRUE(taken->GetData().contains(u"2000"_s));

  // Cleared first, so that the check below would notice if taking the snapshot marked the document
  // as modified. Passing false stores the step although nothing changed.
  sample.data->SetIsModified(false);
  form->StoreToUndo(false);
  EXPECT_EQ(form->UndoManager()->Count(), 3);
  EXPECT_FALSE(sample.data->GetIsModified()) << "taking a snapshot changes nothing";

  // With this switch on, even a calculation that changes a value leaves the history at three.
  form->SetNoStoreUndo(true);
  sample.Type(u"10"_s, u"3000"_s);
  calculate();
  EXPECT_EQ(form->UndoManager()->Count(), 3);
}

}  // namespace
}  // namespace blankor::shell
