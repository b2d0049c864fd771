/*
 * Hosts documents windows for a calling program. The host object starts the program body unless
 * the shell already runs, adopts the windows it makes into FFormsList, and hands file names from
 * calls or messages to one of them. When the last adopted window reports its destruction, the
 * remaining application forms are freed and the loop is told to end. Host() keeps the host
 * pointers, the terminated mark and the running loop for the free functions and the object alike.
 */
#include "shell/host/blankor32_svr.h"

#include <cstdlib>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>

#include "core/app/window_routines.h"
#include "core/ui/kemo_lib_application.h"
#include "platform/exceptions.h"
#include "shell/document_files.h"
#include "shell/global_rec.h"
#include "shell/host/blankor_svr_form.h"
#include "shell/host/program_body.h"
#include "shell/start/program_main.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/viewer_state.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

struct THostState {
  TBlankor32SvrMain* Single = nullptr;
  TBlankor32SvrMain* Current = nullptr;
  // The application's terminated mark and the loop it ends.
  bool Terminated = false;
  // A guarded pointer, so a loop that has already gone reads as null and is not told to quit.
  QPointer<QEventLoop> Loop;
};

THostState gHost;

THostState& Host() {
  return gHost;
}

// The single host object, with its windows and the program body it
// started, goes with the module or the calling program, before the
// program-wide objects made since its Terminate.
void FreeSingleHostObject() {
  // Single is null before the destructor runs, so nothing called from there can reach the dying
  // object through SingleHostObject.
  delete std::exchange(gHost.Single, nullptr);
}

// The arguments of an application object made for a calling program.
int gArgc = 1;
// Qt's application object goes on using argc and argv while it lives, so these are statics and not
// locals of Start.
char gArg0[] = "Blankor32Pro";
char* gArgv[] = {gArg0, nullptr};

// Answers a copy, so callers can delete windows without walking the live list as it changes;
// without a list it is empty.
std::vector<TDocumentsForm*> DocumentsWindowsNow() {
  std::vector<TDocumentsForm*> windows;
  if (TDocumentsFormsList* list = DocumentsFormsList())
    for (int32_t i = 0; i < list->Count(); ++i)
      windows.push_back(list->GetItems(i));
  return windows;
}

TBlankorSvrForm_* HostWindow(QWidget* window) {
  return dynamic_cast<TBlankorSvrForm_*>(window);
}

// A host window whose destructor runs already (its calling program may call
// in from there) is left to it.
bool Going(QWidget* window) {
  const TBlankorSvrForm_* host = HostWindow(window);
  return host != nullptr && host->Destroying();
}

void FreeEveryWindow() {
  // Deleting one window may take others with it; the guarded pointers then read null and the loop
  // passes over them.
  std::vector<QPointer<TDocumentsForm>> windows;
  for (TDocumentsForm* window : DocumentsWindowsNow())
    windows.emplace_back(window);
  for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    if (*window && !Going(*window))
      delete window->data();
}

// The forms the application owns: its documents windows and the forms
// given to it. One shown modally runs its own loop, perhaps on the stack of
// its caller, and ends with it.
std::vector<QPointer<QWidget>> ApplicationForms() {
  std::vector<QPointer<QWidget>> forms;
  for (TDocumentsForm* window : DocumentsWindowsNow())
    forms.emplace_back(window);
  for (QWidget* form : core::ApplicationOwnedForms())
    if (!(form->isModal() && form->isVisible()))
      forms.emplace_back(form);
  return forms;
}

// Frees the application's main form, then its other forms but `except`,
// from the last to the first.
void FreeApplicationForms(const QWidget* except) {
  // The main form is unset before its deletion, so nobody finds a dying form through GetMainForm.
  if (QWidget* main = core::GetMainForm(); main && main != except && !Going(main)) {
    core::SetMainForm(nullptr);
    delete main;
  }
  // Collected only now, after the main form's deletion, which may have changed the lists. A form
  // named in both lists is deleted once, as its second guarded pointer is null by then.
  std::vector<QPointer<QWidget>> forms = ApplicationForms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form)
    if (*form && form->data() != except && !Going(*form))
      delete form->data();
}

}  // namespace

void MarkApplicationTerminated() {
  // The mark stays set even when no loop runs: quitting a QEventLoop before exec has no effect, so
  // RunUntilTerminated checks the mark first.
  Host().Terminated = true;
  if (Host().Loop)
    Host().Loop->quit();
}

void RunUntilTerminated() {
  if (Host().Terminated)
    return;
  QEventLoop loop;
  // Loops can nest: the inner one takes the place of the outer, which is put back once exec
  // returns.
  const QPointer<QEventLoop> outer = std::exchange(Host().Loop, &loop);
  loop.exec();
  Host().Loop = outer;
}

TBlankor32SvrMain* SingleHostObject() {
  return Host().Single;
}

TBlankor32SvrMain* CurrentHostObject() {
  return Host().Current;
}

void SetCurrentHostObject(TBlankor32SvrMain* Value) {
  Host().Current = Value;
}

bool TBlankor32SvrMain_Window::Receive(const TOpenFilesMessage& Message) {
  using enum TBlankor32SvrMain_OpenFormsEvent_Action;
  // An action that is neither of these two leaves FAction as the message before set it.
  if (Message.Action == kOpenInWindow)
    FAction = ofea_OpenInwindow;
  else if (Message.Action == kOpenInNewWindow)
    FAction = ofea_OpenInNewWindow;
  FFileNames = FileNamesText(Message.FileNames);
  return OnOpenForms && OnOpenForms(FFileNames, FAction);
}

void TBlankor32SvrMain_Window::Listen() {
  FInstance.Acquire([this](const TOpenFilesMessage& message) { Receive(message); });
}

TBlankor32SvrMain::TBlankor32SvrMain(IBlankorSvrEvents* Events) : FEvents(Events) {
  // Registered before Start, so code that runs during start-up already finds the object. A
  // constructor that throws never reaches the destructor, hence the catch that puts the previous
  // one back.
  TBlankor32SvrMain* previous = std::exchange(Host().Single, this);
  try {
    Start();
  } catch (...) {
    // No half-made object stays the single one.
    Host().Single = previous;
    throw;
  }
}

void TBlankor32SvrMain::Start() {
  // A new host object's loop runs until its own end.
  Host().Terminated = false;
  // Qt allows one application object, and widgets need it first. One that the calling program made
  // is used but not owned.
  if (QApplication::instance() == nullptr)
    FApplication = std::make_unique<core::TKemoLibApplication>(gArgc, gArgv);
  // The shell runs already when the program itself made the object.
  if (!GlobalRec()) {
    InstallProgramWindows();
    StartProgramBody();
    // Tells the destructor to shut the body down; a shell that was already running is left to
    // whoever started it.
    FStartedBody = true;
  }
  FSvrForm = std::make_unique<TBlankor32SvrMain_Window>();
  FSvrForm->OnOpenForms = [this](const QString& FileNames,
                                 TBlankor32SvrMain_OpenFormsEvent_Action Action) {
    return OpenFormsRequest(FileNames, Action, 0);
  };
  // Last, so that the first message to arrive finds OnOpenForms set.
  FSvrForm->Listen();
}

TBlankor32SvrMain::~TBlankor32SvrMain() {
  // Keeps the Terminate below from arranging an exit-time deletion of an object that is already
  // going.
  FEndArranged = true;
  // The order matters: the message listener goes first, then the windows while the shell still
  // runs, then the body, and last the application, which widgets must not outlive.
  FSvrForm.reset();
  Terminate();
  if (FStartedBody)
    ShutDownProgramBody();
  if (Host().Single == this)
    Host().Single = nullptr;
  if (Host().Current == this)
    Host().Current = nullptr;
  FApplication.reset();
}

HRESULT TBlankor32SvrMain::QueryInterface(const TGUID& iid, void** obj) noexcept {
  *obj = iid == IInterface::IID ? static_cast<IInterface*>(this) : nullptr;
  return *obj ? S_OK : E_NOINTERFACE;
}

IBlankorSvrWindow* TBlankor32SvrMain::Adopt(TBlankorSvrForm* Window,
                                            IBlankorSvrWindowEvents* Events) {
  if (Window == nullptr)
    return nullptr;
  Window->SetEvents(Events);
  Window->SetSvrEvents(FEvents.get());
  // FFormsList holds bare pointers, so this callback is what takes a window out of it again.
  Window->OnDestroy_ = [this](TBlankorSvrForm* Sender) { WindowDestroyed(Sender); };
  FFormsList.push_back(Window);
  return Window;
}

IBlankorSvrWindow* TBlankor32SvrMain::NewWindow(IBlankorSvrWindowEvents* Events, WordBool Show) {
  SetCurrentHostObject(this);
  // The export's reference is the caller's.
  IBlankorSvrWindow* made =
      Adopt(static_cast<TBlankorSvrForm*>(blankor::NewWindow(Show != 0)), Events);
  // The first window is not raised, only the second and later ones. winId() forces the native
  // window into being, without which windowHandle() may be null.
  if (made && FFormsList.size() > 1) {
    TBlankorSvrForm_* window = FFormsList.back()->BlankorSvrForm();
    window->winId();
    core::BringWindowToFront(window->windowHandle());
  }
  return made;
}

IBlankorSvrWindow* TBlankor32SvrMain::NewWindowAsChild(IBlankorSvrWindowEvents* Events,
                                                       uintptr_t ParentWindowHandle) {
  SetCurrentHostObject(this);
  IBlankorSvrWindow* made = Adopt(TBlankorSvrForm::CreateAsChild(ParentWindowHandle), Events);
  if (made)
    made->_AddRef();
  return made;
}

void TBlankor32SvrMain::WindowDestroyed(TBlankorSvrForm* Sender) {
  std::erase(FFormsList, Sender);
  // With two windows, the first to go leaves one and nothing more happens; the second empties the
  // list and ends the application's run.
  if (!FFormsList.empty() || QApplication::instance() == nullptr)
    return;
  // The sender's own form is being destroyed at this moment, so it is excepted from the deletion.
  FreeApplicationForms(Sender->BlankorSvrForm());
  MarkApplicationTerminated();
}

void TBlankor32SvrMain::ReleaseEvents() {
  // The windows were given the bare pointer in Adopt, so they drop it before the host lets go of
  // its own.
  for (TBlankorSvrForm* window : FFormsList)
    window->SetSvrEvents(nullptr);
  FEvents = nullptr;
}

bool TBlankor32SvrMain::CloseQueryAll() {
  return EveryDocumentsFormMayClose();
}

WordBool TBlankor32SvrMain::CloseWindowsAll() {
  // All or nothing: one refusal leaves every window open. The question comes first because
  // deleting a Qt widget sends no close event.
  if (!CloseQueryAll())
    return 0;
  FreeEveryWindow();
  return kWordTrue;
}

HRESULT TBlankor32SvrMain::Terminate() noexcept {
  try {
    FreeEveryWindow();
    if (QApplication::instance() != nullptr)
      FreeApplicationForms(nullptr);
    ReleaseEvents();
    MarkApplicationTerminated();
    // The object itself outlives this call and is deleted at process exit. FEndArranged keeps a
    // second Terminate from registering that deletion again, which would add nothing.
    if (Host().Single == this && !FEndArranged) {
      FEndArranged = true;
      std::atexit(&FreeSingleHostObject);
    }
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

int32_t TBlankor32SvrMain::ProcessMessagesLoop() {
  if (core::GetMainForm() == nullptr)
    return 0;
  // Clears the mark of an earlier end, with which RunUntilTerminated would return at once.
  Host().Terminated = false;
  RunUntilTerminated();
  const bool restart = RestartRequested();
  // The request is used up by this run: it answers 2 once, and a later run without a new request
  // answers 0.
  SetRestartRequested(false);
  return restart ? 2 : 0;
}

WordBool TBlankor32SvrMain::OpenFormsFromFiles(const char16_t* FileNames, WordBool InNewWindow,
                                               uintptr_t DefaultWindowHandle) {
  using enum TBlankor32SvrMain_OpenFormsEvent_Action;
  const QString names = QString::fromUtf16(FileNames ? FileNames : u"");
  const bool opened = InNewWindow != 0
                          ? OpenFormsRequest(names, ofea_OpenInNewWindow, 0)
                          : OpenFormsRequest(names, ofea_OpenInwindow, DefaultWindowHandle);
  return opened ? kWordTrue : 0;
}

bool TBlankor32SvrMain::OpenFormsRequest(const QString& FileNames,
                                         TBlankor32SvrMain_OpenFormsEvent_Action Action,
                                         uintptr_t DefaultWindowHandle) {
  using enum TBlankor32SvrMain_OpenFormsEvent_Action;
  const std::vector<TDocumentsForm*> windows = DocumentsWindowsNow();
  // With a failed database no names are queued: the last window is only brought forward, and the
  // request counts as handled if there is one.
  if (DatabaseFailed()) {
    if (windows.empty())
      return false;
    windows.back()->winId();
    core::BringWindowToFront(windows.back()->windowHandle());
    return true;
  }
  const auto newWindow = [this]() -> TDocumentsForm* {
    // Attach takes over the reference NewWindow hands out, so it is released when the lambda ends.
    const IntfPtr<IBlankorSvrWindow> made =
        IntfPtr<IBlankorSvrWindow>::Attach(NewWindow(nullptr, kWordTrue));
    return made ? static_cast<TBlankorSvrForm*>(made.get())->BlankorSvrForm() : nullptr;
  };
  TDocumentsForm* target = nullptr;
  if (Action == ofea_OpenInNewWindow) {
    target = newWindow();
  } else if (DefaultWindowHandle != 0) {
    // internalWinId() does not create a native window just for the comparison. A handle that
    // matches none leaves the target null, and the request fails without falling back to another
    // window.
    for (TDocumentsForm* window : windows)
      if (window->internalWinId() == static_cast<WId>(DefaultWindowHandle)) {
        target = window;
        break;
      }
  } else {
    target = CurrentDocumentsForm();
    if (!target && !windows.empty())
      target = windows.back();
    if (!target)
      target = newWindow();
  }
  if (!target)
    return false;
  if (!HostWindow(target))
    throw platform::Exception(u"Nieprawidłowe rzutowanie klasy"_s);
  // The names are only queued here, so true means a window took them, not that the files were
  // loaded.
  target->QueueFileNamesToLoad(FileNames);
  return true;
}

}  // namespace blankor::shell
