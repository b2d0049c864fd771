/*
 * Checks how hooks wrap the event handling of a widget: a before-step that can keep a message
 * back, then event filters installed earlier and the widget itself, then an after-step that sees
 * the result. Several hooks on one widget run last attached first in both steps. The tests make
 * this order visible by letting each hook write to one shared log and comparing it after a
 * simulated key click. Hook state reaches beyond single objects, so it is shut down before and
 * after every test.
 */
#include "core/ui/kemo_lib_hook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "platform/message_box.h"

namespace blankor::core {
namespace {

// A plain event filter of someone else's that counts the key presses it sees.
struct TKeyPressCounter : QObject {
  int presses = 0;
  QStringList* log = nullptr;
  // Returning false lets the event travel on, so the counter observes without changing what the
  // widget receives.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    ++presses;
    if (log != nullptr)
      *log << QStringLiteral("earlier");
    return false;
  }
};

class KemoLibHookTest : public testing::Test {
 protected:
  void SetUp() override { ShutDownKemoLibHooks(); }
  void TearDown() override { ShutDownKemoLibHooks(); }

  // A hook on `edit` that logs the key presses it sees before and after
  // the edit's own handling under `name`, and keeps them from it when told.
  TKEMOLibHook* Hook(QLineEdit& edit, const QString& name, bool handle) {
    auto* hook = new TKEMOLibHook(&owner_);
    hook->BeforeMessage = [this, name, handle](TKEMOLibHook*, THookMessage& msg, bool& handled) {
      if (msg.Msg != QEvent::KeyPress)
        return;
      log_ << name + QStringLiteral(" before");
      handled = handle;
    };
    hook->AfterMessage = [this, name](TKEMOLibHook*, THookMessage& msg, bool&) {
      if (msg.Msg == QEvent::KeyPress)
        log_ << name + QStringLiteral(" after ") + QString::number(msg.Result);
    };
    // Attached last, once the handlers are in place; the order of these calls across hooks decides
    // the order in which they run.
    hook->SetWinControl(&edit);
    return hook;
  }

  QObject owner_;
  QStringList log_;
};

TEST_F(KemoLibHookTest, HooksOnOneWidgetRunLastAttachedFirstAroundItsOwnHandling) {
  QLineEdit edit;
  TKEMOLibHook probe(nullptr);
  // The probe is attached to nothing, yet its HookWindow leaves -1 as soon as another hook is
  // attached, so the value is shared between hooks.
  EXPECT_EQ(probe.HookWindow(), -1);
  Hook(edit, QStringLiteral("first"), false);
  EXPECT_NE(probe.HookWindow(), -1);
  Hook(edit, QStringLiteral("second"), false);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(edit.text(), QStringLiteral("a"));
  // The 1 is the result of the edit's handling, which consumed the key.
  EXPECT_EQ(log_, (QStringList{QStringLiteral("second before"), QStringLiteral("first before"),
                               QStringLiteral("second after 1"), QStringLiteral("first after 1")}));
}

TEST_F(KemoLibHookTest, HandledMessageSkipsEarlierHooksAndTheWidget) {
  QLineEdit edit;
  Hook(edit, QStringLiteral("first"), false);
  Hook(edit, QStringLiteral("second"), true);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(edit.text(), QString());
  // The single entry shows that keeping the message also drops the after-steps, even that of the
  // hook which kept it.
  EXPECT_EQ(log_, QStringList{QStringLiteral("second before")});
}

// The filter stands for a window procedure subclassed before the hook: it
// runs after the before-step, ahead of the widget and of the after-step.
TEST_F(KemoLibHookTest, FiltersInstalledBeforeAHookSeeWhatTheHookLetsThrough) {
  // Run with and without an after-step, because the earlier filter must be called exactly once in
  // either case.
  for (const bool withAfterStep : {false, true}) {
    log_.clear();
    QLineEdit edit;
    TKeyPressCounter earlier;
    earlier.log = &log_;
    edit.installEventFilter(&earlier);
    TKEMOLibHook* hook = Hook(edit, QStringLiteral("hook"), false);
    if (!withAfterStep)
      hook->AfterMessage = nullptr;
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(earlier.presses, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    QStringList expected{QStringLiteral("hook before"), QStringLiteral("earlier")};
    if (withAfterStep)
      expected << QStringLiteral("hook after 1");
    EXPECT_EQ(log_, expected) << "with an after-step: " << withAfterStep;

    // This handler keeps every message, not just key presses, and writes nothing, so an unchanged
    // log proves that neither the filter nor the after-step ran.
    hook->BeforeMessage = [](TKEMOLibHook*, THookMessage&, bool& handled) { handled = true; };
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(earlier.presses, 1) << "a kept event reaches neither";
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    EXPECT_EQ(log_, expected) << "nor the after-step";
  }
}

// What the earlier filter answers is the result the after-step sees.
TEST_F(KemoLibHookTest, AfterStepSeesAnEarlierFilterThatKeptTheEvent) {
  QLineEdit edit;
  struct TKeeper : QObject {
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
  } keeper;
  edit.installEventFilter(&keeper);
  // Qt runs the filter installed last first, so the hook is asked before the keeper. The keeper
  // then stops the event ahead of the edit, and its true arrives in the after-step as 1.
  Hook(edit, QStringLiteral("hook"), false);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(edit.text(), QString());
  EXPECT_EQ(log_, (QStringList{QStringLiteral("hook before"), QStringLiteral("hook after 1")}));
}

TEST_F(KemoLibHookTest, DeactivatingTheLastHookLeavesFiltersInstalledLaterInPlace) {
  QLineEdit edit;
  // The hook keeps key presses back, so an 'a' in the edit proves that it is really inactive,
  // while the later filter still counts its press.
  TKEMOLibHook* hook = Hook(edit, QStringLiteral("hook"), true);
  TKeyPressCounter later;
  edit.installEventFilter(&later);
  hook->SetActive(false);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(edit.text(), QStringLiteral("a"));
  EXPECT_EQ(later.presses, 1);
  EXPECT_TRUE(log_.isEmpty());

  // Reactivated, the hook holds back the B, and the text stays as it was.
  hook->SetActive(true);
  QTest::keyClick(&edit, Qt::Key_B);
  EXPECT_EQ(edit.text(), QStringLiteral("a"));
}

TEST_F(KemoLibHookTest, HookSurvivesANewNativeWindowAndForgetsADestroyedWidget) {
  QWidget first;
  QWidget second;
  auto* edit = new QLineEdit(&first);
  first.show();
  TKEMOLibHook* hook = Hook(*edit, QStringLiteral("hook"), false);
  edit->setParent(&second);  // the edit's window is made anew
  second.show();
  QTest::keyClick(edit, Qt::Key_A);
  // Two entries, one before and one after: the hook neither got lost with the old window nor was
  // attached twice.
  EXPECT_EQ(log_.size(), 2);

  delete edit;
  EXPECT_EQ(hook->WinControl(), nullptr);
  QCoreApplication::processEvents();  // the emptied control hook is freed
  auto* again = new QLineEdit(&second);
  hook->SetWinControl(again);
  log_.clear();
  QTest::keyClick(again, Qt::Key_B);
  EXPECT_EQ(log_.size(), 2);
}

TEST_F(KemoLibHookTest, FailingHandlerIsReportedAndTheWalkGoesOn) {
  QLineEdit edit;
  Hook(edit, QStringLiteral("first"), false);
  TKEMOLibHook* failing = Hook(edit, QStringLiteral("failing"), false);
  // Throws on the press but not on the release, which is why exactly one box is expected. This
  // hook was attached last and so runs first, which makes the other hook's entry proof that the
  // walk continued past the failure.
  failing->BeforeMessage = [](TKEMOLibHook*, THookMessage& msg, bool&) {
    if (msg.Msg == QEvent::KeyPress)
      throw std::runtime_error("awaria");
  };
  // Takes the place of real message boxes, which would block the test until someone closed them.
  platform::ScriptedMessageBoxes boxes;
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(edit.text(), QStringLiteral("a"));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("awaria"));
  EXPECT_EQ(log_.first(), QStringLiteral("first before"));
}

}  // namespace
}  // namespace blankor::core
