/*
 * Tests a progress window with two bars, a stop button and questions about errors, and
 * TLateProgress, which shows such a window once a delay has passed. Work reports through
 * OnProgress, which hands a wish to stop back through its bool argument; the wish comes from the
 * button, from Esc or from a "no" to the question. Changing a bar's range starts a timer that
 * shows or hides the bar later, so tests wait with RunTimer before they check the layout. Message
 * boxes are scripted, so no test waits for a user.
 */
#include "core/ui/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/ui/grab.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

// Replaces the message pump with a counter, so a test sees how often the window would have pumped,
// and no events run in between.
class TCountingProgress : public TProgressbarFMXForm {
 public:
  int pumps = 0;

 protected:
  void ProcessMessages() override { ++pumps; }
};

// Lets the one-tick timer show or hide the bars.
void RunTimer(TProgressbarFMXForm& form) {
  // Returns at once if the timer is not running.
  ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Timer1.isActive(); }));
}

TEST(ProgressErrorsQuestion, HeadingFollowsTheNumberOfLines) {
  // The ten short lines with their line breaks take 20 characters, so the cut at 50 falls 30
  // characters into the last line.
  const QString eleven =
      QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nbłąd numer jedenaście, dłuższy niż reszta");
  // One line gets the singular heading, and a closing line break does not make it two. Three lines
  // get the plural, and eleven the heading for many errors with the text cut short and "..."
  // added.
  const struct {
    QString errors;
    QString question;
  } cases[] = {
      {QStringLiteral("zły NIP"), QStringLiteral("Czy kontynuować? Wystąpił błąd:\n\nzły NIP")},
      {QStringLiteral("zły NIP\n"), QStringLiteral("Czy kontynuować? Wystąpił błąd:\n\nzły NIP\n")},
      {QStringLiteral("a\nb\nc"), QStringLiteral("Czy kontynuować? Wystąpiły błędy:\n\na\nb\nc")},
      {eleven, QStringLiteral("Czy kontynuować? Wystąpiło wiele błędów:\n\n") + eleven.left(50) +
                   QStringLiteral("...")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProgressErrorsQuestion(c.errors), c.question) << c.errors.toStdString();
}

TEST(ProgressWindow, ErrorsAskWhetherToGoOnAndNoStops) {
  TProgressbarFMXForm form;
  platform::ScriptedMessageBoxes boxes;
  // Answers are used in the order given: yes to the first question lets the work go on, no to the
  // second stops it.
  boxes.Answer(platform::IDYES);
  boxes.Answer(platform::IDNO);
  bool stop = false;
  form.OnProgress(0, 10, 1, 0, 0, 0, stop, QStringLiteral("zerowy"));
  EXPECT_FALSE(stop);
  form.OnProgress(0, 10, 2, 0, 0, 0, stop, QStringLiteral("pierwszy\ndrugi\ntrzeci"));
  EXPECT_TRUE(stop);
  EXPECT_TRUE(form.IsBreak());
  // Errors() gathers the lines of both calls, while the second question quotes just the lines that
  // came with its own call.
  EXPECT_EQ(form.Errors(), QStringLiteral("zerowy\npierwszy\ndrugi\ntrzeci"));
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].text,
            QStringLiteral("Czy kontynuować? Wystąpiły błędy:\n\npierwszy\ndrugi\ntrzeci"));
  EXPECT_EQ(boxes.shown()[1].caption, QStringLiteral("Błąd !"));
  EXPECT_EQ(boxes.shown()[1].flags, platform::MB_ICONERROR | platform::MB_YESNO);
}

TEST(ProgressWindow, StopButtonSetsTheFlagThatOnProgressAnswersWithoutAsking) {
  TProgressbarFMXForm form;
  form.show();
  platform::ScriptedMessageBoxes boxes;
  bool stop = false;
  form.OnProgress(0, 10, 1, 0, 0, 0, stop, QString());
  EXPECT_FALSE(stop);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  // No error text is passed, so stop can come only from the button pressed before, and no message
  // box may appear.
  form.OnProgress(0, 10, 2, 0, 0, 0, stop, QString());
  EXPECT_TRUE(stop);
  EXPECT_TRUE(boxes.shown().isEmpty());

  // The handler gets the flag by reference and has the last word: clearing it leaves IsBreak false
  // after a click.
  form.SetOnBreak([](TProgressbarFMXForm*, bool& flag) { flag = false; });
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_FALSE(form.IsBreak()) << "the handler may clear the flag";
  form.SetNoBreak(true);
  EXPECT_FALSE(form.Button1->isVisibleTo(&form));
}

TEST(ProgressWindow, EscStopsTheWorkAndLeavesTheWindowShown) {
  TProgressbarFMXForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Esc does what the stop button does: it raises the flag but leaves the window open.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.IsBreak());

  TProgressbarFMXForm unstoppable;
  unstoppable.SetNoBreak(true);
  unstoppable.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&unstoppable));
  QTest::keyClick(&unstoppable, Qt::Key_Escape);
  EXPECT_TRUE(unstoppable.isVisible());
  EXPECT_FALSE(unstoppable.IsBreak()) << "without a stop button Esc does nothing";
}

TEST(ProgressWindow, BarShowsOnceItsRangeOpensAndTheWindowGrowsByIt) {
  TProgressbarFMXForm form;
  form.SetMaxA(0);
  RunTimer(form);
  // The form is not shown in this test, so the check asks whether the bar would be visible along
  // with it; isVisible would be false either way.
  EXPECT_FALSE(form.ProgressBarA->isVisibleTo(&form));
  const int height = form.height();
  form.SetMaxA(50);
  RunTimer(form);
  EXPECT_TRUE(form.ProgressBarA->isVisibleTo(&form));
  // The window grows by the bar and a gap of 5.
  EXPECT_EQ(form.height(), height + form.ProgressBarA->height() + 5);
  EXPECT_GT(form.Button1->y(), form.ProgressBarA->geometry().bottom());

  // A minimum above the maximum of 50 takes the maximum along to 200. The range is then empty, so
  // the bar goes and the window returns to its old height.
  form.SetMinA(200);
  EXPECT_EQ(form.MinA(), 200);
  EXPECT_EQ(form.MaxA(), 200);
  RunTimer(form);
  EXPECT_FALSE(form.ProgressBarA->isVisibleTo(&form));
  EXPECT_EQ(form.height(), height);

  form.SetMaxB(-5);
  EXPECT_EQ(form.MinB(), -5) << "a maximum below the minimum takes the minimum along";
}

// The pointer on "Przerwij" stays on it when the bars come and go.
TEST(ProgressWindow, TheStopButtonStaysWhereItIsOnTheScreenWhenTheBarsAppear) {
  TProgressbarFMXForm form;
  form.SetText(QStringLiteral("Kopiowanie danych"));
  form.move(200, 300);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Taken in screen coordinates, because the button's place inside the window may change as the
  // window grows.
  const QRect before(form.Button1->mapToGlobal(QPoint()), form.Button1->size());
  const int height = form.height();
  form.SetMaxA(50);
  form.SetMaxB(3);
  RunTimer(form);
  ASSERT_TRUE(form.ProgressBarB->isVisibleTo(&form));
  EXPECT_GT(form.height(), height);
  EXPECT_EQ(QRect(form.Button1->mapToGlobal(QPoint()), form.Button1->size()), before);
  EXPECT_GT(form.Button1->y(), form.ProgressBarB->geometry().bottom());
  form.SetMaxB(0);
  RunTimer(form);
  EXPECT_EQ(QRect(form.Button1->mapToGlobal(QPoint()), form.Button1->size()), before);
}

TEST(ProgressWindow, ValuesPumpMessagesAtMostEveryTenthOfASecondAndAtTheMaximum) {
  TCountingProgress form;
  // The first value pumps at once; the other nine follow within a tenth of a second and must not.
  for (int32_t value = 1; value <= 10; ++value)
    form.SetValueA(value);
  EXPECT_EQ(form.pumps, 1);
  // Reaching the maximum pumps without regard to the time passed, which takes the count from 1 to
  // 2.
  form.SetValueA(100);
  EXPECT_EQ(form.pumps, 2);
  EXPECT_EQ(form.ValueA(), 100);
}

// A short piece of work shows no window; one that has run past the delay
// shows how far it got, without a stop button, and takes the window along.
TEST(LateProgress, TheWindowComesOnlyPastTheDelayAndGoesWithTheWork) {
  // An hour cannot pass during the test, so no window may come. The delay of 0 further down is
  // over by the first step.
  TLateProgress quick(nullptr, QStringLiteral("Wczytywanie"), std::chrono::hours(1));
  quick.Step(1, 2);
  EXPECT_EQ(quick.Window(), nullptr);
  // Turns null when the window is deleted, so it can still be checked after slow has gone out of
  // scope.
  QPointer<TProgressbarFMXForm> shown;
  {
    TLateProgress slow(nullptr, QStringLiteral("Wczytywanie"), std::chrono::milliseconds(0));
    slow.Step(250, 1000);
    shown = slow.Window();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isModal());
    EXPECT_TRUE(shown->NoBreak());
    EXPECT_EQ(shown->Text(), QStringLiteral("Wczytywanie"));
    // 250 of 1000 is a quarter. The ratio is compared rather than the numbers, so the bar may use
    // another scale.
    EXPECT_EQ(shown->ValueA() * 4, shown->MaxA());
  }
  EXPECT_TRUE(shown.isNull());
}

TEST(ProgressWindow, LooksRight) {
  TProgressbarFMXForm form;
  form.SetText(QStringLiteral("Przenoszenie dokumentów: zażółć gęślą jaźń, ŻÓŁĆ"));
  form.SetMaxA(10);
  form.SetValueA(4);
  form.SetMaxB(3);
  form.SetValueB(3);
  RunTimer(form);
  form.show();
  SaveGrab(form, "progress_window");
  // The long text must not push the label past the window's right edge.
  EXPECT_LE(form.Label1->geometry().right(), form.width());
}

}  // namespace
}  // namespace blankor::core
