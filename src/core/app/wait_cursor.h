// The nested busy cursor: the hourglass stays until the outermost of nested
// long operations ends.
#pragma once

#include "platform/screen_cursor.h"

namespace blankor::core {

void BeginWaitCursor();
// Ignored without a matching BeginWaitCursor.
void EndWaitCursor();

// Brackets a scope with the pair, so that every path out ends it.
class TWaitCursor {
 public:
  TWaitCursor() { BeginWaitCursor(); }
  ~TWaitCursor() { EndWaitCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace blankor::core
