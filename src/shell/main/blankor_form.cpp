/*
 * Builds the documents window and the parts that live as long as it does: its extra menu commands,
 * the choosers, the timer for deferred commands and the entry to the import wizard. The
 * constructor wires the timer and the commands, while the choosers are made later by the Ensure
 * methods and report the user's actions back to this window's handlers. The wizard and its factory
 * are static and shared by the windows, so closeEvent asks for the wizard before anything else.
 */
#include "shell/main/blankor_form.h"

#include <cstring>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "dialogs/about_form.h"
#include "docview/view/pages_viewer.h"
#include "platform/message_box.h"
#include "shell/documents_windows.h"
#include "shell/outside_modules.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/viewer_state.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// One wizard at a time, program-wide.
QPointer<QWidget>& ImportWizardWindow() {
  // The pointer turns null by itself when the wizard is destroyed, which lets the documents
  // windows close again.
  static QPointer<QWidget> window;
  return window;
}

TBlankorForm::TImportWizardFactory& ImportWizardFactorySlot() {
  static TBlankorForm::TImportWizardFactory factory;
  return factory;
}

bool SameGuid(const TGUID& a, const TGUID& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

TBlankorForm::TBlankorForm(QWidget* parent) : TDocumentsForm(parent) {
  setObjectName(u"BlankorForm"_s);
  setWindowTitle(QCoreApplication::applicationName());
  TimerNewForms.setSingleShot(false);
  TimerNewForms.setInterval(1);
  core::GuardedConnect(&TimerNewForms, &QTimer::timeout, this, [this] { TimerNewFormsTimer(); });
  AddMainWindowCommands();
  PagesViewer()->OnLoadDaneStale = [this](docview::TFMPagesViewer* pv, docview::TFMDokument* dok) {
    PagesViewerLoadDaneStale(pv, dok);
  };
}

// Deleting the choosers here keeps the window's members alive while they go; left to the QWidget
// base, they would be destroyed after those members. A chooser never made or already gone is null,
// and deleting null does nothing.
TBlankorForm::~TBlankorForm() {
  // The choosers are children of the window; cleared before they go.
  delete FWyborDanychForm.data();
  delete FWyborDanychFormFromFile.data();
  delete FWyborFormularzyForm.data();
}

void TBlankorForm::AddMainWindowCommands() {
  for (const QString& name : {u"mNewForms"_s, u"mOpenAsNew"_s, u"mSaveToFile"_s, u"mSaveAs"_s})
    for (QAction* action : mFormularz->findChildren<QAction*>(name))
      action->setVisible(true);

  mImport->menuAction()->setVisible(true);
  if (auto* fromFile = mImport->findChild<QAction*>(u"mOpenFromFile"_s))
    fromFile->setVisible(true);
  mImportFerlin = mImport->addAction(u"Importuj formularze z pliku \"Ferlin\""_s);
  mImportFerlin->setObjectName(u"mImportFerlin"_s);
  core::GuardedConnect(mImportFerlin, &QAction::triggered, this, [this] { mImportFerlinClick(); });
  // The drivers' entries follow the window's own.
  UpdateMenuImports();

  mDeleteSelected = new QAction(u"Usuwanie zapisanych"_s, mFormularz);
  mDeleteSelected->setObjectName(u"mDeleteSelected"_s);
  core::GuardedConnect(mDeleteSelected, &QAction::triggered, this,
                       [this] { mDeleteSelectedClick(); });
  mFormularz->addAction(mDeleteSelected);
}

void TBlankorForm::closeEvent(QCloseEvent* event) {
  // The wizard's existence counts, not its visibility: a hidden one still blocks the close.
  if (ImportWizard()) {
    event->ignore();
    return;
  }
  // The base class decides first, because isAccepted below must show whether the window really
  // closes.
  TDocumentsForm::closeEvent(event);
  // The program ends with the last window: its settings are written while
  // the window can still show that the disk refused them.
  const TDocumentsFormsList* windows = DocumentsFormsList();
  if (event->isAccepted() && ApplicationStarted() && (!windows || windows->Count() <= 1))
    if (TParametryAplikacji* params = GetParametryAplikacji())
      params->WriteBackBeforeTheEnd();
}

void TBlankorForm::AfterFormInitialize() {
  TDocumentsForm::AfterFormInitialize();
  // With the planned forms-list update, so that the catalogue knows the
  // forms folder before anything is opened.
  PrepareFormsChooser();
  RefreshAllErrorBoxes(true);
}

void TBlankorForm::UpdateMenu(QObject* Sender) {
  TDocumentsForm::UpdateMenu(Sender);
  if (auto* rename = findChild<QAction*>(u"pmRename"_s))
    rename->setVisible(true);
}

void TBlankorForm::UpdateAll(IMojDokument* Selected) {
  if (Loading())
    return;
  TDocumentsForm::UpdateAll(Selected);
}

void TBlankorForm::ShowAbautForm() {
  dialogs::TAbautForm_ about(this);
  about.exec();
}

void TBlankorForm::mOpenClick(TOpenMode Mode) {
  FWyborDanychOpenMode = Mode;
  OpenForms();
}

void TBlankorForm::mOpenClick(QObject* Sender) {
  const QString name = Sender ? Sender->objectName() : QString();
  // A null sender or a name not listed here falls through to om_Open.
  mOpenClick(name == u"mOpenAs"_s                 ? TOpenMode::om_OpenAs
             : name == u"mOpenAsOnlyDataLinks"_s  ? TOpenMode::om_OpenAsOnlyDataLinks
             : name == u"mOpenAsNewWithoutData"_s ? TOpenMode::om_OpenNew
                                                  : TOpenMode::om_Open);
}

// There is one slot for a command: a second one posted before the tick replaces the first, and
// start() begins the interval anew.
void TBlankorForm::PostDeferredCommand(TPolecenieTimerNew Command) {
  FPolecenieTimerNew = Command;
  TimerNewForms.start();
}

void TBlankorForm::TimerNewFormsTimer() {
  // The timer repeats, so it is stopped before the command runs; otherwise a command that runs its
  // own event loop, such as a dialog, would be started again by the next tick.
  TimerNewForms.stop();
  switch (FPolecenieTimerNew) {
    case ptnNewForms: {
      // The area is copied and cleared before the call, so that one set while NewForms runs is not
      // wiped out afterwards.
      const QString dataArea = FDataAreaForNewForms;
      FDataAreaForNewForms.clear();
      NewForms(dataArea);
      break;
    }
    case ptnFormsChooserAction:
      // The sender is held by a QPointer, so the handler gets null when the chooser was destroyed
      // before the tick.
      WyborFormularzyUserAction(
          dynamic_cast<dialogs::TWyborFormularzyForm*>(FSenderUserAction.data()),
          FLastWyborFormularzy_UserAction);
      break;
    default:
      break;
  }
}

void TBlankorForm::CloseForms() {
  // Closing a chooser can lead back here; the nested call returns at once and the outer one
  // finishes the work. The guard clears the flag even when a close throws.
  if (FTrwaCloseForms)
    return;
  FTrwaCloseForms = true;
  struct TClearGuard {
    bool& flag;
    ~TClearGuard() { flag = false; }
  } guard{FTrwaCloseForms};
  if (FWyborDanychForm && FWyborDanychForm->isVisible())
    FWyborDanychForm->close();
  if (FWyborDanychFormFromFile && FWyborDanychFormFromFile->isVisible())
    FWyborDanychFormFromFile->close();
  // A forms chooser in child mode is left open.
  if (FWyborFormularzyForm && FWyborFormularzyForm->isVisible() &&
      !FWyborFormularzyForm->IsChildMode())
    FWyborFormularzyForm->close();
  MenuBar1->setEnabled(true);
  ErrorStatusPanel->setEnabled(true);
  if (auto* testInfo = findChild<QWidget*>(u"TestInfoPanel"_s))
    testInfo->setEnabled(true);
}

// The QPointer is null before the first use and again after the chooser is destroyed, so a new one
// is made in both cases.
dialogs::TWyborFormularzyForm* TBlankorForm::EnsureFormsChooser() {
  if (FWyborFormularzyForm)
    return FWyborFormularzyForm;
  FWyborFormularzyForm = new dialogs::TWyborFormularzyForm(GetFormsManager(), this);
  // With a parent alone the chooser would be drawn inside the window; the flag makes it a window
  // of its own.
  FWyborFormularzyForm->setWindowFlag(Qt::Dialog);
  FWyborFormularzyForm->SetUserProfile(UserProfile());
  FWyborFormularzyForm->OnUserAction = [this](dialogs::TWyborFormularzyForm* sender,
                                              dialogs::TWyborFormularzyForm::TUserAction action) {
    WyborFormularzyUserAction(sender, action);
  };
  return FWyborFormularzyForm;
}

dialogs::TWyborDanychForm* TBlankorForm::EnsureDataChooser() {
  if (FWyborDanychForm)
    return FWyborDanychForm;
  FWyborDanychForm =
      new dialogs::TWyborDanychForm(IntfPtr<store::IPelvor_DBManager>(DBManager()), this);
  FWyborDanychForm->SetUserProfile(UserProfile());
  FWyborDanychForm->OnUserAction = [this](dialogs::TWyborDanychForm* sender,
                                          dialogs::TWyborDanychForm::TUserAction action) {
    WyborDanychUserAction(sender, action);
  };
  // The data chooser gets the same forms chooser that the window uses, made only when it is asked
  // for.
  FWyborDanychForm->OnGetWyborFormularzyForm = [this] { return EnsureFormsChooser(); };
  return FWyborDanychForm;
}

WordBool TBlankorForm::OpenImport(uintptr_t /*ParentWindowHandle*/, uintptr_t /*ParentInstance*/,
                                  const char16_t* /*Params*/) noexcept {
  if (QWidget* wizard = ImportWizard()) {
    wizard->raise();
    wizard->activateWindow();
    return kWordTrue;
  }
  if (!ImportWizardFactorySlot()) {
    core::MessageBoxByIcon(
        u"Import danych z programu biura rachunkowego nie jest jeszcze "
        u"dostępny w tej wersji programu."_s,
        platform::MB_ICONINFORMATION);
    return 0;
  }
  // The method is noexcept, so an exception leaving the factory would end the program; it becomes
  // a result of 0 instead, as does a factory that returns null.
  try {
    ImportWizardWindow() = ImportWizardFactorySlot()(this);
    if (ImportWizardWindow())
      ImportWizardWindow()->show();
  } catch (...) {
    ImportWizardWindow() = nullptr;
  }
  return ImportWizardWindow() ? kWordTrue : 0;
}

HRESULT TBlankorForm::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (SameGuid(iid, IInterface::IID) || SameGuid(iid, IImportManager_Intf::IID)) {
    *obj = static_cast<IImportManager_Intf*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TBlankorForm::SetImportWizardFactory(TImportWizardFactory factory) {
  // An empty factory brings back the message in OpenImport that the import is not available.
  ImportWizardFactorySlot() = std::move(factory);
}

const TBlankorForm::TImportWizardFactory& TBlankorForm::ImportWizardFactory() {
  return ImportWizardFactorySlot();
}

QWidget* TBlankorForm::ImportWizard() {
  return ImportWizardWindow();
}

IImportManager_Intf* ImportTarnexProc() {
  // The result is null also when the current window is of another class than TBlankorForm.
  auto* window = dynamic_cast<TBlankorForm*>(CurrentDocumentsForm());
  return window ? static_cast<IImportManager_Intf*>(window) : nullptr;
}

}  // namespace blankor::shell
