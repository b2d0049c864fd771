/*
 * Walks through one start and shutdown of the core controls, with a key counter as the probe.
 * While they run, a key press in a hooked edit reaches the client; after shutdown it reaches only
 * the edit.
 */
#include "core/ui/core_controls.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMetaType>
#include <QTest>

#include "core/objects/interfaced_object.h"
#include "core/ui/kemo_lib_hook.h"
#include "core/ui/kemo_lib_menus.h"
#include "core/ui/kemo_lib_platform.h"

namespace blankor::core {
namespace {

// Returns false from HandleMsg, so the key is counted but still goes on to the edit, which is why
// the text ends as "aa". It holds a reference to the counter, which must outlive it.
class TCountingClient : public Implements<TKemoLibInterfacedObject, IMsgClient> {
 public:
  explicit TCountingClient(int& keys) : keys_(keys) {}
  bool HandleMsg(TKemoMsg msg) override {
    keys_ += msg.message == QEvent::KeyPress ? 1 : 0;
    return false;
  }
  void Reserved() override {}

 private:
  int& keys_;
};

TEST(CoreControls, StartInstallsThePlatformAndRegistersTheMenuBarAndShutDownFreesThem) {
  StartCoreControls();
  // The lookup by name finds the class only once it is registered, so it has to follow the start
  // call.
  const QMetaType type = QMetaType::fromName("blankor::core::TKemoLIBMenuBar*");
  ASSERT_TRUE(type.isValid());
  ASSERT_NE(type.metaObject(), nullptr);
  std::unique_ptr<QObject> made(type.metaObject()->newInstance(Q_ARG(QWidget*, nullptr)));
  EXPECT_NE(dynamic_cast<TKemoLIBMenuBar*>(made.get()), nullptr) << "made by its class name";

  int keys = 0;
  IntfPtr<IMsgClient> client(New<TCountingClient>(keys));
  InstallMsgClientPlatform()->AddMsgClient(client.get());
  QLineEdit edit;
  TKEMOLibHook hook(nullptr);
  hook.SetWinControl(&edit);
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(keys, 1);
  EXPECT_NE(hook.HookWindow(), -1);

  ShutDownCoreControls();
  QTest::keyClick(&edit, Qt::Key_A);
  EXPECT_EQ(keys, 1) << "the platform object went with its clients";
  EXPECT_EQ(hook.HookWindow(), -1) << "the hook list is freed";
  EXPECT_EQ(edit.text(), QStringLiteral("aa"));
}

}  // namespace
}  // namespace blankor::core
