/*
 * Checks the card dispatcher in two ways: as an object called directly, and as a shared library
 * opened with dlopen and used through its exports. Both ways copy ready-built provider libraries
 * into temporary folders, let the dispatcher scan them and read the tag of the interface it hands
 * out, which tells the provider that served it. Order matters: the files lie in place before the
 * scan, and the reasons a scan has gathered are given only after an interface was asked for in
 * vain.
 */
#include "carddispatch/card_dispatcher.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "card_providers/test_provider_intf.h"
#include "core/ini/registry.h"
#include "platform/registry_hives.h"
#include "platform/wide_text.h"

using namespace Qt::StringLiterals;

namespace blankor::carddispatch {
namespace {

// Each variant has a subfolder of its own, so one file name can exist several times: a, a_newer
// and a_older each hold XJQDataBaseFirmy.so.
const QString kProviders = QStringLiteral(CARD_PROVIDERS_DIR);
const QString kFirmy = u"XJQDataBaseFirmy.so"_s;
const QString kKontrahenci = u"XJQDataBaseKontrahenci.so"_s;

QString Provider(const QString& folder, const QString& name) {
  return kProviders + u'/' + folder + u'/' + name;
}

// GoogleTest builds this object anew for each test, so the folders and the dispatcher start empty.
// dispatcher_ is declared last and thus destroyed first, while the folders with its providers
// still exist.
class CardDispatcherTest : public ::testing::Test {
 protected:
  // A copy of the provider in the own folder, or in a folder of its own
  // (a path the registry names); answers its path.
  QString Put(const QString& folder, const QString& name, const QString& into = {}) {
    // Without `into` the copy goes to the folder that Own() names for the scan; with it, to a
    // subfolder the scan reaches only through a path given to it.
    const QString target = into.isEmpty() ? own_.path() : other_.filePath(into);
    QDir().mkpath(target);
    const QString path = target + u'/' + name;
    // QFile::copy does not overwrite, so a second Put of one name into one folder fails here.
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
    // The reference handed out belongs to the caller. The cast below holds only because the
    // providers copied here are the fixtures, which implement ITestProviderIntf.
    IInterface* intf = dispatcher_.GetIntf(getter, symbol);
    if (intf == nullptr)
      return 0;
    auto* test = static_cast<fixtures::ITestProviderIntf*>(intf);
    const int32_t tag = test->ProviderTag();
    EXPECT_STREQ(test->Getter(), getter);
    // The provider gets the symbol in the asker's spelling: a request for kontrahenci must show up
    // there in lower case, though the list holds KONTRAHENCI.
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
  // Three databases make 0 to 2 the valid indexes, so -1 and 3 are the nearest misses. Both
  // strings still hold the texts of index 1 at first, so the check also shows that a miss clears
  // them.
  for (const int32_t index : {-1, 3}) {
    EXPECT_FALSE(dispatcher_.DBListItem(index, symbol, caption)) << index;
    EXPECT_TRUE(symbol.isEmpty() && caption.isEmpty()) << index;
  }

  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"kontrahenci"_s), 2) << "letter case does not count";
  EXPECT_EQ(ServedBy(kGetBlankorIntf02, u"FIRMY"_s), 1);
  EXPECT_EQ(ServedBy(kGetOstrevoIntf, u"FIRMY"_s), 0) << "a getter the provider lacks";
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"NIEZNANA"_s), 0);
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"KONTRAHENCI"_s), 2);
  // Five requests leave two entries: kontrahenci and KONTRAHENCI share one, FIRMY has the other,
  // and neither the absent getter nor NIEZNANA adds any.
  EXPECT_EQ(dispatcher_.Libs().size(), 2u)
      << "one load per symbol asked, the second from the cache";
}

// The tags tell the copies apart: 1 is the one from a, 4 the one from a_older. Where the file lies
// does not decide; the lower version wins from either side.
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
    // The same dispatcher scans again in the second case, after it has served FIRMY in the first.
    // The new scan must supersede that provider, or the tag would stay 1 instead of 4.
    dispatcher_.ScanProviders(own.path() + u'/', {registry});
    EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"FIRMY"_s), c.servedBy) << c.what;
    QString symbol, caption;
    // True goes by the file name: in the second case the registry's copy serves, yet the file of
    // that name in the own folder makes the database count as its own.
    EXPECT_TRUE(dispatcher_.DBListItem(0, symbol, caption))
        << c.what << ": a file of that name lies in the own folder";
  }
}

TEST_F(CardDispatcherTest, TakesOnlyRegistryPathsOfProvidersThatExist) {
  const QString kontrahenci = Put(u"b"_s, kKontrahenci, u"rejestr"_s);
  // A real provider under the dispatcher's name, so that it cannot be dropped merely for failing
  // to load.
  const QString dispatcherItself = other_.filePath(u"libXJQDataBase.so"_s);
  QFile::copy(Provider(u"b"_s, kKontrahenci), dispatcherItself);
  dispatcher_.ScanProviders(
      Own(), {dispatcherItself, other_.filePath(u"brak.so"_s),
              u"rejestr/XJQDataBaseKontrahenci.so"_s, kontrahenci, kontrahenci.toUpper()});
  EXPECT_EQ(Symbols(), QStringList{u"KONTRAHENCI"_s})
      << "not the dispatcher, a missing file, a relative path or the same path twice";
  QString symbol, caption;
  // False has two meanings: for an index out of range both texts come back empty, while for a
  // database whose provider lies elsewhere the symbol is still filled in.
  EXPECT_FALSE(dispatcher_.DBListItem(0, symbol, caption)) << "its file is not beside";
  EXPECT_EQ(symbol, u"KONTRAHENCI"_s);
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"KONTRAHENCI"_s), 2);
}

// The scan's reasons wait for a request they may explain: before any
// interface request GetLastError has nothing to say.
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
      {"an initialisation that throws", [&] { Put(u"throws"_s, u"XJQDataBaseAwariaStartu.so"_s); },
       u"Wystąpił błąd nr 8 w otwarciu biblioteki: \""_s + Own() +
           u"XJQDataBaseAwariaStartu.so\" o treści: \"inicjalizacja biblioteki zgłosiła "
           u"wyjątek: awaria dostawcy w load\""_s},
      {"a count that throws", [&] { Put(u"throws"_s, u"XJQDataBaseAwariaListy.so"_s); },
       u"zgłosiła wyjątek w DBListCount: awaria dostawcy w count"_s},
  };
  for (const auto& c : cases) {
    // The cases share the folder: a leftover would bring its own reason into the next case, and
    // the copy of kKontrahenci would be refused.
    for (const QString& file : QDir(own_.path()).entryList(QDir::Files))
      QFile::remove(own_.filePath(file));
    Put(u"b"_s, kKontrahenci);
    c.put();
    dispatcher_.ScanProviders(Own(), {});
    EXPECT_EQ(Symbols(), QStringList{u"KONTRAHENCI"_s}) << c.what;
    // The scan has already met the error here, but no request has failed yet. The request for BRAK
    // below changes that, and the same GetLastError call then answers.
    EXPECT_FALSE(dispatcher_.GetLastError(1, u"BRAK"_s, text, link)) << c.what;
    EXPECT_TRUE(text.isEmpty() && link.isEmpty()) << c.what;
    EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"BRAK"_s), 0) << c.what;
    EXPECT_TRUE(dispatcher_.GetLastError(1, u"BRAK"_s, text, link)) << c.what;
    EXPECT_TRUE(text.contains(c.named)) << c.what << ": " << text.toStdString();
    EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"KONTRAHENCI"_s), 2) << c.what;
    EXPECT_FALSE(dispatcher_.GetLastError(1, u"KONTRAHENCI"_s, text, link))
        << c.what << ": a request that was served has no reason";
  }
}

TEST_F(CardDispatcherTest, AGetterThatThrowsGivesNoInterfaceAndItsReason) {
  const QString path = Put(u"throws"_s, u"XJQDataBaseAwariaInterfejsu.so"_s);
  dispatcher_.ScanProviders(Own(), {});
  // Listing works for this provider and only its getter throws, so the database is offered and the
  // failure shows at the request.
  ASSERT_EQ(Symbols(), QStringList{u"INTERFEJS"_s});
  EXPECT_EQ(ServedBy(kGetKartotekaIntf, u"INTERFEJS"_s), 0);
  QString text, link;
  // Its own GetLastError throws too: it is passed over.
  EXPECT_TRUE(dispatcher_.GetLastError(7, u"INTERFEJS"_s, text, link));
  EXPECT_EQ(text, u"Biblioteka \""_s + path +
                      u"\" zgłosiła wyjątek w GetKartotekaIntf: awaria dostawcy w getter"_s);
  EXPECT_TRUE(link.isEmpty());
}

TEST_F(CardDispatcherTest, GetLastErrorAsksTheLoadedProviders) {
  Put(u"a"_s, kFirmy);
  dispatcher_.ScanProviders(Own(), {});
  // Old contents, to show that GetLastError clears both texts even when it answers false.
  QString text = u"stary"_s, link = u"stary"_s;
  EXPECT_FALSE(dispatcher_.GetLastError(7, u"FIRMY"_s, text, link)) << "no provider loaded yet";
  EXPECT_TRUE(text.isEmpty() && link.isEmpty());
  // Asking for the interface loads the provider and leaves it loaded, which is what lets
  // GetLastError pass code 7 on to it.
  ASSERT_EQ(ServedBy(kGetKartotekaIntf, u"FIRMY"_s), 1);
  EXPECT_TRUE(dispatcher_.GetLastError(7, u"FIRMY"_s, text, link));
  EXPECT_EQ(text, u"Błąd dostawcy A"_s);
  EXPECT_EQ(link, u"https://pomoc.example/A"_s);
  EXPECT_FALSE(dispatcher_.GetLastError(1, u"FIRMY"_s, text, link)) << "an error it does not know";
}

// The deliverable itself, loaded as a calling program loads it, from a
// folder of its own with providers beside it and a registry of the test's.
class XJQDataBaseLibrary : public ::testing::Test {
 protected:
  // saved_ already holds the former locations when this body runs. Both settings are made before a
  // test loads the library, so they are there whether it looks during dlopen or at its first call.
  XJQDataBaseLibrary() {
    qputenv("BLANKOR_REGISTRY_DIR", QFile::encodeName(registry_.path()));
    platform::SetRegistryLocations(
        {registry_.filePath(u"machine"_s), registry_.filePath(u"user"_s), false});
  }
  // Closing waits until the test body is over, when its local folders are already deleted; on
  // Linux a mapped library outlives its removed file.
  ~XJQDataBaseLibrary() override {
    for (void* handle : handles_)
      dlclose(handle);
    platform::SetRegistryLocations(saved_);
    qunsetenv("BLANKOR_REGISTRY_DIR");
  }

  // Beside the library in `folder`; answers its path.
  static QString Beside(const QTemporaryDir& folder, const QString& from, const QString& name) {
    const QString path = folder.filePath(name);
    EXPECT_TRUE(QFile::copy(Provider(from, name), path)) << path.toStdString();
    return path;
  }
  // The registry's list of providers.
  static void ListInRegistry(const QStringList& paths) {
    core::TRegIniFile registry(u"Software\\Mervant\\DLLs"_s);
    // Without this a shorter list would leave higher-numbered names of the one before, since
    // entries are written as Dostawca0, Dostawca1 and so on.
    registry.EraseSection(u"DBs"_s);
    for (qsizetype i = 0; i < paths.size(); ++i)
      registry.WriteString(u"DBs"_s, u"Dostawca"_s + QString::number(i), paths[i]);
  }
  // The library copied into `folder` and loaded from there.
  void* Load(const QTemporaryDir& folder) {
    // The library looks for providers beside itself, so it must lie in `folder`. A copy also gives
    // dlopen another file, hence a fresh instance with its own state, where the same path would
    // give back the one already loaded.
    const QString library = folder.filePath(u"libXJQDataBase.so"_s);
    EXPECT_TRUE(QFile::copy(QStringLiteral(XJQDATABASE_SO), library));
    // RTLD_NOW makes an unresolved symbol fail here and not in some later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of libraries loaded afterwards.
    void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_TRUE(handle) << dlerror();
    if (handle != nullptr)
      handles_.push_back(handle);
    return handle;
  }
  template <class T>
  static T Fn(void* handle, const char* name) {
    // Nothing checks T against the export, so the caller must name the right type; a missing
    // export gives null, which must not be called.
    return reinterpret_cast<T>(dlsym(handle, name));
  }
  // The symbols the library lists, each with its DBListItem answer.
  static QStringList Listed(void* handle) {
    const auto count = Fn<TDBListCount>(handle, kDBListCount);
    const auto item = Fn<TDispatcherDBListItem>(handle, kDBListItem);
    QStringList listed;
    for (int32_t i = 0; i < count(); ++i) {
      BSTR symbol = nullptr, caption = nullptr;
      const bool own = item(i, &symbol, &caption) != 0;
      // A zero answer marks a database whose provider is not beside the library; the suffix lets
      // one list check both symbol and answer.
      listed.append(platform::TakeBSTR(symbol) + (own ? u""_s : u" (obcy)"_s));
      platform::TakeBSTR(caption);
    }
    return listed;
  }
  // The tag of the provider that served the symbol; 0 for none.
  static int32_t ServedBy(void* handle, const char16_t* symbol) {
    IInterface* intf = nullptr;
    Fn<TGetDBIntf>(handle, kGetKartotekaIntf)(symbol, &intf);
    if (intf == nullptr)
      return 0;
    const int32_t tag = static_cast<fixtures::ITestProviderIntf*>(intf)->ProviderTag();
    intf->_Release();
    return tag;
  }
  static std::pair<bool, QString> LastError(void* handle, int32_t code, const char16_t* symbol) {
    BSTR text = nullptr, link = nullptr;
    const bool answered = Fn<TGetLastError>(handle, kGetLastError)(code, symbol, &text, &link) != 0;
    platform::TakeBSTR(link);
    return {answered, platform::TakeBSTR(text)};
  }

  QTemporaryDir registry_;
  const platform::TRegistryLocations saved_ = platform::RegistryLocations();
  std::vector<void*> handles_;
};

TEST_F(XJQDataBaseLibrary, ListsAndForwardsThroughItsExports) {
  QTemporaryDir folder;
  Beside(folder, u"a"_s, kFirmy);
  Beside(folder, u"b"_s, kKontrahenci);
  void* handle = Load(folder);
  ASSERT_TRUE(handle);
  EXPECT_EQ(dlsym(handle, "ScanProviders"), nullptr) << "only the exports are seen";
  EXPECT_EQ(LastError(handle, 7, u"KONTRAHENCI"), std::pair(false, QString()))
      << "before any interface request";

  EXPECT_EQ(Listed(handle), (QStringList{u"FIRMY"_s, u"PRACOWNICY"_s, u"KONTRAHENCI"_s}));
  IInterface* intf = nullptr;
  Fn<TGetDBIntf>(handle, kGetKartotekaIntf)(u"KONTRAHENCI", &intf);
  ASSERT_TRUE(intf);
  EXPECT_EQ(static_cast<fixtures::ITestProviderIntf*>(intf)->ProviderTag(), 2);
  // `intf` still holds the first interface: the export itself must release it and store null, so
  // no _Release follows here.
  Fn<TGetDBIntf>(handle, kGetKartotekaIntf)(u"NIEZNANA", &intf);
  EXPECT_EQ(intf, nullptr) << "the old interface released, none for an unknown symbol";
  EXPECT_EQ(LastError(handle, 7, u"KONTRAHENCI"), std::pair(true, u"Błąd dostawcy B"_s));
}

// The registry's providers join those beside the library; of two of one
// name the lower version serves, and one found only there is not the
// library's own.
TEST_F(XJQDataBaseLibrary, TakesTheRegistrysProviders) {
  QTemporaryDir elsewhere;
  const QString kontrahenci = Beside(elsewhere, u"b"_s, kKontrahenci);
  const struct {
    const char* what;
    QString registryCopy;
    int32_t servedBy;
    QStringList listed;
  } cases[] = {
      {"a higher registry copy",
       u"a_newer"_s,
       1,
       {u"FIRMY"_s, u"PRACOWNICY"_s, u"KONTRAHENCI (obcy)"_s}},
      // A file of its name lies beside the library.
      {"a lower registry copy", u"a_older"_s, 4, {u"FIRMY"_s, u"KONTRAHENCI (obcy)"_s}},
  };
  for (const auto& c : cases) {
    QTemporaryDir folder, copy;
    Beside(folder, u"a"_s, kFirmy);
    ListInRegistry({Beside(copy, c.registryCopy, kFirmy), kontrahenci});
    void* handle = Load(folder);
    ASSERT_TRUE(handle);
    // The listing comes from the copy that wins: the older one has no PRACOWNICY, so only FIRMY
    // remains of it.
    EXPECT_EQ(Listed(handle), c.listed) << c.what;
    EXPECT_EQ(ServedBy(handle, u"FIRMY"), c.servedBy) << c.what;
    EXPECT_EQ(ServedBy(handle, u"KONTRAHENCI"), 2) << c.what;
  }
}

// Nothing a provider throws leaves an export.
TEST_F(XJQDataBaseLibrary, ProvidersThatThrowAreSkipped) {
  QTemporaryDir folder;
  Beside(folder, u"b"_s, kKontrahenci);
  Beside(folder, u"throws"_s, u"XJQDataBaseAwariaListy.so"_s);
  const QString getter = Beside(folder, u"throws"_s, u"XJQDataBaseAwariaInterfejsu.so"_s);
  void* handle = Load(folder);
  ASSERT_TRUE(handle);
  QStringList listed = Listed(handle);
  // What is listed matters here, not the order in which the files were scanned.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{u"INTERFEJS"_s, u"KONTRAHENCI"_s}));
  EXPECT_EQ(ServedBy(handle, u"INTERFEJS"), 0);
  EXPECT_EQ(
      LastError(handle, 7, u"INTERFEJS"),
      std::pair(true, u"Biblioteka \""_s + getter +
                          u"\" zgłosiła wyjątek w GetKartotekaIntf: awaria dostawcy w getter"_s));
  // LISTA is not among the listed. The refused request comes first because the reasons kept from
  // the scan are given only after one.
  EXPECT_EQ(ServedBy(handle, u"LISTA"), 0);
  EXPECT_TRUE(LastError(handle, 1, u"LISTA").second.contains(u"w DBListCount: awaria dostawcy"_s));
}

}  // namespace
}  // namespace blankor::carddispatch
