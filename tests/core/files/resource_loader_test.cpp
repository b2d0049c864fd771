/*
 * Loads text resources built into the program and into a library opened with dlopen, and compares
 * their lines. Loaded turns a load into a string list, and gives a refused one a text of its own
 * that also tells whether the target list was left alone. LibraryResources holds the library open
 * for the length of a test.
 */
#include "core/files/resource_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/exceptions.h"
#include "support/string_list_lines.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

using test::LinesOf;

// The lines a resource loads, or "false" with the list untouched.
QStringList Loaded(const QString& name, TModuleHandle module = nullptr) {
  // The list starts with a line of its own: a load that succeeds must replace it, and one that
  // fails must leave it.
  platform::TStringList list;
  list.Add(u"stara linia"_s);
  if (!LoadResourceStrings(name, list, module))
    return LinesOf(list) == QStringList{u"stara linia"_s} ? QStringList{u"false"_s}
                                                          : QStringList{u"false, list changed"_s};
  return LinesOf(list);
}

TEST(ResourceLoader, NamesHoldNoDotAndIgnoreLetterCase) {
  // Abc.DigX and Abc_DigX name the same resource, but a_b_c is not a.b.c, so not every dot counts
  // as an underscore. Pusty exists, although loading it gives false further down.
  const struct {
    QString name;
    bool exists;
  } cases[] = {
      {u"Abc.DigX"_s, true}, {u"Abc_DigX"_s, true},   {u"ABC.digx"_s, true},
      {u"a.b.c"_s, true},    {u"a_b_c"_s, false},     {u"a.b_c"_s, false},
      {u"Pusty"_s, true},    {u"Brak.DigX"_s, false}, {u""_s, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResourceExists(c.name), c.exists) << c.name.toStdString();
}

TEST(ResourceLoader, PlainTextsKeepTheirEncoding) {
  EXPECT_EQ(Loaded(u"Abc.DigX"_s), QStringList({u"Zażółć gęślą jaźń"_s, u"Druga linia"_s}));
  // Without a byte-order mark the text is Windows-1250.
  EXPECT_EQ(Loaded(u"a.b.c"_s), QStringList({u"Bez znacznika"_s, u"Łódź"_s}));
}

TEST(ResourceLoader, PackedTextsAreInflatedWhole) {
  const QStringList big = Loaded(u"Spakowany.DigX"_s);
  ASSERT_EQ(big.size(), 5000);  // far more than one step of inflating
  EXPECT_EQ(big.first(), u"Linia 1: zażółć gęślą jaźń"_s);
  EXPECT_EQ(big.last(), u"Linia 5000: zażółć gęślą jaźń"_s);
  EXPECT_EQ(Loaded(u"Utf16.DigX"_s), QStringList({u"UTF-16 spakowany"_s, u"Żółw"_s}));
}

// Ogromny: 16 KB that would unpack to more than 16 MiB.
TEST(ResourceLoader, EmptyMissingDamagedAndOversizedResourcesGiveFalse) {
  for (const QString& name :
       {u"Pusty"_s, u"Brak.DigX"_s, u"Obciety.DigX"_s, u"Uszkodzony.DigX"_s, u"Ogromny.DigX"_s})
    EXPECT_EQ(Loaded(name), QStringList{u"false"_s}) << name.toStdString();
}

TEST(ResourceLoader, AListThatRefusesTheLinesFailsTheLoad) {
  platform::TStringList list;
  // The exception thrown while the list is filled must come back as false and not reach the
  // caller.
  list.OnChange = [] { throw platform::EStringListError(u"odmowa"_s); };
  EXPECT_FALSE(LoadResourceStrings(u"Abc.DigX"_s, list));
}

class LibraryResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module_, nullptr) << dlerror(); }
  // Also runs after SetUp has failed, when there is no library to close.
  void TearDown() override {
    if (module_ != nullptr)
      dlclose(module_);
  }

  // Opened before SetUp, so dlerror there can still tell why it failed. RTLD_LOCAL keeps the
  // library's symbols from being found through the program's own handle.
  TModuleHandle module_ = dlopen(BLANKOR_RESOURCE_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
};

TEST_F(LibraryResources, ComeFromTheLibrarysTable) {
  EXPECT_TRUE(ResourceExists(u"zwykly.digx"_s, module_));
  EXPECT_FALSE(ResourceExists(u"Abc.DigX"_s, module_));  // the program's own, not the library's
  EXPECT_EQ(Loaded(u"Zwykly.DigX"_s, module_), QStringList({u"Zwykły z biblioteki"_s, u"Żółw"_s}));
  EXPECT_EQ(Loaded(u"Spakowany.DigX"_s, module_),
            QStringList({u"Pakowany z biblioteki"_s, u"Żółw"_s}));
  EXPECT_EQ(Loaded(u"Pusty"_s, module_), QStringList{u"false"_s});
  EXPECT_FALSE(ResourceExists(u"Nigdzie"_s, module_));  // data that points nowhere
}

TEST_F(LibraryResources, LibraryWithoutATableHasNone) {
  // A null name gives a handle to the running program itself.
  TModuleHandle program = dlopen(nullptr, RTLD_NOW);
  ASSERT_NE(program, nullptr);
  EXPECT_FALSE(ResourceExists(u"Zwykly.DigX"_s, program));
  EXPECT_EQ(Loaded(u"Zwykly.DigX"_s, program), QStringList{u"false"_s});
  dlclose(program);
}

}  // namespace
}  // namespace blankor::core
