// Start-up and shut-down of the core library's controls: called once each by
// the program's start, after the core library has started, and its end,
// before the core library shuts down.
#pragma once

namespace blankor::core {

// Installs the platform object that lets message clients see every event
// first, before any window exists, registers the control classes that
// windows are built from by name and the login window of the proxy login.
void StartCoreControls();
// Frees the proxy login, the window hooks and the platform object.
void ShutDownCoreControls();

}  // namespace blankor::core
