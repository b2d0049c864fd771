/*
 * Checks the application's message boxes, its nested wait cursor, its chain of message handlers
 * and the owner link between windows. Scripted boxes stand in for real ones: they hand out queued
 * answers and record what was shown, so no test waits for a user. The cursor and the message hook
 * are shared by the whole program, so tests that touch them have to leave them as they found them.
 */
#include "core/app/message_boxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWindow>

#include "core/app/app_events.h"
#include "core/app/wait_cursor.h"
#include "core/app/window_routines.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace platform;

TEST(MessageBoxes, CaptionFollowsTheIconAndTheAnswerComesBack) {
  // Each row gives the flags passed in, the caption expected for their icon, and the answer to
  // script. A box without an icon gets an empty caption.
  const struct {
    int32_t flags;
    const char16_t* caption;
    int32_t answer;
  } cases[] = {
      {MB_ICONINFORMATION, u"Informacja", IDOK},
      {MB_ICONWARNING | MB_YESNO, u"Uwaga !", IDNO},
      {MB_ICONQUESTION | MB_YESNO, u"Uwaga !", IDYES},
      {MB_ICONERROR | MB_OKCANCEL, u"Błąd !", IDCANCEL},
      {MB_OK, u"", IDOK},
  };
  ScriptedMessageBoxes boxes;
  // All answers are queued before the first box, and they are used up in the same order as the
  // boxes appear.
  for (const auto& c : cases)
    boxes.Answer(c.answer);
  for (const auto& c : cases)
    EXPECT_EQ(MessageBoxByIcon(QStringLiteral("tekst"), c.flags), c.answer);
  ASSERT_EQ(boxes.shown().size(), std::size(cases));
  for (qsizetype i = 0; i < boxes.shown().size(); ++i) {
    EXPECT_EQ(boxes.shown()[i].caption, QString::fromUtf16(cases[i].caption));
    EXPECT_EQ(boxes.shown()[i].flags, cases[i].flags);
  }
}

TEST(MessageBoxes, UnscriptedBoxGetsItsDefaultButtonAndNoPresenterAnswersZero) {
  {
    ScriptedMessageBoxes boxes;
    // Without a scripted answer the default button decides: the second of Yes, No, Cancel is No,
    // the third of Abort, Retry, Ignore is Ignore, and with no default flag the first button
    // counts.
    EXPECT_EQ(AppMessageBox({}, {}, MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AppMessageBox({}, {}, MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
    EXPECT_EQ(AppMessageBox({}, {}, MB_YESNO), IDYES);
  }
  // The scripted boxes went with the block above, so nobody can show this one. The result is 0,
  // which is no button's answer.
  EXPECT_EQ(AppMessageBox(QStringLiteral("nikt nie pokaże"), {}, MB_OK), 0);
}

// The application box: the program's title is its caption, as the
// information icon's "Informacja" is the other boxes'.
TEST(MessageBoxes, InfoBoxShowsOkUnderTheProgramsTitle) {
  QCoreApplication::setApplicationName(QStringLiteral("Blankor32Pro"));
  ScriptedMessageBoxes boxes;
  InfoBox(QStringLiteral("Gotowe."));
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Blankor32Pro"));
  EXPECT_EQ(boxes.shown()[0].flags, MB_ICONINFORMATION);
}

TEST(WaitCursor, NestedPairsKeepTheHourglassUntilTheOutermostEnds) {
  ASSERT_EQ(ScreenCursor(), crDefault);
  BeginWaitCursor();
  BeginWaitCursor();
  // Two begins and one end leave one level open, so the hourglass and Qt's override cursor both
  // have to remain.
  EndWaitCursor();
  EXPECT_EQ(ScreenCursor(), crHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EndWaitCursor();
  EXPECT_EQ(ScreenCursor(), crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  SetScreenCursor(crHandPoint);
  EndWaitCursor();  // unbalanced: ignored
  EXPECT_EQ(ScreenCursor(), crHandPoint);
  {
    // The object begins the wait in its constructor and ends it in its destructor. The cursor set
    // before it, crHandPoint, comes back, not the default one.
    TWaitCursor busy;
    EXPECT_EQ(ScreenCursor(), crHourGlass);
  }
  EXPECT_EQ(ScreenCursor(), crHandPoint);
  // The cursor outlives the test, and this test itself starts by requiring crDefault.
  SetScreenCursor(crDefault);
}

class AppEventsTest : public testing::Test {
 protected:
  // Sends an event through the application, as its loop would deliver it.
  static bool Deliver(QObject* receiver) {
    QEvent event(QEvent::User);
    return QCoreApplication::sendEvent(receiver, &event);
  }
  QObject owner_;
  QObject receiver_;
};

TEST_F(AppEventsTest, FirstHandlerThatHandlesAMessageStopsTheWalk) {
  std::vector<int> calls;
  // Four members cover the cases: one inactive, one active without a handler, and two active with
  // handlers. The walk has to pass over the first two without stopping.
  auto* skipped = new TKemoAppEvents(&owner_);  // inactive
  skipped->OnMessage = [&](TAppMessage&, bool&) { calls.push_back(0); };
  auto* withoutHandler = new TKemoAppEvents(&owner_);
  withoutHandler->SetActive(true);
  auto* first = new TKemoAppEvents(&owner_);
  first->SetActive(true);
  auto* second = new TKemoAppEvents(&owner_);
  second->SetActive(true);
  second->OnMessage = [&](TAppMessage& message, bool&) {
    if (message.receiver == &receiver_)
      calls.push_back(2);
  };
  first->OnMessage = [&](TAppMessage& message, bool& handled) {
    if (message.receiver != &receiver_ || message.event->type() != QEvent::User)
      return;
    calls.push_back(1);
    handled = true;
  };

  Deliver(&receiver_);
  EXPECT_EQ(calls, std::vector<int>{1});

  first->SetActive(false);
  Deliver(&receiver_);
  // With the first handler inactive nothing sets handled before the second, so this delivery adds
  // only a 2 to the 1 already logged.
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(AppEventsTest, AHandlersErrorEndsTheWalkAndIsShown) {
  platform::ScriptedMessageBoxes boxes;
  int later = 0;
  auto* failing = new TKemoAppEvents(&owner_);
  failing->SetActive(true);
  // The exception must not come out of sendEvent: it ends the walk, so the next member isn't
  // called, and its text appears in one box.
  failing->OnMessage = [&](TAppMessage& message, bool&) {
    if (message.receiver == &receiver_)
      throw platform::Exception(QStringLiteral("Awaria obsługi"));
  };
  auto* next = new TKemoAppEvents(&owner_);
  next->SetActive(true);
  next->OnMessage = [&](TAppMessage& message, bool&) { later += message.receiver == &receiver_; };

  Deliver(&receiver_);
  EXPECT_EQ(later, 0);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Awaria obsługi"));
}

TEST_F(AppEventsTest, AHandlerMayDestroyItsOwnMember) {
  int calls = 0;
  auto* member = new TKemoAppEvents(nullptr);
  member->SetActive(true);
  // The member pointer is captured by value and the closure is stored in the member being deleted.
  // The count reaches 2 only if the caller keeps the closure alive until it returns.
  member->OnMessage = [&calls, member](TAppMessage&, bool&) {
    ++calls;
    delete member;
    ++calls;  // the closure still stands
  };
  Deliver(&receiver_);
  EXPECT_EQ(calls, 2);
}

TEST_F(AppEventsTest, DestroyingTheLastMemberUnhooksTheApplication) {
  int calls = 0;
  {
    TKemoAppEvents events(nullptr);
    events.SetActive(true);
    events.OnMessage = [&](TAppMessage& message, bool&) {
      if (message.receiver == &receiver_)
        ++calls;
    };
    EXPECT_TRUE(TKemoAppEvents::ApplicationHooked());
    Deliver(&receiver_);
  }
  // The member was still active when its block ended, so its destructor alone has to remove the
  // hook. The delivery after it leaves the count at 1.
  EXPECT_FALSE(TKemoAppEvents::ApplicationHooked());
  Deliver(&receiver_);
  EXPECT_EQ(calls, 1);
}

TEST_F(AppEventsTest, FocusChangeReachesActiveControlHandlers) {
  TKemoAppEvents events(nullptr);
  events.SetActive(true);
  TKemoAppEvents* sender = nullptr;
  events.OnActiveControlChange = [&](TKemoAppEvents* s) { sender = s; };
  // Emits the signal by hand, so the test needs no real window to gain or lose focus.
  Q_EMIT qApp->focusChanged(nullptr, nullptr);
  EXPECT_EQ(sender, &events);
}

TEST(WindowRoutines, BringWindowToFrontKeepsTheOwner) {
  QWindow owner;
  QWindow window;
  EXPECT_EQ(SetOwnerWindow(&window, &owner), nullptr);
  BringWindowToFront(&window);
  EXPECT_EQ(GetOwnerWindow(&window), &owner);
}

}  // namespace
}  // namespace blankor::core
