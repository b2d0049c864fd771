// The event loop's boundary under the program's own application object: a
// command that fails is reported in the error box and logged, and the
// program goes on.
#include "core/ui/kemo_lib_application.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The log lines written while it lives.
class TLogCapture {
 public:
  TLogCapture() { previous_ = qInstallMessageHandler(&Capture); }
  ~TLogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }

 private:
  static void Capture(QtMsgType, const QMessageLogContext&, const QString& text) {
    Lines().append(text);
  }
  QtMessageHandler previous_ = nullptr;
};

// Runs `command` from the event loop, as a timer's slot, and lets it run.
void RunFromTheLoop(const std::function<void()>& command) {
  QTimer::singleShot(0, qApp, command);
  QTest::qWait(20);
}

TEST(KemoLibApplication, AFailingSlotIsShownAndLoggedAndTheProgramGoesOn) {
  ASSERT_NE(dynamic_cast<TKemoLibApplication*>(qApp), nullptr);
  const struct {
    std::function<void()> command;
    QString shown;  // empty: no box
  } cases[] = {
      {[] { throw platform::Exception(u"Błąd tworzenia formularza o symbolu PIT..X."_s); },
       u"Błąd tworzenia formularza o symbolu PIT..X."_s},
      {[] { throw std::runtime_error("zapis nieudany"); }, u"zapis nieudany"_s},
      {[] { throw 7; }, u"Nieznany błąd."_s},
      {[] { platform::Abort(); }, {}},
  };
  for (const auto& c : cases) {
    platform::ScriptedMessageBoxes boxes;
    TLogCapture log;
    TLogCapture::Lines().clear();
    RunFromTheLoop(c.command);
    bool ranAfter = false;
    RunFromTheLoop([&] { ranAfter = true; });
    EXPECT_TRUE(ranAfter) << "the loop goes on after " << c.shown.toStdString();
    if (c.shown.isEmpty()) {
      EXPECT_TRUE(boxes.shown().isEmpty()) << "the silent abort shows nothing";
      continue;
    }
    ASSERT_EQ(boxes.shown().size(), 1) << c.shown.toStdString();
    EXPECT_EQ(boxes.shown()[0].text, c.shown);
    EXPECT_EQ(boxes.shown()[0].caption, u"Błąd !"_s);
    EXPECT_EQ(boxes.shown()[0].flags, platform::MB_ICONERROR);
    EXPECT_TRUE(TLogCapture::Lines().join(u'\n').contains(c.shown)) << c.shown.toStdString();
  }
}

// The error box runs an event loop of its own; what fails while it is open
// is logged, not stacked in further boxes, and the next failure after it
// closed has its box again.
class TBoxWithItsOwnLoop : public platform::ScriptedMessageBoxes {
 public:
  int32_t Show(const QString& text, const QString& caption, int32_t flags) override {
    const int32_t answer = ScriptedMessageBoxes::Show(text, caption, flags);
    if (shown().size() == 1) {
      QTimer::singleShot(0, qApp, [] { throw platform::Exception(u"drugi"_s); });
      QTest::qWait(20);
    }
    return answer;
  }
};

TEST(KemoLibApplication, AFailureWhileTheErrorBoxIsOpenIsLoggedOnly) {
  TBoxWithItsOwnLoop boxes;
  TLogCapture log;
  TLogCapture::Lines().clear();
  RunFromTheLoop([] { throw platform::Exception(u"pierwszy"_s); });
  RunFromTheLoop([] { throw platform::Exception(u"trzeci"_s); });
  QStringList texts;
  for (const auto& box : boxes.shown())
    texts << box.text;
  EXPECT_EQ(texts, (QStringList{u"pierwszy"_s, u"trzeci"_s}));
  EXPECT_TRUE(TLogCapture::Lines().join(u'\n').contains(u"drugi"_s));
}

// No box can be shown off the user-interface thread: the failure is logged
// and the thread's own loop goes on.
TEST(KemoLibApplication, AFailureOnAWorkerThreadIsLoggedAndItsLoopGoesOn) {
  platform::ScriptedMessageBoxes boxes;
  TLogCapture log;
  TLogCapture::Lines().clear();
  QThread worker;
  worker.start();
  QObject onWorker;
  onWorker.moveToThread(&worker);
  std::atomic<bool> ranAfter = false;
  QMetaObject::invokeMethod(&onWorker, [] { throw platform::Exception(u"w tle"_s); });
  QMetaObject::invokeMethod(
      &onWorker, [&] { ranAfter = true; }, Qt::BlockingQueuedConnection);
  worker.quit();
  worker.wait();
  EXPECT_TRUE(ranAfter);
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_TRUE(TLogCapture::Lines().join(u'\n').contains(u"w tle"_s));
}

}  // namespace
}  // namespace blankor::core
