/*
 * Drives a size grip with made-up mouse events and checks the size of the panel it sits on.
 */
#include "core/ui/control_size_grip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace blankor::core {
namespace {

// The local position stays at (1, 1) in every event, so only the global one tells the grip how far
// it was dragged. On release no button is held any more.
void Mouse(QWidget& widget, QEvent::Type type, QPoint global) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(1, 1), QPointF(global), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

TEST(ControlSizeGrip, DragResizesTheParentButNotBelowItsMinimum) {
  QWidget panel;
  panel.resize(200, 100);
  auto* grip = new TControlSizeGrip(&panel);
  grip->SetMinWidth(150);
  grip->SetMinHeight(60);
  Mouse(*grip, QEvent::MouseButtonPress, QPoint(500, 500));
  Mouse(*grip, QEvent::MouseMove, QPoint(530, 510));
  EXPECT_EQ(panel.size(), QSize(230, 110));
  // The drag is now 100 back from the press in both directions, which would leave 100 by 0, so
  // each side stops at its own minimum.
  Mouse(*grip, QEvent::MouseMove, QPoint(400, 400));
  EXPECT_EQ(panel.size(), QSize(150, 60));
  Mouse(*grip, QEvent::MouseButtonRelease, QPoint(400, 400));
  Mouse(*grip, QEvent::MouseMove, QPoint(600, 600));
  EXPECT_EQ(panel.size(), QSize(150, 60)) << "moves without a press do nothing";
}

}  // namespace
}  // namespace blankor::core
