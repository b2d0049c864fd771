/*
 * Checks how version texts are compared and how a version record is read from a module on disk,
 * from a loaded module and from the running one. The lookups give an object whose getters decode
 * the record's fixed numbers, translation and strings. The modules come from paths set by the
 * build, and one of them is also loaded with dlopen to ask about itself from the inside.
 */
#include "core/version/version_info.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "core/version/version_record.h"

namespace blankor::core {
namespace {

TEST(CompareVersions, OrdersDottedVersionTexts) {
  struct TCase {
    const char* a;
    const char* b;
    int expected;
  };
  const TCase cases[] = {
      {"V_1.2.3.4", "1.2.3.4", 0}, {"1.2", "1.2.0.1", -1}, {"2", "1.9.9.9", 1},
      {"1.x", "1.0", -2},          {"1.0", "", -2},        {"1.2.3.4.9", "1.2.3.4", 0},
      {"65537", "1", 0},           {"1.65535", "2.0", -1},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
        << c.a << " against " << c.b;
  // The first number holds 5 and 1 in its high and low halves, the second 0 and 27.
  EXPECT_EQ(LongVersionToString({(5 << 16) | 1, 27}), QStringLiteral("5.1.0.27"));
}

class VersionInfoTest : public testing::Test {
 protected:
  static QString Module(const char* fileName) { return QString::fromLocal8Bit(fileName); }
};

TEST_F(VersionInfoTest, ARecordWithoutAFileVersionStringGivesTheFixedNumbers) {
  const auto info = VersionInfoOfFile(Module(BLANKOR_VERSION_TEST_MODULE));
  ASSERT_TRUE(info);
  ASSERT_TRUE(info->GetValid());
  EXPECT_EQ(info->GetFileVersion(), QStringLiteral("5.1.0.27"));
  EXPECT_EQ(info->GetProductVersion(), QStringLiteral("5.1.0.0"));
  EXPECT_EQ(info->GetVersionNum(), (5 << 16) | 1);
  // 0x0415 is the Polish language identifier and 0x04E2 is 1250, the Eastern European code page.
  EXPECT_EQ(info->GetTranslationString(), QStringLiteral("041504E2"));
  EXPECT_EQ(info->GetVersionLanguage(), TVersionLanguage::vlPolish);
  EXPECT_EQ(info->GetVersionCharSet(), TVersionCharSet::vcsEasternEuropean);
  EXPECT_EQ(info->GetFileDescription(), QStringLiteral("Moduł testowy wersji"));
  EXPECT_EQ(info->GetVerValue(QStringLiteral("CompanyName")), QStringLiteral("Mervant"));
  EXPECT_TRUE(info->GetComments().isEmpty());
  ASSERT_NE(info->GetFixedFileInfo(), nullptr);
  EXPECT_EQ(info->GetFixedFileInfo()->dwFileVersionLS, 27u);
  EXPECT_GT(info->GetVerFileDate(), 40000.0);

  const auto foreign = VersionInfoOfFile(Module(BLANKOR_VERSION_FOREIGN_MODULE));
  ASSERT_TRUE(foreign && foreign->GetValid());
  EXPECT_EQ(foreign->GetVersionLanguage(), TVersionLanguage::vlUnknown);
  EXPECT_EQ(foreign->GetVersionCharSet(), TVersionCharSet::vcsUnicode);
}

TEST_F(VersionInfoTest, FilesWithoutARecordAreInvalidAndMissingFilesGiveNone) {
  EXPECT_FALSE(VersionInfoOfFile(QStringLiteral("/nie/ma/takiego/pliku")));
  // A file that exists without a record gives an object, not null, so a caller has to check both
  // the pointer and GetValid. The getters then return empty, 0 or null.
  const auto library = VersionInfoOfFile(Module(BLANKOR_RESOURCE_TEST_MODULE));
  ASSERT_TRUE(library);
  EXPECT_FALSE(library->GetValid());
  EXPECT_TRUE(library->GetFileVersion().isEmpty());
  EXPECT_EQ(library->GetVersionNum(), 0);
  EXPECT_EQ(library->GetTranslation(), nullptr);
  EXPECT_EQ(library->GetVersionLanguage(), TVersionLanguage::vlUnknown);

  // The literal is split because E is a hexadecimal digit and would be taken into the \x7f escape.
  QBuffer notElf;
  notElf.setData(
      QByteArray("\x7f"
                 "ELF plus nothing else"));
  notElf.open(QIODevice::ReadOnly);
  EXPECT_TRUE(ReadVersionSection(notElf).isEmpty());
}

TEST_F(VersionInfoTest, TheRunningModuleInsideALibraryIsTheLibrary) {
  const auto program = VersionInfoOfFile(QString());
  ASSERT_TRUE(program && program->GetValid()) << "the test program carries a record";
  EXPECT_EQ(program->GetInternalName(), QStringLiteral("core_tests"));

  void* module = dlopen(Module(BLANKOR_VERSION_TEST_MODULE).toLocal8Bit().constData(), RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto running = reinterpret_cast<int32_t (*)()>(dlsym(module, "RunningModuleVersionNum"));
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running(), (5 << 16) | 1);
  const auto byHandle = VersionInfoOfModule(module);
  ASSERT_TRUE(byHandle);
  EXPECT_EQ(byHandle->GetFileVersion(), QStringLiteral("5.1.0.27"));
  // The library is closed last, because running points into its code.
  dlclose(module);
}

}  // namespace
}  // namespace blankor::core
