// The viewer window's sending to e-Deklaracje: directly through the sender
// module, or through the sending queue that the sibling program sends.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/files/process_utils.h"
#include "core/files/shell_open.h"
#include "dialogs/errors_exist_query_form.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"
#include "docview/panels/error_box.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "shell/maker_contacts.h"
#include "shell/params/application_params.h"
#include "shell/procedure_variables.h"
#include "shell/send_queue.h"
#include "shell/shell_utils.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/edeklaracje_send.h"
#include "shell/viewer/viewer_menus.h"
#include "shell/viewer/viewer_options.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using calc::IPelvor_Doc;
using docview::TFMDokument;

namespace {

const QString kSendCaption = u"Wysyłanie danych do e-Deklaracji."_s;
// One key serves both directions: TakeSendResults writes the module's answer under it, and
// SendSpecDocument reads it back, so a queue entry carries the last answer stored with the
// document.
const QString kEDeklaracje = u"EDeklaracje"_s;

// Null when there is no document or it has no data yet, so callers test the result instead of both
// steps. The pointer is borrowed from the document's data and must not outlive it.
IPelvor_Doc* EngineDoc(TFMDokument* Document) {
  return Document && Document->DaneDokumentu() ? Document->DaneDokumentu()->GetPelvor_Doc().get()
                                               : nullptr;
}

// Copies the pointers out first, so the loops over the result do not depend on the viewer's
// indexes while they work.
std::vector<TFMDokument*> DocumentsOf(docview::TFMPagesViewer& Viewer) {
  std::vector<TFMDokument*> documents;
  for (int32_t i = 0; i < Viewer.DokumentyCount(); ++i)
    documents.push_back(Viewer.GetDokument(i));
  return documents;
}

// The document must have its data and its engine document, as both are dereferenced here. A
// missing form definition is allowed and gives an empty symbol.
TSendSpecDocument SendSpecDocument(TFMDokument& Document) {
  docview::IGorv5DaneDokumentu& data = *Document.DaneDokumentu();
  IPelvor_Doc& doc = *data.GetPelvor_Doc();
  return {data.GetID(),
          Document.DefFormularza() ? Document.DefFormularza()->GetSymbol() : QString(),
          doc.GetID(),
          doc.GetAlias(),
          doc.DigXName(),
          doc.GetDigXPackID(),
          data.GetUserCaption(),
          data.GetDataEx(kEDeklaracje)};
}

// Adding to the queue, sending from it and storing the results of a direct sending all take the
// path from here, so they work on the same file.
QString SendQueueFileName() {
  TParametryAplikacji* params = GetParametryAplikacji();
  return (params ? params->KatalogUserProfile() : QString()) + u'/' +
         QString::fromUtf16(kSendQueueFileName);
}

// The sibling program where the parameters name it; empty when it is not
// installed there.
QString FindFerlin32() {
  TParametryAplikacji* params = GetParametryAplikacji();
  if (!params)
    return {};
  // The stored path counts while a file is really there; otherwise the search goes on beside this
  // program.
  if (const QString path = params->LastPath(u"Ferlin32"_s);
      !path.isEmpty() && QFileInfo(path).isFile())
    return path;
  // The second attempt takes the path the parameters hold under this program's own base name and
  // looks for the sibling's executable in the same folder.
  const QString own =
      params->LastPath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
  if (own.isEmpty())
    return {};
  const QString path = QFileInfo(own).absolutePath() + u'/' + QString::fromUtf16(kFerlinExe);
  // Checked again, so a non-empty result names a file that existed at the time of the call and
  // callers can test for emptiness alone.
  return QFileInfo(path).isFile() ? path : QString();
}

// True when the user goes to get it: its page is then opened.
bool AskAboutMissingFerlin() {
  // Anything but Yes gives false. The command that adds to the queue goes on after true, while the
  // one that sends from the queue stops either way.
  if (core::MessageBoxByIcon(
          u"Nie odnaleziono programu FERLIN.\n\nCzy otworzyć stronę programu Ferlin?"_s,
          platform::MB_ICONERROR | platform::MB_YESNO) != platform::IDYES)
    return false;
  core::ShellOpen(QString::fromUtf16(kFerlinWebAddress));
  return true;
}

// Data not marked as loaded counts as unsaved even when nobody has changed it.
bool NeedsSaving(docview::IGorv5DaneDokumentu& data) {
  return data.GetIsModified() || !data.GetIsLoaded();
}

// Whether a document or one of its attachments open in the window has
// data to save.
bool FamilyNeedsSaving(const TDocumentsForm& Form, IPelvor_Doc& Doc) {
  // Looks at the document itself and its direct attachments, not deeper. Those not shown in the
  // window are passed over, since there is no open data of theirs to save.
  if (TFMDokument* shown = Form.FindFMDok(&Doc); shown && NeedsSaving(*shown->DaneDokumentu()))
    return true;
  for (int32_t i = 0; i < Doc.ChildDocCount(); ++i)
    if (TFMDokument* child = Form.FindFMDok(Doc.GetChildDoc(i).get());
        child && NeedsSaving(*child->DaneDokumentu()))
      return true;
  return false;
}

// Null is ignored and a document already listed is not added twice. Two collected attachments of
// one form lead to the same root, which then stands in the list once.
void AddToSaveList(TMojeDokumenty& List, TMojDokument* Document) {
  if (Document && std::none_of(List.begin(), List.end(), [&](const IntfPtr<IMojDokument>& item) {
        return item.get() == Document;
      }))
    List.emplace_back(Document);
}

// Follows the first parent at each step; a document without parents is its own root. The smart
// pointer holds each document while the next one is fetched.
IntfPtr<IPelvor_Doc> RootOf(IPelvor_Doc& Doc) {
  IntfPtr<IPelvor_Doc> root(&Doc);
  while (root->ParentDocCount() > 0)
    root = root->GetParentDoc(0);
  return root;
}

// Makes a copy, so the text may be used after the BSTR is freed.
QString TextOf(const OwnedBSTR& text) {
  return QString::fromUtf16(text.data(), text.size());
}

// The result points into the string's own buffer, so the string must live, unchanged, for as long
// as the pointer is used. A temporary passed within a call lasts until that call returns.
const char16_t* Wide(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

// The window's editing mode, not whether a field editor is open.
bool TDocumentsForm::RefusedAsViewOnly() {
  // True means the caller has to stop; the user has been told already, so callers return without a
  // message of their own.
  if (ActivePagesViewer()->Editing())
    return false;
  core::MessageBoxByIcon(
      u"Formularze w oknie są w trybie tylko do przeglądania. Nie można wysłać do e-Deklaracji"_s,
      platform::MB_ICONINFORMATION);
  return true;
}

// Turns on detailed checking when it was off, so the question to the user rests on the full list
// of errors. The setting stays on afterwards, whatever the answer.
bool TDocumentsForm::ErrorsAllowSending() {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  if (!viewer->DetailedErrors()) {
    {
      // The box is ticked with its signals blocked, because the viewer is switched and the error
      // box filled by hand just below; the box's own handler would otherwise run as well.
      const QSignalBlocker quiet(cAllErrors);
      cAllErrors->setChecked(true);
    }
    SetViewerDetailedErrors(viewer, true);
    FillErrorBox(false);
  }
  // The question is put when the error box holds something to ask about; with nothing there,
  // sending goes on without a dialog.
  if (!dialogs::ErrorsToAskAbout(*ErrorBox) ||
      dialogs::AskErrorsExist(u"Uwaga błędy"_s, u"Wystąpiły komunikaty o błędach:"_s, ErrorBox))
    return true;
  OpenErrorBox(true);
  return false;
}

// Collects the forms, asks about errors, offers to save, and only then hands over to the module.
// Each early return comes before Send, so a refusal at any step sends nothing. The wizard argument
// is not used: both menu commands take this same path.
void TDocumentsForm::SendToEDeklaracje(bool /*OpenWizard*/) {
  // The order matters: an empty window ends quietly, and an open editor is stopped before any data
  // is read. If the editor refuses to stop, nothing is sent.
  if (DocumentsCount() == 0 || !StopEditor() || RefusedAsViewOnly())
    return;
  // The entry function itself may be missing, and it may return no module; both cases end without
  // a message.
  const IntfPtr<IEFormXJQLibMain> module =
      GetEDeklaracjeManagerFunc ? GetEDeklaracjeManagerFunc() : nullptr;
  if (!module)
    return;
  module->Clear();
  TEDeklaracjeSend send(*this, *module);
  const std::vector<TFMDokument*> documents = DocumentsOf(*ActivePagesViewer());
  // All the documents are counted before the first one is collected, so the grouping does not
  // depend on how far the collecting has got.
  send.CountGroups(documents);
  // When a form is not collected itself, its attachments are tried one by one. A refused form with
  // two attachments therefore gives two further attempts.
  for (TFMDokument* document : documents)
    if (!send.CollectForSending(document))
      if (IPelvor_Doc* doc = EngineDoc(document))
        for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
          send.CollectForSending(FindFMDok(doc->GetChildDoc(i).get()));
  // The warning does not stop the sending if some forms were written all the same. With none
  // written it returns here, so the user does not get the second message below on top of it.
  if (const QString warning = send.MissingDefinitionsWarning(); !warning.isEmpty()) {
    core::AppMessageBox(warning, kSendCaption, platform::MB_ICONWARNING);
    if (send.Written() == 0)
      return;
  }
  if (send.Written() == 0) {
    core::AppMessageBox(u"Brak formularzy przystosowanych do wysyłki danych."_s, kSendCaption,
                        platform::MB_ICONINFORMATION);
    return;
  }
  if (!ErrorsAllowSending())
    return;
  module->SetSpecification(Wide(send.Specification()));

  TMojeDokumenty toSave;
  // For each collected form the whole family is judged from its root, and the root is what goes on
  // the list, even when just an attachment has changed.
  for (const TEDeklaracjeSend::TEntry& entry : send.Collected())
    if (IPelvor_Doc* doc = EngineDoc(entry.Document)) {
      const IntfPtr<IPelvor_Doc> root = RootOf(*doc);
      if (FamilyNeedsSaving(*this, *root))
        AddToSaveList(toSave, FindMojDok(root.get()));
    }
  if (!toSave.empty()) {
    // Refusing to save gives up the sending too, so a form does not go out in a state the store
    // does not hold.
    if (!SaveQueryForm(toSave, TSaveQueryFormMode::sqfm_saveBeforeSend))
      return;
    SaveDaneDokumentow(toSave, false);
  }

  WordBool changedByModule = 0;
  // With the sign-only option the module gets 0 in place of true; the other arguments stay the
  // same.
  const bool result =
      module->Send(static_cast<uintptr_t>(winId()), &changedByModule,
                   ViewerOptions().SendEDeklaracje_OnlySign ? 0 : kWordTrue, 0, 0) != 0;
  // The module's own report is the starting value; TakeSendResults can turn it to true but does
  // not reset it.
  bool changed = changedByModule != 0;
  TakeSendResults(*module, send.Collected(), result, changed);
}

// Goes through the collected forms, stores each answer with its document, writes a new reference
// number where there is one, and notes the state in the queue. Documents are saved after the loop,
// then the queue.
void TDocumentsForm::TakeSendResults(IEFormXJQLibMain& Module,
                                     const std::vector<TEDeklaracjeSend::TEntry>& Collected,
                                     bool Result, bool& Changed) {
  TSendQueue queue(SendQueueFileName());
  TMojeDokumenty toStore;
  for (const TEDeklaracjeSend::TEntry& entry : Collected) {
    BSTR info = nullptr;
    const bool answered = Module.GetResult(Wide(entry.ID), &info, 0) != 0;
    // Takes ownership before the answer is tested, so the text is freed on the early continue as
    // well.
    const OwnedBSTR owned(info);
    if (!answered)
      continue;
    docview::IGorv5DaneDokumentu& data = *entry.Document->DaneDokumentu();
    // Must come before the queue entry is built further down, because SendSpecDocument reads this
    // value back into the entry.
    data.SetDataEx(kEDeklaracje, TextOf(owned));
    platform::TStringList lines;
    lines.SetText(TextOf(owned));
    const QString states = lines.Values(u"States"_s);
    // Forms without a reference number field still have their answer stored and their queue state
    // set.
    if (const IntfPtr<calc::IPelvor_DataField> field = FindNrRefField(*data.GetPelvor_Doc())) {
      QString reference;
      if (NewReferenceNumber(states, lines.Values(u"IdRefs"_s), Result, field->GetValueAsText(),
                             reference)) {
        field->SetValueAsText(reference);
        Changed = true;
      }
    }
    if (!states.isEmpty()) {
      queue.AddToSendSpec(SendSpecDocument(*entry.Document), nullptr);
      // States is a comma-separated list and the last one counts: "1,3,5" gives 5. Text that is
      // not a number gives 0.
      queue.SetStatus(entry.ID, states.split(u',').last().toInt());
    }
    if (data.GetIsModified()) {
      data.SetModifiedFlag(true);
      // Only documents whose data reads as modified after the answer was taken over are saved
      // below.
      AddToSaveList(toStore, FindMojDok(data.GetPelvor_Doc().get()));
      Changed = true;
    }
  }
  RefreshDocumentTexts();
  UpdateTabsCaptions(nullptr);
  // The office's answer (the reference number) is stored with the documents
  // before the queue, so that a queue that cannot be written loses nothing.
  if (Changed && !toStore.empty())
    SaveDaneDokumentow(toStore, false);
  queue.CleanSendQueue();
  try {
    queue.Save();
  } catch (const platform::Exception& error) {
    // A failed write is reported and goes no further, so the status panel is still refreshed.
    core::AppMessageBox(u"Nie zapisano kolejki dokumentów do wysłania.\r\n"_s + error.Message(),
                        u"Kolejka do e-Deklaracji"_s, platform::MB_ICONERROR);
  }
  UpdateErrorsStatusPanel();
}

// In an empty window there is nothing to send directly, so the button opens its menu, from which
// the stored queue can still be sent.
void TDocumentsForm::bSendClick() {
  if (DocumentsCount() > 0)
    SendToEDeklaracje(false);
  else
    bSendMenuClick();
}

// The pop-up just below the button; once it closes, its two options go
// into the send options and the parameters are saved.
void TDocumentsForm::bSendMenuClick() {
  bSend->showMenu();
}

// Each command exists twice, in the main menu and in the pop-up, and both actions get the same
// handler.
void TDocumentsForm::ConnectSendCommands() {
  const TViewerMenus& m = *FMenus;
  core::GuardedConnect(bSend, &QToolButton::clicked, this, [this] { bSendClick(); });
  for (QAction* send : {m.mSendEDekalracje_Send, m.pmSendEDekalracje_Send})
    core::GuardedConnect(send, &QAction::triggered, this, [this] { bSendClick(); });
  for (QAction* wizard : {m.mSendEDeklaracje_SendWithWizard, m.pmSendEDeklaracje_SendWithWizard})
    core::GuardedConnect(wizard, &QAction::triggered, this, [this] { SendToEDeklaracje(true); });
  // Written straight to the options, which the sending reads anew each time, so the next sending
  // follows the tick. The toggled signal also comes when code changes the tick.
  for (QAction* onlySign : {m.mSendEDeklaracje_OnlySign, m.pmSendEDeklaracje_OnlySign})
    core::GuardedConnect(onlySign, &QAction::toggled, this,
                         [](bool checked) { ViewerOptions().SendEDeklaracje_OnlySign = checked; });
  for (QAction* allOpen : {m.mSendEDeklaracje_WizardAllOpen, m.pmSendEDeklaracje_WizardAllOpen})
    core::GuardedConnect(allOpen, &QAction::toggled, this, [](bool checked) {
      ViewerOptions().SendEDeklaracje_OpenWizard = checked;
    });
  core::GuardedConnect(m.pmSendEDeklaracje, &QMenu::aboutToHide, this,
                       [this] { SaveApplicationParams(FUserProfile.get()); });
  for (QAction* add : {m.mAddToQueue, m.pmAddToQueue})
    core::GuardedConnect(add, &QAction::triggered, this,
                         [this] { m_DodajDoKolejkiDoWysylaniaClick(); });
  // From a menu the queue goes once the menu has closed.
  for (QAction* sendQueue : {m.mSendQueue, m.pmSendQueue})
    core::GuardedConnect(sendQueue, &QAction::triggered, this, [this] {
      core::GuardedSingleShot(0, this, [this] { m_WyslijZKolejkiDoWysylaniaClick(); });
    });
  for (QAction* ostrevo : {m.mSendEDeklaracje_OpenOstrevo, m.pmOpenOstrevo})
    core::GuardedConnect(ostrevo, &QAction::triggered, this, [] {
      // The parameters are looked up at the click, not when the command is connected.
      TParametryAplikacji* params = GetParametryAplikacji();
      RunOstrevo(params ? params->ProgramDir() : QString(), QString::fromUtf16(kOstrevoWebAddress));
    });
}

// Queues whole forms: every open document is replaced by the top documents it belongs to, and
// these are entered once each.
void TDocumentsForm::m_DodajDoKolejkiDoWysylaniaClick() {
  if (DocumentsCount() == 0 || !StopEditor() || RefusedAsViewOnly())
    return;
  // Without the program that sends it, a queue is kept only for one to come.
  if (FindFerlin32().isEmpty() && !AskAboutMissingFerlin())
    return;
  TSendQueue queue(SendQueueFileName());
  if (!ErrorsAllowSending())
    return;
  // One set of names is shared by all the entries of this run; TakeSendResults passes null
  // instead.
  TSendNames names;
  std::set<IPelvor_Doc*> added;
  QStringList summary;
  std::function<void(IPelvor_Doc*)> collect = [&](IPelvor_Doc* doc) {
    if (!doc || added.contains(doc))
      return;
    // An attachment is not queued itself but leads to its parents, all of them if there are
    // several. With form A and its attachment B both open, A is entered at its first visit, and
    // the visit from B finds it in the added set.
    if (doc->ParentDocCount() > 0) {
      for (int32_t i = 0; i < doc->ParentDocCount(); ++i)
        collect(doc->GetParentDoc(i).get());
      return;
    }
    // A top document that is not shown in the window is left out.
    TFMDokument* shown = FindFMDok(doc);
    if (!shown)
      return;
    queue.AddToSendSpec(SendSpecDocument(*shown), &names);
    added.insert(doc);
    QString line = shown->DaneDokumentu()->GetUserCaption() + u" (ID="_s + doc->GetID() + u')';
    if (doc->ChildDocCount() == 1)
      line += u" z załącznikiem"_s;
    else if (doc->ChildDocCount() > 1)
      line += u" z załącznikami"_s;
    summary << line;
  };
  for (TFMDokument* document : DocumentsOf(*ActivePagesViewer()))
    collect(EngineDoc(document));
  // Saved before the message, so the user is not told of documents added when the writing throws.
  queue.Save();
  const QString text = summary.size() == 1
                           ? u"Do kolejki dodano formularz: "_s + summary.first()
                           : u"Do kolejki dodano formularze: \n"_s + summary.join(u"\r\n"_s);
  core::AppMessageBox(text, u"Kolejka do e-Deklaracji"_s, platform::MB_ICONINFORMATION);
}

void TDocumentsForm::m_WyslijZKolejkiDoWysylaniaClick() {
  // Without an active viewer the command still works, as the queue is a file and needs no open
  // document.
  if (ActivePagesViewer() && !StopEditor())
    return;
  const QString ferlin = FindFerlin32();
  if (ferlin.isEmpty()) {
    AskAboutMissingFerlin();
    return;
  }
  const QString fileName = SendQueueFileName();
  int32_t count = 0;
  {
    // The queue object lives within this block and is gone before the other program starts on the
    // file; a new one is made from the file afterwards, so what the program wrote is not
    // overwritten from an old copy.
    TSendQueue queue(fileName);
    if (store::IPelvor_DBManager* db = DBManager()) {
      // Has to precede the lookups below: a queued document still unsaved would not be found in
      // the database and would be dropped from the queue.
      if (!SaveQueuedDocuments(queue))
        return;
      for (const auto& [section, id] : queue.QueuedIDs()) {
        // Counted first and taken back if the database does not know the ID. Three entries, one of
        // them missing from the database, leave a count of 2. An entry with an empty ID is counted
        // without a lookup.
        ++count;
        std::vector<IntfPtr<store::IPelvor_DataDoc>> found(1);
        if (!id.isEmpty() && !db->GetDataDocs({id}, found, QString(), u"*"_s)) {
          queue.Remove(section, id);
          --count;
        }
      }
    }
    // Written before the program is started, so that it does not meet the entries just removed.
    queue.Save();
  }
  if (count == 0) {
    core::MessageBoxByIcon(u"W kolejce brak dokumentów."_s, platform::MB_ICONWARNING);
    return;
  }
  QStringList arguments{fileName, u"/ZPW"_s};
  if (ViewerOptions().SendEDeklaracje_OnlySign)
    arguments << u"/CERT"_s;
  // Waits for the program to end; the queue is read again and cleaned after that.
  core::RunProgramAndWait(ferlin, arguments);
  TSendQueue queue(fileName);
  queue.CleanSendQueue();
  queue.Save();
}

// Considers the queued documents that are open in this window. False means the user refused the
// save question, and the caller then gives up sending; with nothing to save it returns true
// without asking.
bool TDocumentsForm::SaveQueuedDocuments(TSendQueue& Queue) {
  TMojeDokumenty toSave;
  for (const auto& [section, id] : Queue.QueuedIDs())
    if (TMojDokument* document = FindMojDok(id))
      if (const IntfPtr<IPelvor_Doc> doc = document->GetDaneDokumentu()->GetPelvor_Doc();
          doc && FamilyNeedsSaving(*this, *doc))
        AddToSaveList(toSave, document);
  if (toSave.empty())
    return true;
  if (!SaveQueryForm(toSave, TSaveQueryFormMode::sqfm_saveBeforeSend))
    return false;
  SaveDaneDokumentow(toSave, false);
  return true;
}

}  // namespace blankor::shell
