// The Blankor32Pro executable: the field editors and panels, the program's
// documents window, then the program body of the shell.
#include "docview/editors/field_editor_classes.h"
#include "docview/panels/field_panels.h"
#include "shell/main/main_window_start.h"
#include "shell/start/program_main.h"

int main(int argc, char** argv) {
  blankor::docview::InstallFieldEditors();
  blankor::docview::InstallFieldPanels();
  blankor::shell::InstallMainWindow();
  return blankor::shell::ProgramMain(argc, argv);
}
