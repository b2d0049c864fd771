#include "core/files/file_faults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/refusing_folder.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::TFileFault;

// Each fault in the user's words, the folder named where it is the cause.
TEST(FileFaultReason, EachFaultHasItsWords) {
  struct Case {
    TFileFault fault;
    QString reason;
  };
  for (const Case& c : {
           Case{TFileFault::NoSpace, u"brak miejsca na dysku"_s},
           Case{TFileFault::ReadOnly, u"folder \"/dane/pdf\" jest tylko do odczytu"_s},
           Case{TFileFault::Denied, u"brak uprawnień do zapisu"_s},
           Case{TFileFault::NameTooLong, u"nazwa pliku jest za długa dla systemu plików"_s},
           Case{TFileFault::NoFolder,
                u"folder \"/dane/pdf\" nie istnieje i nie można go utworzyć"_s},
           Case{TFileFault::Other, u"błąd zapisu na dysku"_s},
           Case{TFileFault::None, u"błąd zapisu na dysku"_s},
       })
    EXPECT_EQ(FileFaultReason(u"/dane/pdf/Zeznanie.PDF"_s, c.fault), c.reason) << int(c.fault);
}

// The fault is read off the place itself, also for root, for whom no
// permission bit refuses a write.
TEST(WriteFaultOf, TellsTheFaultOfTheRealPlace) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(u"pdf"_s);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_EQ(WriteFaultOf(folder + u"/a.pdf"_s, QFileDevice::ResourceError), TFileFault::NoSpace);
  EXPECT_EQ(WriteFaultOf(folder + u'/' + QString(300, u'a'), QFileDevice::OpenError),
            TFileFault::NameTooLong);
  EXPECT_EQ(WriteFaultOf(dir.filePath(u"brak/a.pdf"_s), QFileDevice::OpenError),
            TFileFault::NoFolder);
  const test::TRefusingFolder readOnly(folder, test::TRefusingFolder::TKind::ReadOnly);
  if (!readOnly.Made())
    GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WriteFaultOf(folder + u"/a.pdf"_s, QFileDevice::OpenError), TFileFault::ReadOnly);
}

}  // namespace
}  // namespace blankor::core
