// A page panel repaints a page of 500 filled-in fields by replaying the
// display list the page painter recorded once; the repaint must stay within
// 1.5 times of replaying the same list straight onto an image of the panel's
// size. Both at 100 and at 300 per cent, in one run.
#include <benchmark/benchmark.h>
#include <memory>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include "formdef/drawing/canvas.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/page_painter.h"
#include "platform/string_list.h"
#include "print/objects/engine_components.h"
#include "print/views/page_panel.h"

namespace blankor::print {
namespace {

constexpr int kFields = 500;
constexpr int kColumns = 10;
const QString kDocumentID = QStringLiteral("D1");

// Ten columns of fifty rows over A4: a frame and the value in each.
QString Definition() {
  QString page, fields;
  for (int i = 0; i < kFields; ++i) {
    const int left = 500 + (i % kColumns) * 2000, top = 1000 + (i / kColumns) * 560;
    const QString box =
        QStringLiteral("%1,%2,%3,%4").arg(left).arg(top).arg(left + 1900).arg(top + 500);
    page += QStringLiteral("<RC><R>%1</R></RC><ML ID=\"%2\"><R>%1</R><LC>1</LC></ML>")
                .arg(box)
                .arg(10000 + i);
    fields += QStringLiteral("<SF><S>P%1</S><GID>%2</GID></SF>").arg(i).arg(10000 + i);
  }
  return QStringLiteral(
             "<root><FDEF SYMBOL=\"B\" VERSION=\"1\"><GRAPHICS><PAGEDEF ID=\"1\">"
             "<RECT>0,0,21000,29700</RECT><PEN><W>10</W></PEN><FONT><NAME>\"Arial\"</NAME></FONT>"
             "%1</PAGEDEF><FIELDSDEF>%2</FIELDSDEF></GRAPHICS></FDEF></root>")
      .arg(page, fields);
}

QString Document() {
  QString values;
  for (int i = 0; i < kFields; ++i)
    values += QStringLiteral("<S S=\"P%1\"><V>\"Pole %1\"</V></S>").arg(i);
  return QStringLiteral("<root><DOCDATA ID=\"%1\"><FDS>B</FDS><FDV>1</FDV>%2</DOCDATA></root>")
      .arg(kDocumentID, values);
}

platform::TStringList Lines(const QString& text) {
  platform::TStringList lines;
  lines.SetText(text);
  return lines;
}

struct TModel {
  TModel() { formdef::StartFormDefinitionModel(); }
  ~TModel() { formdef::ShutDownFormDefinitionModel(); }
};

// The document on a shown panel sized to its page at the zoom.
class TShownPage {
 public:
  explicit TShownPage(double zoom) {
    FFormuls->OnGetFormulDefinition = [](TGorv2VCLFormuls*, const QString&, const QString&,
                                         formdef::TGorv2FormulDefinition*& definition) {
      definition = new formdef::TGorv2FormulDefinition;
      definition->LoadFromStrings(Lines(Definition()));
    };
    if (!FFormuls->LoadFromStrings(Lines(Document())))
      qFatal("the generated form did not load");
    FPanel->SetVCLFormuls(FFormuls.get());
    FPanel->SetFormulDefSymbol(QStringLiteral("B"));
    FPanel->SetFormulDefVersion(QStringLiteral("1"));
    FPanel->SetFormulDataID(kDocumentID);
    FPanel->SetPageDefID(1);
    FPanel->SetScaleX(zoom);
    FPanel->SetScaleY(zoom);
    FPanel->SetAutoSize(true);
    FPanel->AdjustPanelSize();
    FPanel->show();
    // Exposed, so that a repaint paints; the first paint records the page.
    while (!FPanel->windowHandle()->isExposed())
      QCoreApplication::processEvents();
    FPanel->repaint();
  }

  TGorv2VCLPagePanel& Panel() { return *FPanel; }

 private:
  TModel FModel;
  std::unique_ptr<TGorv2VCLFormuls> FFormuls = std::make_unique<TGorv2VCLFormuls>();
  std::unique_ptr<TGorv2VCLPagePanel> FPanel = std::make_unique<TGorv2VCLPagePanel>();
};

void BM_PanelRepaint(benchmark::State& state) {
  TShownPage shown(double(state.range(0)));
  for (auto _ : state)
    shown.Panel().repaint();
  state.counters["pixels"] = double(shown.Panel().width()) * shown.Panel().height();
}
BENCHMARK(BM_PanelRepaint)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_DisplayListReplayOnImage(benchmark::State& state) {
  TShownPage shown(double(state.range(0)));
  formdef::TGorv2PagePainter& painter = *shown.Panel().PagePainter();
  QImage image(shown.Panel().size(), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(shown.Panel().logicalDpiX() / 0.0254));
  image.setDotsPerMeterY(qRound(shown.Panel().logicalDpiY() / 0.0254));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter qpainter(&image);
    formdef::TGorv2CustomCanvas canvas(&qpainter);
    painter.CreateMetaFile(canvas, {}, kDocumentID);
    painter.Paint(canvas, {});
  }
  state.counters["pixels"] = double(image.width()) * image.height();
}
BENCHMARK(BM_DisplayListReplayOnImage)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::print
