// Lets several components receive the application's message and focus-change
// events, which the application itself offers to one handler only.
#pragma once

#include <functional>

#include <QObject>

class QEvent;

namespace blankor::core {

// One message as the application's event loop takes it.
struct TAppMessage {
  QObject* receiver = nullptr;
  QEvent* event = nullptr;
};

// Receives events only while Active; handlers are called in the order the
// members were created, and a message stops at the first member that marks
// it handled (a handled message is not delivered at all).
class TKemoAppEvents : public QObject {
 public:
  explicit TKemoAppEvents(QObject* owner);
  ~TKemoAppEvents() override;

  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  std::function<void(TKemoAppEvents* sender)> OnActiveControlChange;
  // Declared beside the others; a change of the active window calls
  // OnActiveControlChange as well, the handler every caller sets.
  std::function<void(TKemoAppEvents* sender)> OnActiveFormChange;
  std::function<void(TAppMessage& message, bool& handled)> OnMessage;

  // Whether the application's handler slots are taken (while any member lives).
  static bool ApplicationHooked();

 private:
  bool active_ = false;
};

}  // namespace blankor::core
