// The main of the benchmarks that draw: fonts need a running application,
// without a screen, and the forms' fonts mapped onto the installed ones.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "formdef/drawing/selected_font.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  blankor::formdef::InstallFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
