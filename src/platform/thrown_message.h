// The text of whatever was thrown, for the boundaries that catch anything.
#pragma once

#include <exception>

#include <QString>

namespace blankor::platform {

// An Exception's own message, another standard exception's text; empty for
// anything else.
QString ThrownMessage(const std::exception_ptr& thrown);

}  // namespace blankor::platform
