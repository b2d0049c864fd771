/*
 * Keeps undo snapshots of form data within a byte budget. Add cuts off the records after the
 * current position, builds a snapshot that reuses equal items of the current one, and notes in
 * FCosts the bytes of the new items alone. The records live in the base class and FCosts beside
 * them, so SyncCosts has to run after records are dropped from the end and before costs are summed
 * or appended.
 */
#include "shell/viewer/undo_manager_for_forms.h"

#include <numeric>

namespace blankor::shell {
namespace {

bool SameSnapshot(IImportFormsDatas& current, const std::vector<IntfPtr<IImportFormData>>& values) {
  if (current.Count() != static_cast<int32_t>(values.size()))
    return false;
  for (int32_t i = 0; i < current.Count(); ++i)
    if (!SameFormData(*current.GetFormData(i), *values[static_cast<size_t>(i)]))
      return false;
  return true;
}

// Matching goes by content, not by position, so an item that moved within the list is still
// shared.
IntfPtr<IImportFormData> StoredEqual(IImportFormsDatas& current, IImportFormData& value) {
  for (int32_t i = 0; i < current.Count(); ++i)
    if (const IntfPtr<IImportFormData> item = current.GetFormData(i); SameFormData(*item, value))
      return item;
  return nullptr;
}

int64_t SnapshotSize(IImportFormsDatas& snapshot) {
  int64_t size = 0;
  for (int32_t i = 0; i < snapshot.Count(); ++i)
    size += FormDataSize(*snapshot.GetFormData(i));
  return size;
}

}  // namespace

int64_t FormDataSize(IImportFormData& item) {
  // The fixed fields and the item itself, then its texts.
  constexpr int64_t kItemOverhead = 256;
  int64_t chars = 0;
  for (const QString& text :
       {item.GetData(), item.GetID(), item.GetFormSymbol(), item.GetParentDataDocsID(),
        item.GetChildDataDocsID(), item.GetAlias(), item.GetDateFormat(), item.GetFontName(),
        item.GetNotes()})
    chars += text.size();
  // Texts of ten characters in all give 256 + 10 * 2 = 276 bytes.
  return kItemOverhead + chars * static_cast<int64_t>(sizeof(char16_t));
}

void TUndoManagerForForms::Add(const QString& Caption,
                               const std::vector<IntfPtr<IImportFormData>>& Values,
                               bool SkipUnchanged) {
  // The steps that could be redone go first, even when the unchanged snapshot is then skipped.
  DeleteAfterPosition();
  SyncCosts();
  const IntfPtr<IImportFormsDatas>* current = Item();
  if (SkipUnchanged && current && SameSnapshot(**current, Values))
    return;
  IntfPtr<TImportFormsDatas> snapshot(core::New<TImportFormsDatas>());
  int64_t cost = 0;
  for (const IntfPtr<IImportFormData>& value : Values) {
    IntfPtr<IImportFormData> stored = current ? StoredEqual(**current, *value) : nullptr;
    // A shared item adds nothing, since an earlier record already carries its bytes.
    if (!stored)
      cost += FormDataSize(*value);
    snapshot->FormDataList.push_back(stored ? stored : value);
  }
  core::TUndoManager<IntfPtr<IImportFormsDatas>>::Add(Caption, snapshot);
  FCosts.push_back(cost);
  KeepWithinBudget();
}

void TUndoManagerForForms::DropCurrent() {
  // When there is no step back, a single record is dropped by emptying the history, and an empty
  // history stays as it is.
  if (!Undo()) {
    if (Count() == 1)
      Clear();
    return;
  }
  DeleteAfterPosition();
  SyncCosts();
}

int64_t TUndoManagerForForms::MemoryUsed() {
  SyncCosts();
  return std::accumulate(FCosts.begin(), FCosts.end(), int64_t{0});
}

// Clear and the steps dropped after an undo leave fewer records than costs.
void TUndoManagerForForms::SyncCosts() {
  FCosts.resize(static_cast<size_t>(Count()));
}

void TUndoManagerForForms::KeepWithinBudget() {
  // Position() > 0 spares the current record. Take a budget of 60 and costs 40, 10 and 30, the
  // last one current: the sum 80 drops the first. If the second takes 45 bytes on its own, 45 + 30
  // = 75 drops it too, and the loop ends with the current record whatever its size.
  while (MemoryUsed() > FMemoryBudget && Position() > 0) {
    DeleteFirst();
    FCosts.erase(FCosts.begin());
    // The new oldest record now holds alone what it shared with the one
    // dropped.
    FCosts.front() = SnapshotSize(**ItemAt(0));
  }
}

}  // namespace blankor::shell
