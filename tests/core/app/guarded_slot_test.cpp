#include "core/app/guarded_slot.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "core/app/reported_call.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// As under a calling program's application object, whose delivery reports
// nothing.
class UnderACallersApplication : public ::testing::Test {
 protected:
  UnderACallersApplication() { SetDeliveryReportsFailures(false); }
  ~UnderACallersApplication() override { SetDeliveryReportsFailures(true); }

  platform::ScriptedMessageBoxes boxes_;
};

void Fail() {
  throw platform::Exception(u"nie udało się"_s);
}

TEST_F(UnderACallersApplication, TheSlotTheLoopCalledReportsWhatItsInnerSlotsLetPass) {
  QTimer sender;
  bool caughtByTheOuterSlot = false;
  auto inner = Guarded([] { Fail(); });
  QObject::connect(&sender, &QTimer::objectNameChanged, &sender, inner);
  QObject::connect(&sender, &QTimer::timeout, &sender, Guarded([&] {
    try {
      sender.setObjectName(u"x"_s);  // the inner slot runs here
    } catch (const platform::Exception&) {
      caughtByTheOuterSlot = true;
      throw;
    }
  }));
  sender.setSingleShot(true);
  sender.start(0);
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();  // nothing leaves the delivery
  EXPECT_TRUE(caughtByTheOuterSlot) << "the inner slot let it pass to its caller";
  ASSERT_EQ(boxes_.shown().size(), 1) << "reported once, by the slot the loop called";
  EXPECT_EQ(boxes_.shown()[0].text, u"nie udało się"_s);
}

// A modal window's loop inside a slot calls slots of its own: each reports
// and the window goes on.
TEST_F(UnderACallersApplication, ASlotOfALoopInsideASlotReportsItself) {
  int ticks = 0;
  Guarded([&] {
    QEventLoop modal;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &modal, Guarded([&] {
      if (++ticks == 2)
        modal.quit();
      Fail();
    }));
    tick.start(0);
    modal.exec();
  })();
  EXPECT_EQ(ticks, 2) << "the loop went on after the first failure";
  EXPECT_EQ(boxes_.shown().size(), 2);
}

// Under the program's own application object its delivery reports: a slot
// lets the failure pass to it.
TEST(GuardedSlot, UnderTheProgramsApplicationItLetsTheFailurePass) {
  ASSERT_TRUE(DeliveryReportsFailures());
  EXPECT_THROW(Guarded([] { Fail(); })(), platform::Exception);
}

}  // namespace
}  // namespace blankor::core
