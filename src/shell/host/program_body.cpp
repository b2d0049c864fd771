// The program body's entry, which the thin executable Blankor32Pro calls:
// the page view's editors, panels and windows, the program's documents
// window, then the shell's start.
#include <blankor/host_api.h>

#include "docview/panels/page_view_install.h"
#include "shell/main/main_window_start.h"
#include "shell/start/program_main.h"

extern "C" __attribute__((visibility("default"))) int Blankor32ProMain(int argc, char** argv) {
  blankor::docview::InstallPageViewWindows();
  blankor::shell::InstallMainWindow();
  return blankor::shell::ProgramMain(argc, argv);
}
