// Undo snapshots of the window's documents.
#include "shell/viewer/documents_form.h"
#include "shell/viewer/undo_manager_for_forms.h"

namespace blankor::shell {
namespace {

IntfPtr<IImportFormData> SnapshotOf(IMojDokument& document) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  const IntfPtr<docview::IGorv5DefinicjaFormularza> definition = document.GetDefFormul();
  IntfPtr<TImportFormData> item(core::New<TImportFormData>());
  const bool modified = data->GetIsModified();
  item->SetID(data->GetID());
  item->SetData(data->GetAsString({}, {}));
  item->SetFormSymbol(definition ? definition->GetSymbol() : QString());
  item->SetParentDataDocsID(data->GetParentDataDocsID());
  item->SetChildDataDocsID(data->GetChildDataDocsID());
  item->SetAlias(data->GetAlias());
  item->SetUpperCaseOutputText(data->GetUpperCaseOutputText());
  item->SetDateSep(QString(data->GetDateChar()));
  item->SetDateFormat(data->GetDateFormat());
  item->SetDecSep(QString(data->GetDecimalChar()));
  item->SetThSep(QString(data->GetThousadChar()));
  item->SetFontName(data->GetFontNameForEdit());
  item->SetFontStyles(store::TFontStyles::fromInt(data->GetFontStylesForEdit()));
  item->SetFontColor(data->GetFontColorForEdit());
  item->SetAlwaysNullVisibleInCurrencyResult(data->GetAlwaysNullVisibleInCurrencyResult());
  item->SetAlwaysNullVisibleInNumbersResult(data->GetAlwaysNullVisibleInNumbersResult());
  data->SetIsModified(modified);
  return item;
}

}  // namespace

void TDocumentsForm::StoreToUndo(bool SameControl) {
  if (FNoStoreUndo || !FUndoManager)
    return;
  std::vector<IntfPtr<IImportFormData>> values;
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (document->GetDaneDokumentu())
      values.push_back(SnapshotOf(*document));
  FUndoManager->Add(QString(), values, SameControl);
}

void TDocumentsForm::ClearUndoManager() {
  if (FUndoManager)
    FUndoManager->Clear();
}

}  // namespace blankor::shell
