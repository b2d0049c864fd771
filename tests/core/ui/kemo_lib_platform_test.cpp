/*
 * Checks in what order key presses are offered to message clients, and how the platform's list
 * holds those clients. Recording clients are added to the platform and a key is sent to a line
 * edit; the log tells who was asked, and the edit's text tells whether the key got through.
 * Repeated calls of InstallMsgClientPlatform return the same platform, so it is shut down after
 * each test to keep clients from carrying over.
 */
#include "core/ui/kemo_lib_platform.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "core/objects/interfaced_object.h"

namespace blankor::core {
namespace {

// Records the key presses it is offered under its name; consumes them when told.
class TRecordingClient : public Implements<TKemoLibInterfacedObject, IMsgClient> {
 public:
  TRecordingClient(QString name, QStringList& log, bool consume)
      : name_(std::move(name)), log_(log), consume_(consume) {}

  bool HandleMsg(TKemoMsg msg) override {
    // keyClick also sends a release; ignoring it keeps the log at one entry for each key and
    // client.
    if (msg.message != QEvent::KeyPress)
      return false;
    // The key code is written in hexadecimal: Qt::Key_X is 0x58, so client "a" logs "a:58".
    log_ << name_ + QLatin1Char(':') + QString::number(msg.wParam, 16);
    return consume_;
  }
  void Reserved() override {}

 private:
  QString name_;
  // Refers to the fixture's list, which therefore has to outlive the client.
  QStringList& log_;
  bool consume_;
};

class KemoLibPlatformTest : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so log_ still exists while the platform lets
  // go of clients that refer to it.
  void TearDown() override { ShutDownMsgClientPlatform(); }

  IntfPtr<IMsgClient> Client(const QString& name, bool consume) {
    return IntfPtr<IMsgClient>(New<TRecordingClient>(name, log_, consume));
  }

  QStringList log_;
};

TEST_F(KemoLibPlatformTest, ConsumingClientKeepsTheKeyFromTheWidget) {
  QLineEdit edit;
  auto client = Client(QStringLiteral("a"), true);
  InstallMsgClientPlatform()->AddMsgClient(client.get());
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_EQ(edit.text(), QString());
  EXPECT_EQ(log_, QStringList{QStringLiteral("a:58")});

  // Gets the platform already installed above, so the client is really taken off its list and the
  // next key reaches the edit.
  InstallMsgClientPlatform()->RemoveMsgClient(client.get());
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_EQ(edit.text(), QStringLiteral("x"));
}

TEST_F(KemoLibPlatformTest, LaterClientsAreAskedFirstAndStopTheWalk) {
  QLineEdit edit;
  auto first = Client(QStringLiteral("first"), false);
  auto second = Client(QStringLiteral("second"), false);
  auto consumer = Client(QStringLiteral("consumer"), true);
  TKemoLibPlatform* platform = InstallMsgClientPlatform();
  EXPECT_EQ(InstallMsgClientPlatform(), platform);
  platform->AddMsgClient(first.get());
  platform->AddMsgClient(second.get());
  QTest::keyClick(&edit, Qt::Key_A);
  // Neither client consumes the key, so both are asked, the last added first, and the edit still
  // gets its "a".
  EXPECT_EQ(log_, (QStringList{QStringLiteral("second:41"), QStringLiteral("first:41")}));
  EXPECT_EQ(edit.text(), QStringLiteral("a"));

  log_.clear();
  platform->AddMsgClient(consumer.get());
  QTest::keyClick(&edit, Qt::Key_B);
  // The consumer was added last and is asked first; its true ends the walk, so the other two log
  // nothing.
  EXPECT_EQ(log_, QStringList{QStringLiteral("consumer:42")});
}

TEST_F(KemoLibPlatformTest, ListHoldsCountedEntriesAndRemovesOneAtATime) {
  QLineEdit edit;
  auto* client = New<TRecordingClient>(QStringLiteral("c"), log_, false);
  IntfPtr<IMsgClient> held(client);
  TKemoLibPlatform* platform = InstallMsgClientPlatform();
  platform->AddMsgClient(client);
  platform->AddMsgClient(client);
  // One reference is held here and one by each of the two list entries, 1 + 2 = 3.
  EXPECT_EQ(client->RefCount(), 3);
  platform->RemoveMsgClient(client);
  EXPECT_EQ(client->RefCount(), 2);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(log_.size(), 1) << "one entry is left";
  platform->RemoveMsgClient(client);
  // The list is already empty of this client, so this removal must not release again: the count
  // stays at the 1 that held owns.
  platform->RemoveMsgClient(client);
  EXPECT_EQ(client->RefCount(), 1);
}

}  // namespace
}  // namespace blankor::core
