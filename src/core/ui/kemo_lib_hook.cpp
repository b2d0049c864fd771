#include "core/ui/kemo_lib_hook.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "core/app/guarded_connect.h"
#include "core/app/reported_call.h"

namespace blankor::core {

// One per hooked object: its event filter runs the attached components.
class TControlHook : public QObject {
 public:
  explicit TControlHook(QObject* target) : FTarget(target) {}
  ~TControlHook() override {
    for (TKEMOLibHook* hook : std::vector<TKEMOLibHook*>(FList))
      hook->FControlHook = nullptr;
    UnhookControl();
  }

  // Null once the object is gone, so that a new one never takes its hook.
  QObject* Target() const { return FTarget.data(); }
  bool Empty() const { return FList.empty(); }

  void AddHook(TKEMOLibHook* hook) {
    if (std::find(FList.begin(), FList.end(), hook) == FList.end())
      FList.push_back(hook);
    hook->FControlHook = this;
    HookControl();
  }
  // Once the event that the before-step let through has been delivered.
  void RunAfterStep(THookMessage& msg) {
    bool handled = false;
    RunStep(&TKEMOLibHook::DoAfterMessage, msg, handled);
  }
  void RemoveHook(TKEMOLibHook* hook) {
    std::erase(FList, hook);
    hook->FControlHook = nullptr;
    if (FList.empty())
      UnhookControl();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    THookMessage msg{watched, event, static_cast<uint32_t>(event->type()), 0};
    bool handled = false;
    RunStep(&TKEMOLibHook::DoBeforeMessage, msg, handled);
    if (handled)
      return true;
    // The event goes on as it would without the hook: to the filters
    // installed before it, then to the object itself; the after-step
    // follows once that delivery has ended.
    if (std::any_of(FList.begin(), FList.end(),
                    [](const TKEMOLibHook* hook) { return hook->WantsAfterMessage(); }))
      AfterDelivery(watched, event, msg);
    return false;
  }

 private:
  void HookControl() {
    if (!FHooked && FTarget) {
      FTarget->installEventFilter(this);
      FHooked = true;
    }
  }
  // Filters installed on the object later stay in place.
  void UnhookControl() {
    if (FHooked && FTarget)
      FTarget->removeEventFilter(this);
    FHooked = false;
  }

  // The last attached component first; the walk stops once one handled the
  // event, and a failing handler is reported without stopping it.
  void RunStep(void (TKEMOLibHook::*step)(THookMessage&, bool&), THookMessage& msg, bool& handled) {
    const std::vector<TKEMOLibHook*> hooks = FList;
    for (auto hook = hooks.rbegin(); hook != hooks.rend() && !handled; ++hook) {
      if (std::find(FList.begin(), FList.end(), *hook) == FList.end())
        continue;
      ReportedCall([&] { ((*hook)->*step)(msg, handled); });
    }
  }

  void AfterDelivery(QObject* watched, QEvent* event, const THookMessage& msg);

  QPointer<QObject> FTarget;
  std::vector<TKEMOLibHook*> FList;
  bool FHooked = false;
};

namespace {

struct TAfterStep {
  QPointer<TControlHook> hook;
  THookMessage msg;
};

// One per delivery under way in this thread, on the stack of the call
// that delivers; each links to the one it runs inside. A plain pointer is the
// thread's state, so deliveries after the thread's own storage has gone (at
// the program's exit) still find it.
class TDelivery {
 public:
  TDelivery(QObject* receiver, QEvent* event)
      : FReceiver(receiver), FEvent(event), FOuter(tInnermost) {
    tInnermost = this;
  }
  ~TDelivery() { tInnermost = FOuter; }
  TDelivery(const TDelivery&) = delete;
  TDelivery& operator=(const TDelivery&) = delete;

  // A filter runs inside the delivery of its own event, so that is the
  // innermost one; without one (an application object not of this program)
  // there is no step after the delivery to run in.
  static void Add(QObject* watched, QEvent* event, TAfterStep step) {
    if (tInnermost != nullptr && tInnermost->FReceiver == watched && tInnermost->FEvent == event)
      tInnermost->FAfterSteps.push_back(std::move(step));
  }
  std::vector<TAfterStep> TakeAfterSteps() { return std::move(FAfterSteps); }

 private:
  static thread_local TDelivery* tInnermost;

  QObject* FReceiver;
  QEvent* FEvent;
  TDelivery* FOuter;
  std::vector<TAfterStep> FAfterSteps;
};

thread_local TDelivery* TDelivery::tInnermost = nullptr;

}  // namespace

void TControlHook::AfterDelivery(QObject* watched, QEvent* event, const THookMessage& msg) {
  TDelivery::Add(watched, event, {this, msg});
}

bool DeliverThroughHooks(QObject* receiver, QEvent* event, const std::function<bool()>& deliver) {
  std::vector<TAfterStep> afterSteps;
  bool result = false;
  {
    TDelivery delivery(receiver, event);
    result = deliver();
    afterSteps = delivery.TakeAfterSteps();
  }
  for (TAfterStep& step : afterSteps) {
    if (!step.hook)
      continue;
    step.msg.Result = result ? 1 : 0;
    step.hook->RunAfterStep(step.msg);
  }
  return result;
}

namespace {

// Frees a control hook that has no component left, once the event that
// emptied it has been delivered.
constexpr QEvent::Type kFreeControlHook = static_cast<QEvent::Type>(0xB053);

class THookList : public QObject {
 public:
  TControlHook* GetControlHook(QObject* target) {
    for (const auto& hook : FHooks)
      if (hook->Target() == target)
        return hook.get();
    return FHooks.emplace_back(std::make_unique<TControlHook>(target)).get();
  }
  void PostFree(TControlHook* hook) {
    FPendingFree.push_back(hook);
    QCoreApplication::postEvent(this, new QEvent(kFreeControlHook));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != kFreeControlHook)
      return QObject::event(event);
    if (FPendingFree.empty())
      return true;
    TControlHook* hook = FPendingFree.front();
    FPendingFree.erase(FPendingFree.begin());
    // Only a hook still listed and still without components goes.
    std::erase_if(FHooks, [hook](const auto& held) { return held.get() == hook && hook->Empty(); });
    return true;
  }

 private:
  std::vector<std::unique_ptr<TControlHook>> FHooks;
  std::vector<TControlHook*> FPendingFree;
};

std::unique_ptr<THookList>& HookList() {
  static std::unique_ptr<THookList> list;
  return list;
}

THookList& TheHookList() {
  std::unique_ptr<THookList>& list = HookList();
  if (!list)
    list = std::make_unique<THookList>();
  return *list;
}

}  // namespace

TKEMOLibHook::TKEMOLibHook(QObject* owner) : QObject(owner) {}

TKEMOLibHook::~TKEMOLibHook() {
  SetActive(false);
  SetWinControl(nullptr);
  SetWinControlHandle(nullptr);
}

void TKEMOLibHook::SetActive(bool active) {
  if (active)
    HookControl();
  else
    UnhookControl();
  FActive = active;
}

void TKEMOLibHook::SetWinControl(QWidget* control) {
  if (control == FWinControl)
    return;
  SetTarget([this, control] {
    disconnect(FControlGone);
    FWinControl = control;
    if (control != nullptr)
      FControlGone =
          core::GuardedConnect(control, &QObject::destroyed, this, [this] { ForgetWinControl(); });
  });
}

void TKEMOLibHook::ForgetWinControl() {
  SetTarget([this] {
    disconnect(FControlGone);
    FWinControl = nullptr;
  });
}

void TKEMOLibHook::SetWinControlHandle(QWindow* window) {
  if (window == FWinControlHandle)
    return;
  SetTarget([this, window] { FWinControlHandle = window; });
}

void TKEMOLibHook::SetTarget(const std::function<void()>& store) {
  UnhookControl();
  store();
  if (FActive)
    HookControl();
}

intptr_t TKEMOLibHook::HookWindow() const {
  const std::unique_ptr<THookList>& list = HookList();
  return list ? reinterpret_cast<intptr_t>(list.get()) : -1;
}

void TKEMOLibHook::DoBeforeMessage(THookMessage& msg, bool& handled) {
  if (BeforeMessage)
    BeforeMessage(this, msg, handled);
}

void TKEMOLibHook::DoAfterMessage(THookMessage& msg, bool& handled) {
  if (AfterMessage)
    AfterMessage(this, msg, handled);
}

QObject* TKEMOLibHook::Target() const {
  if (FWinControl)
    return FWinControl.data();
  return FWinControlHandle.data();
}

void TKEMOLibHook::HookControl() {
  if (QObject* target = Target())
    TheHookList().GetControlHook(target)->AddHook(this);
}

void TKEMOLibHook::UnhookControl() {
  TControlHook* hook = FControlHook;
  if (hook == nullptr)
    return;
  hook->RemoveHook(this);
  if (hook->Empty())
    TheHookList().PostFree(hook);
}

void ShutDownKemoLibHooks() {
  HookList().reset();
}

}  // namespace blankor::core
