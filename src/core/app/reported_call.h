// The application's one way of telling a failure that no command caught:
// inside Qt's event delivery an exception must not unwind, so it is shown as
// the application shows its errors, logged, and the program goes on.
#pragma once

#include <functional>

#include <QString>

namespace blankor::core {

// Reports the exception being handled, after `lead` when one is given; call
// it only inside a catch block. The silent abort is not reported. While such
// a box is open, during shut-down and off the user-interface thread the
// failure is only logged. Nothing leaves it.
void ReportCurrentException(const QString& lead = {}) noexcept;

// Whether the event delivery reports what a handler throws: true while
// the program's own application object runs, false under a calling
// program's one.
bool DeliveryReportsFailures();
void SetDeliveryReportsFailures(bool Value);

// False when the handler raised (and its error was reported).
bool ReportedCall(const std::function<void()>& handler);

}  // namespace blankor::core
