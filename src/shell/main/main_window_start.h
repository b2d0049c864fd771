// Fills the start's seams with the program's documents window: the window
// class made when one is needed, the window created at program start and
// the files a later start hands over.
#pragma once

#include <functional>

namespace blankor::shell {

class TBlankorForm;
class TDocumentsForm;

// Before the program body runs; the window class is TBlankorForm unless
// `make` gives one derived from it.
void InstallMainWindow();
void InstallMainWindow(std::function<TDocumentsForm*()> make);
// The window created at program start while it is open, else null.
TBlankorForm* StartMainWindow();

}  // namespace blankor::shell
