// Which documents are offered for saving when they leave the window, and
// the save, save-as, rename, save-to-file and close commands. Only main
// documents reach the save question and the store: an attachment is saved
// with its top-most parent. Every command asks the permission gate first.
#include <algorithm>
#include <functional>
#include <set>

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QScrollArea>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "platform/message_box.h"
#include "shell/global_rec.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

IntfPtr<calc::IPelvor_Doc> EngineDocOf(IMojDokument& document) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  return data ? data->GetPelvor_Doc() : nullptr;
}

IntfPtr<calc::IPelvor_Doc> TopMostAncestor(IntfPtr<calc::IPelvor_Doc> doc) {
  // A cycle of parents ends at the first document met again.
  std::set<calc::IPelvor_Doc*> met;
  // Follows only the first parent at each step. With A under B and B under C, A gives C. In a
  // cycle of A and B, starting from A, the second visit to A stops the loop and A itself is
  // returned.
  while (doc && doc->ParentDocCount() > 0 && met.insert(doc.get()).second)
    doc = doc->GetParentDoc(0);
  return doc;
}

// The top-most ancestors along every parent chain; the document itself
// when it has no parent.
std::set<calc::IPelvor_Doc*> RootsOf(calc::IPelvor_Doc* doc) {
  std::set<calc::IPelvor_Doc*> roots;
  std::set<calc::IPelvor_Doc*> met;
  std::function<void(calc::IPelvor_Doc*)> walk = [&](calc::IPelvor_Doc* d) {
    // A document is walked once, so a shared ancestor is not repeated and a cycle ends. A cycle
    // without a way out yields no root at all, unlike in TopMostAncestor. The set holds bare
    // pointers and keeps no document alive.
    if (!d || !met.insert(d).second)
      return;
    if (d->ParentDocCount() == 0) {
      roots.insert(d);
      return;
    }
    for (int32_t i = 0; i < d->ParentDocCount(); ++i)
      walk(d->GetParentDoc(i).get());
  };
  walk(doc);
  return roots;
}

// A list in which every document stands once, by data identifier.
class TUniqueDocuments {
 public:
  // Gives false for a document without data or one whose identifier is in already; the first one
  // added stays, and the order of adding is kept.
  bool Add(const IntfPtr<IMojDokument>& document) {
    const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
    if (!data || !FIDs.insert(data->GetID()).second)
      return false;
    FList.push_back(document);
    return true;
  }
  TMojeDokumenty& List() { return FList; }

 private:
  std::set<QString> FIDs;
  TMojeDokumenty FList;
};

class TEnabledScope {
 public:
  explicit TEnabledScope(QWidget& window) : FWindow(window) { FWindow.setEnabled(false); }
  // Enables the window whatever its state was before, so the scope must not be nested or used on a
  // window meant to stay disabled. It runs on an exception as well.
  ~TEnabledScope() { FWindow.setEnabled(true); }
  TEnabledScope(const TEnabledScope&) = delete;
  TEnabledScope& operator=(const TEnabledScope&) = delete;

 private:
  QWidget& FWindow;
};

}  // namespace

// Without the module record nobody is logged in: only documents outside
// any context may be saved.
bool TDocumentsForm::MayDoWithDocuments(TDocumentAction Action) {
  TGlobalRec* record = GlobalRec();
  const bool allowed =
      record ? record->MayDo(Action, FCurrentDataArea) : FCurrentDataArea.isEmpty();
  // The refusal is shown here, so callers stop without a message of their own. Without a record
  // the login in the text is empty.
  if (!allowed) {
    const QString login = record ? record->GetManagerLogowania().Login() : QString();
    core::MessageBoxByIcon(
        u"Użytkownik \"%1\" nie ma uprawnień do zapisywania danych w kontekstach."_s.arg(login),
        platform::MB_OK | platform::MB_ICONINFORMATION);
  }
  return allowed;
}

// Offers main documents for saving and marks the given ones as deleted. The marks are set whatever
// the answer, so a caller must look at the result before removing anything and clear the marks
// after a refusal, as DeleteMojeDokumenty does.
bool TDocumentsForm::RemoveDokumentyQuery(const TMojeDokumenty& AMojeDokumentyDoUsuniecia,
                                          bool NoSave) {
  if (AMojeDokumentyDoUsuniecia.empty())
    return true;
  bool answer = true;
  if (!NoSave) {
    TUniqueDocuments toSave;
    for (const IntfPtr<IMojDokument>& document : AMojeDokumentyDoUsuniecia) {
      const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
      if (!data)
        continue;
      // Comes before GetIsModified is read, so that a change made at this late point still counts.
      data->UpdateBeforeClose();
      const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
      if (doc->ParentDocCount() == 0) {
        if (data->GetIsModified())
          toSave.Add(document);
        continue;
      }
      // A modified attachment brings forward its top-most parent even when that parent is
      // unchanged, since the parent is what gets saved. The parent has to be among the documents
      // passed in; if it stays open, no candidate is found and it is not offered. Several
      // attachments of one parent add it once.
      for (int32_t i = 0; i < doc->ParentDocCount(); ++i) {
        const IntfPtr<calc::IPelvor_Doc> ancestor = TopMostAncestor(doc->GetParentDoc(i));
        TMojDokument* candidate = FindMojDok(ancestor.get(), AMojeDokumentyDoUsuniecia);
        if (candidate && (candidate->GetDaneDokumentu()->GetIsModified() || data->GetIsModified()))
          toSave.Add(IntfPtr<IMojDokument>(candidate));
      }
    }
    if (!toSave.List().empty()) {
      // Without the right to save, the documents leave unsaved.
      if (MayDoWithDocuments(TDocumentAction::Save)) {
        answer = SaveQueryForm(toSave.List(), TSaveQueryFormMode::sqfm_saveModified);
        // A save that failed keeps the documents here, its reason shown.
        if (answer && !SaveDaneDokumentow(toSave.List(), false)) {
          answer = false;
          FillErrorBox(true);
          OpenErrorBox(true);
        }
      }
    }
  }
  for (const IntfPtr<IMojDokument>& document : AMojeDokumentyDoUsuniecia)
    document->SetDeleted(true);
  return answer;
}

bool TDocumentsForm::DeleteMojeDokumenty(const TMojeDokumenty& MojeDokumenty, bool ASaveQuery) {
  // Without a question the marks are set here; with one they are cleared first and
  // RemoveDokumentyQuery sets them. Either way they must stand before RemoveDeletedMojeDokumenty
  // runs.
  for (const IntfPtr<IMojDokument>& document : MojeDokumenty)
    document->SetDeleted(!ASaveQuery);
  bool answer = false;
  if (!ASaveQuery || RemoveDokumentyQuery(MojeDokumenty, false)) {
    RemoveDeletedMojeDokumenty();
    answer = true;
  }
  // After a refusal the documents are still in the window and must not look deleted to the next
  // removal.
  for (const IntfPtr<IMojDokument>& document : MojeDokumenty)
    document->SetDeleted(false);
  if (MojeDokumenty.empty() && ErrorScrollBox->isVisible()) {
    ErrorScrollBox->hide();
    cAllErrors->setChecked(false);
  }
  return answer;
}

TMojeDokumenty TDocumentsForm::GetMojeDokumentyToDelete() const {
  TMojeDokumenty copies;
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty) {
    if (!document->GetDeleted())
      continue;
    // The copies take over the data and definition of the originals but are objects of their own,
    // so the list stays usable after the window has dropped its documents.
    IntfPtr<TMojDokument> copy =
        NewMojDokument(nullptr, document->GetDaneDokumentu().get(), document->GetDefFormul().get());
    copy->SetDeleted(true);
    copies.emplace_back(copy.get());
  }
  return copies;
}

bool TDocumentsForm::CloseEditorsBeforeSave() {
  if (StopEditor())
    return true;
  ShowFastInfo(u"Nie zapisano - błąd zamknięcia edycji pola."_s, false, -1);
  return false;
}

// An empty result has two meanings: nothing to save, or a field editor that would not close, in
// which case the user has been told.
TMojeDokumenty TDocumentsForm::GetMojeDokumentyToSave(bool All) {
  if (!CloseEditorsBeforeSave())
    return {};
  return CollectMojeDokumentyToSave(All);
}

TMojeDokumenty TDocumentsForm::CollectMojeDokumentyToSave(bool All) {
  // The active viewer comes first and is left out when the others are added, so its documents lead
  // the list. TUniqueDocuments drops a document met again in another viewer.
  std::vector<docview::TFMPagesViewer*> viewers{ActivePagesViewer()};
  if (All) {
    std::vector<docview::TFMPagesViewer*> every{FPagesViewer};
    every.insert(every.end(), FPagesViewers.begin(), FPagesViewers.end());
    for (docview::TFMPagesViewer* viewer : every)
      if (viewer != viewers.front())
        viewers.push_back(viewer);
  }
  TUniqueDocuments toSave;
  const auto add = [&toSave](docview::TFMDokument* shown) {
    if (shown && shown->DaneDokumentu())
      toSave.Add(IntfPtr<IMojDokument>(
          NewMojDokument(nullptr, shown->DaneDokumentu(), shown->DefFormularza()).get()));
  };
  for (docview::TFMPagesViewer* viewer : viewers) {
    // First come the main documents in the order shown, then the parents of attachments. The
    // second pass is needed when an attachment is shown here without its main document; one with
    // parents A and B adds both, as far as FindFMDok finds them.
    for (int32_t i = 0; i < viewer->DokumentyCount(); ++i)
      if (docview::TFMDokument* shown = viewer->GetDokument(i);
          shown->DaneDokumentu() && shown->DaneDokumentu()->GetPelvor_Doc()->ParentDocCount() == 0)
        add(shown);
    for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
      docview::TFMDokument* shown = viewer->GetDokument(i);
      const IntfPtr<calc::IPelvor_Doc> doc =
          shown->DaneDokumentu() ? shown->DaneDokumentu()->GetPelvor_Doc() : nullptr;
      for (int32_t p = 0; doc && p < doc->ParentDocCount(); ++p)
        for (calc::IPelvor_Doc* root : RootsOf(doc->GetParentDoc(p).get()))
          add(FindFMDok(root));
    }
  }
  return toSave.List();
}

// Two viewers are related when they show parts of one set. If First shows an attachment of M, it
// is enough that Second shows M itself or another document with M as its parent. Documents without
// data are passed over.
bool TDocumentsForm::PagesViewersRelated(docview::TFMPagesViewer* First,
                                         docview::TFMPagesViewer* Second) {
  const auto engineDoc = [](docview::TFMDokument* shown) -> IntfPtr<calc::IPelvor_Doc> {
    return shown->DaneDokumentu() ? shown->DaneDokumentu()->GetPelvor_Doc() : nullptr;
  };
  for (int32_t i = 0; i < First->DokumentyCount(); ++i) {
    const IntfPtr<calc::IPelvor_Doc> d = engineDoc(First->GetDokument(i));
    if (!d)
      continue;
    const std::set<calc::IPelvor_Doc*> roots = RootsOf(d.get());
    for (int32_t k = 0; k < Second->DokumentyCount(); ++k) {
      const IntfPtr<calc::IPelvor_Doc> other = engineDoc(Second->GetDokument(k));
      if (!other)
        continue;
      if (roots.contains(other.get()))
        return true;
      for (calc::IPelvor_Doc* root : roots)
        if (other->IsParentDoc(root))
          return true;
    }
  }
  return false;
}

void TDocumentsForm::mSaveClick() {
  if (!MayDoWithDocuments(TDocumentAction::Save) || !CloseEditorsBeforeSave())
    return;
  TMojeDokumenty list = CollectMojeDokumentyToSave(false);
  // One document that requires the question brings the whole list before the user; with none the
  // save goes ahead unasked.
  const bool askFirst = std::any_of(list.begin(), list.end(), [](const IntfPtr<IMojDokument>& d) {
    return d->GetDaneDokumentu()->GetSaveQueryRequired();
  });
  if (askFirst && !SaveQueryForm(list, TSaveQueryFormMode::sqfm_save))
    return;
  SaveDaneDokumentow(list, false);
  // A document the store refused stays modified; its error strip stays.
  const bool anyUnsaved = std::any_of(list.begin(), list.end(), [](const IntfPtr<IMojDokument>& d) {
    return d->GetDaneDokumentu()->GetIsModified();
  });
  if (list.empty() || anyUnsaved)
    return;
  // The main viewer reports everything as saved; another viewer names the first document by its
  // caption if it has one, so "A" gives "Zapisane A".
  QString confirmation = u"Zapisane"_s;
  if (ActivePagesViewer() == FPagesViewer)
    confirmation = u"Zapisane wszystko"_s;
  else if (const QString caption = list.front()->GetUserCaption(); !caption.isEmpty())
    confirmation = u"Zapisane "_s + caption;
  ShowFastInfo(confirmation, true, 2000);
}

void TDocumentsForm::mSaveAsCopyClick() {
  if (!MayDoWithDocuments(TDocumentAction::Create) || !CloseEditorsBeforeSave())
    return;
  SaveFormsAs(CollectMojeDokumentyToSave(false));
}

void TDocumentsForm::SaveFormsAs(const TMojeDokumenty& AMojeDokumenty) {
  // Copies the list and not the documents: the caller's list keeps its members, while the
  // identifiers below are cleared on the open documents themselves.
  TMojeDokumenty copy = AMojeDokumenty;
  if (!SaveQueryForm(copy, TSaveQueryFormMode::sqfm_saveAs))
    return;
  std::set<calc::IPelvor_Doc*> met;
  // A main document and the attachments under it lose their identifiers, so that they are saved as
  // new ones and not over the old. The met set ends the walk at shared attachments and cycles.
  // This must wait until the question is confirmed, for a cancelled save-as has to leave the
  // identifiers alone.
  std::function<void(calc::IPelvor_Doc*)> forget = [&](calc::IPelvor_Doc* doc) {
    if (!doc || !met.insert(doc).second)
      return;
    doc->SetID(QString());
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      forget(doc->GetChildDoc(i).get());
  };
  for (const IntfPtr<IMojDokument>& document : copy)
    forget(EngineDocOf(*document).get());
  SaveDaneDokumentow(copy, false);
}

void TDocumentsForm::mRenameClick() {
  if (!MayDoWithDocuments(TDocumentAction::Rename))
    return;
  RenameForms(CollectMojeDokumentyToSave(false));
}

void TDocumentsForm::RenameForms(const TMojeDokumenty& AMojeDokumenty) {
  TMojeDokumenty copy = AMojeDokumenty;
  if (SaveQueryForm(copy, TSaveQueryFormMode::sqfm_rename)) {
    // Nothing is saved at this point: the modified flag makes the documents candidates for a later
    // save, which carries the new name.
    for (const IntfPtr<IMojDokument>& document : copy)
      document->GetDaneDokumentu()->SetIsModified(true);
    RestartAktualizujTekstyWDokumentach();
  }
  UstawCurrentDataArea();
}

void TDocumentsForm::mSaveToFileClick() {
  if (!MayDoWithDocuments(TDocumentAction::Save) || !CloseEditorsBeforeSave())
    return;
  const TEnabledScope disabled(*this);
  SaveFormsToFile();
}

// Only records the request and starts the timer, so a second request before it fires replaces the
// first. The document is kept for CloseDocument alone, so that another command does not carry a
// pointer left from before.
void TDocumentsForm::RequestClose(TCloseCommand Command, docview::TFMDokument* Document) {
  FCloseCommand = Command;
  FCloseDocument = Command == TCloseCommand::CloseDocument ? Document : nullptr;
  TimerUpdateTabsCaption.start();
}

void TDocumentsForm::AddDocumentCommandsToMenu() {
  // Hidden entries are created and named all the same, so they can be found by object name and
  // shown later.
  const auto add = [this](QMenu* menu, const QString& name, const QString& caption,
                          void (TDocumentsForm::*command)(), bool visible) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setVisible(visible);
    core::GuardedConnect(action, &QAction::triggered, this, command);
    return action;
  };
  QAction* newForms = mFormularz->addAction(u"Nowy"_s);
  newForms->setObjectName(u"mNewForms"_s);
  newForms->setShortcut(QKeySequence(u"Ctrl+N"_s));
  newForms->setVisible(false);
  // FCurrentDataArea is read at the click, not when the menu is built, so new forms go to the area
  // current at that time.
  core::GuardedConnect(newForms, &QAction::triggered, this, [this] { NewForms(FCurrentDataArea); });
  // The open commands tell their variant by the sender.
  const auto addOpen = [this](QMenu* menu, const QString& name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    core::GuardedConnect(action, &QAction::triggered, this, [this, action] { mOpenClick(action); });
    return action;
  };
  addOpen(mFormularz, u"mOpen"_s, u"Otwórz"_s)->setShortcut(QKeySequence(u"Ctrl+O"_s));
  QMenu* openAsNew = mFormularz->addMenu(u"Otwórz jako nowy"_s);
  openAsNew->menuAction()->setObjectName(u"mOpenAsNew"_s);
  openAsNew->menuAction()->setVisible(false);
  addOpen(openAsNew, u"mOpenAs"_s, u"Użyj dane"_s);
  addOpen(openAsNew, u"mOpenAsOnlyDataLinks"_s, u"Użyj tylko \"dane stałe\""_s);
  addOpen(openAsNew, u"mOpenAsNewWithoutData"_s, u"Nie pobieraj danych"_s);
  mImport = mFormularz->addMenu(u"Importuj ..."_s);
  mImport->menuAction()->setObjectName(u"mImport"_s);
  mImport->menuAction()->setVisible(false);
  QAction* fromFile = mImport->addAction(u"Z pliku"_s);
  fromFile->setObjectName(u"mOpenFromFile"_s);
  fromFile->setVisible(false);
  core::GuardedConnect(fromFile, &QAction::triggered, this, [this] {
    // The window takes no input while the file is being opened.
    setEnabled(false);
    try {
      OpenFormsFromFile();
    } catch (...) {
      // A failed opening must give the window back before the exception goes on, or it would stay
      // without input.
      setEnabled(true);
      throw;
    }
    setEnabled(true);
  });
  QAction* imports = mImport->addSeparator();
  imports->setObjectName(u"MenuImports_"_s);
  imports->setVisible(false);
  QAction* save = add(mFormularz, u"mSave"_s, u"Zapisz"_s, &TDocumentsForm::mSaveClick, true);
  save->setShortcut(QKeySequence(u"Ctrl+S"_s));
  add(mFormularz, u"mSaveToFile"_s, u"Zapisz do pliku"_s, &TDocumentsForm::mSaveToFileClick, false);
  QMenu* saveAs = mFormularz->addMenu(u"Zapisz jako ..."_s);
  saveAs->menuAction()->setObjectName(u"mSaveAs"_s);
  saveAs->menuAction()->setVisible(false);
  add(saveAs, u"mSaveAsCopy"_s, u"Zapisz kopię"_s, &TDocumentsForm::mSaveAsCopyClick, true);
  add(saveAs, u"mRenameOnly"_s, u"Tylko zmień nazwę"_s, &TDocumentsForm::mRenameClick, true);
}

}  // namespace blankor::shell
