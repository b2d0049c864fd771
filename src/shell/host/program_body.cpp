// The program body's entry, which the thin executable Blankor32Pro calls.
#include "shell/host/program_body.h"

#include <cstdio>
#include <exception>

#include <blankor/host_api.h>

#include "dialogs/data_folder_form.h"
#include "docview/panels/page_view_install.h"
#include "shell/host/blankor_svr_form.h"
#include "shell/main/main_window_start.h"
#include "shell/old_import/import_wizard_form.h"
#include "shell/start/program_main.h"

namespace blankor::shell {

void InstallProgramWindows() {
  docview::InstallPageViewWindows();
  dialogs::InstallDataFolderDialog();
  InstallImportWizard();
  InstallMainWindow(&MakeBlankorSvrForm);
}

}  // namespace blankor::shell

// What the start or the end throws ends the program with its reason and
// code 1, not with an exception in the executable.
extern "C" int Blankor32ProMain(int argc, char** argv) {
  // Qt takes the program's name from the first argument.
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) {
    std::fprintf(stderr, "Blankor32Pro: program wywołany bez nazwy programu w argumentach\n");
    return 1;
  }
  try {
    blankor::shell::InstallProgramWindows();
    return blankor::shell::ProgramMain(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Blankor32Pro: program przerwany: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Blankor32Pro: program przerwany nieznanym błędem\n");
  }
  return 1;
}
