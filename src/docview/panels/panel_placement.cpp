/*
 * Computes panel positions and sizes from rectangles alone, keeping no state between calls. The
 * two placing functions try a preferred side of R and fall back when the panel, scaled to parent
 * units, would leave A. Widths and heights are returned in the panel's own units, hence the
 * divisions by scale.
 */
#include "docview/panels/panel_placement.h"

#include <algorithm>

namespace blankor::docview {

// Tries left, above, below and then right. With R.left() 100, A.left() 0, buttons 40 wide and a
// call-out of 10 at scale 1, x is 50.
TButtonsPlacement PlaceButtonsPanel(const QRectF& R, const QRectF& A, QSizeF buttons, QPointF scale,
                                    qreal calloutLength) {
  const QSizeF beside(buttons.width() + calloutLength, buttons.height());
  const QSizeF overOrUnder(buttons.width(), buttons.height() + calloutLength);
  const qreal centredY = (R.height() - beside.height() * scale.y()) / 2 + R.top();
  if (R.left() - beside.width() * scale.x() >= A.left())
    return {{R.left() - beside.width() * scale.x(), centredY}, TCalloutPosition::Right, beside};
  if (R.top() - overOrUnder.height() * scale.y() >= A.top())
    return {{R.left(), R.top() - overOrUnder.height() * scale.y()},
            TCalloutPosition::Bottom,
            overOrUnder};
  if (overOrUnder.height() * scale.y() + R.bottom() > A.bottom())
    return {{R.right(), centredY}, TCalloutPosition::Left, beside};
  return {{R.left(), R.bottom()}, TCalloutPosition::Top, overOrUnder};
}

qreal InfoPanelWidth(qreal boxWidth, const QRectF& R, const QRectF& A, qreal scaleX, qreal beside) {
  qreal W = boxWidth;
  // A box over three times as wide as the field is halved: 600 at a field of 150 gives 300.
  if (3 * R.width() < W)
    W = W / 2;
  W += beside;
  if (R.width() > W)
    W = R.width();
  W = std::max<qreal>(W, 100);
  if (W * scaleX > 0.95 * A.width())
    W = qRound(0.95 * A.width()) / scaleX;
  return W;
}

TInfoPlacement PlaceInfoPanel(const QRectF& R, const QRectF& A, QSizeF size, QPointF scale,
                              qreal calloutWidth, const QRectF& exclude) {
  const qreal w = size.width() * scale.x();
  qreal h = size.height() * scale.y();
  TInfoPlacement place;
  place.Height = size.height();
  qreal left = R.left() - (w - R.width()) / 2;
  qreal moved = 0;
  if (left >= A.left() && left + w > A.right())
    moved = left + w - A.right();
  else if (left < A.left())
    moved = left - A.left();
  left -= moved;
  // The call-out moves against the shift to keep pointing at the field's centre: a shift of -60
  // turns an offset of 90 into 30.
  place.CalloutOffset = (size.width() - calloutWidth) / 2 + moved / scale.x();
  if (place.CalloutOffset > size.width() - calloutWidth)
    place.CalloutOffset = size.width() - calloutWidth;
  else if (place.CalloutOffset < 0)
    place.CalloutOffset = 0.01;
  qreal top = R.bottom() + 2;
  if (h + R.bottom() + 2 > A.bottom()) {
    place.Callout = TCalloutPosition::Bottom;
    top = R.top() - h - 2;
    if (top < A.top()) {
      const qreal overshoot = A.top() - top;
      // The bottom stays 2 above the field: R.top() 50 and h 80 give top -32, then h 48 from
      // A.top() 0.
      h -= overshoot;
      place.Height = h / scale.y();
      top = A.top();
    }
  }
  // A panel already above stays there even where it meets exclude.
  if (!exclude.isEmpty() && exclude.intersects(QRectF(left, top, w, h)) &&
      place.Callout != TCalloutPosition::Bottom) {
    place.Callout = TCalloutPosition::Bottom;
    top = R.top() - h;
  }
  place.Position = {left, top};
  return place;
}

}  // namespace blankor::docview
