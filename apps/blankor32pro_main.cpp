// The Blankor32Pro executable: the page view's editors, panels and windows,
// the program's documents window, then the program body of the shell.
#include "docview/panels/page_view_install.h"
#include "shell/main/main_window_start.h"
#include "shell/start/program_main.h"

int main(int argc, char** argv) {
  blankor::docview::InstallPageViewWindows();
  blankor::shell::InstallMainWindow();
  return blankor::shell::ProgramMain(argc, argv);
}
