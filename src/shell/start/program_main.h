// The program body: the libraries' start-up, the one instance per user,
// the start window and the message loop until the last documents window
// goes; then the shut-down in the reverse order.
#pragma once

namespace blankor::shell {

// A later start hands its file arguments to the running instance and ends
// at once with 0. Answers the message loop's exit code.
int ProgramMain(int argc, char** argv);

// The program's name as the application's, which is also its title.
void NameTheApplication();

// The libraries' start-up, once the application object exists, and the
// shut-down in the reverse order; the host object runs them too.
void StartProgramBody();
void ShutDownProgramBody();

}  // namespace blankor::shell
