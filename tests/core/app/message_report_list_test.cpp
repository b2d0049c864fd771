#include "core/app/message_report_list.h"

#include <gtest/gtest.h>
#include <optional>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::ScriptedMessageBoxes;

constexpr int32_t kReportFlags =
    0x40000 | platform::MB_TASKMODAL | platform::MB_ICONINFORMATION;  // topmost, task-modal

void Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` holds, for two seconds at most.
template <class Done>
bool WaitFor(Done done) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!done() && elapsed.elapsed() < 2000)
    Wait(10);
  return done();
}

// The list waits 100 ms after its last new text. A loaded machine can stall
// a wait past that, and such a round shows nothing, so it is run again.
struct TBurstRound {
  ScriptedMessageBoxes boxes;
  TRaportList list;  // goes first, showing what still waits to the round's own boxes
};

TEST(RaportList, ABurstGivesOneBoxAfterItsLastNewTextWithEachTextOnce) {
  std::optional<TBurstRound> round;
  for (int attempt = 0; attempt < 10 && !round; ++attempt) {
    round.emplace();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    round->list.Add(u"Pierwszy"_s);
    Wait(60);
    round->list.Add(u"drugi"_s);
    round->list.Add(u"PIERWSZY"_s);
    round->list.Add(u"trzeci"_s);
    QElapsedTimer sinceLast;
    sinceLast.start();
    Wait(50);
    if (sinceFirst.elapsed() - sinceLast.elapsed() >= 90 || sinceLast.elapsed() >= 90)
      round.reset();
  }
  ASSERT_TRUE(round) << "the machine never ran the waits in time";
  const ScriptedMessageBoxes& boxes = round->boxes;
  TRaportList& list = round->list;
  EXPECT_TRUE(boxes.shown().isEmpty()) << "the last new text restarts the wait";
  ASSERT_TRUE(WaitFor([&] { return !boxes.shown().isEmpty(); }));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(boxes.shown()[0].text, u"Pierwszy\r\n\r\ndrugi\r\n\r\ntrzeci\r\n"_s);
  EXPECT_EQ(boxes.shown()[0].caption, u"UWAGA! Ważna Informacja."_s);
  EXPECT_EQ(boxes.shown()[0].flags, kReportFlags);

  list.Add(u"drugi"_s);
  Wait(150);
  EXPECT_EQ(boxes.shown().size(), 1) << "a text already shown is no news";
  list.Add(u"czwarty"_s);
  ASSERT_TRUE(WaitFor([&] { return boxes.shown().size() == 2; }));
  EXPECT_EQ(boxes.shown()[1].text, u"Pierwszy\r\n\r\ndrugi\r\n\r\ntrzeci\r\n\r\nczwarty\r\n"_s);
}

// The first box gets a new report and runs timers while it is open, as the
// box's own loop does.
class ReportingPresenter : public platform::MessageBoxPresenter {
 public:
  explicit ReportingPresenter(TRaportList& list)
      : list_(list), previous_(platform::SetMessageBoxPresenter(this)) {}
  ~ReportingPresenter() override { platform::SetMessageBoxPresenter(previous_); }

  int32_t Show(const QString& text, const QString&, int32_t) override {
    texts.append(text);
    if (texts.size() == 1) {
      list_.Add(u"w trakcie"_s);
      Wait(250);
      boxesWhileOpen = texts.size();
    }
    return platform::IDOK;
  }

  QStringList texts;
  qsizetype boxesWhileOpen = 0;

 private:
  TRaportList& list_;
  platform::MessageBoxPresenter* previous_;
};

TEST(RaportList, AReportArrivingWhileTheBoxIsOpenComesInTheNextBox) {
  TRaportList list;
  ReportingPresenter presenter(list);
  list.Add(u"przed"_s);
  ASSERT_TRUE(WaitFor([&] { return presenter.texts.size() == 2; }));
  EXPECT_EQ(presenter.boxesWhileOpen, 1);
  EXPECT_EQ(presenter.texts[1], u"przed\r\n\r\nw trakcie\r\n"_s);
}

TEST(RaportList, ReportsStillWaitingAreShownWhenTheListGoes) {
  ScriptedMessageBoxes boxes;
  {
    TRaportList list;
    list.Add(u"ostatni"_s);
  }
  ASSERT_EQ(boxes.shown().size(), 1);
  AddRaportMessage(u"globalny"_s);
  AddRaportMessage(u"GLOBALNY"_s);
  FreeRaportList();
  ASSERT_EQ(boxes.shown().size(), 2);
  EXPECT_EQ(boxes.shown()[1].text, u"globalny\r\n"_s);
  FreeRaportList();
  EXPECT_EQ(boxes.shown().size(), 2);
}

}  // namespace
}  // namespace blankor::core
