// The calculation unit's start at program start: the address library is
// taken from the program's "DLLs" folder, and the end lets every outside
// library go.
#include "shell/start/calculation_start.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "calc/links/outside_procedures.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

const std::vector<calc::TGlobalRec::TRDLL>& Libraries() {
  return calc::TGlobalRec::Instance().Libraries();
}

TEST(CalculationStart, TheAddressLibraryComesFromTheProgramsDLLsFolderAndGoesAtTheEnd) {
  QTemporaryDir program;
  StartCalculation(program.path());
  EXPECT_TRUE(Libraries().empty()) << "no address library: nothing listed";
  ShutDownCalculation();

  ASSERT_TRUE(QDir(program.path()).mkpath(u"DLLs"_s));
  ASSERT_TRUE(QFile::copy(QStringLiteral(OUTSIDE_PROCEDURES_DIR "/ADRELO2015.DLL"),
                          program.filePath(u"DLLs/ADRELO2015.DLL"_s)));
  StartCalculation(program.path());
  ASSERT_EQ(Libraries().size(), 1u);
  EXPECT_EQ(Libraries()[0].DLLName, calc::kAddressLibrary);
  EXPECT_NE(Libraries()[0].lib, nullptr);
  // A form module's library is found there too.
  QFile::copy(QStringLiteral(OUTSIDE_PROCEDURES_DIR "/OUTPROCS.DLL"),
              program.filePath(u"DLLs/OUTPROCS.DLL"_s));
  EXPECT_TRUE(calc::TGlobalRec::Instance().CanBindOutsideProcRef(u"OUTPROCS.DLL@Echo"_s, {}));
  ShutDownCalculation();
  EXPECT_TRUE(Libraries().empty());
  EXPECT_FALSE(calc::TGlobalRec::Instance().CanBindOutsideProcRef(u"OUTPROCS.DLL@Echo"_s, {}))
      << "the folder is forgotten at the end";
}

}  // namespace
}  // namespace blankor::shell
