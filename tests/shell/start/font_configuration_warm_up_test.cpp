// The font configuration read ahead on a thread: Qt's font database, made
// after it, finds the system's fonts as it would alone, and the thread is
// always joined.
#include "shell/start/font_configuration_warm_up.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

TEST(FontConfigurationWarmUp, QtsFontDatabaseFindsTheSystemsFontsAfterIt) {
  // Gone without a wait, it still ends its thread.
  { TFontConfigurationWarmUp unwaited; }
  TFontConfigurationWarmUp warmUp;
  warmUp.Wait();
  warmUp.Wait();
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains(u"Liberation Sans"_s)) << families.join(u", "_s).toStdString();
}

}  // namespace
}  // namespace blankor::shell
