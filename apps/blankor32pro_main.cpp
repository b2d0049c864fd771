// The Blankor32Pro executable: the program body lives in libBlankor32Pro.so,
// which other programs load too.
#include <blankor/host_api.h>

int main(int argc, char** argv) {
  return blankor::Blankor32ProMain(argc, argv);
}
