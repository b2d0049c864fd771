/*
 * Moves the focus into a panel's child and out again, and checks that the panel's frame appears
 * and disappears with it.
 */
#include "core/ui/focus_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "core/ui/grab.h"

namespace blankor::core {
namespace {

TEST(KemoLIBFocusPanel, FrameShowsWhileTheFocusIsInside) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new TKemoLIBFocusPanel(&window);
  auto* check = new QCheckBox(QStringLiteral("Załącznik ZAP-3 – dołączyć"), panel);
  check->move(4, 4);
  // The check box sits at (4, 4), so 8 more each way leaves a margin of 4 on all sides for the
  // frame.
  panel->setMinimumSize(check->sizeHint() + QSize(8, 8));
  auto* outside = new QLineEdit(&window);
  layout->addWidget(panel);
  layout->addWidget(outside);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  check->setFocus();
  EXPECT_TRUE(panel->FrameShown());
  SaveGrab(window, "focus_panel");
  outside->setFocus();
  EXPECT_FALSE(panel->FrameShown());
}

}  // namespace
}  // namespace blankor::core
