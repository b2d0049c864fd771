// The page view's hot paths on a generated page: building the scene of a
// page (its field overlays and 2,000 drawn shapes), repainting the whole
// viewport at 100 % and 300 %, and scrolling by one screen.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include "core/xml/simple_xml.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;

// Writes a form definition as XML text, loads it through the program's own parser and times the
// view on the result. GeneratedPage makes the text and LoadGenerated turns it into a definition,
// which goes either to a bare TFMRysownik built anew in each iteration or to the viewer held by
// TShownPage, which paints into an image without waiting for the event loop. Each benchmark loads
// its own definition before its timed loop, so the order in which they run does not matter.
constexpr int kShapes = 2000;

// A page of `fields` fields (a field place and a memo each) in rows of
// four, and 2,000 shapes: frames, lines, labels and comb cells in turn,
// under alternating pens so that few of them merge.
QString GeneratedPage(int fields) {
  QString page = u"<FORMULDEFINITION SYMBOL=\"GEN\"><GRAPHICS><PAGEDEF ID=\"1\">"_s;
  const int rows = (fields + 3) / 4;
  // The rows share a height of 28000: 500 fields make 125 rows of 224, 2,000 fields make 500 rows
  // of 56. The inner max avoids a division by zero when there are no fields, the outer one keeps
  // the step at 1 or more.
  const int rowHeight = std::max(1, 28000 / std::max(rows, 1));
  int id = 1;
  for (int i = 0; i < kShapes; ++i) {
    // Forty shapes to a row, in 50 rows: shape 41 lands at x 1000, y 1050. As 40 is a multiple of
    // 4, a column holds a single kind of shape.
    const int x = 500 + (i % 40) * 500;
    const int y = 500 + (i / 40) * 550;
    page += u"<PEN><W>%1</W><C>0</C><S>SOLID</S></PEN>"_s.arg(10 + (i % 2) * 10);
    switch (i % 4) {
      case 0:
        page += u"<RECTANGLE ID=\"%1\"><R>%2,%3,%4,%5</R></RECTANGLE>"_s.arg(id++)
                    .arg(x)
                    .arg(y)
                    .arg(x + 400)
                    .arg(y + 400);
        break;
      case 1:
        page += u"<POLYLINE ID=\"%1\"><XY>%2,%3,%4,%5</XY></POLYLINE>"_s.arg(id++)
                    .arg(x)
                    .arg(y)
                    .arg(x + 400)
                    .arg(y + 400);
        break;
      case 2:
        // One arg call replaces every %1, so the ID and the number in the label's text agree.
        page += u"<LABEL ID=\"%1\"><R>%2,%3,%4,%5</R><TX>Poz. %1</TX></LABEL>"_s.arg(id++)
                    .arg(x)
                    .arg(y)
                    .arg(x + 450)
                    .arg(y + 150);
        break;
      default:
        page += u"<CELLLABEL ID=\"%1\"><XY>100,150,%2,%3,%4,%3,%5,%3</XY><TX>12</TX></CELLLABEL>"_s
                    .arg(id++)
                    .arg(x)
                    .arg(y)
                    .arg(x + 100)
                    .arg(x + 200);
        break;
    }
  }
  QString fieldsDef = u"<FIELDSDEF>"_s;
  for (int f = 0; f < fields; ++f) {
    const int x = 500 + (f % 4) * 5000;
    const int y = 500 + (f / 4) * rowHeight;
    // The IDs go on from those of the shapes, so none repeats on the page: field 0 gets 2001 for
    // its place and 2002 for its memo, and its SF entry ties the two together by naming both in
    // GID.
    const int place = id++;
    const int memo = id++;
    // Place and memo get the same rectangle, half a row step high but at least 50: 112 for 500
    // fields, 50 for 2,000. Beyond 560 rows the step falls below 50 and neighbouring rows would
    // overlap.
    page +=
        u"<FIELDRECTANGLE ID=\"%1\"><R>%2,%3,%4,%5</R><FS>F%6</FS></FIELDRECTANGLE>"_s.arg(place)
            .arg(x)
            .arg(y)
            .arg(x + 4500)
            .arg(y + std::max(50, rowHeight / 2))
            .arg(f);
    page +=
        u"<MEMOLABEL ID=\"%1\"><R>%2,%3,%4,%5</R><TX>%6,00</TX><AL>RIGHT</AL><LC>1</LC>"
        "</MEMOLABEL>"_s.arg(memo)
            .arg(x)
            .arg(y)
            .arg(x + 4500)
            .arg(y + std::max(50, rowHeight / 2))
            .arg(1000 + f);
    fieldsDef += u"<SF><S>F%1</S><SV>F%1</SV><GID>%2,%3</GID></SF>"_s.arg(f).arg(place).arg(memo);
  }
  return page + u"</PAGEDEF></GRAPHICS>"_s + fieldsDef + u"</FIELDSDEF></FORMULDEFINITION>"_s;
}

IntfPtr<IGorv5DefinicjaFormularza> LoadGenerated(int fields) {
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser(
      core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false));
  QStringList errors;
  return LoadDefinicjaFormularza(parser, GeneratedPage(fields), &errors);
}

void BM_BuildScene(benchmark::State& state) {
  const IntfPtr<IGorv5DefinicjaFormularza> definition =
      LoadGenerated(static_cast<int>(state.range(0)));
  TGorv5DefinicjaRysunkuStrony* drawing =
      PageDefinitions(*definition->GetDefinicjaRysunkuFormularza())[0];
  for (auto _ : state) {
    // Making and destroying the page are part of the measured time. The settings must be in place
    // before TworzRysunek builds the drawing.
    TFMRysownik page;
    page.SetMargins(QMarginsF(10, 10, 10, 10));
    page.SetFieldRectCreating(true);
    page.SetFieldRectVisible(true);
    page.SetDefinicjaRysunku(drawing);
    page.TworzRysunek();
    benchmark::DoNotOptimize(page.PaintList().size());
  }
}
BENCHMARK(BM_BuildScene)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A viewer of 1280 x 1024 showing the generated page of 500 fields.
struct TShownPage {
  TShownPage() : definition(LoadGenerated(500)) {
    viewer.resize(1280, 1024);
    viewer.SetFieldRectCreating(true);
    viewer.SetFieldRectVisible(true);
    viewer.SetEditing(true);
    viewer.DodajNowyDokument()->SetDefFormularza(definition.get());
    viewer.show();
    viewer.Realign();
    // Sized after show and Realign, when the viewport has its laid-out size, and then reused, so
    // that no repaint pays for allocating it.
    image = QImage(viewer.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Repaint();
  }
  void Repaint() { viewer.viewport()->render(&image); }

  // Declared before the viewer and so destroyed after it: the viewer never outlives the definition
  // it was given.
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  TFMPagesViewer viewer;
  QImage image;
};

void BM_RepaintViewport(benchmark::State& state) {
  TShownPage shown;
  shown.viewer.SetPageScale({state.range(0) / 100.0, 1});
  // Realign comes after the new scale and before the scroll bar's maximum is read, so that a third
  // of the way down is reckoned on the scaled page.
  shown.viewer.Realign();
  shown.viewer.verticalScrollBar()->setValue(shown.viewer.verticalScrollBar()->maximum() / 3);
  // The first paint at this scale and position stays outside the timing.
  shown.Repaint();
  for (auto _ : state)
    shown.Repaint();
}
BENCHMARK(BM_RepaintViewport)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State& state) {
  TShownPage shown;
  QScrollBar* bar = shown.viewer.verticalScrollBar();
  const int screen = shown.viewer.viewport()->height();
  for (auto _ : state) {
    // Goes back to the top when a whole further screen would pass the end: with a maximum of 2500
    // and a screen of 1000 the positions run 0, 1000, 2000, 0.
    bar->setValue(bar->value() + screen > bar->maximum() ? 0 : bar->value() + screen);
    shown.Repaint();
  }
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::docview
