#include "formdef/drawing/canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "../render_helpers.h"
#include "formdef/drawing/gdi_objects.h"
#include "platform/exceptions.h"

namespace blankor::formdef {
namespace {

using testing::InkBounds;
using testing::InkCount;
using testing::kUnitDpi;
using testing::WhiteImage;

LOGFONTW Font(const QString& face, int32_t height, int32_t width = 0) {
  LOGFONTW font;
  font.SetFaceName(face);
  font.lfHeight = height;
  font.lfWidth = width;
  return font;
}

LOGBRUSH SolidBrush(COLORREF color) {
  return {BS_SOLID, color, 0};
}

LOGPEN Pen(uint32_t style, int32_t width, COLORREF color = 0) {
  return {style, TPoint(width, width), color};
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::PinLiberationFonts(); }

  // Draws on a fresh white image through a canvas that maps one logical
  // unit to one pixel.
  template <typename Draw>
  QImage Render(Draw draw, int width = 200, int height = 200) {
    QImage image = WhiteImage(width, height, kUnitDpi);
    QPainter painter(&image);
    TGorv2CustomCanvas canvas(&painter);
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(0, 0));
    draw(canvas);
    painter.end();
    return image;
  }
};

// --- Transforms ---

TEST_F(CanvasTest, TransformTurnsCounterClockwiseAndScalesByDeviceResolution) {
  TGorv2CustomCanvas canvas;
  canvas.SetTransform(ScaleXY(0, 0), 900, TPoint(0, 0));
  EXPECT_EQ(canvas.LPToDP(TPoint(1, 0)), TPoint(0, -1));
  EXPECT_EQ(canvas.LPToDP(TPoint(0, 1)), TPoint(1, 0));

  QImage screen = WhiteImage(10, 10, 96);
  QPainter painter(&screen);
  canvas.SetHandle(&painter);
  EXPECT_TRUE(canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(10, 20)));
  EXPECT_EQ(canvas.LPToDP(TPoint(2540, 5080)), TPoint(106, 212));
  canvas.SetTransform(ScaleXY(200, 100), 900, TPoint(10, 20));
  // Turned first, then scaled: the X of the world lands on the device's -Y.
  EXPECT_EQ(canvas.LPToDP(TPoint(2540, 0)), TPoint(10, -76));
  EXPECT_EQ(canvas.LPToDP(TRect{0, 0, 2540, 2540}), (TRect{10, 20, 202, -76}));
  EXPECT_EQ(canvas.LastScaleTransform(), ScaleXY(200, 100));
  EXPECT_EQ(canvas.LastRotateTransform(), 900);
  EXPECT_EQ(canvas.LastDXYTransform(), TPoint(10, 20));
  EXPECT_EQ(canvas.GraphicMode(), GM_ADVANCED);
}

TEST_F(CanvasTest, EquivalentAnglesGiveTheSameTransform) {
  const auto mapped = [](int32_t angle) {
    TGorv2CustomCanvas canvas;
    canvas.SetTransform(ScaleXY(0, 0), angle, TPoint(3, 4));
    TPoints points{{1000, 0}, {0, 1000}, {707, 707}};
    canvas.LPToDP(points);
    return points;
  };
  EXPECT_EQ(mapped(3600), mapped(0));
  EXPECT_EQ(mapped(-900), mapped(2700));
  EXPECT_EQ(mapped(4500), mapped(900));
  EXPECT_EQ(mapped(450), (TPoints{{710, -703}, {710, 711}, {1003, 4}}));
}

TEST_F(CanvasTest, StoreAndRestoreNest) {
  TGorv2CustomCanvas canvas;
  canvas.SetTransform(ScaleXY(0, 0), 0, TPoint(5, 5));
  canvas.TransformStore();
  canvas.SetTransform(ScaleXY(0, 0), 900, TPoint(1, 1));
  canvas.TransformStore();
  canvas.SetTransform(ScaleXY(0, 0), 1800, TPoint(0, 0));
  canvas.TransformRestore();
  EXPECT_EQ(canvas.LPToDP(TPoint(10, 0)), TPoint(1, -9));
  EXPECT_EQ(canvas.LastRotateTransform(), 900);
  canvas.TransformRestore();
  EXPECT_EQ(canvas.LPToDP(TPoint(10, 0)), TPoint(15, 5));
  EXPECT_EQ(canvas.LastDXYTransform(), TPoint(5, 5));
  EXPECT_THROW(canvas.TransformRestore(), platform::EAssertionFailed);
}

TEST_F(CanvasTest, StoringBeforeAnyTransformKeepsTheDevicesOwn) {
  TGorv2CustomCanvas canvas;
  canvas.TransformStore();
  canvas.SetTransform(ScaleXY(0, 0), 900, TPoint(7, 7));
  canvas.TransformRestore();
  EXPECT_EQ(canvas.LPToDP(TPoint(10, 20)), TPoint(10, 20));
}

TEST_F(CanvasTest, CombineTransformAppliesTheFirstThenTheSecond) {
  const XFORM shift{1, 0, 0, 1, 10, 0};
  const XFORM doubling{2, 0, 0, 2, 0, 0};
  const XFORM combined = TGorv2CustomCanvas::CombineTransform(shift, doubling);
  EXPECT_EQ(combined, (XFORM{2, 0, 0, 2, 20, 0}));
  EXPECT_EQ(TGorv2CustomCanvas::CombineTransform(doubling, shift), (XFORM{2, 0, 0, 2, 10, 0}));
}

TEST_F(CanvasTest, ViewportOriginShiftsDeviceUnits) {
  TGorv2CustomCanvas canvas;
  canvas.SetTransform(ScaleXY(0, 0), 900, TPoint(0, 0));
  EXPECT_EQ(canvas.SetViewPortOrg(TPoint(100, 50)), TPoint(0, 0));
  EXPECT_EQ(canvas.LPToDP(TPoint(10, 0)), TPoint(100, 40));
  EXPECT_EQ(canvas.SetViewPortOrg(TPoint(0, 0)), TPoint(100, 50));
}

// --- Devices ---

TEST_F(CanvasTest, DrawsAtTheTransformsPlaceOnImagesOfAnyResolution) {
  for (int dpi : {96, 192}) {
    QImage image = WhiteImage(300, 300, dpi);
    QPainter painter(&image);
    TGorv2CustomCanvas canvas(&painter);
    canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(10, 10));
    canvas.UseLogBrush(SolidBrush(0));
    const TPoint corners[] = {{0, 0}, {2540, 1270}};
    canvas.Rectangle(corners);
    painter.end();
    const int inch = dpi;
    const QRect ink = InkBounds(image);
    EXPECT_NEAR(ink.left(), 10, 1) << dpi;
    EXPECT_NEAR(ink.top(), 10, 1) << dpi;
    EXPECT_NEAR(ink.right(), 10 + inch, 1) << dpi;
    EXPECT_NEAR(ink.bottom(), 10 + inch / 2, 1) << dpi;
  }
}

TEST_F(CanvasTest, DrawsOntoPrintersAndPdfWritersAlike) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto drawPage = [](QPaintDevice& device) {
    QPainter painter(&device);
    TGorv2CustomCanvas canvas(&painter);
    canvas.SetTransform(ScaleXY(100, 100), 300, TPoint(100, 100));
    canvas.UseLogPen(Pen(PS_DASH, 0));
    canvas.UseROP(R2_XORPEN);  // mixing is left out where the device cannot
    const TPoint corners[] = {{0, 0}, {5000, 3000}};
    canvas.Ellipse(corners);
    canvas.UseLogFont(Font(QStringLiteral("Arial"), -500));
    canvas.TextOut(0, 4000, QStringLiteral("Zażółć gęślą jaźń"));
    return painter.end();
  };
  const QString pdfPath = folder.filePath(QStringLiteral("writer.pdf"));
  {
    QPdfWriter writer(pdfPath);
    writer.setResolution(600);
    EXPECT_TRUE(drawPage(writer));
  }
  const QString printerPath = folder.filePath(QStringLiteral("printer.pdf"));
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printerPath);
    EXPECT_TRUE(drawPage(printer));
  }
  for (const QString& path : {pdfPath, printerPath}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // The text went out in the Liberation face Arial stands for.
    EXPECT_TRUE(file.readAll().contains("LiberationSans")) << path.toStdString();
  }
}

// --- Pens, brushes and mixing ---

TEST(GdiObjectsTest, PensFollowWindowsRules) {
  const TDevicePen hairline = PenFromLogPen(Pen(PS_SOLID, 0, RGB(255, 0, 0)));
  EXPECT_TRUE(hairline.Pen.isCosmetic());
  EXPECT_EQ(hairline.Pen.color(), QColor(255, 0, 0));
  EXPECT_EQ(hairline.Pen.capStyle(), Qt::RoundCap);

  const TDevicePen dashedThin = PenFromLogPen(Pen(PS_DASH, 1));
  EXPECT_EQ(dashedThin.Pen.dashPattern(), (QList<qreal>{18, 6}));

  const TDevicePen dashedWide = PenFromLogPen(Pen(PS_DASH, 50));
  EXPECT_EQ(dashedWide.Pen.style(), Qt::SolidLine);  // wide simple pens draw solid
  EXPECT_EQ(dashedWide.Pen.widthF(), 50);

  EXPECT_EQ(PenFromLogPen(Pen(PS_NULL, 10)).Pen.style(), Qt::NoPen);
  EXPECT_TRUE(PenFromLogPen(Pen(PS_INSIDEFRAME, 10)).InsideFrame);

  EXTLOGPEN geometric;
  geometric.elpPenStyle = PS_GEOMETRIC | PS_DASHDOT | PS_ENDCAP_FLAT | PS_JOIN_MITER;
  geometric.elpWidth = 40;
  geometric.elpColor = RGB(0, 0, 255);
  const TDevicePen ext = PenFromExtLogPen(geometric);
  EXPECT_EQ(ext.Pen.widthF(), 40);
  EXPECT_EQ(ext.Pen.dashPattern(), (QList<qreal>{3, 1, 1, 1}));
  EXPECT_EQ(ext.Pen.capStyle(), Qt::FlatCap);
  EXPECT_EQ(ext.Pen.joinStyle(), Qt::MiterJoin);
  EXPECT_EQ(ext.Pen.color(), QColor(0, 0, 255));

  geometric.elpPenStyle = PS_GEOMETRIC | PS_USERSTYLE;
  geometric.elpStyleEntry = {80, 40, 40};
  EXPECT_EQ(PenFromExtLogPen(geometric).Pen.dashPattern(), (QList<qreal>{2, 1, 1, 2, 1, 1}));
  geometric.elpBrushStyle = BS_NULL;
  EXPECT_EQ(PenFromExtLogPen(geometric).Pen.style(), Qt::NoPen);
}

TEST(GdiObjectsTest, BrushesAndMixModes) {
  EXPECT_EQ(BrushFromLogBrush({BS_NULL, 0, 0}).style(), Qt::NoBrush);
  EXPECT_EQ(BrushFromLogBrush({BS_HATCHED, 0, HS_VERTICAL}).style(), Qt::VerPattern);
  EXPECT_EQ(BrushFromLogBrush({BS_HATCHED, 0, HS_DIAGCROSS}).style(), Qt::DiagCrossPattern);
  EXPECT_EQ(BrushFromLogBrush({BS_SOLID, RGB(1, 2, 3), 0}).color(), QColor(1, 2, 3));
  EXPECT_EQ(CompositionModeFromROP2(R2_XORPEN), QPainter::RasterOp_SourceXorDestination);
  EXPECT_EQ(CompositionModeFromROP2(R2_COPYPEN), QPainter::CompositionMode_SourceOver);
  EXPECT_EQ(CompositionModeFromROP2(R2_NOT), QPainter::RasterOp_NotDestination);
}

TEST_F(CanvasTest, InsideFramePensStayWithinTheShape) {
  const auto ink = [&](uint32_t style) {
    return InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
      canvas.UseLogPen(Pen(style, 20));
      canvas.UseLogBrush({BS_NULL, 0, 0});
      const TPoint corners[] = {{50, 50}, {150, 150}};
      canvas.Rectangle(corners);
    }));
  };
  EXPECT_EQ(ink(PS_SOLID), QRect(QPoint(40, 40), QPoint(159, 159)));
  EXPECT_EQ(ink(PS_INSIDEFRAME), QRect(QPoint(50, 50), QPoint(149, 149)));
}

TEST_F(CanvasTest, LinesNeverVanishBelowOnePixel) {
  QImage image = WhiteImage(100, 100, 96);
  QPainter painter(&image);
  TGorv2CustomCanvas canvas(&painter);
  canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(0, 0));  // 0.0378 pixel per unit
  canvas.UseLogPen(Pen(PS_SOLID, 5));
  const TPoint line[] = {{0, 1000}, {2540, 1000}};
  canvas.Polyline(line);
  painter.end();
  EXPECT_GE(InkCount(image), 90);
}

TEST_F(CanvasTest, HatchesAreLaidInDevicePixels) {
  QImage image = WhiteImage(100, 100, 96);
  QPainter painter(&image);
  TGorv2CustomCanvas canvas(&painter);
  canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(0, 0));
  canvas.UseLogPen(Pen(PS_NULL, 0));
  canvas.UseLogBrush({BS_HATCHED, 0, HS_HORIZONTAL});
  const TPoint corners[] = {{0, 0}, {2116, 2116}};  // 80 pixels
  canvas.Rectangle(corners);
  painter.end();
  int rows = 0;
  for (int y = 0; y < 80; ++y)
    rows += qGray(image.pixel(40, y)) < 128;
  EXPECT_EQ(rows, 10);  // one line every 8 pixels
}

TEST_F(CanvasTest, RasterOperationsMixPixelsOnImages) {
  const TPoint corners[] = {{20, 20}, {120, 120}};
  const QImage twice = Render([&](TGorv2CustomCanvas& canvas) {
    canvas.UseLogPen(Pen(PS_NULL, 0));
    canvas.UseLogBrush(SolidBrush(RGB(255, 255, 255)));
    canvas.UseROP(R2_XORPEN);
    canvas.Rectangle(corners);  // white XOR white is black
    EXPECT_EQ(canvas.Handle()->compositionMode(), QPainter::CompositionMode_SourceOver);
  });
  EXPECT_EQ(InkBounds(twice), QRect(QPoint(20, 20), QPoint(119, 119)));
  const QImage restored = Render([&](TGorv2CustomCanvas& canvas) {
    canvas.UseLogPen(Pen(PS_NULL, 0));
    canvas.UseLogBrush(SolidBrush(RGB(255, 255, 255)));
    canvas.UseROP(R2_XORPEN);
    canvas.Rectangle(corners);
    canvas.Rectangle(corners);
  });
  EXPECT_EQ(InkCount(restored), 0);
  const QImage nothing = Render([&](TGorv2CustomCanvas& canvas) {
    canvas.UseLogBrush(SolidBrush(0));
    canvas.UseROP(R2_NOP);
    canvas.Rectangle(corners);
  });
  EXPECT_EQ(InkCount(nothing), 0);
}

// --- Paths and regions ---

TEST_F(CanvasTest, RegionsAreInDeviceUnits) {
  EXPECT_TRUE(TGorv2CustomCanvas::CreatePolygonRgn({}).isNull());
  const QRegion rect = TGorv2CustomCanvas::CreateRectRgn({0, 0, 10, 10});
  EXPECT_TRUE(rect.contains(QPoint(9, 9)));
  EXPECT_FALSE(rect.contains(QPoint(10, 10)));
  const QRegion triangle = TGorv2CustomCanvas::CreatePolygonRgn({{0, 0}, {100, 0}, {0, 100}});
  EXPECT_TRUE(triangle.contains(QPoint(10, 10)));
  EXPECT_FALSE(triangle.contains(QPoint(90, 90)));

  const QImage clipped = Render([&](TGorv2CustomCanvas& canvas) {
    canvas.SetTransform(ScaleXY(200, 200), 0, TPoint(0, 0));
    const QRegion clip = TGorv2CustomCanvas::CreateRectRgn({0, 0, 50, 50});
    EXPECT_EQ(canvas.SelectClipRgn(&clip), SIMPLEREGION);
    canvas.UseLogBrush(SolidBrush(0));
    const TPoint corners[] = {{0, 0}, {100, 100}};
    canvas.Rectangle(corners);
  });
  EXPECT_EQ(InkBounds(clipped), QRect(0, 0, 50, 50));
}

TEST_F(CanvasTest, PathsCollectShapesInDeviceUnits) {
  TGorv2CustomCanvas canvas;
  canvas.SetTransform(ScaleXY(0, 0), 0, TPoint(10, 0));
  canvas.BeginPath();
  const TPoint corners[] = {{0, 0}, {40, 20}};
  canvas.Rectangle(corners);
  canvas.EndPath();
  EXPECT_EQ(canvas.PathToRegion().boundingRect(), QRect(10, 0, 40, 20));

  const QImage filled = Render([&](TGorv2CustomCanvas& c) {
    c.UseLogBrush(SolidBrush(0));
    c.BeginPath();
    c.Ellipse(corners);
    c.EndPath();
    EXPECT_EQ(InkCount(*static_cast<QImage*>(c.Device())), 0);  // nothing drawn yet
    c.FillPath();
  });
  EXPECT_EQ(InkBounds(filled), QRect(0, 0, 40, 20));
}

TEST_F(CanvasTest, FilledBezierKeepsFillAndOutlineTogetherUnderAViewportOffset) {
  const TPoint curve[] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  const auto ink = [&](bool fill) {
    return InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
      canvas.SetViewPortOrg(TPoint(50, 50));
      canvas.UseLogPen(Pen(PS_SOLID, 0));
      canvas.UseLogBrush(SolidBrush(0));
      if (fill)
        canvas.PolyBezierFill(curve);
      else
        canvas.PolyBezier(curve);
    }));
  };
  EXPECT_EQ(ink(true), ink(false));
  EXPECT_EQ(ink(true).topLeft(), QPoint(50, 50));
}

// --- Fonts and metrics ---

TEST_F(CanvasTest, WindowsFacesMapToTheirLiberationStandIns) {
  const struct {
    const char16_t* face;
    const char* family;
  } cases[] = {{u"Arial", "liberation sans"},
               {u"Times New Roman", "liberation serif"},
               {u"Courier New", "liberation mono"},
               {u"", "liberation sans"}};
  for (const auto& c : cases) {
    const TSelectedFont font(Font(QString::fromUtf16(c.face), -100));
    EXPECT_EQ(font.RawFont().familyName().toLower().toStdString(), c.family);
  }
  LOGFONTW bold = Font(QStringLiteral("Arial"), -100);
  bold.lfWeight = 600;
  bold.lfItalic = 1;
  EXPECT_THAT(TSelectedFont(bold).RawFont().styleName().toStdString(),
              ::testing::AllOf(::testing::HasSubstr("Bold"), ::testing::HasSubstr("Italic")));
}

TEST_F(CanvasTest, MetricsComeFromTheFaceAtTheRecordsHeight) {
  TGorv2CustomCanvas canvas;
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -2048));  // one unit per design unit
  const TEXTMETRICW tm = canvas.GetTextMetrics();
  EXPECT_EQ(tm.tmAscent, 1854);
  EXPECT_EQ(tm.tmDescent, 434);
  EXPECT_EQ(tm.tmHeight, 2288);
  EXPECT_EQ(tm.tmInternalLeading, 240);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(canvas.GetCharWidth(u'A', u'B'), (TIntegerDynArray{1366, 1366}));
  EXPECT_EQ(canvas.TextExtent(QStringLiteral("AB")), (TSize{2732, 2288}));
  const OUTLINETEXTMETRICW otm = canvas.GetOutlineTextMetrics();
  EXPECT_EQ(otm.otmEMSquare, 2048u);
  EXPECT_EQ(otm.otmMacAscent, 1854);

  // A positive height is the cell height.
  canvas.UseLogFont(Font(QStringLiteral("Arial"), 2288));
  EXPECT_EQ(canvas.GetTextMetrics().tmHeight, 2288);
  EXPECT_EQ(canvas.TextWidth(QStringLiteral("A")), 1366);

  canvas.UseLogFont(Font(QStringLiteral("Courier New"), -2048));
  const TEXTMETRICW mono = canvas.GetTextMetrics();
  EXPECT_EQ(mono.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
  EXPECT_EQ(canvas.TextWidth(QStringLiteral("i")), canvas.TextWidth(QStringLiteral("W")));
}

TEST_F(CanvasTest, WidthStretchesTheFont) {
  TGorv2CustomCanvas canvas;
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -1000));
  const int32_t average = canvas.GetTextMetrics().tmAveCharWidth;
  const int32_t plain = canvas.TextWidth(QStringLiteral("Wodrix"));
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -1000, average * 2));
  EXPECT_EQ(canvas.GetTextMetrics().tmAveCharWidth, average * 2);
  EXPECT_NEAR(canvas.TextWidth(QStringLiteral("Wodrix")), plain * 2, 6);
  EXPECT_EQ(canvas.GetTextMetrics().tmHeight, 1117);  // the height stays

  const auto inkWidth = [&](int32_t width) {
    return InkBounds(Render(
                         [&](TGorv2CustomCanvas& c) {
                           c.UseLogFont(Font(QStringLiteral("Arial"), -60, width));
                           c.TextOut(10, 10, QStringLiteral("HHHH"));
                         },
                         400, 100))
        .width();
  };
  const int narrow = inkWidth(13);
  const int wide = inkWidth(26);
  EXPECT_NEAR(wide, 2 * narrow, 4);
}

TEST_F(CanvasTest, TextOutAlignsItsReferencePoint) {
  // Em 100: ascent 91, descent 21, capital H 69 high and 72 wide.
  const struct {
    int32_t align;
    TPoint at;
  } cases[] = {{TA_LEFT | TA_TOP, {20, 10}},
               {TA_LEFT | TA_BASELINE, {20, 101}},
               {TA_LEFT | TA_BOTTOM, {20, 122}},
               {TA_RIGHT | TA_TOP, {92, 10}},
               {TA_CENTER | TA_TOP, {56, 10}}};
  QRect reference;
  for (const auto& c : cases) {
    const QRect ink = InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
      canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
      canvas.SetTextAlign(c.align);
      canvas.TextOut(c.at.x(), c.at.y(), QStringLiteral("H"));
    }));
    if (reference.isNull()) {
      reference = ink;
      EXPECT_NEAR(ink.top(), 101 - 69, 1);
      EXPECT_NEAR(ink.bottom(), 100, 1);
    }
    EXPECT_NEAR(ink.left(), reference.left(), 1) << c.align;
    EXPECT_NEAR(ink.top(), reference.top(), 1) << c.align;
  }
}

TEST_F(CanvasTest, TextOutPlacesCharactersByTheirAdvances) {
  const QRect spread = InkBounds(Render(
      [&](TGorv2CustomCanvas& canvas) {
        canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
        canvas.TextOut(10, 10, QStringLiteral("II"), TIntegerDynArray{250, 0, 0});
      },
      400));
  const QRect single = InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
    canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
    canvas.TextOut(10, 10, QStringLiteral("I"));
  }));
  EXPECT_EQ(spread.left(), single.left());
  EXPECT_NEAR(spread.width(), 250 + single.width(), 1);
}

TEST_F(CanvasTest, EscapementTurnsTheBaselineCounterClockwise) {
  const QRect ink = InkBounds(Render(
      [&](TGorv2CustomCanvas& canvas) {
        LOGFONTW font = Font(QStringLiteral("Arial"), -50);
        font.lfEscapement = font.lfOrientation = 900;
        canvas.UseLogFont(font);
        canvas.SetTextAlign(TA_BASELINE);
        canvas.TextOut(100, 350, QStringLiteral("HHHHHH"));
      },
      200, 400));
  // Six capitals of 36 advance each run upwards from the reference point.
  EXPECT_NEAR(ink.bottom(), 350 - 3, 2);
  EXPECT_NEAR(ink.top(), 350 - 6 * 36 + 3, 3);
  EXPECT_NEAR(ink.right(), 99, 1);
  EXPECT_NEAR(ink.left(), 100 - 35, 1);
}

TEST_F(CanvasTest, UnderlineAndOpaqueBackground) {
  const QRect plain = InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
    canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
    canvas.TextOut(10, 10, QStringLiteral("H"));
  }));
  const QRect underlined = InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
    LOGFONTW font = Font(QStringLiteral("Arial"), -100);
    font.lfUnderline = 1;
    canvas.UseLogFont(font);
    canvas.TextOut(10, 10, QStringLiteral("H"));
  }));
  EXPECT_GT(underlined.bottom(), plain.bottom() + 5);

  QImage black = WhiteImage(200, 200, kUnitDpi);
  black.fill(Qt::black);
  QPainter painter(&black);
  TGorv2CustomCanvas canvas(&painter);
  canvas.SetTransform(ScaleXY(100, 100), 0, TPoint(0, 0));
  canvas.SetBkMode(OPAQUE);
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
  canvas.TextOut(10, 10, QStringLiteral("-"));
  painter.end();
  EXPECT_EQ(black.pixel(12, 12), qRgb(255, 255, 255));  // inside the cell
  EXPECT_EQ(black.pixel(12, 130), qRgb(0, 0, 0));       // below it
}

TEST_F(CanvasTest, DrawTextMeasuresAndWrapsLines) {
  TGorv2CustomCanvas canvas;
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
  const int32_t lineHeight = canvas.GetTextMetrics().tmHeight;
  const int32_t wide = canvas.TextWidth(QStringLiteral("Deklaracja"));

  TRect rect{10, 20, 15, 25};
  EXPECT_EQ(canvas.DrawText(QStringLiteral("ab\r\nDeklaracja"), rect, DT_CALCRECT), 2 * lineHeight);
  EXPECT_EQ(rect, (TRect{10, 20, 10 + wide, 20 + 2 * lineHeight}));

  rect = {0, 0, wide, 0};
  canvas.DrawText(QStringLiteral("Deklaracja roczna PIT"), rect, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(rect.Bottom, 3 * lineHeight);  // "roczna PIT" is wider than "Deklaracja"

  rect = {0, 0, 1, 1};
  canvas.DrawText(QStringLiteral("a\nb"), rect, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(rect.Bottom, lineHeight);

  rect = {0, 0, 1, 1};
  EXPECT_EQ(canvas.DrawText(QString(), rect, DT_CALCRECT), 0);
  EXPECT_EQ(rect, (TRect{0, 0, 0, 0}));
}

TEST_F(CanvasTest, DrawTextAlignsClipsAndUnderlinesPrefixes) {
  const auto ink = [&](const QString& text, uint32_t format) {
    return InkBounds(Render(
        [&](TGorv2CustomCanvas& canvas) {
          canvas.UseLogFont(Font(QStringLiteral("Arial"), -50));
          TRect rect{20, 20, 380, 180};
          canvas.DrawText(text, rect, format);
        },
        400));
  };
  const QRect left = ink(QStringLiteral("H"), DT_SINGLELINE);
  const QRect right = ink(QStringLiteral("H"), DT_SINGLELINE | DT_RIGHT);
  const QRect centre = ink(QStringLiteral("H"), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EXPECT_NEAR(left.left(), 20 + 4, 2);
  EXPECT_NEAR(right.right(), 380 - 4, 2);
  EXPECT_NEAR(centre.center().x(), 200, 2);
  EXPECT_NEAR(centre.center().y(), 100, 6);
  EXPECT_GT(ink(QStringLiteral("&H"), DT_SINGLELINE).bottom(), left.bottom() + 3);
  EXPECT_GT(ink(QStringLiteral("&H"), DT_SINGLELINE | DT_NOPREFIX).width(), left.width() + 10);

  const QRect clipped = InkBounds(Render([&](TGorv2CustomCanvas& canvas) {
    canvas.UseLogFont(Font(QStringLiteral("Arial"), -100));
    TRect rect{10, 10, 40, 60};
    canvas.DrawText(QStringLiteral("WWWW"), rect, DT_SINGLELINE);
  }));
  EXPECT_LE(clipped.right(), 39);
  EXPECT_LE(clipped.bottom(), 59);
}

// --- Glyph caches and justification ---

TEST(GlyphMetricCacheTest, AsksTheDeviceOncePerTextAndOncePerWideCharacter) {
  std::vector<std::pair<char16_t, char16_t>> queries;
  TFontsWidths widths([&](char16_t first, char16_t last) {
    queries.emplace_back(first, last);
    std::vector<int32_t> values;
    for (char32_t c = first; c <= last; ++c)
      values.push_back(int32_t(c));
    return values;
  });
  widths.Analyze(QStringLiteral("cab"));
  widths.Analyze(QStringLiteral("cab"));
  EXPECT_EQ(widths.GetFontWidth(u'b'), int32_t(u'b'));
  EXPECT_EQ(queries, (decltype(queries){{u'a', u'c'}}));
  EXPECT_EQ(widths.GetFontWidth(u'ż'), int32_t(u'ż'));
  EXPECT_EQ(widths.GetFontWidth(u'ż'), int32_t(u'ż'));
  EXPECT_EQ(widths.GetFontWidth(u'z'), int32_t(u'z'));
  EXPECT_EQ(queries.size(), 3u);

  queries.clear();
  widths.Analyze(QStringLiteral("żół"));  // nothing below 256 but ó
  EXPECT_EQ(queries, (decltype(queries){{u'ó', u'ó'}}));
  widths.Analyze(QStringLiteral("żł"));
  EXPECT_EQ(widths.FirstChar, 0);
  EXPECT_EQ(widths.LastChar, 0);
  EXPECT_EQ(queries.back(), (std::pair<char16_t, char16_t>{0, 0}));
  EXPECT_EQ(widths.GetFontWidth(u'ł'), int32_t(u'ł'));
  EXPECT_EQ(widths.GetFontWidth(u'ż'), int32_t(u'ż'));  // kept in the list since before
  EXPECT_EQ(queries.size(), 3u);

  widths.Clear();
  widths.GetFontWidth(u'ż');
  EXPECT_EQ(queries.size(), 4u);

  TABCs detached(TABCs::Query{});
  EXPECT_THROW(detached.Analyze(QStringLiteral("a")), platform::EAssertionFailed);
}

TEST_F(CanvasTest, SelectingAFontEmptiesTheCaches) {
  TGorv2CustomCanvas canvas;
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -2048));
  EXPECT_EQ(canvas.GetFontWidth(u'A', QStringLiteral("A")), 1366);
  const ABC abc = canvas.GetABC(u'A', QStringLiteral("A"));
  EXPECT_GT(abc.abcB, 1300u);
  EXPECT_EQ(abc.abcA + int32_t(abc.abcB) + abc.abcC, 1366);
  canvas.UseLogFont(Font(QStringLiteral("Arial"), -4096));
  EXPECT_EQ(canvas.GetFontWidth(u'A', QStringLiteral("A")), 2732);
  EXPECT_EQ(canvas.GetABC(u'A', QStringLiteral("A")).abcB, 2 * abc.abcB);
}

class CalcAddPitchTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    canvas.UseLogFont(Font(QStringLiteral("Arial"), -1000));
  }

  TIntegerDynArray Widths(const QString& text) {
    TIntegerDynArray widths;
    for (QChar c : text)
      widths.append(canvas.GetFontWidth(c.unicode(), text));
    widths.append(0);
    return widths;
  }

  TGorv2CustomCanvas canvas;
};

TEST_F(CalcAddPitchTest, SpreadsTheDifferenceOverAllCharacters) {
  const struct {
    const char16_t* text;
    int32_t extra;
    QList<int32_t> added;
  } cases[] = {
      {u"abc", 4, {2, 2, 0, 0}},
      {u"abc", 3, {2, 1, 0, 0}},
      {u"abc", -4, {-2, -2, 0, 0}},
      {u"abcdefghij", 3, {0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}},
      {u"abcdefghij", 12, {1, 2, 1, 2, 1, 1, 2, 1, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    TIntegerDynArray pitch(text.size() + 1, -7);
    EXPECT_TRUE(canvas.CalcAddPitch(text, 1000, 1000 + c.extra, pitch, false));
    const TIntegerDynArray widths = Widths(text);
    for (qsizetype i = 0; i < text.size(); ++i)
      EXPECT_EQ(pitch[i], widths[i] + c.added[i])
          << text.toStdString() << " " << c.extra << " @" << i;
    EXPECT_EQ(pitch.last(), -7);  // the spare entry is never written
  }
}

TEST_F(CalcAddPitchTest, SpreadsOverGapsOnlyWhenAsked) {
  const QString text = QStringLiteral("a b c");
  TIntegerDynArray pitch(6, 0);
  EXPECT_TRUE(canvas.CalcAddPitch(text, 1000, 1005, pitch, true));
  const TIntegerDynArray widths = Widths(text);
  EXPECT_EQ(pitch[1], widths[1] + 3);
  EXPECT_EQ(pitch[3], widths[3] + 2);
  EXPECT_EQ(pitch[0], widths[0]);
  EXPECT_EQ(pitch[4], widths[4]);

  TIntegerDynArray noGaps(4, 0);
  EXPECT_TRUE(canvas.CalcAddPitch(QStringLiteral("abc"), 1000, 1010, noGaps, true));
  EXPECT_EQ(noGaps, Widths(QStringLiteral("abc")));
}

TEST_F(CalcAddPitchTest, EdgeCases) {
  TIntegerDynArray pitch{9, 9, 9, 9};
  EXPECT_TRUE(canvas.CalcAddPitch(QString(), 10, 20, pitch, false));
  EXPECT_EQ(pitch, (TIntegerDynArray{9, 9, 9, 9}));
  EXPECT_TRUE(canvas.CalcAddPitch(QStringLiteral("abc"), 10, 10, pitch, false));
  EXPECT_EQ(pitch, Widths(QStringLiteral("abc")).first(3) + TIntegerDynArray{9});
  TIntegerDynArray one{5};
  EXPECT_FALSE(canvas.CalcAddPitch(QStringLiteral("abc"), 10, 20, one, false));
  EXPECT_EQ(one, (TIntegerDynArray{0}));
  TIntegerDynArray none;
  EXPECT_FALSE(canvas.CalcAddPitch(QStringLiteral("abc"), 10, 20, none, false));

  // Measured by the canvas: the advances then span the target exactly.
  const QString text = QStringLiteral("Zeznanie");
  TIntegerDynArray fitted(text.size() + 1, 0);
  EXPECT_TRUE(canvas.CalcAddPitch(text, 6000, fitted, false));
  EXPECT_EQ(std::accumulate(fitted.begin(), fitted.end(), 0), 6000);
}

}  // namespace
}  // namespace blankor::formdef
