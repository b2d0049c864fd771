#include "carddispatch/card_dispatcher.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "card_providers/test_provider_intf.h"
#include "platform/wide_text.h"

using namespace Qt::StringLiterals;

namespace blankor::carddispatch {
namespace {

const QString kProviders = QStringLiteral(CARD_PROVIDERS_DIR);
const QString kFirmy = u"XJQDataBaseFirmy.so"_s;
const QString kKontrahenci = u"XJQDataBaseKontrahenci.so"_s;

QString Provider(const QString& folder, const QString& name) {
  return kProviders + u'/' + folder + u'/' + name;
}

class CardDispatcherTest : public ::testing::Test {
 protected:
  // A copy of the provider in the own folder, or in a folder of its own
  // (a path the registry names); answers its path.
  QString Put(const QString& folder, const QString& name, const QString& into = {}) {
    const QString target = into.isEmpty() ? own_.path() : other_.filePath(into);
    QDir().mkpath(target);
    const QString path = target + u'/' + name;
    EXPECT_TRUE(QFile::copy(Provider(folder, name), path)) << path.toStdString();
    return path;
  }
  QString Own() const { return own_.path() + u'/'; }
  QStringList Symbols() const {
    QStringList symbols;
    for (const TDBListItemRecord& record : dispatcher_.DBList())
      symbols.append(record.DBSymbol);
    return symbols;
  }
  // The tag of the provider that served the interface; 0 for none.
  int32_t ServedBy(const char* getter, const QString& symbol) {
    IInterface* intf = dispatcher_.GetIntf(getter, symbol);
    if (intf == nullptr)
      return 0;
    auto* test = static_cast<fixtures::ITestProviderIntf*>(intf);
    const int32_t tag = test->ProviderTag();
    EXPECT_STREQ(test->Getter(), getter);
    EXPECT_EQ(QString::fromUtf16(test->DataBaseID()), symbol);
    intf->_Release();
    return tag;
  }

  QTemporaryDir own_;
  QTemporaryDir other_;
  TCardDispatcher dispatcher_;
};

TEST_F(CardDispatcherTest, ListsTheDatabasesOfTheOwnFolderAndForwardsToTheirProvider) {
  Put(u"a"_s, kFirmy);
  Put(u"b"_s, kKontrahenci);
  // The dispatcher's own name is no provider.
  QFile self(own_.filePath(u"xjqdatabase.so"_s));
  ASSERT_TRUE(self.open(QIODevice::WriteOnly));
  self.close();
  dispatcher_.ScanProviders(Own(), {});

  EXPECT_EQ(Symbols(), (QStringList{u"FIRMY"_s, u"PRACOWNICY"_s, u"KONTRAHENCI"_s}));
  EXPECT_TRUE(dispatcher_.Libs().empty()) << "the scan leaves no provider loaded";
  QString symbol, caption;
  EXPECT_TRUE(dispatcher_.DBListItem(1, symbol, caption));
  EXPECT_EQ(symbol, u"PRACOWNICY"_s);
  EXPECT_EQ(caption, u"Kartoteka pracowników"_s);
  for (const int32_t index : {-1, 3}) {
    EXPECT_FALSE(dispatcher_.DBListItem(index, symbol, caption)) << index;
    EXPECT_TRUE(symbol.isEmpty() && caption.isEmpty()) << index;
  }

  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"kontrahenci"_s), 2) << "letter case does not count";
  EXPECT_EQ(ServedBy(kGetBlankorIntf02, u"FIRMY"_s), 1);
  EXPECT_EQ(ServedBy(kGetOstrevoIntf, u"FIRMY"_s), 0) << "a getter the provider lacks";
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"NIEZNANA"_s), 0);
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"KONTRAHENCI"_s), 2);
  EXPECT_EQ(dispatcher_.Libs().size(), 2u)
      << "one load per symbol asked, the second from the cache";
}

TEST_F(CardDispatcherTest, OfTwoSameNamedProvidersTheLowerVersionIsUsed) {
  const struct {
    const char* what;
    QString registryCopy;
    int32_t servedBy;
  } cases[] = {
      {"a higher registry copy", u"a_newer"_s, 1},
      {"a lower registry copy", u"a_older"_s, 4},
  };
  for (const auto& c : cases) {
    QTemporaryDir own;
    ASSERT_TRUE(QFile::copy(Provider(u"a"_s, kFirmy), own.filePath(kFirmy)));
    const QString registry = Put(c.registryCopy, kFirmy, c.registryCopy);
    dispatcher_.ScanProviders(own.path() + u'/', {registry});
    EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"FIRMY"_s), c.servedBy) << c.what;
    QString symbol, caption;
    EXPECT_TRUE(dispatcher_.DBListItem(0, symbol, caption))
        << c.what << ": a file of that name lies in the own folder";
  }
}

TEST_F(CardDispatcherTest, TakesOnlyRegistryPathsOfProvidersThatExist) {
  const QString kontrahenci = Put(u"b"_s, kKontrahenci, u"rejestr"_s);
  const QString dispatcherItself = other_.filePath(u"libXJQDataBase.so"_s);
  QFile::copy(Provider(u"b"_s, kKontrahenci), dispatcherItself);
  dispatcher_.ScanProviders(
      Own(), {dispatcherItself, other_.filePath(u"brak.so"_s),
              u"rejestr/XJQDataBaseKontrahenci.so"_s, kontrahenci, kontrahenci.toUpper()});
  EXPECT_EQ(Symbols(), QStringList{u"KONTRAHENCI"_s})
      << "not the dispatcher, a missing file, a relative path or the same path twice";
  QString symbol, caption;
  EXPECT_FALSE(dispatcher_.DBListItem(0, symbol, caption)) << "its file is not beside";
  EXPECT_EQ(symbol, u"KONTRAHENCI"_s);
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"KONTRAHENCI"_s), 2);
}

TEST_F(CardDispatcherTest, SkipsBrokenProvidersWithTheirErrorForGetLastError) {
  QString text, link;
  const struct {
    const char* what;
    std::function<void()> put;
    QString named;
  } cases[] = {
      {"no list item", [&] { Put(u"bad"_s, u"XJQDataBaseBezListy.so"_s); }, u"nie udostępnia"_s},
      {"a count of garbage", [&] { Put(u"bad"_s, u"XJQDataBaseSmieci.so"_s); }, u"liczbę"_s},
      {"a damaged file",
       [&] {
         QFile damaged(own_.filePath(u"XJQDataBaseZepsuta.so"_s));
         ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
         damaged.write("to nie jest biblioteka");
       },
       u"Wystąpił błąd nr"_s},
  };
  for (const auto& c : cases) {
    for (const QString& file : QDir(own_.path()).entryList(QDir::Files))
      QFile::remove(own_.filePath(file));
    Put(u"b"_s, kKontrahenci);
    c.put();
    dispatcher_.ScanProviders(Own(), {});
    EXPECT_EQ(Symbols(), QStringList{u"KONTRAHENCI"_s}) << c.what;
    EXPECT_TRUE(dispatcher_.GetLastError(1, u"KONTRAHENCI"_s, text, link)) << c.what;
    EXPECT_TRUE(text.contains(c.named)) << c.what << ": " << text.toStdString();
  }
}

TEST_F(CardDispatcherTest, GetLastErrorAsksTheLoadedProviders) {
  Put(u"a"_s, kFirmy);
  dispatcher_.ScanProviders(Own(), {});
  QString text = u"stary"_s, link = u"stary"_s;
  EXPECT_FALSE(dispatcher_.GetLastError(7, u"FIRMY"_s, text, link)) << "no provider loaded yet";
  EXPECT_TRUE(text.isEmpty() && link.isEmpty());
  ASSERT_EQ(ServedBy(kGetKartotekaIntf, u"FIRMY"_s), 1);
  EXPECT_TRUE(dispatcher_.GetLastError(7, u"FIRMY"_s, text, link));
  EXPECT_EQ(text, u"Błąd dostawcy A"_s);
  EXPECT_EQ(link, u"https://pomoc.example/A"_s);
  EXPECT_FALSE(dispatcher_.GetLastError(1, u"FIRMY"_s, text, link)) << "an error it does not know";
}

// The deliverable itself, loaded as a calling program loads it, with two
// providers beside it.
TEST(XJQDataBaseLibrary, ListsAndForwardsThroughItsExports) {
  QTemporaryDir folder, registry;
  qputenv("BLANKOR_REGISTRY_DIR", QFile::encodeName(registry.path()));
  const QString library = folder.filePath(u"libXJQDataBase.so"_s);
  ASSERT_TRUE(QFile::copy(QStringLiteral(XJQDATABASE_SO), library));
  ASSERT_TRUE(QFile::copy(Provider(u"a"_s, kFirmy), folder.filePath(kFirmy)));
  ASSERT_TRUE(QFile::copy(Provider(u"b"_s, kKontrahenci), folder.filePath(kKontrahenci)));

  void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(handle) << dlerror();
  const auto count = reinterpret_cast<TDBListCount>(dlsym(handle, kDBListCount));
  const auto item = reinterpret_cast<TDispatcherDBListItem>(dlsym(handle, kDBListItem));
  const auto kartoteka = reinterpret_cast<TGetDBIntf>(dlsym(handle, kGetKartotekaIntf));
  const auto lastError = reinterpret_cast<TGetLastError>(dlsym(handle, kGetLastError));
  ASSERT_TRUE(count && item && kartoteka && lastError);
  EXPECT_EQ(dlsym(handle, "ScanProviders"), nullptr) << "only the exports are seen";

  EXPECT_EQ(count(), 3);
  BSTR symbol = nullptr, caption = nullptr;
  EXPECT_EQ(item(2, &symbol, &caption), kLongTrue);
  EXPECT_EQ(platform::TakeBSTR(symbol), u"KONTRAHENCI"_s);
  EXPECT_EQ(platform::TakeBSTR(caption), u"Kontrahenci"_s);

  IInterface* intf = nullptr;
  kartoteka(u"KONTRAHENCI", &intf);
  ASSERT_TRUE(intf);
  EXPECT_EQ(static_cast<fixtures::ITestProviderIntf*>(intf)->ProviderTag(), 2);
  kartoteka(u"NIEZNANA", &intf);
  EXPECT_EQ(intf, nullptr) << "the old interface released, none for an unknown symbol";

  BSTR text = nullptr, link = nullptr;
  EXPECT_EQ(lastError(7, u"KONTRAHENCI", &text, &link), kLongTrue);
  EXPECT_EQ(platform::TakeBSTR(text), u"Błąd dostawcy B"_s);
  platform::TakeBSTR(link);
  dlclose(handle);
  qunsetenv("BLANKOR_REGISTRY_DIR");
}

}  // namespace
}  // namespace blankor::carddispatch
