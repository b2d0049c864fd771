/*
 * Counts nested waits so that only the outermost pair touches the screen cursor: the first saves
 * the shape it finds, the last restores it.
 */
#include "core/app/wait_cursor.h"

namespace blankor::core {
namespace {

int32_t depth = 0;
platform::TCursor savedCursor = -1;
constexpr platform::TCursor busyCursor = platform::crHourGlass;

}  // namespace

void BeginWaitCursor() {
  if (depth == 0) {
    savedCursor = platform::ScreenCursor();
    platform::SetScreenCursor(busyCursor);
  }
  ++depth;
}

void EndWaitCursor() {
  if (depth <= 0)
    return;
  if (--depth == 0)
    platform::SetScreenCursor(savedCursor);
}

}  // namespace blankor::core
