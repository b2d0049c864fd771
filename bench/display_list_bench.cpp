// Replaying a recorded form page: the page view and the print preview replay
// the display list on every repaint, so a full A4 page must take well under a
// frame (16 ms) at screen resolution, and a partial repaint far less; the
// same page painted directly with QPainter is the anchor, and the same
// painting replayed from Qt's own picture is shown for information.
#include <benchmark/benchmark.h>
#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegion>

#include "formdef/drawing/display_list.h"

namespace blankor::formdef {
namespace {

constexpr int kElements = 2000;
constexpr int kColumns = 10;
constexpr int32_t kCellWidth = 1900;  // logical units of 0.01 mm
constexpr int32_t kCellHeight = 550;
constexpr int32_t kRowPitch = 140;

LOGFONTW Font(const char16_t* face, int32_t height, int32_t weight) {
  LOGFONTW font;
  font.SetFaceName(face);
  font.lfHeight = height;
  font.lfWeight = weight;
  return font;
}

// An A4 page as dense as the busiest forms: 800 field boxes, 600 ruling
// lines and 600 labels (field numbers and short captions, about 5,000
// characters), in two fonts on two layers, recorded the way graphic elements
// record themselves: layer, pen, brush and font before every element, most of
// them repeated.
void RecordPage(TGorv2MetaGraphic& page) {
  const LOGPEN frame{PS_SOLID, TPoint(20, 20), RGB(0, 0, 0)};
  const LOGPEN ruling{PS_DOT, TPoint(0, 0), RGB(90, 90, 90)};
  const LOGBRUSH field{BS_SOLID, RGB(255, 250, 220), 0};
  const LOGBRUSH clear{BS_NULL, 0, 0};
  const LOGFONTW label = Font(u"Arial", -280, 400);
  const LOGFONTW heading = Font(u"Times New Roman", -350, 700);
  for (int i = 0; i < kElements; ++i) {
    const int32_t x = 500 + (i % kColumns) * (kCellWidth + 100);
    const int32_t y = 500 + (i / kColumns) * kRowPitch;
    page.UseLayer(i % 7 == 0 ? QStringLiteral("pomoc") : QStringLiteral("druk"));
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        page.UsePen(frame);
        page.UseBrush(field);
        page.Rectangle(TPoints{{x, y}, {x + kCellWidth, y + kCellHeight}});
        break;
      case 4:
      case 5:
      case 6:
        page.UsePen(ruling);
        page.UseBrush(clear);
        page.PolyLine(TPoints{{x, y + kCellHeight}, {x + kCellWidth, y + kCellHeight}});
        break;
      default: {
        const QString text =
            i % 3 == 0 ? QStringLiteral("%1.").arg(i / 10) : QStringLiteral("Kwota podatku");
        page.UseFont(i % 3 == 0 ? heading : label);
        page.SetTextColor(0);
        page.TextOut(x, y, text, TIntegerDynArray(text.size() + 1, kCellWidth / 14));
        break;
      }
    }
  }
}

class PageReplay {
 public:
  PageReplay() : FImage(794, 1123, QImage::Format_RGB32) {  // A4 at 96 dpi
    FPage.AddActiveLayer(QStringLiteral("druk"));
    RecordPage(FPage);
  }

  void Play(const QRegion* region) {
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    PlayOn(painter, region);
  }

  void PlayOn(QPainter& painter, const QRegion* region) {
    TGorv2CustomCanvas canvas(&painter);
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(0, 0));
    FPage.SetOldTransform({TPoint(0, 0), 0, ScaleXY(100, 100)});
    FPage.SetCanvas(&canvas);
    FPage.SetPosition(0);
    FPage.Play(region);
    FPage.SetCanvas(nullptr);
  }

  qsizetype Records() const { return FPage.Count(); }

  // The elements of the active layer drawn with QPainter in the same units.
  void PaintDirect() {
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    const double factor = FImage.logicalDpiX() / 2540.0;
    painter.scale(factor, factor);
    const QPen frame(Qt::black, 20);
    QPen ruling(QColor(90, 90, 90), 0);
    ruling.setCosmetic(true);
    ruling.setDashPattern({3, 3});  // the dots of a one-pixel pen
    const QBrush field(QColor(255, 250, 220));
    QFont label(QStringLiteral("Arial"));
    label.setPixelSize(280);
    QFont heading(QStringLiteral("Times New Roman"));
    heading.setPixelSize(350);
    heading.setBold(true);
    for (int i = 0; i < kElements; ++i) {
      if (i % 7 == 0)
        continue;  // the inactive layer
      const int32_t x = 500 + (i % kColumns) * (kCellWidth + 100);
      const int32_t y = 500 + (i / kColumns) * kRowPitch;
      switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
          painter.setPen(frame);
          painter.setBrush(field);
          painter.drawRect(QRect(x, y, kCellWidth, kCellHeight));
          break;
        case 4:
        case 5:
        case 6:
          painter.setPen(ruling);
          painter.setBrush(Qt::NoBrush);
          painter.drawLine(x, y + kCellHeight, x + kCellWidth, y + kCellHeight);
          break;
        default: {
          const QString text =
              i % 3 == 0 ? QStringLiteral("%1.").arg(i / 10) : QStringLiteral("Kwota podatku");
          painter.setFont(i % 3 == 0 ? heading : label);
          painter.setPen(Qt::black);
          painter.drawText(QRectF(x, y, kCellWidth, kCellHeight), Qt::AlignLeft | Qt::AlignTop,
                           text);
          break;
        }
      }
    }
  }

  const QImage& Image() const { return FImage; }

  // The same page's painting as Qt records it, replayed by Qt.
  void PlayQtPicture(QPicture& picture) {
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    picture.play(&painter);
  }

 private:
  TGorv2MetaGraphic FPage;
  QImage FImage;
};

void BM_ReplayFullPage(benchmark::State& state) {
  PageReplay replay;
  for (auto _ : state)
    replay.Play(nullptr);
  state.counters["records"] = double(replay.Records());
}
BENCHMARK(BM_ReplayFullPage)->Unit(benchmark::kMillisecond);

// Share of the pixels left of `width` in `a` that no pixel of `b` within one
// pixel matches: the replay rounds to whole device pixels, a painter does not.
double DifferingShare(const QImage& a, const QImage& b, int width) {
  const auto near = [&](int x, int y) {
    const int gray = qGray(a.pixel(x, y));
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (b.valid(x + dx, y + dy) && std::abs(qGray(b.pixel(x + dx, y + dy)) - gray) <= 96)
          return true;
    return false;
  };
  qsizetype differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < width; ++x)
      differing += near(x, y) ? 0 : 1;
  return double(differing) / (double(width) * a.height());
}

// The anchor: the same page painted directly. It must draw what the replay
// draws; the boxes and lines are compared, the labels not, whose glyphs the
// replay places one by one.
void BM_DirectQPainterOfPage(benchmark::State& state) {
  PageReplay replay;
  replay.Play(nullptr);
  const QImage replayed = replay.Image();
  replay.PaintDirect();
  const int labelsStart = int((500 + 7 * (kCellWidth + 100)) * replayed.logicalDpiX() / 2540.0);
  if (DifferingShare(replayed, replay.Image(), labelsStart - 4) > 0.01)
    state.SkipWithError("the direct painting differs from the replayed page");
  for (auto _ : state)
    replay.PaintDirect();
}
BENCHMARK(BM_DirectQPainterOfPage)->Unit(benchmark::kMillisecond);

// For information: the painter calls of the full replay, recorded once into
// Qt's own picture and replayed from it, without the display list's own work.
void BM_ReplayQtPictureOfPage(benchmark::State& state) {
  PageReplay replay;
  QPicture picture;
  {
    QPainter painter(&picture);
    replay.PlayOn(painter, nullptr);
  }
  for (auto _ : state)
    replay.PlayQtPicture(picture);
  state.counters["bytes"] = double(picture.size());
}
BENCHMARK(BM_ReplayQtPictureOfPage)->Unit(benchmark::kMillisecond);

// A field edited in place repaints a small region; the rest is culled.
void BM_ReplayRepaintRegion(benchmark::State& state) {
  PageReplay replay;
  const QRegion region(300, 400, 120, 40);
  for (auto _ : state)
    replay.Play(&region);
}
BENCHMARK(BM_ReplayRepaintRegion)->Unit(benchmark::kMillisecond);

void BM_RecordPage(benchmark::State& state) {
  for (auto _ : state) {
    TGorv2MetaGraphic page;
    RecordPage(page);
    benchmark::DoNotOptimize(page.Count());
  }
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::formdef
