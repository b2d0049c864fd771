/*
 * Builds the window that shows documents and carries it from creation through store opening and
 * editing to closing. The constructor makes the controls and starts TimerStart; its timeout runs
 * FormInitialize, which opens the store, reads the profiles and placement, and leaves the slower
 * rest to FinishFormInitialize after the first paint. File names that arrive earlier wait in
 * FFileNamesToLoad until that rest loads them. Closing goes through closeEvent, which asks
 * FormCloseQuery and then acts on FormClose; the destructor writes the settings back while the
 * profile is still held. NewWindow and GetDocumentsForm create windows through the registered
 * window class, so that class must be set before either has to make one.
 */
#include "shell/viewer/documents_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/first_paint.h"
#include "core/app/guarded_connect.h"
#include "core/app/guarded_slot.h"
#include "core/app/message_boxes.h"
#include "core/app/named_commands.h"
#include "core/app/reported_call.h"
#include "core/app/wait_cursor.h"
#include "core/app/window_routines.h"
#include "core/files/shell_open.h"
#include "docview/services/shell_services.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/view_seams.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "shell/driver_slot.h"
#include "shell/global_rec.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/undo_manager_for_forms.h"
#include "shell/viewer/viewer_app_events.h"
#include "shell/viewer/viewer_menus.h"
#include "shell/viewer/viewer_options.h"
#include "shell/viewer/viewer_routines.h"
#include "shell/viewer/viewer_state.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// The start timer fires once the message loop runs, and no later.
constexpr int kStartInterval = 0;
// A shown window that the system does not paint (covered, on another
// desktop) still finishes its initialisation after this long.
constexpr int kRestAtTheLatestMs = 1000;
constexpr int kFastInfoDefaultTime = 5;

// Empty until SetMainWindowClass fills it. The static lives inside the function, so it is
// constructed on first use and a caller that runs during static initialisation still finds a valid
// object. With the slot empty the menu command does nothing, while GetDocumentsForm raises if it
// has to make a window.
TDocumentsForm::TWindowClass& MainWindowClassSlot() {
  static TDocumentsForm::TWindowClass make;
  return make;
}

// May stay empty: OpenStore then skips the dialog and ShowStoreProblem words its message
// differently, so callers must test it before the call.
std::function<bool(QWidget*)>& DatabaseParamsDialogSlot() {
  static std::function<bool(QWidget*)> dialog;
  return dialog;
}

QToolButton* NewToolButton(QToolBar* bar, const QString& name, const QString& text) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setText(text);
  bar->addWidget(button);
  return button;
}

QPushButton* NewStartButton(QWidget* parent, QHBoxLayout* row, const QString& name,
                            const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setMinimumSize(96, 40);
  row->addWidget(button);
  return button;
}

void SingleShot(QTimer& timer, int interval) {
  timer.setSingleShot(true);
  timer.setInterval(interval);
}

// Without a stored placement: most of the screen, in its centre, so that a
// page and its tool bars show.
void PlaceAsDesigned(QWidget& window) {
  // On an available area of 1920 by 1040 at the origin the window becomes 1632 by 884. The centres
  // are then (959, 519) and (815, 441), so it moves to (144, 78). Without a screen the size and
  // place stay as they are. LoadWindowParams may override both later.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  constexpr double kShareOfScreen = 0.85;
  const QRect available = screen->availableGeometry();
  window.resize((available.size().toSizeF() * kShareOfScreen).toSize());
  window.move(available.center() - window.rect().center());
}

}  // namespace

void SetMainWindowClass(TDocumentsForm::TWindowClass make) {
  MainWindowClassSlot() = std::move(make);
}

void SetDatabaseParamsDialog(std::function<bool(QWidget*)> dialog) {
  DatabaseParamsDialogSlot() = std::move(dialog);
}

const TDocumentsForm::TWindowClass& MainWindowClass() {
  return MainWindowClassSlot();
}

const std::function<bool(QWidget*)>& DatabaseParamsDialog() {
  return DatabaseParamsDialogSlot();
}

// The controls must exist before the button states are read and before UpdateMenuImports and the
// timers, since all of these use members that the Build methods fill. Nothing here touches the
// store: that waits for FormInitialize, so that a window can be constructed cheaply and a store
// failure has a finished window to appear in.
TDocumentsForm::TDocumentsForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(u"DocumentsForm"_s);
  SubscribeToManagers(true);
  FAppEvents = core::New<TAppEvents>(this);
  BuildControls();
  BuildErrorBox();
  BuildRealignToolBar();
  BuildPopUpToolBars();
  BuildTabs();
  BuildViewerMenus();
  // Remembers which start buttons this program offers, before UpdateStartButtons hides them
  // because documents are open. The test is isHidden and not isVisible because the window is not
  // shown yet, and isVisible would be false for each of its children.
  bNewVisible = !bNew->isHidden();
  bOpenVisible = !bOpen->isHidden();
  bFromFileVisible = !bFromFile->isHidden();
  bforumVisible = !bForum->isHidden();

  FCloseAction = TCloseAction::caFree;
  StartDocumentsFormsList();
  DocumentsFormsList()->Add(this);
  FUndoManager = std::make_unique<TUndoManagerForForms>();
  FScale = QPointF(1, 1);
  mNewWindow->setVisible(true);
  bSend->setVisible(true);

  FTimerStartFormInitializeShow = true;
  FLoadingDaneStaleActive = true;
  UpdateMenuImports();
  PlaceAsDesigned(*this);

  SingleShot(TimerStart, kStartInterval);
  core::GuardedConnect(&TimerStart, &QTimer::timeout, this, [this] { TimerStartTimer(); });
  SingleShot(TimerOpenSelectForms, 1);
  core::GuardedConnect(&TimerOpenSelectForms, &QTimer::timeout, this,
                       [this] { TimerOpenSelectFormsTimer(); });
  SingleShot(TimerUpdateTabsCaption, 1);
  core::GuardedConnect(&TimerUpdateTabsCaption, &QTimer::timeout, this,
                       [this] { TimerUpdateTabsCaptionTimer(); });
  SingleShot(AktualizujTekstyWDokumentachTimer, 1);
  core::GuardedConnect(&AktualizujTekstyWDokumentachTimer, &QTimer::timeout, this,
                       [this] { AktualizujTekstyWDokumentachTimerTimer(); });
  SingleShot(TimerWypelnijOknoBledow, 1);
  SingleShot(FShowFastInfoTimer, kFastInfoDefaultTime);
  core::GuardedConnect(&FShowFastInfoTimer, &QTimer::timeout, this,
                       [this] { HideFastInfoPanel(true, false); });
  // A timer fires from the event loop, so a caller that creates the window can still call
  // FormInitialize itself first. The later timeout then finds FFormInitialized set and returns
  // without effect.
  TimerStart.start();
}

// The order matters. Events are cut off first so that no viewer calls into a half-destroyed
// window, the documents go before the profiles, and the settings are saved while FUserProfile is
// still held. A window whose store never opened has no profile and writes nothing.
TDocumentsForm::~TDocumentsForm() {
  DisconnectPagesViewersEvents();
  FAppEvents->ClearDocumentsForm();
  if (CurrentDocumentsForm() == this)
    SetCurrentDocumentsForm(nullptr);
  FMojeDokumentyForCalculate.clear();
  FMojeDokumentyForLoadDaneStale.clear();
  FMojeDokumenty.clear();
  FPagesViewers.clear();
  if (FUserProfile) {
    SaveApplicationParams(FUserProfile.get());
    SaveWindowParams();
  }
  // The window leaves the list before the count is tested below; otherwise the last window would
  // still count itself and the program would not quit.
  if (DocumentsFormsList())
    DocumentsFormsList()->Remove(this);
  FUndoManager.reset();
  FDictFile = nullptr;
  FUserProfile = nullptr;
  FAppProfile = nullptr;
  SubscribeToManagers(false);
  if (ApplicationStarted() && (!DocumentsFormsList() || DocumentsFormsList()->Count() == 0)) {
    core::SetMainForm(nullptr);
    QCoreApplication::quit();
  }
}

void TDocumentsForm::BuildControls() {
  setWindowTitle(QCoreApplication::applicationName());
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);
  BuildTopArea();
  BuildPageArea();
  column->addWidget(BuildErrorListSplitter(), 1);
  // Over the page, never pushing it down: a click aimed at a field as a
  // notice comes still lands on that field.
  BuildFastInfoPanel();
  // The panel is moved to the central widget but is not put into its layout, which is what lets it
  // lie over the page. MilkRectangle is created later with the same parent and so starts above it;
  // code that shows both has to raise the panel.
  FastInfoPanel->setParent(central);

  // Beside the quick-info panel, so that the panel can stand above it and
  // take its OK click; it follows the size of what it covers.
  MilkRectangle = new QWidget(central);
  MilkRectangle->setObjectName(u"MilkRectangle"_s);
  central->installEventFilter(this);
  MilkRectangle->setStyleSheet(u"background-color: rgba(255, 255, 255, 178);"_s);
  MilkRectangle->hide();
}

void TDocumentsForm::BuildTopArea() {
  MenuBar1 = new QMenuBar(this);
  MenuBar1->setObjectName(u"MenuBar1"_s);
  mFormularz = MenuBar1->addMenu(u"Plik / formularz"_s);
  mFormularz->setObjectName(u"mFormularz"_s);
  mNewWindow = mFormularz->addAction(u"Nowe okno"_s);
  mNewWindow->setObjectName(u"mNewWindow"_s);
  core::GuardedConnect(mNewWindow, &QAction::triggered, this, [this] {
    // The class is looked up at each click, so it may be registered after this window was built.
    if (MainWindowClass())
      NewWindow_(MainWindowClass(), true);
  });
  AddDocumentCommandsToMenu();
  mEdit = MenuBar1->addMenu(u"Edycja"_s);
  mEdit->setObjectName(u"mEdit"_s);
  mView = MenuBar1->addMenu(u"Widok"_s);
  mView->setObjectName(u"mView"_s);
  mHelp = MenuBar1->addMenu(u"Pomoc"_s);
  mHelp->setObjectName(u"mHelp"_s);
  mHelp->addAction(u"Instrukcja obsługi programu"_s);
  setMenuBar(MenuBar1);

  ErrorStatusPanel = new QToolBar(this);
  ErrorStatusPanel->setObjectName(u"ErrorStatusPanel"_s);
  ErrorStatusPanel->setMovable(false);
  cAllErrors = new QCheckBox(u"Wykrywaj wszystkie"_s, ErrorStatusPanel);
  cAllErrors->setObjectName(u"cAllErrors"_s);
  ErrorStatusPanel->addWidget(cAllErrors);
  bOpenErrorBox = new QPushButton(u"Błędy: 0, Informacje: 0, Ukryte: 0"_s, ErrorStatusPanel);
  bOpenErrorBox->setObjectName(u"bOpenErrorBox"_s);
  ErrorStatusPanel->addWidget(bOpenErrorBox);
  cShowHide = new QCheckBox(u"Pokazuj ukryte"_s, ErrorStatusPanel);
  cShowHide->setObjectName(u"cShowHide"_s);
  ErrorStatusPanel->addWidget(cShowHide);
  ErrorStatusPanel->addSeparator();
  bLoupeDec = NewToolButton(ErrorStatusPanel, u"bLoupeDec"_s, u"−"_s);
  bLoupeInc = NewToolButton(ErrorStatusPanel, u"bLoupeInc"_s, u"+"_s);
  bScaleType = NewToolButton(ErrorStatusPanel, u"bScaleType"_s, u"Układ"_s);
  bPrint = NewToolButton(ErrorStatusPanel, u"bPrint"_s, u"Drukuj"_s);
  bGoto = NewToolButton(ErrorStatusPanel, u"bGoto"_s, u"Idź do"_s);
  sbSizeInc = NewToolButton(ErrorStatusPanel, u"sbSizeInc"_s, u"A+"_s);
  sbSizeDec = NewToolButton(ErrorStatusPanel, u"sbSizeDec"_s, u"A−"_s);
  bSend = NewToolButton(ErrorStatusPanel, u"bSend"_s, u"Wyślij"_s);
  bCloseTab0 = NewToolButton(ErrorStatusPanel, u"bCloseTab0"_s, u"✕"_s);
  addToolBar(Qt::TopToolBarArea, ErrorStatusPanel);

  ErrorScrollBox = new QScrollArea(this);
  ErrorScrollBox->setObjectName(u"ErrorScrollBox"_s);
  ErrorScrollBox->hide();

  TabControlLayout = new QWidget(this);
  TabControlLayout->setObjectName(u"TabControlLayout"_s);
  auto* tabs = new QHBoxLayout(TabControlLayout);
  tabs->setContentsMargins(0, 0, 0, 0);
  TabControl = new QTabBar(TabControlLayout);
  TabControl->setObjectName(u"TabControl"_s);
  tabs->addWidget(TabControl, 1);
  bCloseTab = new QToolButton(TabControlLayout);
  bCloseTab->setObjectName(u"bCloseTab"_s);
  bCloseTab->setText(u"✕"_s);
  tabs->addWidget(bCloseTab);
  TabControlLayout->hide();
}

void TDocumentsForm::BuildPageArea() {
  FMLayout = new QWidget(this);
  FMLayout->setObjectName(u"FMLayout"_s);
  auto* area = new QVBoxLayout(FMLayout);
  area->setContentsMargins(0, 0, 0, 0);
  FPagesViewer = new docview::TFMPagesViewer(FMLayout);
  FPagesViewer->setObjectName(u"PagesViewer"_s);
  area->addWidget(FPagesViewer, 1);

  // While the window has no documents the start buttons stand in the
  // middle of the page area.
  StartButtons = new QWidget(FMLayout);
  auto* column = new QVBoxLayout(StartButtons);
  auto* row = new QHBoxLayout;
  column->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  row->addStretch(1);
  bNew = NewStartButton(StartButtons, row, u"bNew"_s, u"Nowy"_s);
  bOpen = NewStartButton(StartButtons, row, u"bOpen"_s, u"Otwórz"_s);
  BuildOpenByMenu(row);
  bFromFile = NewStartButton(StartButtons, row, u"bFromFile"_s, u"Z pliku"_s);
  bForum = NewStartButton(StartButtons, row, u"bForum"_s, u"Forum"_s);
  row->addStretch(1);
  // The viewer and the start buttons share this area with equal stretch. UpdateStartButtons shows
  // one and hides the other, so whichever is visible takes the whole area; showing both would
  // split it in half.
  area->addWidget(StartButtons, 1);
  core::GuardedConnect(bNew, &QPushButton::clicked, this, [this] { NewForms(FCurrentDataArea); });
  core::GuardedConnect(bOpen, &QPushButton::clicked, this, [this] { mOpenClick(bOpen); });
  core::GuardedConnect(bFromFile, &QPushButton::clicked, this, [this] { OpenFormsFromFile(); });
}

void TDocumentsForm::BuildFastInfoPanel() {
  FastInfoPanel = new QFrame(this);
  FastInfoPanel->setObjectName(u"FastInfoPanel"_s);
  auto* row = new QHBoxLayout(FastInfoPanel);
  FastInfoLabel = new QLabel(FastInfoPanel);
  FastInfoLabel->setObjectName(u"FastInfoLabel"_s);
  FastInfoLabel->setWordWrap(true);
  // A word longer than the window (a long name) is cut, never widens it;
  // the tool tip holds the whole text.
  FastInfoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(FastInfoLabel, 1);
  FastInfoButtonOK = new QPushButton(u"OK"_s, FastInfoPanel);
  FastInfoButtonOK->setObjectName(u"FastInfoButtonOK"_s);
  row->addWidget(FastInfoButtonOK);
  core::GuardedConnect(FastInfoButtonOK, &QPushButton::clicked, this,
                       [this] { HideFastInfoPanel(true, true); });
  FastInfoPanel->hide();
}

// The handlers are made afresh on each call, so removal relies on a handler for the same method
// and object matching the one that was added. The destructor must unsubscribe, because the
// managers belong to the global record and may outlive this window. Without that record there is
// nothing to join or leave.
void TDocumentsForm::SubscribeToManagers(bool Subscribe) {
  TGlobalRec* rec = GlobalRec();
  if (!rec)
    return;
  const auto login = core::MakeNotifyEvent<&TDocumentsForm::LoginChanged>(this);
  const auto kart = core::MakeNotifyEvent<&TDocumentsForm::KartManagerChanged>(this);
  if (Subscribe) {
    rec->GetManagerLogowania().AddEvent(login);
    rec->GetKartManagerEvents().AddEvent(kart);
  } else {
    rec->GetManagerLogowania().RemoveEvent(login);
    rec->GetKartManagerEvents().RemoveEvent(kart);
  }
}

void TDocumentsForm::LoginChanged(void* /*Sender*/) {
  UpdatePerrmisionsOfAllWindows();
  UpdateWindowCaption();
}

void TDocumentsForm::KartManagerChanged(void* /*Sender*/) {
  TGlobalRec* rec = GlobalRec();
  if (!rec)
    return;
  // One notification can carry several events. They are gathered into a single flag so that the
  // caption is rebuilt at most once; an appended record leaves the flag alone.
  TKartManagerEventsImpl& events = rec->GetKartManagerEvents();
  bool refresh = false;
  for (int32_t i = 0; i < events.LastEventCount(); ++i)
    switch (events.GetLastEvent(i).EventID) {
      case TKartManagerEventID::eid_RecordChange:
        refresh = true;
        break;
      case TKartManagerEventID::eid_Delete:
        if (const auto quickAccess = rec->GetKartotekaPodmiotowQuickAccessV02())
          refresh |=
              quickAccess->Locate(reinterpret_cast<const char16_t*>(FCurrentDataArea.utf16())) == 0;
        break;
      case TKartManagerEventID::eid_Append:
        break;
    }
  if (refresh)
    UpdateWindowCaption();
}

// Null when there is no global record. The caller gets a plain pointer and must not release it.
// OpenStore checks it for null, so code that runs after a successful OpenStore can use it
// directly.
store::IPelvor_DBManager* TDocumentsForm::DBManager() {
  TGlobalRec* rec = GlobalRec();
  return rec ? static_cast<store::IPelvor_DBManager*>(rec->GetDBManager().get()) : nullptr;
}

void TDocumentsForm::TimerStartTimer() {
  TimerStart.stop();
  // The window shows first: what it does not need to look right waits for
  // its first paint.
  FRestAfterFirstPaint = true;
  FormInitialize(FTimerStartFormInitializeShow, false, true);
  FRestAfterFirstPaint = false;
  FTimerStartFormInitializeShow = true;
}

// Before initialisation ends the names are joined with commas: "a" followed by "b" is kept as
// "a,b", and an empty string adds nothing. Afterwards they are loaded at once and the queue is not
// used.
void TDocumentsForm::QueueFileNamesToLoad(const QString& FileNames) {
  if (!FFormInitialized) {
    // Several later starts may hand files over before the window is ready.
    if (!FileNames.isEmpty())
      FFileNamesToLoad += (FFileNamesToLoad.isEmpty() ? QString() : u","_s) + FileNames;
    return;
  }
  QStringList loaded;
  LoadFormsFromFiles(FileNames, loaded);
}

// Safe to call repeatedly, because two members record the progress. FUserProfile set means the
// store is open, and FFormInitialized set means the rest is done as well. Defer merely restarts
// TimerStart and remembers Show; the timer's own call always asks for the window parameters, so
// LoadWindowParamsToo has no effect on a deferred call.
void TDocumentsForm::FormInitialize(bool Show, bool Defer, bool LoadWindowParamsToo) {
  if (FFormInitialized)
    return;
  if (Defer) {
    TimerStart.start();
    FTimerStartFormInitializeShow = Show;
    return;
  }
  // The store is open but the rest has not completed. If it is still waiting for the first paint
  // it is done now, so the caller gets a ready window. If it is already running, as when a message
  // box inside it lets events through, it must not start again, and just the queued files are
  // loaded.
  if (FUserProfile) {
    if (FRestOfInitializePending)
      FinishFormInitialize();
    else
      LoadQueuedFiles();
    return;
  }
  if (!OpenStore())
    return;

  raise();
  TParametryAplikacji* params = GetParametryAplikacji();
  // Both pointers are used unchecked because OpenStore has just confirmed the manager. The profile
  // must be assigned before LoadApplicationParams and LoadWindowParams, which read from it.
  store::IPelvor_DBManager* manager = DBManager();
  docview::PageViewSettings().ColorizeFieldsEnabled = params->ColorizeFields();
  FUserProfile = manager->GetUserProfile(QString());
  FAppProfile = manager->GetAppProfile(params->ApplicationSymbol());
  LoadApplicationParams(FUserProfile.get());
  if (LoadWindowParamsToo)
    LoadWindowParams();

  FMojeDokumenty.clear();
  FPagesViewers.clear();
  TabControlLayout->hide();
  TabControl->hide();
  FPagesViewer->SetFieldRectCreating(true);
  FPagesViewer->SetFieldRectVisible(true);
  FPagesViewer->SetEditing(true);
  FPagesViewer->SetEditingReadOnly(false);
  UpdateStartButtons();
  ErrorScrollBox->hide();
  if (Show)
    show();
  // Set before either route to the rest is arranged. The first paint and the time limit both run
  // the same function, and whichever comes second finds the flag cleared and does nothing. A
  // window that is not visible would wait for a paint that may not come, so it goes straight on to
  // FinishFormInitialize.
  FRestOfInitializePending = true;
  if (FRestAfterFirstPaint && isVisible()) {
    const auto finish = [this] {
      if (FRestOfInitializePending)
        FinishFormInitialize();
    };
    core::AfterFirstPaint(*this, finish);
    core::GuardedSingleShot(kRestAtTheLatestMs, this, finish);
    return;
  }
  FinishFormInitialize();
}

// Clearing the flag first keeps a nested FormInitialize, or the other of the two triggers, from
// entering a second time. The profiles must already be loaded because MakeUniqueID reads them.
// FFormInitialized is set last, so a failure on the way leaves the window marked as not ready.
void TDocumentsForm::FinishFormInitialize() {
  FRestOfInitializePending = false;
  // On a first start this writes the store's new identities to disk.
  GetParametryAplikacji()->SetUniqueID(MakeUniqueID());
  ConnectKartManager();
  AfterFormInitialize();
  LoadQueuedFiles();
  FFormInitialized = true;
}

void TDocumentsForm::LoadQueuedFiles() {
  if (!FFileNamesToLoad.isEmpty()) {
    QStringList loaded;
    // The queue is emptied before loading starts, so a nested call that gets here during the load
    // does not open the same files twice.
    LoadFormsFromFiles(std::exchange(FFileNamesToLoad, QString()), loaded);
  }
  FFileNamesToLoad.clear();
}

// Returns true with a usable store. Otherwise the failure is recorded, the parameters dialog is
// offered where one is registered, a restart is requested if that dialog returns true, and the
// window is closed. Closing destroys the window through deleteLater, not on the spot, so the
// caller may still return through this object.
bool TDocumentsForm::OpenStore() {
  bool ok = false;
  bool asked = false;
  try {
    store::IPelvor_DBManager* manager = DBManager();
    ok = manager && manager->IsValid();
    asked = true;
  } catch (const VersionException&) {
    show();
  } catch (const platform::Exception& error) {
    show();
    raise();
    ShowStoreProblem(u'"' + error.Message() + u'"');
  }
  if (ok)
    return true;
  SetDatabaseFailed(true);
  // Reached with asked set when the manager answered but is missing or not valid; the module name
  // is then the only detail there is. After an exception asked is still false, so this second
  // message is not shown on top of the first.
  if (asked) {
    show();
    raise();
    ShowStoreProblem(GetParametryAplikacji()->DBManagerModuleName());
  }
  show();
  if (DatabaseParamsDialog() && DatabaseParamsDialog()(this))
    SetRestartRequested(true);
  close();
  return false;
}

void TDocumentsForm::ShowStoreProblem(const QString& Detail) {
  const QString next = DatabaseParamsDialog()
                           ? u"\n\nZostanie otwarte okno parametrów bazy danych.\n"
                             u"Proszę ustawić właściwe parametry"_s
                           : u"\n\nOkno parametrów bazy danych nie jest jeszcze dostępne w tej "
                             u"wersji programu: parametry bazy danych ustawia się w parametrach "
                             u"programu (BLANKOR32Params.ini). Okno zostanie zamknięte."_s;
  core::MessageBoxByIcon(u"Wystąpił problem z otwarciem bazy danych: \n\n"_s + Detail + next,
                         platform::MB_ICONERROR);
}

// The card file is shared through the global record, so a window that finds it loaded skips the
// connection. A failure is reported and not passed on, which lets FinishFormInitialize continue
// and leaves the window usable without the card file. The waiting notice is taken down on both
// paths, before any error box.
void TDocumentsForm::ConnectKartManager() {
  TGlobalRec* rec = GlobalRec();
  if (!rec || rec->KartManagerLoaded())
    return;
  try {
    const IntfPtr<IKartManager_Intf> manager = rec->GetKartManager();
    if (manager) {
      ShowFastInfo(u"Proszę czekać - Trwa łączenie z kartoteką."_s, true, 0);
      manager->Connect();
      // The menus that the card file offers.
      UpdateMenu();
    }
    HideFastInfoPanel(true, false);
  } catch (const platform::Exception& error) {
    HideFastInfoPanel(true, false);
    show();
    raise();
    core::MessageBoxByIcon(u"Wystąpił problem z otwarciem modułu dostępu do kartotek: \n\n\""_s +
                               error.Message() + u'"',
                           platform::MB_ICONERROR);
  }
}

// Each button needs two conditions: no documents in the active viewer, and the visibility noted by
// the constructor. The "open by" button has no note of its own and follows that of the open
// button. Must be called after the number of documents changes between none and some.
void TDocumentsForm::UpdateStartButtons() {
  const bool empty = DocumentsCount() == 0;
  bNew->setVisible(empty && bNewVisible);
  bOpen->setVisible(empty && bOpenVisible);
  bOpenBy->setVisible(empty && bOpenVisible);
  bFromFile->setVisible(empty && bFromFileVisible);
  bForum->setVisible(empty && bforumVisible);
  StartButtons->setVisible(empty);
  FPagesViewer->setVisible(!empty);
  UpdateMenu();
}

// Returns before the new window has opened the store: initialisation is deferred to its timer,
// which also shows it if Show is set. Any failure while creating it deletes the window and gives
// null, so callers must check the result. A missing window class is the exception to this and
// raises.
TDocumentsForm* TDocumentsForm::NewWindow(const TWindowClass& make, bool Show) {
  if (!make)
    throw platform::EAssertionFailed(u"UFMXFormulViewerForm: brak klasy okna"_s);
  QWidget* kept = core::GetMainForm();
  std::unique_ptr<QWidget> placeholder;
  // Code run by the constructor may look for a main form, so an empty widget stands in while there
  // is none. After construction the earlier main form is set back, and a new window therefore does
  // not take over that role.
  if (!kept) {
    placeholder = std::make_unique<QWidget>();
    core::SetMainForm(placeholder.get());
  }
  TDocumentsForm* form = nullptr;
  try {
    form = make();
    core::SetMainForm(kept);
    form->FormInitialize(Show, true, true);
  } catch (...) {
    delete form;
    form = nullptr;
  }
  if (placeholder)
    core::SetMainForm(nullptr);
  return form;
}

// The result is carried out of the guarded call by reference. It starts as false, which is the
// answer if the base handler does not get to its end.
bool TDocumentsForm::event(QEvent* event) {
  bool handled = false;
  core::RunGuarded([&] { handled = QMainWindow::event(event); });
  return handled;
}

void TDocumentsForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FActivateHandlerOff)
    FormActivate();
}

// While a modal window is open it gets the focus instead, and the current window stays as it was.
// Otherwise this window is checked for changed stored data first and then the other listed ones.
// Each check catches its own failure and shows it in the window concerned, so one failing window
// does not keep the rest from being checked.
void TDocumentsForm::FormActivate() {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    modal->activateWindow();
    return;
  }
  SetCurrentDocumentsForm(this);
  // A store or module failure is the window's to show, not the event loop's.
  const auto check = [](TDocumentsForm* form) {
    try {
      form->SprawdzCzyZapisaneDaneSieZmienily();
    } catch (const platform::Exception& error) {
      form->ShowFastInfo(error.Message(), false, -1);
    }
  };
  check(this);
  if (TDocumentsFormsList* list = DocumentsFormsList())
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->GetItems(i) != this)
        check(list->GetItems(i));
}

// Two questions are put in turn: whether the window may close, and what closing means. An
// exception in the first counts as a refusal. For caFree the object is deleted through
// deleteLater, because Qt is still inside this window's event handling and an immediate delete
// would pull the object from under it.
void TDocumentsForm::closeEvent(QCloseEvent* event) {
  // The event comes accepted: a failure on the way must not let it close.
  bool mayClose = false;
  try {
    mayClose = FormCloseQuery();
  } catch (...) {
    core::ReportCurrentException();
  }
  if (!mayClose) {
    event->ignore();
    return;
  }
  switch (FormClose()) {
    case TCloseAction::caNone:
      event->ignore();
      break;
    case TCloseAction::caHide:
      event->accept();
      break;
    case TCloseAction::caFree:
      event->accept();
      deleteLater();
      break;
    case TCloseAction::caMinimize:
      event->ignore();
      showMinimized();
      break;
  }
}

// Editing is ended before any document is marked, so a field that refuses to close stops the
// attempt with nothing to undo. The marks tell RemoveDokumentyQuery what is about to go; the guard
// object takes them off on every way out, including an exception.
bool TDocumentsForm::FormCloseQuery() {
  if (!StopEditor()) {
    core::MessageBoxByIcon(u"Wystąpił problem z zamknięciem edycji pola."_s,
                           platform::MB_ICONINFORMATION);
    return false;
  }
  for (const IntfPtr<IMojDokument>& document : FMojeDokumenty)
    document->SetDeleted(true);
  // However the question ends, the documents stay the window's.
  struct TMarksCleared {
    TDocumentsForm& window;
    ~TMarksCleared() { window.ClearDeletedMarks(); }
  } cleared{*this};
  return RemoveDokumentyQuery(FMojeDokumenty, false);
}

TCloseAction TDocumentsForm::FormClose() {
  return FCloseAction;
}

// Takes the first viewer that has not been hidden, and falls back to FPagesViewer when the list is
// empty or all are hidden. Because isHidden looks at the viewer's own state, the answer also holds
// before the window itself is shown.
docview::TFMPagesViewer* TDocumentsForm::ActivePagesViewer() const {
  for (docview::TFMPagesViewer* viewer : FPagesViewers)
    if (!viewer->isHidden())
      return viewer;
  return FPagesViewer;
}

int32_t TDocumentsForm::DocumentsCount() const {
  return ActivePagesViewer()->DokumentyCount();
}

// The active viewer is asked first, then the others that are editing. The first refusal ends the
// loop, and editors already closed by then are not reopened, so false can leave some viewers
// stopped.
bool TDocumentsForm::StopEditor() {
  docview::TFMPagesViewer* active = ActivePagesViewer();
  if (!active->StopEditor(false))
    return false;
  std::vector<docview::TFMPagesViewer*> others{FPagesViewer};
  others.insert(others.end(), FPagesViewers.begin(), FPagesViewers.end());
  for (docview::TFMPagesViewer* viewer : others)
    if (viewer != active && viewer->IsEditing() && !viewer->StopEditor(false))
      return false;
  return true;
}

bool TDocumentsForm::Editing() const {
  return ActivePagesViewer()->IsEditing();
}

// Copies the user's profile into the program-wide option objects, so the last window to load sets
// them for all windows. A separator source other than UPSD_OS is read as "not from the system".
// Does nothing without a profile.
void TDocumentsForm::LoadApplicationParams(store::IPelvor_UserProfile* UP) {
  if (!UP)
    return;
  TViewerOptions& options = ViewerOptions();
  options.DictionaryAutoHint = UP->GetDictionaryAutoHint();
  options.DictionarySaveMinLengthWord = UP->GetDictionarySaveMinLengthWord();
  options.DictionaryNoSaveWord = UP->GetDictionaryNoSaveWord();
  options.ShowFieldInfoPanel = UP->GetShowFieldInfoPanel();
  options.CurrencySeparatorsFromOS =
      UP->GetCurrencySeparatorsForEditingSource() == store::TUserProfileSourceDefault::UPSD_OS;
  options.DateSeparatorAndFormatFromOS =
      UP->GetDateSeparatorAndFormatForEditingSource() == store::TUserProfileSourceDefault::UPSD_OS;
  options.UseThousandSeparatorInEditing = UP->GetUseThousandSeparatorInEditing();
  options.SendEDeklaracje_OnlySign = UP->GetSendEDeklaracje_OnlySign();
  options.SendEDeklaracje_OpenWizard = UP->GetSendEDeklaracje_OpenWizard();
  docview::PageViewSettings().FieldInfoPanelEnabled = options.ShowFieldInfoPanel;
  // The editors take their characters from here.
  docview::TEditingFormatSettings& editing = docview::EditingFormatSettings();
  editing.ProfileLoaded = true;
  editing.AmountSeparatorsSource = options.CurrencySeparatorsFromOS ? 1 : 0;
  editing.DateSource = options.DateSeparatorAndFormatFromOS ? 1 : 0;
  editing.UseThousandSeparator = options.UseThousandSeparatorInEditing;
}

void TDocumentsForm::SaveApplicationParams(store::IPelvor_UserProfile* UP) {
  if (!UP)
    return;
  const auto source = [](bool fromOS) {
    return fromOS ? store::TUserProfileSourceDefault::UPSD_OS
                  : store::TUserProfileSourceDefault::UPSD_Form;
  };
  const TViewerOptions& options = ViewerOptions();
  UP->SetDictionaryAutoHint(options.DictionaryAutoHint);
  UP->SetDictionarySaveMinLengthWord(options.DictionarySaveMinLengthWord);
  UP->SetDictionaryNoSaveWord(options.DictionaryNoSaveWord);
  UP->SetShowFieldInfoPanel(options.ShowFieldInfoPanel);
  UP->SetCurrencySeparatorsForEditingSource(source(options.CurrencySeparatorsFromOS));
  UP->SetDateSeparatorAndFormatForEditingSource(source(options.DateSeparatorAndFormatFromOS));
  UP->SetSendEDeklaracje_OnlySign(options.SendEDeklaracje_OnlySign);
  UP->SetSendEDeklaracje_OpenWizard(options.SendEDeklaracje_OpenWizard);
  UP->Flush();
}

void TDocumentsForm::LoadWindowParams() {
  if (!FUserProfile)
    return;
  // The window parameters are stored under the object name, so changing the name set in the
  // constructor would lose every saved placement.
  const IntfPtr<store::IPelvor_WindowParam> param = FUserProfile->GetWindowParam(objectName());
  const QSize screenSize = screen() ? screen()->size() : QSize();
  const QPoint position = param->GetPosition();
  const QPoint size = param->GetSize();
  // On a 1920 by 1080 screen a stored position is used if x is below 1870 and y below 1030, which
  // leaves at least 50 pixels inside the right and bottom edges. A width of zero marks a record
  // without a placement, and the window then stays where PlaceAsDesigned put it.
  if (screenSize.width() - 50 > position.x() && screenSize.height() - 50 > position.y() &&
      size.x() > 0)
    move(position);
  if (size.x() >= 100 && size.y() >= 100)
    resize(size.x(), size.y());
  // A window saved as minimised comes back in its normal state, so the program does not start out
  // of sight.
  setWindowState(param->GetState() == store::TWindowState::wsMaximized ? Qt::WindowMaximized
                                                                       : Qt::WindowNoState);
  const double scale = param->GetControlsScale();
  FScale = QPointF(scale, scale);
}

void TDocumentsForm::SaveWindowParams() {
  if (!FUserProfile)
    return;
  const IntfPtr<store::IPelvor_WindowParam> param = FUserProfile->GetWindowParam(objectName());
  const Qt::WindowStates state = windowState();
  // The geometry is written in the normal state alone. A maximised window would otherwise store
  // the screen's size and lose the size to return to. Full screen has no stored state of its own
  // and is saved as normal.
  if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    param->SetPosition(pos());
    param->SetSize(QPoint(width(), height()));
  }
  param->SetState(state & Qt::WindowMinimized   ? store::TWindowState::wsMinimized
                  : state & Qt::WindowMaximized ? store::TWindowState::wsMaximized
                                                : store::TWindowState::wsNormal);
  param->SetControlsScale(static_cast<float>(FScale.x()));
}

// Symbol "APP", program identity "1" and user identity "2" give "APP%2B1%2B2". Missing profiles
// leave their parts empty but keep both separators, so the result without any profile is "%2B%2B".
QString TDocumentsForm::MakeUniqueID() {
  const QString app =
      FAppProfile ? FAppProfile->AppSymbol() + u"%2B"_s + FAppProfile->UniqueID() : u"%2B"_s;
  return app + u"%2B"_s + (FUserProfile ? FUserProfile->UniqueID() : QString());
}

// Runs the command shortly after the caller has returned, not within the call. True means that the
// command is registered, not that it has succeeded. A second request before the timer fires
// replaces the first one's name and parameters, so just the later command runs.
bool TDocumentsForm::GotoRegisteredCMDProc_(const QString& ACMD, const QString& AParams) {
  if (!core::CommandExists(ACMD))
    return false;
  FCMD = ACMD;
  FCMDPArams = AParams;
  if (!FTimerCMD) {
    FTimerCMD = new QTimer(this);
    FTimerCMD->setSingleShot(true);
    FTimerCMD->setInterval(1);
    core::GuardedConnect(FTimerCMD, &QTimer::timeout, this, [this] {
      // The timer is inside its own signal here, so it is deleted later. The member is cleared
      // before the command runs, which lets that command request another one and get a new timer.
      FTimerCMD->deleteLater();
      FTimerCMD = nullptr;
      core::RunCommand(std::exchange(FCMD, QString()), std::exchange(FCMDPArams, QString()), this);
    });
    FTimerCMD->start();
  }
  return true;
}

// Looks beside the program for a help file of the same name: "/opt/app/prog.exe" leads to
// "/opt/app/prog.chm" and then "/opt/app/prog.hlp". The first that exists is opened. The failure
// handler holds its own copy of the path because it may run after this method has returned.
void TDocumentsForm::OpenHelpForApp() {
  const QFileInfo program(QCoreApplication::applicationFilePath());
  const QString base = program.path() + u'/' + program.completeBaseName();
  for (const QString& extension : {u".chm"_s, u".hlp"_s})
    if (QFileInfo::exists(base + extension)) {
      const QString file = base + extension;
      core::ShellOpen(file, {}, [file] {
        core::MessageBoxByIcon(u"Nie udało się otworzyć pomocy: %1."_s.arg(file),
                               platform::MB_ICONERROR);
      });
      return;
    }
  core::MessageBoxByIcon(u"Nie znaleziono pliku pomocy."_s, platform::MB_ICONERROR);
}

// Starting the short timer over folds a burst of changes into one refresh. RefreshDocumentTexts
// stops the same timer, so a direct call also cancels a refresh that was still waiting.
void TDocumentsForm::RestartAktualizujTekstyWDokumentach() {
  AktualizujTekstyWDokumentachTimer.stop();
  AktualizujTekstyWDokumentachTimer.start();
}

void TDocumentsForm::AktualizujTekstyWDokumentachTimerTimer() {
  RefreshDocumentTexts();
}

// A viewer's refresh walks every document of the program, so the first
// viewer with a document serves them all.
void TDocumentsForm::RefreshDocumentTexts() {
  AktualizujTekstyWDokumentachTimer.stop();
  if (FPagesViewer->DokumentyCount() > 0) {
    FPagesViewer->AktualizujTekstyWDokumentach();
    return;
  }
  for (docview::TFMPagesViewer* viewer : FPagesViewers)
    if (viewer->DokumentyCount() > 0) {
      viewer->AktualizujTekstyWDokumentach();
      return;
    }
}

// Gives the last window of the list, or creates the first one. The new window is initialised at
// once and while still hidden, so FormInitialize does not wait for a paint, and it is shown when
// that call has returned. The inner block ends the wait cursor before the window appears.
TDocumentsForm* GetDocumentsForm() {
  if (TDocumentsFormsList* list = DocumentsFormsList(); list && list->Count() > 0)
    return list->GetItems(list->Count() - 1);
  if (!MainWindowClass())
    throw platform::EAssertionFailed(u"UFMXFormulViewerForm: brak klasy okna głównego"_s);
  TDocumentsForm* form = nullptr;
  {
    core::TWaitCursor busy;
    form = MainWindowClass()();
    form->FormInitialize(false, false, true);
  }
  form->show();
  return form;
}

}  // namespace blankor::shell
