// Graphics sections of form definitions laid out and recorded page by page:
// whatever the boxes, cells, margins, angles and texts of the text
// elements, every page records without a message box or an exception and
// leaves no engine object behind. The first byte sets the print module's
// footer, so that the imprint labels are laid out both ways.
#include <algorithm>

#include "formdef/drawing/canvas.h"
#include "formdef/engine/engine_basic.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "formdef/texts/footer_setting.h"
#include "fuzz_support.h"
#include "platform/string_list.h"

using namespace blankor;
using namespace blankor::formdef;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// At most this many pages of one section are recorded.
constexpr int32_t kPages = 8;

void RecordPages(const QString& graphics) {
  TGorv2FormulDesign design;
  platform::TStringList lines;
  lines.SetText(u"<root>"_s + graphics + u"</root>"_s);
  design.LoadFromStrings(lines);
  TGorv2CustomCanvas canvas;
  for (int32_t i = 0; i < std::min(design.PageDefCount(), kPages); ++i) {
    TGorv2PagePainter* painter =
        design.NewPagePainter(design.GetPageDefinition(i)->ID(), QString::number(i));
    if (painter != nullptr)
      painter->CreateMetaFile(canvas, {}, u"D"_s);
  }
}

}  // namespace

// The font configuration library keeps blocks of its own that nothing frees
// while the application object of the run lives on.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  StartFormDefinitionModel();
  fuzz::RefuseMessageBoxes("a page records");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  if (input.Flag())
    SetFooterText(u"Stopka biura"_s);
  else
    ClearFooterSetting();
  const qsizetype liveBefore = LiveEngineObjectsCount();
  RecordPages(input.RestText());
  Require(LiveEngineObjectsCount() == liveBefore, "recording leaves no engine object behind",
          LiveEngineObjectsReport());
  return 0;
}
