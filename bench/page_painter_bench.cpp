// A form page recorded once by the page painter and replayed at every
// repaint must not cost much more than drawing the same page straight with
// QPainter: replay within 1.5 times of it. The page: 400 field boxes, 200
// ruling lines and 300 texts, at two zooms.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/graphic_attributes.h"
#include "formdef/graphics/paint_params.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "formdef/shapes/simple_elements.h"

namespace blankor::formdef {
namespace {

// Lines and texts take their places from the box grid: of the 400 boxes, the first 200 have a
// ruling line under them and the first 300 hold a text.
constexpr int kBoxes = 400;
constexpr int kLines = 200;
constexpr int kTexts = 300;
constexpr int32_t kFontHeight = 300;  // logical units of 0.01 mm

// Ten boxes to a row, 19 mm apart across and 6.5 mm down: box 57 is column 7 of row 5, at (14300,
// 4250). The last one, 399, ends at (19900, 26900), still inside an A4 page of 21000 by 29700.
TPoint BoxCorner(int i) {
  return TPoint(1000 + (i % 10) * 1900, 1000 + (i / 10) * 650);
}

// Text elements come with their own unit; this one records what a label
// records for one line: its font, colour and the text at a point.
class TTextLine : public TGorv2GraphicElement {
 public:
  TTextLine(TGorv2FormulDesign* design, TPoint at, QString text)
      : TGorv2GraphicElement(design), FAt(at), FText(std::move(text)) {}

  void Paint(const TPaintParams& params) override {
    LOGFONTW font;
    font.SetFaceName(u"Arial");
    // A negative height asks for the height of the characters without the internal leading, which
    // is what setPixelSize gives the font in DrawDirect.
    font.lfHeight = -kFontHeight;
    params.MetaGraphic->UseFont(font);
    params.MetaGraphic->SetTextColor(0);
    params.MetaGraphic->TextOut(FAt.x(), FAt.y(), FText, {});
  }

 protected:
  TGorv2BasicGraph* NewInstance(TGorv2FormulDesign* design) const override {
    return new TTextLine(design, FAt, FText);
  }

 private:
  TPoint FAt;
  QString FText;
};

// Every third text is a number of its own, "0.", "3." up to "297."; the other 200 share one
// string.
QString TextOf(int i) {
  return i % 3 == 0 ? QStringLiteral("%1.").arg(i) : QStringLiteral("Kwota podatku");
}

void BuildPage(TGorv2FormulDesign& design) {
  auto* page = new TGorv2PageDefinition(&design);
  // PageBench asks for its painter by this ID.
  page->SetID(1);
  design.PageDefsList().Add(page);
  auto* frame = new TGorv2Pen(&design);
  frame->SetWidth(20);
  // The two pens and the brush are made once and shared by all the elements that use them.
  auto* fill = new TGorv2Brush(&design);
  // Red is the lowest byte here: 0xDCFAFF is the QColor(0xFF, 0xFA, 0xDC) of DrawDirect.
  fill->SetColor(0xDCFAFF);
  auto* ruling = new TGorv2Pen(&design);
  ruling->SetWidth(10);
  ruling->SetColor(0x808080);
  for (TGorv2GraphicAttribute* attribute :
       {static_cast<TGorv2GraphicAttribute*>(frame), static_cast<TGorv2GraphicAttribute*>(fill),
        static_cast<TGorv2GraphicAttribute*>(ruling)})
    design.AttributesList().Add(attribute);
  for (int i = 0; i < kBoxes; ++i) {
    auto* box = new TGorv2Rectangle(&design);
    const TPoint corner = BoxCorner(i);
    box->SetXY({corner, corner + TPoint(1800, 550)});
    box->AddAttribute(frame);
    box->AddAttribute(fill);
    page->AddElement(box);
  }
  for (int i = 0; i < kLines; ++i) {
    auto* line = new TGorv2PolyLine(&design);
    // Boxes are 550 high and rows 650 apart, so 600 puts the line midway in the gap.
    const TPoint corner = BoxCorner(i) + TPoint(0, 600);
    line->SetXY({corner, corner + TPoint(1800, 0)});
    line->AddAttribute(ruling);
    page->AddElement(line);
  }
  for (int i = 0; i < kTexts; ++i)
    page->AddElement(new TTextLine(&design, BoxCorner(i) + TPoint(50, 100), TextOf(i)));
}

struct TModel {
  TModel() { StartFormDefinitionModel(); }
  ~TModel() { ShutDownFormDefinitionModel(); }
};

class PageBench {
 public:
  // The scale is in per cent. At 100 the image is an A4 page at 96 dpi, 794 by 1123 pixels; at 50
  // it is 397 by 561, the fraction cut off. The resolution stays 3780 dots per metre, about 96
  // dpi, at both, since SetScale carries the zoom.
  explicit PageBench(double scale)
      : FImage(int(794 * scale / 100), int(1123 * scale / 100), QImage::Format_RGB32) {
    FImage.setDotsPerMeterX(3780);
    FImage.setDotsPerMeterY(3780);
    BuildPage(FDesign);
    FPainter = FDesign.NewPagePainter(1, QStringLiteral("1"));
    FPainter->SetScale(ScaleXY(scale, scale));
  }

  // Update comes first so that CreateMetaFile records the page anew; Replay makes the same call
  // without it, to use the list already there.
  void Record() {
    FPainter->Update();
    Draw(false);
  }

  void Replay() { Draw(true); }

  // The same boxes, lines and texts drawn with QPainter in the same units.
  void DrawDirect() {
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    // Pixels per 0.01 mm: 2540 units make an inch of 96 pixels. At 100 per cent the factor is
    // about 0.0378, so a box 1800 wide covers 68 pixels.
    const double factor = FPainter->Scale().scaleX / 100 * 96 / 2540.0;
    painter.scale(factor, factor);
    const QPen frame(Qt::black, 20);
    const QBrush fill(QColor(0xFF, 0xFA, 0xDC));
    const QPen ruling(QColor(0x80, 0x80, 0x80), 10);
    for (int i = 0; i < kBoxes; ++i) {
      painter.setPen(frame);
      painter.setBrush(fill);
      const TPoint corner = BoxCorner(i);
      painter.drawRect(QRect(corner.x(), corner.y(), 1800, 550));
    }
    for (int i = 0; i < kLines; ++i) {
      painter.setPen(ruling);
      const TPoint corner = BoxCorner(i) + TPoint(0, 600);
      painter.drawLine(corner.x(), corner.y(), corner.x() + 1800, corner.y());
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontHeight);
    for (int i = 0; i < kTexts; ++i) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      // drawText takes the baseline, not the top of the text, hence the extra font height.
      const TPoint at = BoxCorner(i) + TPoint(50, 100 + kFontHeight);
      painter.drawText(at.x(), at.y(), TextOf(i));
    }
  }

  qsizetype Records() const { return FPainter->MetaGraphic()->Count(); }

 private:
  // Clearing the image and setting up the painter are part of every timing, as in DrawDirect.
  // Without play the image stays white.
  void Draw(bool play) {
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    TGorv2CustomCanvas canvas(&painter);
    FPainter->CreateMetaFile(canvas, {}, QStringLiteral("D1"));
    if (play)
      FPainter->Paint(canvas, {});
  }

  // Declared first, so that the model is started before the design is built and shut down after
  // the design is gone.
  TModel FModel;
  TGorv2FormulDesign FDesign;
  TGorv2PagePainter* FPainter;
  QImage FImage;
};

void BM_RecordPage(benchmark::State& state) {
  PageBench bench(double(state.range(0)));
  for (auto _ : state)
    bench.Record();
  // Read after the loop, when the last recording is in place.
  state.counters["records"] = double(bench.Records());
}
BENCHMARK(BM_RecordPage)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReplayPage(benchmark::State& state) {
  PageBench bench(double(state.range(0)));
  // Recorded before the loop, so that no iteration pays for the first recording.
  bench.Record();
  for (auto _ : state)
    bench.Replay();
}
BENCHMARK(BM_ReplayPage)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DirectQPainter(benchmark::State& state) {
  // Nothing is recorded here; the bench lends only its image and its scale.
  PageBench bench(double(state.range(0)));
  for (auto _ : state)
    bench.DrawDirect();
}
BENCHMARK(BM_DirectQPainter)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::formdef
