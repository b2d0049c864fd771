#include "private_cups.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>

namespace blankor::print::testing {
namespace {

using namespace Qt::StringLiterals;

// Tests of the window ask for the printers long before a paper test starts
// the scheduler, and the print system keeps the address it first used; the
// queues of a paper test must not outlive it either, or later tests list them.
TEST(PrivateCupsTest, TheProcessSeesATestsQueuesOnlyWhileThatTestRuns) {
  if (!TPrivateCups::SchedulerInstalled())
    GTEST_SKIP() << kNoScheduler;
  ASSERT_EQ(QPrinterInfo::availablePrinterNames(), QStringList());
  {
    TCupsPrinter paper;
    const QString problem = paper.Start({u"Nowa"_s, u"Druga"_s});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Druga"_s, u"Nowa"_s}));
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), u"Nowa"_s);
  }
  EXPECT_EQ(QPrinterInfo::availablePrinterNames(), QStringList());
}

}  // namespace
}  // namespace blankor::print::testing
