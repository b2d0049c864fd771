// The Blankor32Pro executable: the program body of the shell.
#include "shell/start/program_main.h"

int main(int argc, char** argv) {
  return blankor::shell::ProgramMain(argc, argv);
}
