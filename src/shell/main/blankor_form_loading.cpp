// Stored data brought into the window's documents, with the sets they
// belong to: parents and attachments named in the stored data are opened
// in the same window by nested loads and linked to the document. The
// identifiers of the documents whose load is in progress end cycles and
// let a nested load link to a document further out.
#include <QCheckBox>

#include "calc/values/engine_types.h"
#include "core/app/wait_cursor.h"
#include "shell/main/blankor_form.h"
#include "shell/outside_modules.h"
#include "shell/viewer/viewer_routines.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using calc::TPelvor_ErrorRange;

namespace {

// Loading is recursive. LoadDaneDokumentow switches window-wide state for the length of the call
// and takes the documents one by one; LoadDocumentWithSet reads the stored record, enters the
// document in FWczytaneID, then deals with its parents and after them its attachments. Relatives
// found in that map are linked at once, the others opened through AddNewFormuls with the current
// identifier pushed on one of two stacks, against which a nested load checks that the link is
// mutual. Map and stacks are shared by all levels, and each level takes back its own entry.
// Problems gather in a list shown at the end.
const QString kAllContexts = u"*"_s;

// A push on a loading stack, undone however the nested load ends.
class TStackPush {
 public:
  TStackPush(QStringList& Stack, const QString& ID) : FStack(Stack) { FStack.push_back(ID); }
  // Removes whatever is last, so guards on one stack must end in reverse order of their creation,
  // as scopes make them do.
  ~TStackPush() { FStack.pop_back(); }
  TStackPush(const TStackPush&) = delete;
  TStackPush& operator=(const TStackPush&) = delete;

 private:
  QStringList& FStack;
};

QString SymbolOf(IMojDokument& D) {
  return D.GetDefFormul()->GetSymbol();
}

QString ShortTitleOf(IMojDokument& D) {
  const IntfPtr<modules::IFormParam_ver1_0> param = D.GetDefFormul()->FormXJQ_Param();
  return param ? param->GetShortTitle() : D.GetDefFormul()->GetShortCaption();
}

IntfPtr<store::IPelvor_DataFile> DataFileOr(store::IPelvor_DBManager& DB, const QString& Symbol,
                                            const QString& Context) {
  if (IntfPtr<store::IPelvor_DataFile> file = DB.GetDataFile(Symbol, QString(), Context))
    return file;
  // Only a missing file leads to the lookup in all contexts. A file that is found but lacks the
  // document does not, so StoredDocumentOf can still come back empty.
  return DB.GetDataFile(Symbol, QString(), kAllContexts);
}

IntfPtr<store::IPelvor_DataDoc> StoredDocumentOf(store::IPelvor_DBManager& DB,
                                                 const QString& Symbol, const QString& Context,
                                                 const QString& ID) {
  const IntfPtr<store::IPelvor_DataFile> file = DataFileOr(DB, Symbol, Context);
  return file ? file->DataDocByID(ID) : nullptr;
}

// A null parent lists nothing, so a parent whose record cannot be found is treated like one that
// has dropped the attachment.
bool ListsAttachment(store::IPelvor_DataDoc* Parent, const QString& ChildID) {
  for (int32_t i = 0; Parent && i < Parent->ChildDataDocIDCount(); ++i)
    if (Parent->GetChildDataDocID(i) == ChildID)
      return true;
  return false;
}

}  // namespace

// The index of the store for one document, fetched at its first use.
class TBlankorForm::TDocumentIndex {
 public:
  TDocumentIndex(store::IPelvor_DBManager& DB, QString Context)
      : FDB(DB), FContext(std::move(Context)) {}
  QString FormSymbol(const QString& ID) {
    // The flag is separate from the pointer so that a fetch that found no index is not repeated
    // for each identifier. Callers read the empty symbol as a missing document.
    if (!FFetched) {
      FFetched = true;
      FIndex = FDB.GetDataFileIndex(QString(), FContext);
      if (!FIndex)
        FIndex = FDB.GetDataFileIndex(QString(), kAllContexts);
    }
    return FIndex ? FIndex->GetFormSymbol(ID) : QString();
  }

 private:
  store::IPelvor_DBManager& FDB;
  QString FContext;
  bool FFetched = false;
  IntfPtr<store::IPelvor_DataFileIndex> FIndex;
};

void TBlankorForm::LoadDaneDokumentow(const TMojeDokumenty& MojeDokumentyDoOdczytu,
                                      const QStringList& OnlyDataLinkSections,
                                      const QStringList& ExcludeDataLinkSections,
                                      const QStringList& ExcludeExtDataNames) {
  store::IPelvor_DBManager* db = DBManager();
  if (!db)
    return;
  const TLoadSections sections{OnlyDataLinkSections, ExcludeDataLinkSections, ExcludeExtDataNames};
  const IntfPtr<modules::IMainFormXJQMan_ver1_0> catalogue = GetFormsManager();
  const int32_t formBuffer = catalogue ? catalogue->GetFormBuffer() : 0;
  // The form buffer is set to 100 for the load; the earlier size goes back in TCallEnd.
  if (catalogue)
    catalogue->SetFormBuffer(100);
  // The earlier value is remembered because calls can nest: an inner one finds false and puts back
  // false, and only the outermost restores true.
  const bool loadingDaneStale = FLoadingDaneStaleActive;
  SetLoadingDaneStaleActive(false);
  db->BeginBuffered();
  core::BeginWaitCursor();
  // Its destructor also runs when a load throws. The plain catalogue pointer stays valid there, as
  // the owning pointer is declared earlier and destroyed later.
  struct TCallEnd {
    TBlankorForm& window;
    store::IPelvor_DBManager& db;
    modules::IMainFormXJQMan_ver1_0* catalogue;
    int32_t formBuffer;
    bool loadingDaneStale;
    ~TCallEnd() {
      core::EndWaitCursor();
      db.EndBuffered();
      if (catalogue)
        catalogue->SetFormBuffer(formBuffer);
      window.SetLoadingDaneStaleActive(loadingDaneStale);
    }
  } end{*this, *db, catalogue.get(), formBuffer, loadingDaneStale};

  QStringList messages;
  // Null entries are skipped, but a false result ends the whole loop: if the second of three
  // documents fails its link check, the third is not tried. Messages gathered so far are still
  // shown.
  for (const IntfPtr<IMojDokument>& document : MojeDokumentyDoOdczytu)
    if (document && !LoadDocumentWithSet(*db, *document, sections, messages))
      break;
  if (!messages.isEmpty())
    ShowFastInfo(messages.join(u"\r\n"_s), false, -1);
}

QString TBlankorForm::LookupContext(IMojDokument& D) const {
  const QString context = D.GetDaneDokumentu()->GetDataArea();
  // An empty area widens to all contexts only when the window itself stands at all of them. With
  // an empty area and a current area of "*" the result is "*"; with another current area it stays
  // empty.
  return context.isEmpty() && FCurrentDataArea == kAllContexts ? kAllContexts : context;
}

void TBlankorForm::ReadStoredData(IMojDokument& D, store::IPelvor_DataDoc& Stored,
                                  const TLoadSections& Sections, QStringList& Messages) {
  LoadFromDataDoc(D.GetDaneDokumentu().get(), &Stored, false, Sections.Only, Sections.Exclude,
                  Sections.ExcludeExt);
  // The error is checked after the load. Only a data error gives a message and keeps the document
  // out of the calculation; any other state counts as loaded.
  if (Stored.LastError() == store::TDataDocError::dderr_DataError)
    Messages << u"Wystąpił błąd wczytania danych formularza \"%1\". Dane nie zostały wczytane"_s
                    .arg(ShortTitleOf(D));
  else
    ToCalculate(&D, true, false);
}

bool TBlankorForm::LoadDocumentWithSet(store::IPelvor_DBManager& DB, IMojDokument& D,
                                       const TLoadSections& Sections, QStringList& Messages) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = D.GetDaneDokumentu();
  const QString id = data->GetID();
  // This ends cycles: a document whose load is in progress further out is not read again. True
  // tells the caller to go on.
  if (FWczytaneID.contains(id))
    return true;
  // Created after the check above, or a repeated visit would remove the entry of the outer load.
  // If no stored record is found nothing was entered, and the removal has no effect.
  struct TLeave {
    QMap<QString, IMojDokument*>& loading;
    QString id;
    ~TLeave() { loading.remove(id); }
  } leave{FWczytaneID, id};
  const QString context = LookupContext(D);
  if (const IntfPtr<store::IPelvor_DataDoc> stored =
          StoredDocumentOf(DB, SymbolOf(D), context, id)) {
    if (FUserProfile)
      FUserProfile->GetHistoryOpenedData()->Add(id);
    // Entered before parents and attachments are handled, so that nested loads find this document
    // and link to it instead of opening it again.
    FWczytaneID.insert(id, &D);
    ReadStoredData(D, *stored, Sections, Messages);
  }
  TDocumentIndex index(DB, context);
  // Parents come first; when their check fails the attachments are not touched.
  if (data->ParentDataDocIDCount() > 0 && !LoadParentsOf(DB, D, index, Sections, Messages))
    return false;
  return data->ChildDataDocIDCount() == 0 || LoadAttachmentsOf(DB, D, index, Sections, Messages);
}

bool TBlankorForm::LinkedToLoading(IMojDokument& D, const QStringList& LinkedIDs,
                                   const QStringList& LoadingStack, const QString& DamagedText,
                                   QStringList& Messages) {
  // Only the innermost loading document counts, since that is the one that opened D. With A and B
  // on the stack, in that order, D must name B; naming A alone is a mismatch. An empty stack means
  // D was not opened by a nested load, and nothing is required.
  if (LoadingStack.isEmpty() || LinkedIDs.contains(LoadingStack.last()))
    return true;
  Messages << DamagedText;
  DocumentError(D, TPelvor_ErrorRange::er_High, DamagedText, {});
  return false;
}

void TBlankorForm::DocumentError(IMojDokument& D, TPelvor_ErrorRange Range, const QString& Text,
                                 const QString& ExtText) {
  D.GetDaneDokumentu()->GetPelvor_Doc()->AddError(QString(), Range, Text, ExtText, QString());
}

bool TBlankorForm::LoadParentsOf(store::IPelvor_DBManager& DB, IMojDokument& D,
                                 TDocumentIndex& Index, const TLoadSections& Sections,
                                 QStringList& Messages) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = D.GetDaneDokumentu();
  QStringList parentIDs;
  for (int32_t i = 0; i < data->ParentDataDocIDCount(); ++i)
    parentIDs << data->GetParentDataDocID(i);
  // This stack holds documents that are loading their attachments, so when it is not empty D was
  // opened as an attachment and must name the last of them as a parent.
  if (!LinkedToLoading(D, parentIDs, FWczytujacyParentIDStack,
                       u"Identyfikatory dokumentów głównych nie zgadzają się. Prawdopodobnie "
                       u"dane dokumentu zostały uszkodzone."_s,
                       Messages))
    return false;
  std::vector<TRFormSymbolAndDataID> toLoad;
  for (const QString& parentID : parentIDs) {
    if (IMojDokument* parent = FWczytaneID.value(parentID)) {
      LinkToLoadingParent(DB, D, *parent, Sections, Messages);
      continue;
    }
    const QString symbol = Index.FormSymbol(parentID);
    // A missing parent is a low error on the document and the loop goes on, unlike the identifier
    // mismatch above, which stops the load.
    if (symbol.isEmpty()) {
      const QString text =
          u"Brak dokumentu głównego o identyfikatorze \"%1\". Prawdopodobnie "
          u"dane dokumentu zostały usunięte."_s.arg(parentID);
      Messages << text;
      DocumentError(D, TPelvor_ErrorRange::er_Low, text, {});
      continue;
    }
    const IntfPtr<store::IPelvor_DataDoc> stored =
        StoredDocumentOf(DB, symbol, data->GetDataArea(), parentID);
    // The link must hold from both sides. A parent whose stored record no longer lists D is not
    // opened, and D stays in the window on its own with a low error.
    if (!ListsAttachment(stored.get(), data->GetID())) {
      DocumentError(
          D, TPelvor_ErrorRange::er_Low,
          u"Formularz %1 jest załącznikiem wcześniej odłączonym od zestawu."_s.arg(
              data->GetUserCaption()),
          u"Prawdopodonie ten załącznik został utworzony w zestawie, zapisany a następnie "
          u"odłączony od zestawu i nie zapisany, po czym nastąpił zapis formularza głównego ale "
          u"już bez tego załącznika."_s);
      continue;
    }
    toLoad.push_back({symbol, parentID});
  }
  if (!toLoad.empty()) {
    // Tells the nested load which attachment the opened parents must list. The parent's own load
    // then finds D in FWczytaneID and links it, so the list of opened documents is not used here.
    const TStackPush push(FWczytujacyChildIDStack, data->GetID());
    TMojeDokumenty opened;
    AddNewFormuls(toLoad, FCurrentDataArea, true, false, true, Sections.Only, Sections.Exclude,
                  Sections.ExcludeExt, opened);
  }
  return true;
}

void TBlankorForm::LinkToLoadingParent(store::IPelvor_DBManager& DB, IMojDokument& D,
                                       IMojDokument& Parent, const TLoadSections& Sections,
                                       QStringList& Messages) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = D.GetDaneDokumentu();
  const IntfPtr<docview::IGorv5DaneDokumentu> parentData = Parent.GetDaneDokumentu();
  // Counted before the attachment is added, because adding it can give the parent more fields. If
  // 40 become 43, the attachment's stored data is read a second time; if the count stays at 40,
  // the method ends after linking.
  const int32_t fieldCount = parentData->DataFieldCount();
  const IntfPtr<calc::IPelvor_Doc> parentDoc = parentData->GetPelvor_Doc();
  const QString alias =
      FindChildDocAlias(SymbolOf(D), data->GetPelvor_Doc()->GetAlias(), parentDoc.get());
  parentDoc->AddChildDoc(data->GetPelvor_Doc().get(), alias, false, cAllErrors->isChecked(), true);
  if (parentData->DataFieldCount() <= fieldCount)
    return;
  // The parent's new fields may take values from the attachment's data.
  const QString context = data->GetDataArea().isEmpty() && FCurrentDataArea == kAllContexts
                              ? kAllContexts
                              : parentData->GetDataArea();
  // Without a stored record the second reading is skipped and the attachment keeps what it holds.
  if (const IntfPtr<store::IPelvor_DataDoc> stored =
          StoredDocumentOf(DB, SymbolOf(D), context, data->GetID())) {
    data->SetAsString(Sections.Only, Sections.Exclude, QString());
    ReadStoredData(D, *stored, Sections, Messages);
  }
}

bool TBlankorForm::LoadAttachmentsOf(store::IPelvor_DBManager& /*DB*/, IMojDokument& D,
                                     TDocumentIndex& Index, const TLoadSections& Sections,
                                     QStringList& Messages) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = D.GetDaneDokumentu();
  const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
  QStringList childIDs;
  for (int32_t i = 0; i < data->ChildDataDocIDCount(); ++i)
    childIDs << data->GetChildDataDocID(i);
  // The mirror of the check in LoadParentsOf: this stack holds documents that are loading their
  // parents, so D was opened as a parent and must list the last of them as an attachment.
  if (!LinkedToLoading(D, childIDs, FWczytujacyChildIDStack,
                       u"Identyfikatory załączników nie zgadzają się. Prawdopodobnie dane "
                       u"dokumentu zostały uszkodzone."_s,
                       Messages))
    return false;
  std::vector<TRFormSymbolAndDataID> toLoad;
  for (const QString& childID : childIDs) {
    // An attachment still being loaded further out is linked directly; opening it again would put
    // a second copy in the window.
    if (IMojDokument* child = FWczytaneID.value(childID)) {
      const IntfPtr<docview::IGorv5DaneDokumentu> childData = child->GetDaneDokumentu();
      const QString alias = FindChildDocAlias(SymbolOf(*child), childData->GetAlias(), doc.get());
      doc->AddChildDoc(childData->GetPelvor_Doc().get(), alias, false, cAllErrors->isChecked(),
                       true);
      continue;
    }
    const QString symbol = Index.FormSymbol(childID);
    if (symbol.isEmpty()) {
      const QString text =
          u"Brak załącznika o identyfikatorze \"%1\". Prawdopodobnie dane "
          u"załącznika zostały usunięte."_s.arg(childID);
      Messages << text;
      DocumentError(D, TPelvor_ErrorRange::er_Low, text, {});
      continue;
    }
    toLoad.push_back({symbol, childID});
  }
  if (toLoad.empty())
    return true;
  // Lasts to the end of the method, so each attachment opened below is checked against this
  // identifier.
  const TStackPush push(FWczytujacyParentIDStack, data->GetID());
  TMojeDokumenty opened;
  AddNewFormuls(toLoad, LookupContext(D), true, false, true, Sections.Only, Sections.Exclude,
                Sections.ExcludeExt, opened);
  // Whether the attachment still names this document is looked at only after opening. One that
  // does not stays open unlinked, which gives a message but does not make the load fail.
  for (const IntfPtr<IMojDokument>& child : opened)
    if (!child->GetDaneDokumentu()->GetParentDataDocsID().contains(data->GetID()))
      Messages << u"Załącznik \"%1\" prawdopodobnie został odłączony od zestawu. Załącznik został "
                  u"wczytany ale nie połączony z zestawem."_s.arg(child->GetUserCaption());
  return true;
}

}  // namespace blankor::shell
