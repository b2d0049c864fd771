// Deleting stored documents under the logged user's rights: documents the
// user may not delete, and approved ones the user may not delete, stay in
// the store and are named in the report.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "shell/login_manager.h"

namespace blankor::store {
class IPelvor_DBManager;
}

namespace blankor::shell {

struct TSavedDocumentsDeletion {
  // Identifiers of the documents removed from the store, in the order met.
  QStringList Deleted;
  // User captions of the documents kept.
  QStringList KeptNoRight;
  QStringList KeptApproved;
};

using TPermissionOfContext = std::function<TKartotekaUserPermission(const QString& context)>;

// Entries are taken from the last to the first; one whose index, data file
// or stored document is missing is skipped without a word. A document goes
// with the attachments it lists, a set whole, but for an attachment that
// another stored set lists too; a member the user may not delete keeps the
// whole set, named by its first document.
TSavedDocumentsDeletion DeleteSavedDocuments(store::IPelvor_DBManager& DBManager,
                                             const QString& UserID, const QStringList& IDs,
                                             const TPermissionOfContext& Permission);

// The text of the box that tells what was kept and why; empty when every
// document went.
QString DeletionReportText(const TSavedDocumentsDeletion& Deletion);

}  // namespace blankor::shell
