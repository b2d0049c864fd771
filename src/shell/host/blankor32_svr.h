// The host object another program takes through GetMainIntf: it makes the
// host windows, keeps the windows it made, opens files in them and drives
// the message loop. The open-files request of a later start of the program
// reaches it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include <blankor/host_api.h>
#include <blankor/intf_ptr.h>

#include "shell/start/single_instance.h"

class QApplication;

namespace blankor::shell {

class TBlankorSvrForm;

enum class TBlankor32SvrMain_OpenFormsEvent_Action : uint8_t {
  ofea_OpenInwindow,
  ofea_OpenInNewWindow
};

// Hears the open-files messages of other processes of the same user on the
// per-user socket, while no program of the user listens there already.
class TBlankor32SvrMain_Window {
 public:
  // False when the request found no window.
  using TOpenFormsEvent =
      std::function<bool(const QString& FileNames, TBlankor32SvrMain_OpenFormsEvent_Action Action)>;

  TOpenFormsEvent OnOpenForms;
  // Whether the message was heard: false without a handler or when it
  // reported no window.
  bool Receive(const TOpenFilesMessage& Message);
  void Listen();
  const QString& FileNames() const { return FFileNames; }

 private:
  TSingleInstance FInstance;
  QString FFileNames;
  TBlankor32SvrMain_OpenFormsEvent_Action FAction =
      TBlankor32SvrMain_OpenFormsEvent_Action::ofea_OpenInwindow;
};

// Not counted: it lives until ShowWindow frees it, or to the program's end.
class TBlankor32SvrMain : public IBlankorSvrMain {
 public:
  explicit TBlankor32SvrMain(IBlankorSvrEvents* Events);
  ~TBlankor32SvrMain();
  TBlankor32SvrMain(const TBlankor32SvrMain&) = delete;
  TBlankor32SvrMain& operator=(const TBlankor32SvrMain&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }

  WordBool CloseWindowsAll() override;
  HRESULT Terminate() noexcept override;
  int32_t ProcessMessagesLoop() override;
  IBlankorSvrWindow* NewWindow(IBlankorSvrWindowEvents* Events, WordBool Show) override;
  IBlankorSvrWindow* NewWindowAsChild(IBlankorSvrWindowEvents* Events,
                                      uintptr_t ParentWindowHandle) override;
  WordBool OpenFormsFromFiles(const char16_t* FileNames, WordBool InNewWindow,
                              uintptr_t DefaultWindowHandle) override;
  int32_t WindowCount() override { return static_cast<int32_t>(FFormsList.size()); }

  bool CloseQueryAll();
  // The calling program ends the host: the events object it gave is let
  // go, by this object and its windows; the windows made later get none.
  void ReleaseEvents();
  // FileNames: comma text of document files. False when no window took them.
  bool OpenFormsRequest(const QString& FileNames, TBlankor32SvrMain_OpenFormsEvent_Action Action,
                        uintptr_t DefaultWindowHandle);

 private:
  // The application object, the program body and the hidden window.
  void Start();
  // The new window joins this object's windows; null when none was made.
  IBlankorSvrWindow* Adopt(TBlankorSvrForm* Window, IBlankorSvrWindowEvents* Events);
  void WindowDestroyed(TBlankorSvrForm* Sender);

  std::unique_ptr<TBlankor32SvrMain_Window> FSvrForm;
  std::vector<TBlankorSvrForm*> FFormsList;
  IntfPtr<IBlankorSvrEvents> FEvents;
  // The application object and the libraries, when this object started them.
  std::unique_ptr<QApplication> FApplication;
  bool FStartedBody = false;
  // The single object is freed when the calling program ends.
  bool FEndArranged = false;
};

// The single host object of GetMainIntf, and the one that made a window
// last; null when there is none.
TBlankor32SvrMain* SingleHostObject();
TBlankor32SvrMain* CurrentHostObject();
void SetCurrentHostObject(TBlankor32SvrMain* Value);

// The application's terminated mark, which ends the running loop, and a
// loop that runs until it is set.
void MarkApplicationTerminated();
void RunUntilTerminated();

}  // namespace blankor::shell
