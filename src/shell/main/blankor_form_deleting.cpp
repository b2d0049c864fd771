// Deleting stored documents chosen in the saved-documents chooser.
#include "core/app/message_boxes.h"
#include "core/app/wait_cursor.h"
#include "dialogs/dialog_services.h"
#include "platform/message_box.h"
#include "shell/main/blankor_form.h"
#include "shell/saved_documents_deletion.h"
#include "shell/viewer/documents_forms_list.h"

namespace blankor::shell {

// Deletion is split in two. The click handler only sets the delete mode and opens the chooser,
// while DeleteDaneDokumentow takes a list of entries, deletes them within one buffered stretch of
// store work and then updates the open copies, the user's history and the report from the result.
void TBlankorForm::mDeleteSelectedClick() {
  FWyborDanychOpenMode = TOpenMode::om_Delete;
  OpenForms();
}

void TBlankorForm::DeleteDaneDokumentow(const dialogs::TDatasList& DatasList) {
  store::IPelvor_DBManager* manager = DBManager();
  if (!manager)
    return;
  const core::TWaitCursor wait;
  QStringList ids;
  for (const dialogs::TRDatasList& entry : DatasList)
    ids << entry.DocID;
  TSavedDocumentsDeletion deletion;
  // Each BeginBuffered needs its EndBuffered, so the catch block closes the buffering before it
  // rethrows. After an exception none of the follow-up below runs.
  manager->BeginBuffered();
  try {
    deletion = DeleteSavedDocuments(*manager, QString(), ids, &dialogs::GetUserPermission);
  } catch (...) {
    manager->EndBuffered();
    throw;
  }
  manager->EndBuffered();
  // The loop follows the result, not the request: an identifier missing from Deleted keeps its
  // history entry.
  for (const QString& id : deletion.Deleted) {
    // An open copy, in this window or another, can be saved again: its
    // close asks about it.
    if (TDocumentsFormsList* windows = DocumentsFormsList())
      for (int32_t i = 0; i < windows->Count(); ++i)
        if (const IntfPtr<IMojDokument> open =
                windows->GetItems(i)->MojDokumentByDaneDokumentuID(id))
          open->GetDaneDokumentu()->SetIsModified(true);
    if (FUserProfile)
      FUserProfile->GetHistoryOpenedData()->Remove(id);
  }
  if (const QString report = DeletionReportText(deletion); !report.isEmpty())
    core::MessageBoxByIcon(report, platform::MB_ICONINFORMATION);
}

}  // namespace blankor::shell
