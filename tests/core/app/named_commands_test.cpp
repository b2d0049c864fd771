/*
 * Checks a program-wide table that maps command names to procedures. A command is registered once,
 * then looked up or run by name with a parameter string and a window, and running reports whether
 * the name was found. The table is shared by the whole process, so it has to be emptied between
 * tests.
 */
#include "core/app/named_commands.h"

#include <gtest/gtest.h>

#include <QObject>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Every case starts from a program that has registered nothing yet.
class NamedCommands : public testing::Test {
 protected:
  // Clears before and after each test, so neither earlier registrations nor this test's own, whose
  // procedures refer to its local variables, can be run later.
  void SetUp() override { ShutDownNamedCommands(); }
  void TearDown() override { ShutDownNamedCommands(); }
};

TEST_F(NamedCommands, NothingIsFoundBeforeTheFirstRegistration) {
  EXPECT_FALSE(CommandExists(u"cmd:HideInfo"_s));
  EXPECT_FALSE(RunCommand(u"cmd:HideInfo"_s, {}, nullptr));
}

TEST_F(NamedCommands, FirstRegistrationStaysAndNamesIgnoreCase) {
  QString ran;
  QString params;
  QObject* window = nullptr;
  RegisterCommand(
      [&](const QString& p, QObject* w) {
        ran = u"first"_s;
        params = p;
        window = w;
      },
      u"cmd:HideInfo"_s);
  // Differs from the first name in case only, so it counts as a duplicate and is ignored; the
  // first procedure stays.
  RegisterCommand([&](const QString&, QObject*) { ran = u"second"_s; }, u"CMD:hideinfo"_s);

  QObject viewer;
  EXPECT_TRUE(CommandExists(u"cmd:hideINFO"_s));
  EXPECT_TRUE(RunCommand(u"CMD:HIDEINFO"_s, u"id=7&x=1"_s, &viewer));
  EXPECT_EQ(ran, u"first"_s);
  EXPECT_EQ(params, u"id=7&x=1"_s);
  EXPECT_EQ(window, &viewer);
}

TEST_F(NamedCommands, UnknownNameRunsNothing) {
  int calls = 0;
  RegisterCommand([&](const QString&, QObject*) { ++calls; }, u"cmd:HideInfo"_s);
  EXPECT_FALSE(CommandExists(u"cmd:ShowInfo"_s));
  EXPECT_FALSE(RunCommand(u"cmd:ShowInfo"_s, {}, nullptr));
  EXPECT_FALSE(RunCommand(u"HideInfo"_s, {}, nullptr));  // the "cmd:" belongs to the name
  EXPECT_EQ(calls, 0);
}

TEST_F(NamedCommands, CommandMayChangeTheTableWhileItRuns) {
  int calls = 0;
  RegisterCommand(
      [&](const QString&, QObject*) {
        // Empties the table from inside a running command, so RunCommand can't rely on the table's
        // entry after the call, yet still returns true.
        ShutDownNamedCommands();
        ++calls;  // still safe: the procedure outlives the table
      },
      u"cmd:Close"_s);
  EXPECT_TRUE(RunCommand(u"cmd:Close"_s, {}, nullptr));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(CommandExists(u"cmd:Close"_s));
}

}  // namespace
}  // namespace blankor::core
