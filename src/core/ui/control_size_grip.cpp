/*
 * A small corner widget that resizes its parent while it is dragged. A press stores the pointer's
 * position, each move adds the distance since the last one to the parent's size, and a release
 * ends the drag.
 */
#include "core/ui/control_size_grip.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "core/ui/style_lookup.h"

namespace blankor::core {

TControlSizeGrip::TControlSizeGrip(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::SizeFDiagCursor);
  resize(16, 16);
  SetStyleLookup(*this, QStringLiteral("SizeGripstyle"));
}

void TControlSizeGrip::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // Without a parent there is nothing to resize, so no drag begins.
  if (parentWidget() == nullptr)
    return;
  IsMouseDown = true;
  // Global coordinates stay valid when the grip itself moves along with the parent's corner.
  MP = event->globalPosition().toPoint();
}

void TControlSizeGrip::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (!IsMouseDown)
    return;
  const QPoint pointer = event->globalPosition().toPoint();
  QWidget* parent = parentWidget();
  if (pointer != MP && parent != nullptr) {
    const QPoint move = pointer - MP;
    // Updates are held back so that the parent is not painted halfway through the resize.
    parent->setUpdatesEnabled(false);
    parent->resize(std::max(parent->width() + move.x(), FMinWidth),
                   std::max(parent->height() + move.y(), FMinHeight));
    parent->setUpdatesEnabled(true);
  }
  // Stored even when a minimum held the size back, so the parent grows again as soon as the
  // pointer turns round.
  MP = pointer;
}

void TControlSizeGrip::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  IsMouseDown = false;
}

void TControlSizeGrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
}

}  // namespace blankor::core
