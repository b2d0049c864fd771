#include "formdef/drawing/display_list.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "../render_helpers.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using testing::InkBounds;
using testing::InkCount;
using testing::kUnitDpi;
using testing::WhiteImage;

const LOGBRUSH kBlackBrush{BS_SOLID, 0, 0};
const LOGBRUSH kWhiteBrush{BS_SOLID, RGB(255, 255, 255), 0};
const LOGPEN kNullPen{PS_NULL, TPoint(0, 0), 0};
const LOGPEN kHairline{PS_SOLID, TPoint(0, 0), 0};

LOGFONTW Arial(int32_t height) {
  LOGFONTW font;
  font.SetFaceName(u"Arial");
  font.lfHeight = height;
  return font;
}

TPoints Corners(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {{left, top}, {right, bottom}};
}

// Replays a list onto a fresh white image the way the page painter does:
// the canvas transform set, the list given it as its last one, from the start.
struct TReplay {
  int width = 200;
  int height = 200;
  int dpi = kUnitDpi;
  TScaleXY scale{100, 100};
  int32_t angle = 0;
  TPoint offset;
  const QRegion* region = nullptr;

  QImage Play(TGorv2MetaGraphic& list) const {
    QImage image = WhiteImage(width, height, dpi);
    QPainter painter(&image);
    TGorv2CustomCanvas canvas(&painter);
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTransform(scale, angle, offset);
    list.SetOldTransform({offset, angle, scale});
    list.SetCanvas(&canvas);
    list.SetPosition(0);
    list.Play(region);
    list.SetCanvas(nullptr);
    painter.end();
    return image;
  }
};

QImage Play(TGorv2MetaGraphic& list) {
  return TReplay{}.Play(list);
}

// A canvas on a white image at one pixel per unit, for replays that go on
// from where an earlier one stopped.
struct TSurface {
  QImage image = WhiteImage(200, 200, kUnitDpi);
  QPainter painter{&image};
  TGorv2CustomCanvas canvas{&painter};

  TSurface() { canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(0, 0)); }
  const QImage& Finish() {
    painter.end();
    return image;
  }
};

void BlackBox(TGorv2MetaGraphic& list, const TPoints& corners) {
  list.UsePen(kNullPen);
  list.UseBrush(kBlackBrush);
  list.Rectangle(corners);
}

class DisplayListTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::PinLiberationFonts(); }

  TGorv2MetaGraphic list;
};

// --- Recording ---

TEST_F(DisplayListTest, RecordingMovesPointsByTheOffsetButNotTransforms) {
  list.SetDXY(TPoint(100, 50));
  list.Rectangle(Corners(0, 0, 10, 10));
  list.IncXY(TPoint(1, 1));
  list.TextOut(5, 5, QStringLiteral("A"), {});
  list.DecXY(TPoint(101, 51));
  list.DrawText(QStringLiteral("B"), {1, 2, 3, 4}, DT_LEFT);
  list.SetTransform(ScaleXY(100, 100), 0, TPoint(7, 7));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(dynamic_cast<TMetaRectangle&>(list.Records(0)).FPoints, Corners(100, 50, 110, 60));
  const auto& text = dynamic_cast<TMetaTextOut&>(list.Records(1));
  EXPECT_EQ(TPoint(text.FX, text.FY), TPoint(106, 56));
  EXPECT_EQ(dynamic_cast<TMetaDrawText&>(list.Records(2)).FRect, (TRect{1, 2, 3, 4}));
  EXPECT_EQ(dynamic_cast<TMetaSetTransform&>(list.Records(3)).FDXY, TPoint(7, 7));
}

TEST_F(DisplayListTest, AttributesAreRecordedOnlyWhenTheyChange) {
  LOGPEN a = kHairline;
  EXTLOGPEN b;
  b.elpWidth = 30;
  list.UsePen(a);
  list.UsePen(a);
  EXPECT_EQ(list.Count(), 1);
  list.UseExtPen(b);
  list.UsePen(a);  // switching kinds always records
  EXPECT_EQ(list.Count(), 3);
  list.UseBrush(kWhiteBrush);
  list.UseBrush(kWhiteBrush);
  list.SetTextColor(5);
  list.SetTextColor(5);
  list.UseLayer(QStringLiteral("A"));
  list.UseLayer(QStringLiteral("A"));
  list.UseLayer(QStringLiteral("a"));  // symbols compare exactly
  EXPECT_EQ(list.Count(), 7);
  // Clearing frees the records but keeps what was last recorded.
  list.Clear();
  list.UseBrush(kWhiteBrush);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(DisplayListTest, FirstAttributesAreRecordedEvenWhenAllZero) {
  list.UseBrush(LOGBRUSH{});
  list.SetTextColor(0);
  list.SetTextAlign(0);
  list.UseROP(0);
  list.UseFont(LOGFONTW{});
  list.UsePen(LOGPEN{});
  list.UseExtPen(EXTLOGPEN{});
  list.UseLayer(QString());
  EXPECT_EQ(list.Count(), 8);

  // The first brush, solid black, takes effect over the canvas's white one.
  TGorv2MetaGraphic box;
  box.UseBrush(LOGBRUSH{});
  box.Rectangle(Corners(10, 10, 60, 60));
  EXPECT_GE(InkCount(Play(box)), 50 * 50);
}

TEST_F(DisplayListTest, TextWithZeroAdvancesIsKept) {
  list.TextOut(0, 0, QStringLiteral("abcd"), {12, 0, 15, 0});
  list.TextOut(0, 0, QStringLiteral("abcd"), {12, 14, 15, 0});
  EXPECT_EQ(list.Count(), 2);

  TGorv2MetaGraphic cells;
  cells.UseFont(Arial(-60));
  cells.TextOut(10, 10, QStringLiteral("I I"), {40, 0, 40, 0});
  EXPECT_GT(InkCount(Play(cells)), 0);
}

// --- Replay ---

TEST_F(DisplayListTest, EveryShapeDrawsAtItsPoints) {
  const struct {
    const char* name;
    std::function<void(TGorv2MetaGraphic&)> record;
    QRect expected;
  } cases[] = {
      {"polygon",
       [](auto& l) {
         l.Polygon(TPoints{{20, 20}, {120, 20}, {70, 90}});
       },
       QRect(QPoint(20, 20), QPoint(120, 90))},
      {"polyline",
       [](auto& l) {
         l.PolyLine(TPoints{{20, 30}, {150, 30}, {150, 80}});
       },
       QRect(QPoint(20, 30), QPoint(150, 80))},
      {"ellipse", [](auto& l) { l.Ellipse(Corners(20, 20, 120, 80)); },
       QRect(QPoint(20, 20), QPoint(120, 80))},
      {"rectangle", [](auto& l) { l.Rectangle(Corners(20, 20, 120, 80)); },
       QRect(QPoint(20, 20), QPoint(120, 80))},
      {"round rect", [](auto& l) { l.RoundRect(Corners(20, 20, 120, 80), TPoint(30, 30)); },
       QRect(QPoint(20, 20), QPoint(120, 80))},
      {"bezier",
       [](auto& l) {
         l.PolyBezier(TPoints{{20, 20}, {20, 100}, {120, 100}, {120, 20}}, {});
       },
       QRect(QPoint(20, 20), QPoint(120, 80))},
      {"filled bezier",
       [](auto& l) {
         l.PolyBezier(TPoints{{20, 20}, {20, 100}, {120, 100}, {120, 20}},
                      TGorv2PolyBezierStyle::pbs_Fill);
       },
       QRect(QPoint(20, 20), QPoint(120, 80))},
      {"poly polygon",
       [](auto& l) {
         const int32_t counts[] = {3, 4};
         l.PolyPolygon(
             counts,
             TPoints{{20, 20}, {60, 20}, {20, 60}, {100, 100}, {150, 100}, {150, 150}, {100, 150}});
       },
       QRect(QPoint(20, 20), QPoint(150, 150))},
  };
  for (const auto& c : cases) {
    TGorv2MetaGraphic shapes;
    shapes.UsePen(kHairline);
    shapes.UseBrush(kBlackBrush);
    c.record(shapes);
    const QRect ink = InkBounds(Play(shapes));
    EXPECT_NEAR(ink.left(), c.expected.left(), 1) << c.name;
    EXPECT_NEAR(ink.top(), c.expected.top(), 1) << c.name;
    EXPECT_NEAR(ink.right(), c.expected.right(), 1) << c.name;
    EXPECT_NEAR(ink.bottom(), c.expected.bottom(), 1) << c.name;
  }
}

// A page in logical units: a box of 25.4 by 12.7 mm at (10 mm, 10 mm) and a
// line of text below it.
void RecordPage(TGorv2MetaGraphic& page) {
  BlackBox(page, Corners(1000, 1000, 3540, 2270));
  page.UseFont(Arial(-400));
  page.SetTextColor(0);
  page.TextOut(1000, 3000, QStringLiteral("PIT-37"), {});
}

TEST_F(DisplayListTest, ReplaysAtAnyResolution) {
  RecordPage(list);
  TReplay replay;
  replay.width = replay.height = 400;
  replay.dpi = 96;
  const QImage screen = replay.Play(list);
  replay.dpi = 192;
  const QImage fine = replay.Play(list);
  const QRect box = InkBounds(screen.copy(0, 0, 400, 95));
  EXPECT_EQ(box, QRect(QPoint(38, 38), QPoint(133, 85)));
  EXPECT_EQ(InkBounds(fine.copy(0, 0, 400, 190)), QRect(QPoint(76, 76), QPoint(267, 171)));
  const QRect text = InkBounds(screen.copy(0, 95, 400, 305));
  const QRect fineText = InkBounds(fine.copy(0, 190, 400, 210));
  EXPECT_NEAR(fineText.width(), 2 * text.width(), 3);
  EXPECT_NEAR(fineText.height(), 2 * text.height(), 3);
  EXPECT_NEAR(text.left(), 38, 2);
}

TEST_F(DisplayListTest, ReplaysTurnedAndMoved) {
  RecordPage(list);
  TReplay replay;
  replay.width = replay.height = 400;
  replay.dpi = 96;
  replay.angle = 900;
  replay.offset = TPoint(0, 399);
  const QImage turned = replay.Play(list);
  // A quarter turn counter-clockwise about the bottom-left corner: page X
  // runs up the image, page Y to the right.
  const QRect box = InkBounds(turned.copy(0, 0, 95, 400));
  EXPECT_EQ(box, QRect(QPoint(38, 265), QPoint(85, 360)));
  const QRect text = InkBounds(turned.copy(95, 0, 305, 400));
  EXPECT_GT(text.height(), text.width());
  EXPECT_NEAR(text.bottom(), 399 - 38, 2);

  replay.angle = 0;
  replay.offset = TPoint(50, 20);
  replay.scale = ScaleXY(200, 200);
  const QImage zoomed = replay.Play(list);
  EXPECT_EQ(InkBounds(zoomed.copy(0, 0, 400, 200)), QRect(QPoint(126, 96), QPoint(317, 191)));
}

TEST_F(DisplayListTest, LayersSwitchDrawingButAttributesAlwaysApply) {
  BlackBox(list, Corners(0, 0, 20, 20));  // before any layer: drawn
  list.UseLayer(QStringLiteral("A"));
  list.Rectangle(Corners(30, 0, 50, 20));
  list.UseLayer(QStringLiteral("B"));
  list.UseBrush(kWhiteBrush);  // met while B is current
  list.UsePen(kHairline);
  list.Rectangle(Corners(60, 0, 80, 20));
  list.UseLayer(QStringLiteral("A"));
  list.Rectangle(Corners(90, 0, 110, 20));  // white with an outline

  list.AddActiveLayer(QStringLiteral("a"));  // active layers ignore case
  const QImage image = Play(list);
  const auto inkIn = [&](int left) { return InkCount(image.copy(left, 0, 25, 25)); };
  EXPECT_EQ(inkIn(0), 20 * 20);
  EXPECT_EQ(inkIn(30), 20 * 20);
  EXPECT_EQ(inkIn(60), 0);
  EXPECT_EQ(inkIn(90), 4 * 20);  // outline only: the white brush applies

  // With no active layer the first layer record suspends painting.
  list.ClearLayers();
  const QImage none = Play(list);
  EXPECT_EQ(InkCount(none), 20 * 20);
}

TEST_F(DisplayListTest, AfterAHiddenLayerTheNearestPenIsInForce) {
  EXTLOGPEN thick;
  thick.elpWidth = 20;
  list.UseBrush(kWhiteBrush);
  list.UseLayer(QStringLiteral("hidden"));
  list.UseExtPen(thick);
  list.UsePen(kHairline);
  list.UseLayer(QStringLiteral("shown"));
  list.UsePen(kHairline);  // the pen in force already: not recorded again
  list.Rectangle(Corners(50, 50, 100, 100));
  list.AddActiveLayer(QStringLiteral("shown"));
  EXPECT_EQ(InkCount(Play(list)), 4 * 50);
}

TEST_F(DisplayListTest, EveryReplayFromTheStartDrawsTheSame) {
  BlackBox(list, Corners(10, 10, 50, 50));
  list.UseLayer(QStringLiteral("hidden"));
  list.Rectangle(Corners(100, 100, 150, 150));
  list.AddActiveLayer(QStringLiteral("shown"));
  const QImage first = Play(list);
  const QImage second = Play(list);  // the first ended with painting suspended
  EXPECT_EQ(InkCount(first), 40 * 40);
  EXPECT_EQ(second, first);
}

TEST_F(DisplayListTest, ReplayFromTheStartDropsTheLastAscentCorrection) {
  // The text comes before any font record: only the reset keeps an earlier
  // replay's correction off it.
  list.TextOut(20, 60, QStringLiteral("H"), {});
  list.UseFont(Arial(-60));
  const QImage fresh = Play(list);
  ASSERT_GT(InkCount(fresh), 0);

  TSurface earlier;
  list.SetCanvas(&earlier.canvas);
  list.SetFontAscentCorrect(TPoint(0, 40));
  list.SetPosition(1);
  list.Play();
  EXPECT_EQ(list.FontAscentCorrect(),
            TPoint(0, 0));  // set by the font record: Liberation needs none
  list.SetFontAscentCorrect(TPoint(0, 40));
  EXPECT_EQ(Play(list), fresh);
}

TEST_F(DisplayListTest, PlayContinuesFromItsPosition) {
  BlackBox(list, Corners(10, 10, 30, 30));
  TSurface first;
  list.SetCanvas(&first.canvas);
  list.Play();
  EXPECT_EQ(list.Position(), 3);
  EXPECT_EQ(InkCount(first.Finish()), 20 * 20);

  TSurface second;
  list.SetCanvas(&second.canvas);
  list.Play();  // nothing left to play
  list.Rectangle(Corners(100, 100, 120, 120));
  list.Play();  // only what was added
  // Outlined: the null pen went to the first canvas.
  EXPECT_EQ(InkBounds(second.Finish()), QRect(QPoint(100, 100), QPoint(120, 120)));

  TGorv2MetaGraphic detached;
  EXPECT_THROW(detached.Play(), platform::EAssertionFailed);

  TSurface third;
  list.SetCanvas(&third.canvas);
  list.SetPosition(-1);
  EXPECT_THROW(list.Play(), platform::EListError);
}

TEST_F(DisplayListTest, CullingSkipsRecordsOutsideTheRepaintRegion) {
  BlackBox(list, Corners(10, 10, 40, 40));      // inside
  list.Rectangle(Corners(150, 150, 190, 190));  // outside
  list.Rectangle(Corners(90, 10, 130, 40));     // across the edge
  list.UseFont(Arial(-40));
  list.TextOut(150, 60, QStringLiteral("X"), {});  // outside
  const QRegion region(0, 0, 100, 100);
  TReplay replay;
  replay.region = &region;
  const QImage image = replay.Play(list);
  EXPECT_EQ(InkCount(image.copy(0, 0, 50, 50)), 30 * 30);
  EXPECT_GT(InkCount(image.copy(90, 0, 50, 50)), 0);
  EXPECT_EQ(InkCount(image.copy(140, 50, 60, 150)), 0);

  // The region does not clip: what is not culled is drawn whole.
  EXPECT_EQ(InkBounds(image.copy(90, 0, 50, 50)).right(), 39);
}

TEST_F(DisplayListTest, CullingUsesTheTurnedBoundsOfAShape) {
  BlackBox(list, Corners(0, 0, 100, 100));
  // Turned by 45 degrees about (60, 100) the square stands on a corner; the
  // device line through two of its corners alone would miss the region.
  const QRegion region(120, 130, 20, 20);
  TReplay replay;
  replay.angle = 450;
  replay.offset = TPoint(60, 100);
  replay.region = &region;
  EXPECT_GT(InkCount(replay.Play(list)), 5000);
}

TEST_F(DisplayListTest, TransformsApplyWhateverLayerIsCurrent) {
  list.UseLayer(QStringLiteral("hidden"));
  list.StoreTransform();
  list.CombineTransform(ScaleXY(100, 100), 900, TPoint(0, 0));
  list.UseLayer(QStringLiteral("shown"));
  BlackBox(list, Corners(0, 0, 50, 20));  // turned up from the offset
  list.UseLayer(QStringLiteral("hidden"));
  list.RestoreTransform();
  list.UseLayer(QStringLiteral("shown"));
  list.Rectangle(Corners(0, 0, 50, 20));  // plain again
  list.AddActiveLayer(QStringLiteral("shown"));
  TReplay replay;
  replay.offset = TPoint(100, 100);
  const QImage image = replay.Play(list);
  EXPECT_EQ(InkBounds(image.copy(0, 0, 200, 100)), QRect(QPoint(100, 50), QPoint(119, 99)));
  EXPECT_EQ(InkBounds(image.copy(0, 100, 200, 100)), QRect(QPoint(100, 0), QPoint(149, 19)));
}

QByteArray BitmapFile(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return bytes;
}

TEST_F(DisplayListTest, StretchDrawnPicturesFillTheirCorners) {
  const QByteArray bitmap = BitmapFile(4, 2);
  list.StrechDraw(TPoints{{20, 30}, {120, 30}, {120, 80}}, bitmap);
  const QImage upright = Play(list);
  EXPECT_EQ(InkBounds(upright), QRect(QPoint(20, 30), QPoint(119, 79)));

  // Turned a quarter counter-clockwise: the top edge runs upwards.
  TGorv2MetaGraphic turned;
  turned.StrechDraw(TPoints{{100, 180}, {100, 80}, {150, 80}}, bitmap);
  TReplay replay;
  replay.region = nullptr;
  // The upright copy is truncated to 99 units along the turned edge.
  EXPECT_EQ(InkBounds(replay.Play(turned)), QRect(QPoint(100, 81), QPoint(149, 179)));
  // Decoded once, kept for later replays.
  EXPECT_TRUE(dynamic_cast<TMetaStrechDraw&>(turned.Records(0)).FRysunek.has_value());
  const QRegion elsewhere(0, 0, 5, 5);
  replay.region = &elsewhere;
  EXPECT_GT(InkCount(replay.Play(turned)), 0);  // never culled
}

}  // namespace
}  // namespace blankor::formdef
