/*
 * Keeps the viewer's program-wide flags in one function-local static reached through State(), so
 * they exist from the first call on and start as false. Each getter and setter pair touches its
 * own flag alone.
 */
#include "shell/viewer/viewer_state.h"

namespace blankor::shell {
namespace {

struct TViewerState {
  bool started = false;
  bool databaseFailed = false;
  bool restartRequested = false;
};

TViewerState& State() {
  static TViewerState state;
  return state;
}

}  // namespace

bool ApplicationStarted() {
  return State().started;
}
void SetApplicationStarted(bool Value) {
  State().started = Value;
}
bool DatabaseFailed() {
  return State().databaseFailed;
}
void SetDatabaseFailed(bool Value) {
  State().databaseFailed = Value;
}
bool RestartRequested() {
  return State().restartRequested;
}
void SetRestartRequested(bool Value) {
  State().restartRequested = Value;
}

}  // namespace blankor::shell
