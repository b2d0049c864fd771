// The viewer's program-wide flags, which the start-up and the host loop read.
#pragma once

namespace blankor::shell {

// Set once the program's start-up is done: the last window to go then ends
// the program.
bool ApplicationStarted();
void SetApplicationStarted(bool Value);

// The store could not be opened by a window's first initialisation.
bool DatabaseFailed();
void SetDatabaseFailed(bool Value);

// The user changed the database parameters after a failure: the host loop
// starts the program anew.
bool RestartRequested();
void SetRestartRequested(bool Value);

}  // namespace blankor::shell
