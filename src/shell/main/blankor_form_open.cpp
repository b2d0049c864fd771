// Saved documents chosen from the store and deleting stored documents.

#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include "calc/doc/value_scope.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"
#include "shell/global_rec.h"
#include "shell/main/blankor_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using TDataAction = dialogs::TWyborDanychForm::TUserAction;

namespace {

// Serves both as the data area for all contexts and as the catch-all entry in the section and name
// lists below.
const QString kAllContexts = u"*"_s;
// Up to 15 saved documents open without a question; the sixteenth brings it up.
constexpr size_t kManyDocuments = 15;

// What an open mode copies of the saved documents.
TBlankorForm::TOpenSettings OpenSettingsOf(TBlankorForm::TOpenMode Mode, bool FromFile) {
  using enum TBlankorForm::TOpenMode;
  const QStringList all{kAllContexts};
  // The values are positional, so a change in the order of the fields of TOpenSettings shifts each
  // of these rows. The default row leaves the three lists empty and sets its last two flags only
  // for documents from a file. om_Delete does not get here, as WyborDanychUserAction handles it
  // earlier.
  switch (Mode) {
    case om_OpenAs:
      return {true, true, {}, {u"EDEKLARACJE"_s, u"DATAWYPEL"_s}, all, true, FromFile};
    case om_OpenAsOnlyDataLinks:
      return {true, true, all,     {u"EDEKLARACJE"_s, u"DATADEKLAR"_s, u"DATAWYPEL"_s},
              all,  true, FromFile};
    case om_OpenNew:
      return {true, true, all, all, all, true, FromFile};
    default:
      return {false, true, {}, {}, {}, FromFile, FromFile};
  }
}

}  // namespace

// Anything but a clear Yes counts as a refusal, and callers then return before opening anything.
bool TBlankorForm::ConfirmOpeningMany(size_t Count, size_t Limit) {
  if (Count <= Limit)
    return true;
  return core::MessageBoxByIcon(
             u"Do otwarcia wybrano dużo formularzy. Może to skutkować długim czasem otwierania i "
             u"ślamazarną pracą programu.\n\nCzy rzeczywiście chcesz otworzyć na raz %1 "
             u"formularzy?"_s.arg(Count),
             platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

void TBlankorForm::DisableBarsWhileChoosing() {
  MenuBar1->setEnabled(false);
  ErrorStatusPanel->setEnabled(false);
  if (auto* testInfo = findChild<QWidget*>(u"TestInfoPanel"_s))
    testInfo->setEnabled(false);
}

// Runs the update itself, at once and from the internet only, and then shows what it answered. An
// empty answer shows no box.
void TBlankorForm::ShowUpdateFormListProblem() {
  ShowFormsListProblems(
      UpdateFormList(modules::TUpdateType::ut_none, modules::TUpdateType::ut_now, true));
}

void TBlankorForm::ShowFormsListProblems(const QString& Text) {
  if (!Text.isEmpty())
    core::MessageBoxByIcon(Text, platform::MB_OK | platform::MB_ICONWARNING);
}

// The same loop as in NewForms: a requested list update ends the modal run, is carried out and
// brings the chooser back. The chosen documents arrive through WyborDanychUserAction, not as a
// result of ShowModal.
void TBlankorForm::OpenForms() {
  DisableBarsWhileChoosing();
  for (;;) {
    dialogs::TWyborDanychForm* chooser = PrepareDataChooser();
    chooser->SetOpenMode(FWyborDanychOpenMode);
    chooser->setGeometry(geometry());
    chooser->SetFromFile(false);
    chooser->SetDataArea(FCurrentDataArea);
    chooser->ShowModal();
    if (!chooser->UpdateFormListNow())
      break;
    chooser->SetUpdateFormListNow(false);
    ShowUpdateFormListProblem();
  }
}

// Replaces the list with this window's own documents, all ticked. OpenChosenDocuments later
// overwrites it with the chooser's list.
void TBlankorForm::ListOwnDocumentsTicked() {
  FDatasList.clear();
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    FDatasList.push_back({document->GetDaneDokumentu()->GetID(), true});
}

void TBlankorForm::RefreshDataChooser(dialogs::TWyborDanychForm& Chooser) const {
  Chooser.SetDatasList({});
  if (FUserProfile) {
    Chooser.SetDownloadMissignForm(FUserProfile->GetDownloadFormMissing());
    Chooser.SetDownloadCurrentForm(FUserProfile->GetDownloadCurrentVersionForm());
  }
}

dialogs::TWyborDanychForm* TBlankorForm::PrepareDataChooser() {
  ListOwnDocumentsTicked();
  // Once the saved documents are asked for, the automatic forms-list
  // update is not wanted any more.
  FormsListUpdateDone = true;
  dialogs::TWyborDanychForm* chooser = EnsureDataChooser();
  RefreshDataChooser(*chooser);
  return chooser;
}

void TBlankorForm::WyborDanychUserAction(dialogs::TWyborDanychForm* Sender, TDataAction Action) {
  const bool fromFile = Sender && Sender->FromFile();
  switch (Action) {
    case TDataAction::ua_CancelClick:
      CloseForms();
      break;
    case TDataAction::ua_OpenListForms:
      // NewForms reads an empty area as the current one, so a missing area is stored as "*" to
      // keep the two apart.
      FDataAreaForNewForms =
          Sender && !Sender->DataArea().isEmpty() ? Sender->DataArea() : kAllContexts;
      CloseForms();
      PostDeferredCommand(ptnNewForms);
      break;
    case TDataAction::ua_OkClick: {
      if (!Sender)
        break;
      const TOpenMode mode = Sender->OpenMode();
      // Deleting leaves through the break, so neither the chooser nor the other forms are closed
      // here.
      if (mode == TOpenMode::om_Delete) {
        DeleteDaneDokumentow(Sender->DatasList());
        break;
      }
      // The window that receives them, maybe a new one of another
      // context, fills no saved data from the card file.
      TBlankorForm& target = TargetWindowForDocuments(*Sender, fromFile);
      // The flag stays on only for om_OpenNew in a window where it was on already. For om_OpenAs
      // it is off during the opening even if it was on before.
      const calc::TValueScope fixedData(
          target.FLoadingDaneStaleActive,
          mode == TOpenMode::om_OpenNew && target.FLoadingDaneStaleActive);
      // The chooser is closed only afterwards, because its list and options are still read during
      // the opening. The receiving window closes its own forms; CloseForms below is for this one.
      target.OpenChosenDocuments(*Sender, OpenSettingsOf(mode, fromFile));
      Sender->close();
      CloseForms();
      break;
    }
  }
  UstawCurrentDataArea();
}

// Documents from a file compare with an empty area, so a window with documents in area A sends
// them to a new window. An unset current area and "*" count as the same: such a window keeps its
// documents and takes the new ones too.
TBlankorForm& TBlankorForm::TargetWindowForDocuments(dialogs::TWyborDanychForm& Chooser,
                                                     bool FromFile) {
  const QString area = FromFile ? QString() : Chooser.DataArea();
  if (!FMojeDokumenty.empty() && FCurrentDataArea != area &&
      !(FCurrentDataArea.isEmpty() && area == kAllContexts))
    if (TBlankorForm* other = NewWindowForContext(Chooser, Chooser.DataArea()))
      return *other;
  SetCurrentDataArea(Chooser.DataArea());
  return *this;
}

// Hiding the chooser also tells WyborFormularzyUserAction that no second pass is needed. Null
// comes back when the window made is not a TBlankorForm; callers then use their own window. The
// area is set before FormInitialize, so the window starts up with it.
TBlankorForm* TBlankorForm::NewWindowForContext(QWidget& Chooser, const QString& DataArea) {
  Chooser.hide();
  // The installed class, a host window in the program.
  const TWindowClass make =
      MainWindowClass() ? MainWindowClass() : TWindowClass([] { return new TBlankorForm; });
  auto* window = dynamic_cast<TBlankorForm*>(NewWindow_(make, true));
  if (!window)
    return nullptr;
  window->SetCurrentDataArea(DataArea);
  window->FormInitialize(true, false, false);
  return window;
}

// With D1 open and D1 and D2 ticked, IncludeOpen gives both and otherwise only D2.
// OpenChosenDocuments passes AsNew here, so an open document can be copied but is not opened twice
// as itself.
dialogs::TDatasList TBlankorForm::GetSelectedDocuments(bool IncludeOpen) const {
  QStringList open;
  if (!IncludeOpen)
    for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
      open << document->GetDaneDokumentu()->GetID();
  dialogs::TDatasList selected;
  for (const dialogs::TRDatasList& entry : FDatasList)
    if (entry.Checked && !open.contains(entry.DocID))
      selected.push_back(entry);
  return selected;
}

// Goes down through all levels of attachments. SaveDocument finds a stored record by its ID, so a
// copy must not keep the IDs of its original.
void TBlankorForm::ClearDocumentIDs(calc::IPelvor_Doc& Doc) {
  Doc.SetID(QString());
  for (int32_t i = 0; i < Doc.ChildDocCount(); ++i)
    ClearDocumentIDs(*Doc.GetChildDoc(i));
}

void TBlankorForm::OpenChosenDocuments(dialogs::TWyborDanychForm& Chooser,
                                       const TOpenSettings& Settings) {
  // A cancelled or empty open never reports earlier documents as loaded.
  FLoadedIDs.clear();
  if (FUserProfile) {
    FUserProfile->SetDownloadFormMissing(Chooser.DownloadMissignForm());
    FUserProfile->SetDownloadCurrentVersionForm(Chooser.DownloadCurrentForm());
  }
  // Taken from the chooser because the receiving window may be a new one, whose own list knows
  // nothing of the ticks.
  FDatasList = Chooser.DatasList();
  const dialogs::TDatasList chosen = GetSelectedDocuments(Settings.AsNew);
  if (chosen.empty() || !ConfirmOpeningMany(chosen.size(), kManyDocuments))
    return;
  CloseForms();
  if (chosen.size() > kPleaseWaitAbove)
    ShowFastInfo(u"Proszę czekać"_s, true, 0);
  QApplication::processEvents();
  store::IPelvor_DBManager* db = DBManager();
  const IntfPtr<store::IPelvor_DataFileIndex> index =
      db ? db->GetDataFileIndex(QString(), FCurrentDataArea) : nullptr;
  // Covers both a missing store and a store without an index. The waiting notice is taken down
  // before the box, and undo storing has not been switched off yet.
  if (!index) {
    HideFastInfoPanel(true, false);
    core::MessageBoxByIcon(u"Błąd wewnętrzny: magazyn dokumentów nie podał indeksu dokumentów."_s,
                           platform::MB_OK | platform::MB_ICONERROR);
    return;
  }
  SetNoStoreUndo(true);
  std::vector<TRFormSymbolAndDataID> pairs;
  for (const dialogs::TRDatasList& entry : chosen)
    pairs.push_back({index->GetFormSymbol(entry.DocID), entry.DocID});
  TMojeDokumenty newDocs;
  AddNewFormuls(pairs, FCurrentDataArea, true, Settings.AsNew, Settings.UseData,
                Settings.OnlyDataLinkSections, Settings.ExcludeDataLinkSections,
                Settings.ExcludeExtDataNames, newDocs);
  QStringList loaded;
  for (const IntfPtr<IMojDokument>& document : newDocs) {
    const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
    const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
    // Done before the IDs are collected below, so FLoadedIDs holds the IDs as they are after
    // clearing.
    if (Settings.ClearIDs)
      ClearDocumentIDs(*doc);
    if (Settings.SaveQueryRequired)
      data->SetSaveQueryRequired(true);
    // Documents that took over only some sections are marked here one by one and calculated
    // together after the loop.
    if (!Settings.OnlyDataLinkSections.isEmpty())
      ToCalculate(document.get(), false, false);
    loaded << doc->GetID();
    // Only direct attachments are listed, unlike in ClearDocumentIDs, which goes through all
    // levels.
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      loaded << doc->GetChildDoc(i)->GetID();
  }
  if (!Settings.OnlyDataLinkSections.isEmpty() && !newDocs.empty())
    CalculateMojeDokumenty(false, false, true);
  FLoadedIDs = loaded.join(u',');
  // Released before StoreToUndo, so that all the opened documents form a single undo step.
  SetNoStoreUndo(false);
  StoreToUndo(true);
  HideFastInfoPanel(true, false);
  ClearDeletedMarks();
  CloseErrorBoxWhenEmpty();
}

// Matters when an opening ends with no documents, for instance after the attachments question was
// cancelled in an empty window. The checked test is needed because a click on a released button
// would open the box instead.
void TBlankorForm::CloseErrorBoxWhenEmpty() {
  if (!FMojeDokumenty.empty() || !bOpenErrorBox->isChecked())
    return;
  // The click releases it and closes the error box.
  bOpenErrorBox->click();
  cAllErrors->setChecked(false);
}

}  // namespace blankor::shell
