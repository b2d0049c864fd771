#include "shell/saved_documents_deletion.h"

#include <algorithm>
#include <vector>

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

// A stored document of a set, with its table.
struct TSetMember {
  QString ID;
  IntfPtr<store::IPelvor_DataFile> File;
  IntfPtr<store::IPelvor_DataDoc> Doc;
  bool Orphan = false;
};

// True while another stored document, outside the set, lists the
// attachment as its own.
bool ListedElsewhere(store::IPelvor_DBManager& DBManager, const QString& UserID,
                     store::IPelvor_DataDoc& Attachment, const std::vector<TSetMember>& Set) {
  const IntfPtr<store::IPelvor_DataFileIndex> index =
      DBManager.GetDataFileIndex(UserID, kAllContexts);
  for (const QString& parent : LinkedDocumentIDs(Attachment.GetParentDataDocsID())) {
    const bool inSet = std::any_of(Set.begin(), Set.end(),
                                   [&parent](const TSetMember& m) { return m.ID == parent; });
    if (!inSet && index && !index->GetFormSymbol(parent).isEmpty())
      return true;
  }
  return false;
}

// The document and, depth first, the attachments it lists that no other
// stored set holds too: a set is deleted whole.
void CollectSet(store::IPelvor_DBManager& DBManager, const QString& UserID, TSetMember Member,
                std::vector<TSetMember>& Set) {
  const QStringList children =
      Member.Orphan ? QStringList() : LinkedDocumentIDs(Member.Doc->GetChildDataDocsID());
  Set.push_back(std::move(Member));
  for (const QString& child : children) {
    if (std::any_of(Set.begin(), Set.end(),
                    [&child](const TSetMember& m) { return m.ID == child; }))
      continue;
    TSetMember attachment{child, nullptr, nullptr, false};
    attachment.Doc = StoredDocument(DBManager, UserID, child, attachment.File, attachment.Orphan);
    if (attachment.Doc &&
        (attachment.Orphan || !ListedElsewhere(DBManager, UserID, *attachment.Doc, Set)))
      CollectSet(DBManager, UserID, std::move(attachment), Set);
  }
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
    TSetMember main{*it, nullptr, nullptr, false};
    main.Doc = StoredDocument(DBManager, UserID, *it, main.File, main.Orphan);
    if (!main.Doc)
      continue;
    const QString caption = main.Doc->GetUserCaption();
    std::vector<TSetMember> set;
    CollectSet(DBManager, UserID, std::move(main), set);
    // Any member the user may not delete keeps the whole set.
    bool noRight = false;
    bool approved = false;
    for (const TSetMember& member : set) {
      if (member.Orphan)
        continue;
      const TKartotekaUserPermission right = Permission(member.Doc->GetDataAreaID());
      noRight = noRight || right < TKartotekaUserPermission::kup_Create;
      approved = approved || (GetDocApprovalFlags(*member.Doc) &&
                              right < TKartotekaUserPermission::kup_DeleteAndModifyDocApproved);
    }
    if (noRight) {
      result.KeptNoRight << caption;
      continue;
    }
    if (approved) {
      result.KeptApproved << caption;
      continue;
    }
    for (const TSetMember& member : set) {
      member.File->RemoveDataDoc(member.Doc.get());
      result.Deleted << member.ID;
    }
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
