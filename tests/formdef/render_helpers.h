// Deterministic rendering for the drawing tests: the Liberation faces loaded
// from their files, white images of a chosen resolution, the bounds of what
// was drawn on them, a page of a design rendered through its page painter,
// and the comparison with the reference images kept beside the tests.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QRect>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/selected_font.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"

namespace blankor::formdef::testing {

// One logical unit is one pixel on a 2540-dpi image at 100 per cent.
constexpr int kUnitDpi = 2540;

inline void PinLiberationFonts() {
  static const bool pinned = [] {
    const QDir folder(QStringLiteral("/usr/share/fonts/truetype/liberation2"));
    for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}))
      QFontDatabase::addApplicationFont(folder.filePath(file));
    InstallFontSubstitutions();
    return true;
  }();
  (void)pinned;
}

inline QImage WhiteImage(int width, int height, int dpi = 96) {
  QImage image(width, height, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  return image;
}

// Pixels darker than mid-grey; an empty rectangle when there are none.
inline QRect InkBounds(const QImage& image) {
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

inline int InkCount(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qGray(image.pixel(x, y)) < 128;
  return count;
}

// The painter's page with the document's texts, at the painter's offset;
// of a page in layers, those named (comma text).
inline void PaintPage(TGorv2PagePainter& painter, QPainter& qpainter, const QString& formulDataID,
                      const QString& layers = {}) {
  TGorv2CustomCanvas canvas(&qpainter);
  painter.CreateMetaFile(canvas, layers, formulDataID);
  painter.Paint(canvas, {});
}

// The painter's page on a 96-dpi image just large enough for it.
inline QImage RenderPage(TGorv2PagePainter& painter, const QString& formulDataID,
                         const QString& layers = {}) {
  const QImage probe = WhiteImage(1, 1);
  const TRect bounds = painter.GetRect(&probe, painter.Scale());
  painter.SetDXY(TPoint(-bounds.Left, -bounds.Top));
  QImage image = WhiteImage(bounds.Right - bounds.Left + 1, bounds.Bottom - bounds.Top + 1);
  QPainter qpainter(&image);
  PaintPage(painter, qpainter, formulDataID, layers);
  return image;
}

// Page 1 of the design on a 96-dpi image just large enough for it.
inline QImage RenderPage(TGorv2FormulDesign& design, double scale, int32_t angle,
                         const QString& fieldsCorrectID = {}) {
  TGorv2PagePainter* painter = design.NewPagePainter(1, QStringLiteral("1"));
  painter->SetScale(ScaleXY(scale, scale));
  painter->SetRotateAngle(angle);
  painter->SetFieldsCorrectID(fieldsCorrectID);
  return RenderPage(*painter, QStringLiteral("D1"));
}

// Pixels that differ by more than anti-aliasing would make them differ.
inline int DifferentPixels(const QImage& a, const QImage& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      different += std::abs(qRed(p) - qRed(q)) > 96 || std::abs(qGreen(p) - qGreen(q)) > 96 ||
                   std::abs(qBlue(p) - qBlue(q)) > 96;
    }
  return different;
}

// BLANKOR_RENDER_OUT names a folder to save the image in for a look;
// BLANKOR_UPDATE_REFERENCES makes it the new reference.
inline void ExpectLikeReferenceIn(const QDir& references, const QImage& image,
                                  const QString& name) {
  const QString path = references.filePath(name + QStringLiteral(".png"));
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
    image.save(
        QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT")).filePath(name + QStringLiteral(".png")));
  if (qEnvironmentVariableIsSet("BLANKOR_UPDATE_REFERENCES"))
    image.save(path);
  const QImage reference(path);
  ASSERT_FALSE(reference.isNull()) << path.toStdString();
  ASSERT_EQ(reference.size(), image.size()) << name.toStdString();
  EXPECT_LT(DifferentPixels(reference.convertToFormat(QImage::Format_RGB32), image),
            image.width() * image.height() / 200)
      << name.toStdString();
}

#ifdef BLANKOR_FORMDEF_TESTS_DIR
inline void ExpectLikeReference(const QImage& image, const QString& name) {
  // Not beside __FILE__: a build through ccache with a base folder names the
  // source relative to the build folder, which is not where the tests run.
  ExpectLikeReferenceIn(
      QDir(QDir(QStringLiteral(BLANKOR_FORMDEF_TESTS_DIR)).filePath(QStringLiteral("reference"))),
      image, name);
}
#endif

}  // namespace blankor::formdef::testing
