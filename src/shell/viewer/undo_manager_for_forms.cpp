#include "shell/viewer/undo_manager_for_forms.h"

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

IntfPtr<IImportFormData> StoredEqual(IImportFormsDatas& current, IImportFormData& value) {
  for (int32_t i = 0; i < current.Count(); ++i)
    if (const IntfPtr<IImportFormData> item = current.GetFormData(i); SameFormData(*item, value))
      return item;
  return nullptr;
}

}  // namespace

void TUndoManagerForForms::Add(const QString& Caption,
                               const std::vector<IntfPtr<IImportFormData>>& Values,
                               bool SkipUnchanged) {
  DeleteAfterPosition();
  const IntfPtr<IImportFormsDatas>* current = Item();
  if (SkipUnchanged && current && SameSnapshot(**current, Values))
    return;
  IntfPtr<TImportFormsDatas> snapshot(core::New<TImportFormsDatas>());
  for (const IntfPtr<IImportFormData>& value : Values) {
    IntfPtr<IImportFormData> stored = current ? StoredEqual(**current, *value) : nullptr;
    snapshot->FormDataList.push_back(stored ? stored : value);
  }
  core::TUndoManager<IntfPtr<IImportFormsDatas>>::Add(Caption, snapshot);
}

}  // namespace blankor::shell
