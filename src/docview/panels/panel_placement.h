// Where the call-out panels go beside their field, decided without a
// screen. All rectangles are in the coordinates of the panel's parent; a
// panel's own sizes are multiplied by its scale there.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace blankor::docview {

// The side of the panel its call-out points from.
enum class TCalloutPosition { Left, Right, Top, Bottom };

struct TButtonsPlacement {
  QPointF Position;
  TCalloutPosition Callout = TCalloutPosition::Left;
  // The panel's own size with the call-out on that side.
  QSizeF Size;
};

// `buttons` is the size of the buttons alone.
TButtonsPlacement PlaceButtonsPanel(const QRectF& R, const QRectF& A, QSizeF buttons, QPointF scale,
                                    qreal calloutLength);

// The width of an auto-sized info panel: `boxWidth` is what its messages
// would take on one line, `beside` what the panel keeps beside them.
qreal InfoPanelWidth(qreal boxWidth, const QRectF& R, const QRectF& A, qreal scaleX,
                     qreal beside = 0);

struct TInfoPlacement {
  QPointF Position;
  TCalloutPosition Callout = TCalloutPosition::Top;
  // The call-out's distance from the panel's left.
  qreal CalloutOffset = 0;
  // Less than the panel's height when it had to shrink to fit above.
  qreal Height = 0;
};

// `size` is the panel's own size, call-out included; `exclude` the union
// of the controls it must not cover (may be empty).
TInfoPlacement PlaceInfoPanel(const QRectF& R, const QRectF& A, QSizeF size, QPointF scale,
                              qreal calloutWidth, const QRectF& exclude = {});

}  // namespace blankor::docview
