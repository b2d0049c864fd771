// Fills the start's seams with the program's documents window: the window
// class made when one is needed, the window created at program start and
// the files a later start hands over.
#pragma once

namespace blankor::shell {

class TBlankorForm;

// Before the program body runs.
void InstallMainWindow();
// The window created at program start while it is open, else null.
TBlankorForm* StartMainWindow();

}  // namespace blankor::shell
