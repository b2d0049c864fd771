// The main of the benchmarks that show widgets: a running application
// without a screen, the forms' fonts mapped onto the installed ones and the
// XML reader the definitions are loaded with. Started as a child run, it runs
// that alone.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "child_run.h"
#include "core/xml/simple_xml.h"
#include "formdef/drawing/selected_font.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  blankor::core::StartSimpleXML();
  blankor::formdef::InstallFontSubstitutions();
  int result = 0;
  if (const std::optional<int> child = blankor::bench::RunChildIfAsked(app.arguments())) {
    result = *child;
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  blankor::core::ShutDownSimpleXML();
  return result;
}
