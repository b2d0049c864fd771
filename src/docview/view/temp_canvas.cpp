/*
 * Measures texts for the definition model with a QFont that it changes in place and does not own;
 * without a font the setters do nothing.
 */
#include "docview/view/temp_canvas.h"

#include <cmath>

#include "docview/view/text_metrics.h"

namespace blankor::docview {
namespace {

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(qreal value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

QRect TTempCanvas::GetTextRect(const QString& Text) {
  if (FCanvas == nullptr)
    return {};
  const QRectF box = MeasureText(*FCanvas, Text);
  const int left = RoundHalfEven(box.left());
  const int top = RoundHalfEven(box.top());
  // The size is the difference of the rounded edges: from 0.4 to 10.6 gives 0 to 11, so 11 wide,
  // though the exact width is 10.2.
  return QRect(left, top, RoundHalfEven(box.right()) - left, RoundHalfEven(box.bottom()) - top);
}

void TTempCanvas::SetFontHeight(int32_t AFontHeight) {
  // Qt refuses pixel sizes below 1, hence the lower bound.
  if (FCanvas != nullptr)
    FCanvas->setPixelSize(std::max(1, static_cast<int>(AFontHeight * kFontScale)));
}

void TTempCanvas::SetFontName(const QString& AFontName) {
  if (FCanvas != nullptr)
    FCanvas->setFamily(AFontName);
}

}  // namespace blankor::docview
