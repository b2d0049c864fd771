// Each form of the guarded helpers runs its slot, and a slot that fails is
// reported by its guard under a calling program's application object
// instead of reaching that program's event loop.
#include "core/app/guarded_connect.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "core/app/reported_call.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

class TFailing : public QObject {
 public:
  void Fail() {
    ++calls;
    throw platform::Exception(u"nie udało się"_s);
  }
  int calls = 0;
};

TEST(GuardedConnect, EveryFormRunsItsSlotUnderItsGuard) {
  SetDeliveryReportsFailures(false);
  platform::ScriptedMessageBoxes boxes;
  TFailing failing;
  const auto fail = [&failing] { failing.Fail(); };
  QTimer sender;
  GuardedConnect(&sender, &QTimer::timeout, &failing, &TFailing::Fail);
  GuardedConnect(&sender, &QTimer::timeout, &failing, fail);
  GuardedConnect(&sender, &QTimer::timeout, fail);
  sender.setSingleShot(true);
  sender.start(0);
  GuardedSingleShot(0, &failing, &TFailing::Fail);
  GuardedSingleShot(0, &failing, fail);
  GuardedSingleShot(0, fail);
  EXPECT_TRUE(GuardedInvoke(&failing, fail, Qt::QueuedConnection));
  QEventLoop loop;
  QTimer::singleShot(100, &loop, &QEventLoop::quit);
  loop.exec();
  SetDeliveryReportsFailures(true);
  EXPECT_EQ(failing.calls, 7);
  EXPECT_EQ(boxes.shown().size(), 7u) << "each failure reported by its own guard";
}

}  // namespace
}  // namespace blankor::core
