// Fifth-generation form definitions from form modules built into the page
// view's scene: whatever the elements, repetitions, drawings, fields and
// texts, every page completes both build passes with a finite size that
// holds its margins, and paints its shapes without an exception.
#include <cmath>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"
#include "docview/view/rysownik.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::docview;
using fuzz::Require;

namespace {

// Pages past this many are left alone.
constexpr int kPages = 4;

void BuildAndPaint(TGorv5DefinicjaRysunkuStrony* drawing) {
  TFMRysownik page;
  page.SetMargins(QMarginsF(10, 10, 10, 10));
  page.SetFieldRectCreating(true);
  page.SetFieldRectVisible(true);
  page.SetDefinicjaRysunku(drawing);
  page.TworzRysunek();
  Require(page.BuildPass() == 2, "a page completes both build passes");
  Require(std::isfinite(page.OriginalWidth()) && std::isfinite(page.OriginalHeight()),
          "a page's size is finite");
  Require(page.OriginalWidth() >= 20 - 1e-6 && page.OriginalHeight() >= 20 - 1e-6,
          "a page holds its margins");
  QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  if (page.OriginalWidth() > 0 && page.OriginalHeight() > 0)
    painter.scale(64 / page.OriginalWidth(), 64 / page.OriginalHeight());
  TShapeCanvas canvas(painter, page.boundingRect());
  page.PaintShapes(canvas);
  for (int32_t i = 0; i < page.FieldRectangleCount(); ++i)
    page.GetFieldRectangle(i)->UpdateText(true, false);
}

}  // namespace

// The font configuration library keeps blocks of its own that nothing frees
// while the application object of the run lives on.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QString text = fuzz::Utf8Text(
      QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser(
      core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false));
  QStringList errors;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  if (!fuzz::CompletesOr<core::EXMLParseError>(
          [&] { definition = LoadDefinicjaFormularza(parser, text, &errors); }))
    return 0;
  if (definition == nullptr || definition->GetDefinicjaRysunkuFormularza() == nullptr)
    return 0;
  const QList<TGorv5DefinicjaRysunkuStrony*> pages =
      PageDefinitions(*definition->GetDefinicjaRysunkuFormularza());
  for (qsizetype i = 0; i < std::min<qsizetype>(pages.size(), kPages); ++i)
    BuildAndPaint(pages[i]);
  // What a build skipped is told afterwards.
  QCoreApplication::processEvents();
  return 0;
}
