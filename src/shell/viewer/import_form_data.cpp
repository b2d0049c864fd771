/*
 * Compares two snapshots of form data and finds snapshots in a list by position or by ID.
 */
#include "shell/viewer/import_form_data.h"

namespace blankor::shell {

// Stops at the first difference. A field added to the snapshot has to be added here too, or a
// change in it alone would count as none.
bool SameFormData(IImportFormData& a, IImportFormData& b) {
  return a.GetID() == b.GetID() && a.GetData() == b.GetData() && a.GetNotes() == b.GetNotes() &&
         a.GetFormSymbol() == b.GetFormSymbol() &&
         a.GetParentDataDocsID() == b.GetParentDataDocsID() &&
         a.GetChildDataDocsID() == b.GetChildDataDocsID() &&
         a.GetUpperCaseOutputText() == b.GetUpperCaseOutputText() &&
         a.GetDateSep() == b.GetDateSep() && a.GetDateFormat() == b.GetDateFormat() &&
         a.GetDecSep() == b.GetDecSep() && a.GetThSep() == b.GetThSep() &&
         a.GetFontName() == b.GetFontName() && a.GetFontStyles() == b.GetFontStyles() &&
         a.GetFontColor() == b.GetFontColor() &&
         a.GetAlwaysNullVisibleInCurrencyResult() == b.GetAlwaysNullVisibleInCurrencyResult() &&
         a.GetAlwaysNullVisibleInNumbersResult() == b.GetAlwaysNullVisibleInNumbersResult();
}

IntfPtr<IImportFormData> TImportFormsDatas::GetFormData(int32_t index) {
  return index >= 0 && index < Count() ? FormDataList[index] : nullptr;
}

IntfPtr<IImportFormData> TImportFormsDatas::FormDataByID(const QString& ID) {
  // A linear search in list order, so the earlier of two equal IDs wins. Items are dereferenced
  // unchecked, so the list must hold no null.
  for (const IntfPtr<IImportFormData>& item : FormDataList)
    if (item->GetID() == ID)
      return item;
  return nullptr;
}

}  // namespace blankor::shell
