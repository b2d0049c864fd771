/*
 * Measures how far two renderings of a page disagree. Each picture is reduced to sums of darkness
 * per column and per row, and the shift that best correlates those sums gives the offset. The
 * screen's picture is then laid on a white sheet at that offset, so both share one pixel grid.
 * Each pixel is tested against the colour range of the other picture's 3 by 3 neighbourhood, which
 * absorbs one-pixel shifts, and the failures are counted and painted.
 */
#include "page_difference.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QPainter>

namespace blankor::print::testing {
namespace {

using Profile = std::vector<double>;

double Ink(QRgb pixel) {
  return 255 - qGray(pixel);
}

// The ink of each column (or row) of the picture.
Profile InkProfile(const QImage& picture, bool columns) {
  Profile profile(columns ? picture.width() : picture.height(), 0);
  for (int y = 0; y < picture.height(); ++y) {
    // The cast needs 32-bit pixels, so callers pass pictures through Rgb first.
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      profile[columns ? x : y] += Ink(line[x]);
  }
  return profile;
}

// The shift of the second profile that best matches the first.
int BestShift(const Profile& paper, const Profile& screen, int reach) {
  int best = 0;
  double bestScore = -1;
  for (int shift = -reach; shift <= reach; ++shift) {
    double score = 0;
    // The shift is what is added to a screen position to reach the paper's: ink in screen column
    // 10 and paper column 14 multiplies up at shift 4. Entries pushed past either end add nothing.
    for (int i = 0; i < int(screen.size()); ++i)
      if (const int at = i + shift; at >= 0 && at < int(paper.size()))
        score += paper[at] * screen[i];
    // Strictly greater, so among equal scores the lowest shift stays.
    if (score > bestScore) {
      bestScore = score;
      best = shift;
    }
  }
  return best;
}

// Per channel, the least and the greatest value within one pixel.
struct TEnvelope {
  std::vector<std::array<uint8_t, 3>> low;
  std::vector<std::array<uint8_t, 3>> high;
};

TEnvelope EnvelopeOf(const QImage& picture) {
  const int w = picture.width();
  const int h = picture.height();
  // Starts inverted, so the first neighbour read sets both bounds; the pixel itself is always
  // among them.
  TEnvelope envelope{std::vector<std::array<uint8_t, 3>>(size_t(w) * h, {255, 255, 255}),
                     std::vector<std::array<uint8_t, 3>>(size_t(w) * h, {0, 0, 0})};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto& low = envelope.low[size_t(y) * w + x];
      auto& high = envelope.high[size_t(y) * w + x];
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h)
            continue;
          const QRgb p = reinterpret_cast<const QRgb*>(picture.constScanLine(ny))[nx];
          const std::array<uint8_t, 3> c{uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))};
          for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], c[k]);
            high[k] = std::max(high[k], c[k]);
          }
        }
    }
  return envelope;
}

// Channels are checked separately against their ranges, so between a pure red and a pure blue
// neighbour a purple passes too. The arithmetic is in int: a low of 10 less a tolerance of 20 is
// -10 and doesn't wrap.
bool Within(QRgb pixel, const TEnvelope& envelope, size_t at, int tolerance) {
  const int c[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
  for (int k = 0; k < 3; ++k)
    if (c[k] < envelope.low[at][k] - tolerance || c[k] > envelope.high[at][k] + tolerance)
      return false;
  return true;
}

QImage Rgb(const QImage& picture) {
  return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QPoint InkAlignment(const QImage& Paper, const QImage& Screen, int Reach) {
  const QImage paper = Rgb(Paper);
  const QImage screen = Rgb(Screen);
  return {BestShift(InkProfile(paper, true), InkProfile(screen, true), Reach),
          BestShift(InkProfile(paper, false), InkProfile(screen, false), Reach)};
}

QImage PlacedOnSheet(const QImage& Screen, QSize Sheet, QPoint Offset) {
  QImage sheet(Sheet, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.drawImage(Offset, Screen);
  return sheet;
}

namespace {

// The pixels within a pixel of the lines, placed at Offset on the sheet.
QImage LinesMask(const QList<QLineF>& lines, QSize sheet, QPoint offset) {
  QImage mask(sheet, QImage::Format_Grayscale8);
  mask.fill(0);
  QPainter painter(&mask);
  // Three wide covers the line and a pixel on either side; the square cap carries that past the
  // ends.
  painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
  painter.translate(offset);
  for (const QLineF& line : lines)
    painter.drawLine(line);
  return mask;
}

}  // namespace

TPageDifference ComparePages(const QImage& Paper, const QImage& Screen, int Tolerance,
                             const QList<QLineF>& Apart) {
  const QImage paper = Rgb(Paper);
  TPageDifference difference;
  difference.Offset = InkAlignment(paper, Screen, 300);
  const QImage screen = PlacedOnSheet(Screen, paper.size(), difference.Offset);
  const QImage apart = LinesMask(Apart, paper.size(), difference.Offset);
  const TEnvelope paperEnvelope = EnvelopeOf(paper);
  const TEnvelope screenEnvelope = EnvelopeOf(screen);
  // Masked pixels count here too, so the percentage is of the whole sheet.
  difference.Pixels = qint64(paper.width()) * paper.height();
  difference.Picture = QImage(paper.size(), QImage::Format_RGB32);
  for (int y = 0; y < paper.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
    const auto* s = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(difference.Picture.scanLine(y));
    for (int x = 0; x < paper.width(); ++x) {
      const size_t at = size_t(y) * paper.width() + x;
      // Both directions are needed. Where only the paper has a thin black line, its pixel falls
      // outside the screen's all-white range, yet the screen's white pixel lies within the paper's
      // black-to-white range.
      const bool paperAlone = !Within(p[x], screenEnvelope, at, Tolerance);
      const bool screenAlone = !Within(s[x], paperEnvelope, at, Tolerance);
      // A quarter of the darker ink: black becomes 192 and white stays 255, so the marked pixels
      // stand out.
      const int grey = 255 - int(std::max(Ink(p[x]), Ink(s[x])) / 4);
      out[x] = qRgb(grey, grey, grey);
      if ((!paperAlone && !screenAlone) || apart.constScanLine(y)[x] != 0)
        continue;
      ++difference.Differing;
      out[x] = Ink(p[x]) >= Ink(s[x]) ? qRgb(230, 0, 0) : qRgb(0, 0, 230);
    }
  }
  return difference;
}

}  // namespace blankor::print::testing
