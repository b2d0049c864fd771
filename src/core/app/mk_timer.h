// TMKTimer: a timer component that ticks only while it is enabled, has a
// non-zero interval and a handler; every change restarts the period.
#pragma once

#include <cstdint>
#include <functional>

#include <QObject>
#include <QTimer>

#include "platform/exceptions.h"

namespace blankor::core {

// The system refused a resource, such as another timer.
class EOutOfResources : public platform::Exception {
  using Exception::Exception;
};

class TMKTimer : public QObject {
 public:
  using TTimerEvent = std::function<void(TMKTimer* sender)>;

  explicit TMKTimer(QObject* owner = nullptr);

  bool Enabled() const { return FEnabled; }
  // These raise EOutOfResources when the timer they start is refused.
  void SetEnabled(bool value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t value);
  const TTimerEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TTimerEvent value);

 protected:
  virtual void FireTimer();

 private:
  void ApplyTimerState();
  void HandleTimerMessage();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  TTimerEvent FOnTimer;
  QTimer FTimer{this};
};

}  // namespace blankor::core
