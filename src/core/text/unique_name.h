// Names that never repeat within a run of the program.
#pragma once

#include <QString>

namespace blankor::core {

// The process id, the local date and time as a day count with ten decimals
// and a point, and a process-wide counter that grows by one at every call,
// all in decimal; joined by "-" `withDashes`, else written one after another.
// Safe on any thread: no two calls share a counter value.
QString NewUniqueName(bool withDashes);

}  // namespace blankor::core
