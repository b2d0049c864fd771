#include "core/app/guarded_slot.h"

#include <QThread>

#include "core/app/reported_call.h"

namespace blankor::core {
namespace {

// The event loop level of the innermost slot of ours running on this
// thread, -1 while none runs.
thread_local int gGuardedLevel = -1;

}  // namespace

TGuardedCall::TGuardedCall()
    : FOuterLevel(gGuardedLevel), FLevel(QThread::currentThread()->loopLevel()) {
  gGuardedLevel = FLevel;
}

TGuardedCall::~TGuardedCall() {
  gGuardedLevel = FOuterLevel;
}

// A slot called by another one of the same event loop lets the failure go
// to it; one that an event loop called reports it, also when that loop
// runs inside another slot (a modal window of a command).
bool TGuardedCall::ReportsHere() const {
  if (FOuterLevel >= FLevel || DeliveryReportsFailures())
    return false;
  ReportCurrentException();
  return true;
}

}  // namespace blankor::core
