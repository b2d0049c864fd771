// Hooks one widget or window: components see each of its events before and
// after its own handling, and may keep an event from it. Per-object event
// filters stand for the window subclassing of the original; the step after
// the handling needs the program's application object (TKemoLibApplication).
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class QEvent;

namespace blankor::core {

class TControlHook;

// The message as the handlers see it; Result holds what the object's own
// handling answered (1 when it handled the event), or what a handler that
// kept the event from it left there.
struct THookMessage {
  QObject* window = nullptr;
  QEvent* event = nullptr;
  uint32_t Msg = 0;
  intptr_t Result = 0;
};

class TKEMOLibHook;
using THookMessageEvent =
    std::function<void(TKEMOLibHook* sender, THookMessage& msg, bool& handled)>;

class TKEMOLibHook : public QObject {
 public:
  explicit TKEMOLibHook(QObject* owner);
  ~TKEMOLibHook() override;

  bool Active() const { return FActive; }
  void SetActive(bool active);
  // The hooked widget; while none is set, the bare window below is hooked.
  QWidget* WinControl() const { return FWinControl; }
  void SetWinControl(QWidget* control);
  QWindow* WinControlHandle() const { return FWinControlHandle; }
  void SetWinControlHandle(QWindow* window);
  // The hook list's own object, or -1 while there is no list.
  intptr_t HookWindow() const;

  THookMessageEvent BeforeMessage;
  THookMessageEvent AfterMessage;

 protected:
  virtual void DoBeforeMessage(THookMessage& msg, bool& handled);
  virtual void DoAfterMessage(THookMessage& msg, bool& handled);
  // Whether DoAfterMessage has anything to do; a subclass that overrides it
  // answers true.
  virtual bool WantsAfterMessage() const { return static_cast<bool>(AfterMessage); }

 private:
  friend class TControlHook;

  QObject* Target() const;
  void HookControl();
  void UnhookControl();
  void SetTarget(const std::function<void()>& store);
  void ForgetWinControl();

  bool FActive = true;
  QPointer<QWidget> FWinControl;
  QPointer<QWindow> FWinControlHandle;
  QMetaObject::Connection FControlGone;
  TControlHook* FControlHook = nullptr;
};

// Frees every control hook and the hook list; the components stay, detached.
void ShutDownKemoLibHooks();

// Runs `deliver` (the application's own delivery of the event) and then the
// after-steps of the hooks that let the event through. Qt has no step after
// an object's own handling, so the program's application object wraps every
// delivery in this; under another application object the after-steps do not
// run.
bool DeliverThroughHooks(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

}  // namespace blankor::core
