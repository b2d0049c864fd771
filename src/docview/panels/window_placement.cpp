/*
 * Turns a graphics item into screen coordinates through the first view of its scene, and works out
 * where a small window opens below a control. The two placing functions are plain arithmetic on
 * rectangles that must share one coordinate system.
 */
#include "docview/panels/window_placement.h"

#include <algorithm>

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace blankor::docview {
namespace {

QGraphicsView* FirstView(const QGraphicsItem* item) {
  QGraphicsScene* scene = item != nullptr ? item->scene() : nullptr;
  return scene != nullptr && !scene->views().isEmpty() ? scene->views().first() : nullptr;
}

}  // namespace

std::optional<QRect> ItemScreenRect(const QGraphicsItem* item) {
  QGraphicsView* view = FirstView(item);
  if (view == nullptr)
    return std::nullopt;
  // Scene to viewport, then viewport to global; only the corner needs the second mapping, since
  // the size stays.
  const QRect inViewport = view->mapFromScene(item->sceneBoundingRect()).boundingRect();
  return QRect(view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

QWidget* FormOfControl(const QGraphicsItem* item) {
  QGraphicsView* view = FirstView(item);
  return view != nullptr ? view->window() : nullptr;
}

QPoint PlaceBelowControl(QSize window, const QRect& control, const QRect& form) {
  int top = control.bottom() + 1 + 3;
  int left = control.left();
  // The upper limit comes first and the lower one last, so a window larger than the form keeps its
  // top left corner inside.
  top = std::min(top, form.bottom() + 1 - window.height());
  left = std::min(left, form.right() + 1 - window.width());
  return {std::max(left, form.left()), std::max(top, form.top())};
}

TNotesPlace PlaceNotesWindow(QSize window, const QRect& control, const QRect& screen) {
  TNotesPlace place;
  int top = control.bottom() + 1 + 3;
  top = std::min(top, screen.bottom() + 1 - window.height());
  if (top < screen.top()) {
    top = screen.top();
    place.Height = screen.height();
  }
  place.Position = {control.left(), top};
  return place;
}

}  // namespace blankor::docview
