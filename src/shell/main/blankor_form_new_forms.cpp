// New documents from the forms chosen in the catalogue: the forms chooser
// kept in step with the forms manager, the chosen dates, the window that
// receives the documents and the question before many forms.
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/attachments_form.h"
#include "platform/exceptions.h"
#include "shell/forms_update/update_progress.h"
#include "shell/main/blankor_form.h"
#include "shell/outside_modules.h"
#include "shell/params/application_params.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using TFormsAction = dialogs::TWyborFormularzyForm::TUserAction;
using modules::TUpdateType;

namespace {

// ConfirmOpeningMany lets a count equal to the limit through, so 25 forms open without a question
// and 26 ask first.
constexpr size_t kManyForms = 25;
// Where the chooser's list items keep their index into the forms list.
constexpr int kFormIndexRole = Qt::UserRole + 1;

}  // namespace

// The chooser is prepared anew in each round, because the user can ask inside it for an update of
// the forms list. That request comes back as a flag, cleared before the update so that the next
// round ends the loop unless it is asked for again. The result of exec() is not used: the choice
// arrives through WyborFormularzyUserAction. An empty ADataArea means the window's current area.
void TBlankorForm::NewForms(const QString& ADataArea) {
  DisableBarsWhileChoosing();
  for (;;) {
    dialogs::TWyborFormularzyForm* chooser = PrepareFormsChooser();
    // The ticks live in a list that stays loaded between openings, so without this step the
    // previous choice would come up again.
    ClearFormsSelection();
    chooser->setGeometry(geometry());
    chooser->SetDataArea(ADataArea.isEmpty() ? FCurrentDataArea : ADataArea);
    chooser->exec();
    if (!chooser->UpdateFormListNow())
      break;
    chooser->SetUpdateFormListNow(false);
    ShowUpdateFormListProblem();
  }
}

// A second call returns at once. PrepareDataChooser sets the same flag, so asking for saved
// documents first cancels the planned update too. Without a user profile nothing is updated, yet
// the flag is still set.
void TBlankorForm::RunPlannedFormsListUpdate() {
  if (FormsListUpdateDone)
    return;
  if (FUserProfile) {
    const bool offLine = FUserProfile->GetUpdateFormsOffLine();
    // One of the three download settings is enough to allow the internet part. With only the news
    // wanted and the offline update switched off, the call below is UpdateFormList(ut_none,
    // ut_planned, false).
    const bool internet = FUserProfile->GetDownloadFormulList() ||
                          FUserProfile->GetDownloadNews() || FUserProfile->GetDownloadServiceNews();
    // A failed planned update leaves the catalogue as it was; a failed
    // fetch is told by the error box alone.
    try {
      UpdateFormList(offLine ? TUpdateType::ut_planned : TUpdateType::ut_none,
                     internet ? TUpdateType::ut_planned : TUpdateType::ut_none, false);
    } catch (const platform::Exception&) {
    }
  }
  // Set before the box, whose loop may prepare another chooser.
  FormsListUpdateDone = true;
  // What the forms folder holds that the catalogue refused is told once,
  // here, not at each opening of the chooser.
  if (FUserProfile)
    ShowFormsListProblems(KeptCatalogueProblems());
}

// The first call fills the whole chooser. Later calls reload the list only when the forms
// manager's update time differs from the one LoadFormsList kept.
dialogs::TWyborFormularzyForm* TBlankorForm::PrepareFormsChooser() {
  if (!FFormsChooserPrepared) {
    // Must come before the list is loaded, so that forms brought in by the update are already in
    // it.
    RunPlannedFormsListUpdate();
    dialogs::TWyborFormularzyForm* chooser = EnsureFormsChooser();
    chooser->c_DataDok->setChecked(FLoadDataDok);
    if (FLoadDataDok)
      chooser->e_DataDok->setDate(platform::DateTimeToQDate(FWybranaDataDokumentu));
    // A non-zero value replaces the date set just above, even when FLoadDataDok is off; zero
    // leaves the field alone.
    if (FWybranaDataDokumentuDo != 0)
      chooser->e_DataDok->setDate(platform::DateTimeToQDate(FWybranaDataDokumentuDo));
    chooser->c_DataWypel->setChecked(FLoadDataWypel);
    if (FLoadDataWypel)
      chooser->e_DataWypelnienia->setDate(platform::DateTimeToQDate(FWybranaDataWypelnienia));
    chooser->UpdateCBDataDok();
    LoadFormsList();
    chooser->SetFormsList(FFormsList);
    if (TParametryAplikacji* params = GetParametryAplikacji())
      chooser->SetFormsFolder(params->KatalogModulowFormularzy());
    FFormsChooserPrepared = true;
  } else if (const IntfPtr<modules::IMainFormXJQMan_ver1_0> manager = GetFormsManager();
             manager && manager->UpdateTime() != FFormListUpdateTime) {
    // Loading makes a new vector, so the chooser has to be given the new pointer. The new entries
    // start unticked.
    LoadFormsList();
    FWyborFormularzyForm->SetFormsList(FFormsList);
  }
  // Read at each opening, since OpenChosenForms and OpenChosenDocuments both write these options
  // back to the profile.
  if (FUserProfile) {
    FWyborFormularzyForm->SetDownloadMissignForm(FUserProfile->GetDownloadFormMissing());
    FWyborFormularzyForm->SetDownloadCurrentForm(FUserProfile->GetDownloadCurrentVersionForm());
  }
  return FWyborFormularzyForm;
}

// Without a forms manager the list is empty but not null, and the kept update time stays as it
// was. A new vector is made instead of clearing the old one, so a window sharing the old list
// keeps it unchanged.
void TBlankorForm::LoadFormsList() {
  FFormsList = std::make_shared<std::vector<dialogs::TRFormsList>>();
  const IntfPtr<modules::IMainFormXJQMan_ver1_0> manager = GetFormsManager();
  if (!manager)
    return;
  FFormListUpdateTime = manager->UpdateTime();
  for (int32_t i = 0; i < manager->GetFormCount(); ++i)
    FFormsList->push_back({manager->Get_Forms(i), false});
}

void TBlankorForm::ClearFormsSelection() {
  if (!FWyborFormularzyForm || !FFormsList)
    return;
  for (dialogs::TRFormsList& entry : *FFormsList)
    entry.Checked = false;
  FWyborFormularzyForm->ShowFormsListChecks();
}

// Returns copies in list order, not in the order of ticking. Entries without FParam are left out,
// so callers may use it unchecked. SkipOpen also leaves out forms that already have a document in
// this window: with A open and A and B ticked, only B is returned.
std::vector<dialogs::TRFormsList> TBlankorForm::GetSelectedForms(bool SkipOpen) const {
  QStringList open;
  if (SkipOpen)
    for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
      open << document->GetDefFormul()->GetSymbol();
  const auto wanted = [&open](const dialogs::TRFormsList& entry) {
    return entry.FParam && !open.contains(entry.FParam->GetSymbol());
  };
  std::vector<dialogs::TRFormsList> selected;
  if (!FFormsList)
    return selected;
  const std::vector<dialogs::TRFormsList>& list = *FFormsList;
  for (const dialogs::TRFormsList& entry : list)
    if (entry.Checked && wanted(entry))
      selected.push_back(entry);
  if (selected.empty() && FWyborFormularzyForm) {
    // Nothing ticked: the form under the cursor.
    if (QListWidgetItem* item = FWyborFormularzyForm->FormsListBox->currentItem()) {
      // The row holds an index, not the entry itself, so it is checked against the present size of
      // the list before use.
      const int index = item->data(kFormIndexRole).toInt();
      if (index >= 0 && index < static_cast<int>(list.size()) && wanted(list[index]))
        selected.push_back(list[index]);
    }
  }
  return selected;
}

QStringList TBlankorForm::GetSelectedFormSymbols(bool SkipOpen) const {
  QStringList symbols;
  for (const dialogs::TRFormsList& entry : GetSelectedForms(SkipOpen))
    symbols << entry.FParam->GetSymbol();
  return symbols;
}

// A chooser still visible is hidden first, and the action and its sender are kept for the deferred
// command. When TargetWindowForForms has made a new window, the chooser is hidden already, so the
// forms open in the first pass and no second window is made. Other actions only close the forms
// and refresh the current area.
void TBlankorForm::WyborFormularzyUserAction(dialogs::TWyborFormularzyForm* Sender,
                                             TFormsAction Action) {
  if (Action == TFormsAction::ua_OkClick && Sender) {
    TBlankorForm& target = TargetWindowForForms(*Sender);
    if (Sender->isVisible()) {
      // Again once the chooser's modal loop has ended.
      Sender->hide();
      FLastWyborFormularzy_UserAction = Action;
      FSenderUserAction = Sender;
      PostDeferredCommand(ptnFormsChooserAction);
      return;
    }
    TakeChosenDates(*Sender);
    if (&target != this)
      target.TakeDatesOf(*this);
    target.OpenChosenForms(*Sender);
    Sender->close();
  }
  CloseForms();
  UstawCurrentDataArea();
}

void TBlankorForm::TakeChosenDates(dialogs::TWyborFormularzyForm& Chooser) {
  FWybranaDataDokumentu = platform::DateToDateTime(Chooser.e_DataDok->date());
  FWybranaDataDokumentuOd = platform::DateToDateTime(Chooser.e_DataOd->date());
  // PrepareFormsChooser prefers this field, so a chooser first prepared later, as in a window that
  // got its dates from TakeDatesOf, starts from the date just chosen.
  FWybranaDataDokumentuDo = FWybranaDataDokumentu;
  FLoadDataDok = Chooser.c_DataDok->isChecked();
  FWybranaDataWypelnienia = platform::DateToDateTime(Chooser.e_DataWypelnienia->date());
  FLoadDataWypel = Chooser.c_DataWypel->isChecked();
  FLoadingDaneStaleOnlyDates = Chooser.LoadingDaneStaleOnlyDates();
}

void TBlankorForm::TakeDatesOf(const TBlankorForm& Other) {
  FWybranaDataDokumentu = Other.FWybranaDataDokumentu;
  FWybranaDataDokumentuOd = Other.FWybranaDataDokumentuOd;
  FWybranaDataDokumentuDo = Other.FWybranaDataDokumentuDo;
  FWybranaDataWypelnienia = Other.FWybranaDataWypelnienia;
  FLoadDataDok = Other.FLoadDataDok;
  FLoadDataWypel = Other.FLoadDataWypel;
  FLoadingDaneStaleOnlyDates = Other.FLoadingDaneStaleOnlyDates;
  if (FWyborFormularzyForm)
    FWyborFormularzyForm->SetLoadingDaneStaleOnlyDates(FLoadingDaneStaleOnlyDates);
}

// A window with documents open in area A does not switch to a chosen area B: a new window is made
// for B and shares this window's forms list, ticks included. An empty window just switches. If no
// new window can be made, this one switches as well.
TBlankorForm& TBlankorForm::TargetWindowForForms(dialogs::TWyborFormularzyForm& Chooser) {
  UstawCurrentDataArea();
  if (!FMojeDokumenty.empty() && FCurrentDataArea != Chooser.DataArea())
    if (TBlankorForm* other = NewWindowForContext(Chooser, Chooser.DataArea())) {
      other->FFormsList = FFormsList;
      return *other;
    }
  SetCurrentDataArea(Chooser.DataArea());
  return *this;
}

void TBlankorForm::OpenChosenForms(dialogs::TWyborFormularzyForm& Chooser) {
  if (FUserProfile) {
    FUserProfile->SetDownloadFormMissing(Chooser.DownloadMissignForm());
    FUserProfile->SetDownloadCurrentVersionForm(Chooser.DownloadCurrentForm());
  }
  // Works on each way out, early returns and exceptions included, so the chooser's fixed-data
  // flags last for one opening only and undo storing cannot stay switched off.
  struct TRestore {
    TBlankorForm& window;
    bool active;
    bool onlyDates;
    ~TRestore() {
      window.FLoadingDaneStaleActive = active;
      window.FLoadingDaneStaleOnlyDates = onlyDates;
      window.SetNoStoreUndo(false);
    }
  } restore{*this, FLoadingDaneStaleActive, FLoadingDaneStaleOnlyDates};
  FLoadingDaneStaleActive = Chooser.LoadingDaneStale();
  FLoadingDaneStaleOnlyDates = Chooser.LoadingDaneStaleOnlyDates();
  // The receiving window shares the list of the window that asked.
  const QStringList symbols = GetSelectedFormSymbols(false);
  if (symbols.isEmpty() || !ConfirmOpeningMany(symbols.size(), kManyForms))
    return;
  CloseForms();
  if (static_cast<size_t>(symbols.size()) > kPleaseWaitAbove)
    ShowFastInfo(u"Proszę czekać"_s, true, 0);
  // Lets the waiting notice be painted before the long work that follows on the same thread.
  QApplication::processEvents();
  SetNoStoreUndo(true);
  TMojeDokumenty newDocs;
  AddNewFormuls(symbols, FCurrentDataArea, newDocs);
  HideFastInfoPanel(true, false);
  ClearDeletedMarks();
  CloseErrorBoxWhenEmpty();
  if (!OfferAttachments(newDocs))
    return;
  // Undo storing was held off while documents and attachments were added; it is released first, so
  // that the whole opening is stored as one step.
  SetNoStoreUndo(false);
  StoreToUndo(true);
}

// False means only that the editor would not stop. Having nothing to offer and a cancelled choice
// both give true, so the caller still stores its undo step after the new documents were deleted.
bool TBlankorForm::OfferAttachments(const TMojeDokumenty& NewDocs) {
  std::vector<dialogs::TListaDokumentowDoZalaczenia> lists;
  QStringList names;
  bool offered = false;
  for (const IntfPtr<IMojDokument>& document : NewDocs) {
    // An empty list is kept too, so that lists[i] always belongs to NewDocs[i] in the loop below.
    lists.push_back(
        ListaDokumentowDoZalaczenia(document->GetDaneDokumentu()->GetPelvor_Doc().get()));
    names << u'"' + document->GetUserCaption() + u'"';
    offered = offered || !lists.back().empty();
  }
  if (!offered)
    return true;
  if (!StopEditor())
    return false;
  dialogs::TWybZal_LoadingDaneStale option =
      FixedDataChoice(FCurrentDataArea, FLoadingDaneStaleOnlyDates);
  if (!dialogs::ChooseAttachments(this, lists, false, {}, names, option)) {
    // Cancelled: the new documents go again.
    for (const IntfPtr<IMojDokument>& document : NewDocs)
      document->SetDeleted(true);
    DeleteMojeDokumenty(NewDocs, true);
    return true;
  }
  // Exactly one of the two flags ends up on. TRestore in OpenChosenForms puts both back after the
  // opening.
  FLoadingDaneStaleActive = option == dialogs::TWybZal_LoadingDaneStale::lds_checked;
  FLoadingDaneStaleOnlyDates = !FLoadingDaneStaleActive;
  docview::TFMPagesViewer* active = ActivePagesViewer();
  {
    // The earlier state is kept, so a lock set by an outer caller survives. The block must end
    // before UpdateAll, which then runs once for all the attachments.
    const bool locked = std::exchange(FLockUpdateAll, true);
    struct TUnlock {
      bool& lock;
      bool kept;
      ~TUnlock() { lock = kept; }
    } unlock{FLockUpdateAll, locked};
    for (size_t i = 0; i < NewDocs.size(); ++i) {
      if (lists[i].empty())
        continue;
      TMojeDokumenty reusable;
      ApplyAttachmentList(NewDocs[i]->GetDaneDokumentu()->GetPelvor_Doc().get(), lists[i], reusable,
                          false, true);
    }
  }
  UpdateAll(nullptr);
  SetActivePagesViewer(active);
  return true;
}

}  // namespace blankor::shell
