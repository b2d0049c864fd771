#include "shell/saved_documents_deletion.h"

#include "shell/shell_utils.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kAllContexts = u"*"_s;

// Null when the identifier leads to no stored document. An index row of
// a document that its table does not hold (left by a save killed between
// the two) gets a record for the time of its deletion, so that the delete
// takes the row away without waiting for the table to load again; such a
// row holds no document, so no right keeps it.
IntfPtr<store::IPelvor_DataDoc> StoredDocument(store::IPelvor_DBManager& DBManager,
                                               const QString& UserID, const QString& ID,
                                               IntfPtr<store::IPelvor_DataFile>& File,
                                               bool& Orphan) {
  Orphan = false;
  const IntfPtr<store::IPelvor_DataFileIndex> index =
      DBManager.GetDataFileIndex(UserID, kAllContexts);
  if (!index)
    return nullptr;
  const QString symbol = index->GetFormSymbol(ID);
  File = DBManager.GetDataFile(symbol, UserID, kAllContexts);
  if (!File)
    return nullptr;
  if (IntfPtr<store::IPelvor_DataDoc> doc = File->DataDocByID(ID))
    return doc;
  if (symbol.isEmpty())
    return nullptr;
  // Another program may have saved it since this table was read.
  File->Refresh();
  if (IntfPtr<store::IPelvor_DataDoc> doc = File->DataDocByID(ID))
    return doc;
  Orphan = true;
  return File->NewDataDoc(ID, symbol);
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
    bool orphan = false;
    const IntfPtr<store::IPelvor_DataDoc> doc =
        StoredDocument(DBManager, UserID, *it, file, orphan);
    if (!doc)
      continue;
    if (orphan) {
      file->RemoveDataDoc(doc.get());
      result.Deleted << *it;
      continue;
    }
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
