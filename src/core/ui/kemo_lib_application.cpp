/*
 * Keeps failure reporting for deliveries switched on for the object's lifetime; notify reports an
 * exception thrown by a hook or a receiver and returns false, as for an event nobody handled.
 */
#include "core/ui/kemo_lib_application.h"

#include "core/app/reported_call.h"
#include "core/ui/kemo_lib_hook.h"

namespace blankor::core {

TKemoLibApplication::TKemoLibApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetDeliveryReportsFailures(true);
}

TKemoLibApplication::~TKemoLibApplication() {
  SetDeliveryReportsFailures(false);
}

bool TKemoLibApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return DeliverThroughHooks(receiver, event,
                               [&] { return QApplication::notify(receiver, event); });
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}

}  // namespace blankor::core
