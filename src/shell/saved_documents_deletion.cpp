#include "shell/saved_documents_deletion.h"

#include "shell/shell_utils.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kAllContexts = u"*"_s;

// Null when the identifier leads to no stored document.
IntfPtr<store::IPelvor_DataDoc> StoredDocument(store::IPelvor_DBManager& DBManager,
                                               const QString& UserID, const QString& ID,
                                               IntfPtr<store::IPelvor_DataFile>& File) {
  const IntfPtr<store::IPelvor_DataFileIndex> index =
      DBManager.GetDataFileIndex(UserID, kAllContexts);
  if (!index)
    return nullptr;
  File = DBManager.GetDataFile(index->GetFormSymbol(ID), UserID, kAllContexts);
  return File ? File->DataDocByID(ID) : nullptr;
}

QString KeptParagraph(const QStringList& Names, const QString& Reason) {
  if (Names.isEmpty())
    return {};
  if (Names.size() == 1)
    return u"Dokument %1\n\nnie został usunięty ponieważ użytkownik nie ma uprawnień do %2\n\n"_s
        .arg(Names.front(), Reason);
  QString list;
  for (const QString& name : Names)
    list += name + u'\n';
  return u"Poniższe dokumenty nie zostały usunięte ponieważ użytkownik nie ma uprawnień do "
         u"%1\n\n%2"_s.arg(Reason, list);
}

}  // namespace

TSavedDocumentsDeletion DeleteSavedDocuments(store::IPelvor_DBManager& DBManager,
                                             const QString& UserID, const QStringList& IDs,
                                             const TPermissionOfContext& Permission) {
  TSavedDocumentsDeletion result;
  for (auto it = IDs.crbegin(); it != IDs.crend(); ++it) {
    IntfPtr<store::IPelvor_DataFile> file;
    const IntfPtr<store::IPelvor_DataDoc> doc = StoredDocument(DBManager, UserID, *it, file);
    if (!doc)
      continue;
    const TKartotekaUserPermission right = Permission(doc->GetDataAreaID());
    if (right < TKartotekaUserPermission::kup_Create) {
      result.KeptNoRight << doc->GetUserCaption();
      continue;
    }
    if (GetDocApprovalFlags(*doc) &&
        right < TKartotekaUserPermission::kup_DeleteAndModifyDocApproved) {
      result.KeptApproved << doc->GetUserCaption();
      continue;
    }
    file->RemoveDataDoc(doc.get());
    result.Deleted << *it;
  }
  return result;
}

QString DeletionReportText(const TSavedDocumentsDeletion& Deletion) {
  QString text = KeptParagraph(Deletion.KeptNoRight, u"usuwania dokumentów."_s);
  const QString approved =
      KeptParagraph(Deletion.KeptApproved, u"usuwania zatwierdzonych dokumentów."_s);
  if (!text.isEmpty() && !approved.isEmpty())
    text += u"\n\n"_s;
  return text + approved;
}

}  // namespace blankor::shell
