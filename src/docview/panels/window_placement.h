// Where the small modal windows open beside the field they belong to.
#pragma once

#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QGraphicsItem;
class QWidget;

namespace blankor::docview {

// The item's rectangle on the screen, through the first view of its scene.
std::optional<QRect> ItemScreenRect(const QGraphicsItem* item);
// The window of the first view showing the item.
QWidget* FormOfControl(const QGraphicsItem* item);

// Below the control, 3 apart, moved up and left to stay inside the form but
// never above its top or left of its left edge.
QPoint PlaceBelowControl(QSize window, const QRect& control, const QRect& form);

struct TNotesPlace {
  QPoint Position;
  // The height the window must take instead of its own, or 0.
  int Height = 0;
};
// Below the control, moved up to end at the bottom of the screen; a window
// taller than the screen takes the screen's height from its top.
TNotesPlace PlaceNotesWindow(QSize window, const QRect& control, const QRect& screen);

}  // namespace blankor::docview
