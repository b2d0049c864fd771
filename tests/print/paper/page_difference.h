// Two pictures of one page compared pixel by pixel: the page as the page
// view draws it, placed where it lies on the printed sheet, against the
// sheet rendered from the PDF.
#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QPoint>
#include <QString>

namespace blankor::print::testing {

struct TPageDifference {
  // Where the screen's picture lies on the sheet's.
  QPoint Offset;
  // Pixels of the sheet whose colour neither picture has within a pixel
  // of the other.
  qint64 Differing = 0;
  qint64 Pixels = 0;
  // The sheet in grey, red where only the paper has ink, blue where only
  // the screen has it.
  QImage Picture;

  double Percent() const { return Pixels == 0 ? 100 : 100.0 * double(Differing) / double(Pixels); }
};

// The offset that lines up the two pictures' rows and columns of ink,
// within Reach pixels of the origin.
QPoint InkAlignment(const QImage& Paper, const QImage& Screen, int Reach);

// The screen's picture placed at Offset on a white sheet of the paper's
// size.
QImage PlacedOnSheet(const QImage& Screen, QSize Sheet, QPoint Offset);

// A pixel differs when no pixel of the other picture within one pixel
// (the printer's rounding of positions) matches its colour within
// Tolerance in every channel. The pixels within a pixel of the Apart lines
// (in the screen's picture) are not compared: lines thinner than a pixel,
// which the screen draws a pixel wide and the paper at their own width,
// are looked at apart.
TPageDifference ComparePages(const QImage& Paper, const QImage& Screen, int Tolerance,
                             const QList<QLineF>& Apart = {});

}  // namespace blankor::print::testing
