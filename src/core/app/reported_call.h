// Runs a handler from inside Qt's event delivery, where an exception must not
// unwind: it is shown as the application shows its errors.
#pragma once

#include <functional>

namespace blankor::core {

// False when the handler raised (and its error was shown).
bool ReportedCall(const std::function<void()>& handler);

}  // namespace blankor::core
