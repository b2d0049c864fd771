// Undo snapshots of the window's documents, and the undo and redo
// commands over them.
#include "calc/doc/value_scope.h"
#include "docview/editors/fed_words.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/view_seams.h"
#include "platform/exceptions.h"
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
  item->SetNotes(data->GetNotes());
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

// The data text leaves out what is not saved, computed fields among them:
// the documents are recalculated as after loading, so that every field,
// sum and error is as it was at the snapshot.
void TDocumentsForm::StepUndoHistory(bool Back) {
  const calc::TValueScope noSnapshots(FNoStoreUndo, true);
  if (!(Back ? FUndoManager->Undo() : FUndoManager->Redo()))
    return;
  if (const IntfPtr<IImportFormsDatas>* snapshot = FUndoManager->Item())
    LoadForms(snapshot->get(), QString(), true, true, false);
  // A value undone leaves no suggestion, also when no editor opens after.
  docview::FedWords().TakeBackUnkept();
}

void TDocumentsForm::RestoreFromUndo() {
  if (docview::IMainFieldEditor* editor = ActivePagesViewer()->GetFieldEditor();
      editor && editor->CanUndo()) {
    editor->Undo();
    UpdateMenu();
    return;
  }
  StepUndoHistory(true);
  UpdateMenu();
}

void TDocumentsForm::RestoreFromRedo() {
  if (docview::IMainFieldEditor* editor = ActivePagesViewer()->GetFieldEditor();
      editor && editor->CanRedo()) {
    editor->Redo();
    UpdateMenu();
    return;
  }
  StepUndoHistory(false);
  UpdateMenu();
}

// A failed step leaves the documents as the reload left them; the command
// itself must not end the event loop.
void TDocumentsForm::mUndoClick() {
  try {
    RestoreFromUndo();
  } catch (const platform::Exception&) {
  }
}

void TDocumentsForm::mRedoClick() {
  try {
    RestoreFromRedo();
  } catch (const platform::Exception&) {
  }
}

void TDocumentsForm::StoreToUndo(bool SameControl) {
  if (FNoStoreUndo || !FUndoManager)
    return;
  std::vector<IntfPtr<IImportFormData>> values;
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    if (document->GetDaneDokumentu())
      values.push_back(SnapshotOf(*document));
  FUndoManager->Add(QString(), values, SameControl);
  UpdateMenu();
}

void TDocumentsForm::ClearUndoManager() {
  if (FUndoManager)
    FUndoManager->Clear();
}

}  // namespace blankor::shell
