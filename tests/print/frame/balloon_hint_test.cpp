/*
 * Drives TBalloonHint with made-up enter and leave events and checks when its balloon shows.
 * Entering a control starts the pause timer, its end shows that control's text, and leaving the
 * control hides the balloon or stops the timer. The fixture registers two labels with different
 * texts, so the tests can tell whose balloon is up.
 */
#include "print/frame/balloon_hint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// sendEvent delivers at once, so the timer's state can be checked right after the call.
void Enter(QWidget* Control) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), Control->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(Control, &enter);
}

void Leave(QWidget* Control) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Control, &leave);
}

class BalloonHintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(200, 100);
    first_ = new QLabel(u"1"_s, &window_);
    second_ = new QLabel(u"2"_s, &window_);
    second_->move(0, 50);
    hint_.Add(first_, u"Pierwsza pomoc"_s);
    hint_.Add(second_, u"Druga pomoc"_s);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // Members are destroyed in reverse order: hint_ goes first, while the labels it watches still
  // exist, and window_ then deletes its child labels.
  QWidget window_;
  QLabel* first_ = nullptr;
  QLabel* second_ = nullptr;
  TBalloonHint hint_;
};

TEST_F(BalloonHintTest, ComesUpAfterItsPauseAndStaysUntilTheMouseLeaves) {
  EXPECT_EQ(hint_.Pause().interval(), 50);
  Enter(first_);
  EXPECT_FALSE(hint_.Balloon()->isVisible());  // only after the pause
  EXPECT_TRUE(hint_.Pause().isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint_.Balloon()->isVisible(); }));
  EXPECT_EQ(hint_.Balloon()->text(), u"Pierwsza pomoc"_s);
  // Nothing but leaving takes it away.
  EXPECT_FALSE(hint_.Pause().isActive());
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), first_->mapToGlobal(QPointF(3, 3)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(first_, &move);
  QCoreApplication::processEvents();
  EXPECT_TRUE(hint_.Balloon()->isVisible());
  Leave(first_);
  EXPECT_FALSE(hint_.Balloon()->isVisible());
}

TEST_F(BalloonHintTest, LeavingBeforeThePauseShowsNothingAndEachControlShowsItsOwn) {
  Enter(first_);
  Leave(first_);
  // A timer left running here could later bring up a balloon for a control the mouse has already
  // left.
  EXPECT_FALSE(hint_.Pause().isActive());
  Enter(second_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint_.Balloon()->isVisible(); }));
  EXPECT_EQ(hint_.Balloon()->text(), u"Druga pomoc"_s);
  // A late leave of another control keeps this one's balloon.
  Leave(first_);
  EXPECT_TRUE(hint_.Balloon()->isVisible());
  EXPECT_EQ(hint_.Hint(first_), u"Pierwsza pomoc"_s);
  EXPECT_TRUE(hint_.Hint(&window_).isEmpty());
}

TEST_F(BalloonHintTest, AControlGoneTakesItsBalloonAway) {
  Enter(second_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint_.Balloon()->isVisible(); }));
  // Deleting the label also removes it from window_, so it is not deleted twice. No leave event
  // comes before this, so the hint must notice the deletion itself.
  delete second_;
  EXPECT_FALSE(hint_.Balloon()->isVisible());
  Enter(first_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint_.Balloon()->isVisible(); }));
}

}  // namespace
}  // namespace blankor::print
