/*
 * Loads real driver libraries, copied under the names each test needs, to check how the shell
 * chooses, binds, lists and releases its database, card file and import modules. A test first
 * fills services_ or the registry and then calls Rec(), which reads them when a manager or list is
 * first needed. The database has a built-in store to fall back on in some cases, the card file has
 * none. Failures arrive as exceptions, as message boxes or as reports, and the tests fix which one
 * belongs to which case.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>

#include "fixture_driver_intf.h"
#include "platform/wide_text.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace blankor::shell::testing_support {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// RTLD_NOLOAD makes dlopen answer only for a library that is already resident, so asking does not
// load it. A successful answer still adds a reference, which dlclose gives back; without that the
// check itself would keep the library loaded and spoil the later unloading checks.
bool IsLoaded(const QString& path) {
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr)
    dlclose(handle);
  return handle != nullptr;
}

// The result is null for a manager that did not come from the fixture driver, which is how the
// tests tell the built-in store from a wrapped one.
IntfPtr<fixtures::IFixtureDBManager> AsFixture(const IntfPtr<IInterface>& manager) {
  return manager.Query<fixtures::IFixtureDBManager>();
}

// Only for managers of the fixture driver: the queried interface is used without a check for null.
QString InitParamsOf(const IntfPtr<IInterface>& manager) {
  return platform::TakeBSTR(AsFixture(manager)->InitParams());
}

QStringList Captions(const TDLLsList& list) {
  QStringList captions;
  for (const TRDLLsList& entry : list)
    captions.append(entry.Caption);
  return captions;
}

using DBManagerTest = ShellTest;

TEST_F(DBManagerTest, WithoutDriverLibraryTheBuiltInStoreServesAlone) {
  const IntfPtr<IInterface> manager = Rec().GetDBManager();
  // The cast has no check at run time. It holds because no driver library is configured, so the
  // manager can only be the built-in store.
  auto* store = static_cast<BuiltInStore*>(manager.get());
  EXPECT_EQ(store->initParams, u"TXT"_s);
  EXPECT_EQ(store->dataBaseName, u"Blankor.DTA"_s);
  EXPECT_TRUE(store->dictInRegistry);
  EXPECT_EQ(Rec().GetDBManager(), manager) << "made once";
  EXPECT_EQ(builtInStoresMade, 1);
}

// The driver library gets the built-in store as its system manager and
// the parameters kept under its id, which it may change.
TEST_F(DBManagerTest, DriverEntryChosenBySymbolWrapsTheBuiltInStore) {
  services_.dbDLL = Install(FIXTURE_DRIVER, u"baza.so"_s);
  services_.dbSymbol = u"sql"_s;
  // Parameters are kept under the library's file name without its folder, an underscore and the
  // symbol as configured: "baza.so" and "sql" give "baza.so_sql".
  services_.dbParams[u"baza.so_sql"_s] = u"host=lokalny"_s;
  const IntfPtr<IInterface> manager = Rec().GetDBManager();
  ASSERT_TRUE(AsFixture(manager));
  // The symbol was configured in small letters and still finds the entry whose parameters read
  // "SQL".
  EXPECT_EQ(InitParamsOf(manager), u"SQL"_s);
  // Empty names ask for the built-in store, and the answer is the very object the driver was
  // given, not a second one.
  EXPECT_EQ(AsFixture(manager)->System(), Rec().OpenDBManagerFor(QString(), QString()).get());
  EXPECT_EQ(services_.dbParams[u"baza.so_sql"_s], u"host=lokalny;seen"_s);
  EXPECT_TRUE(IsLoaded(services_.dbDLL));

  // The parameters dialog asking for the loaded library and the current
  // symbol gets the manager in use.
  EXPECT_EQ(Rec().OpenDBManagerFor(services_.dbDLL, u"sql"_s), manager);
  // Another symbol of the same library is a manager of its own.
  const IntfPtr<IInterface> other = Rec().OpenDBManagerFor(services_.dbDLL, u"TXT2"_s);
  EXPECT_EQ(InitParamsOf(other), u"TXT2"_s);
  EXPECT_NE(other, manager);
  // The store underneath keeps its own "TXT"; the driver's "SQL" is not passed down to it.
  EXPECT_EQ(static_cast<BuiltInStore*>(AsFixture(manager)->System())->initParams, u"TXT"_s);
}

TEST_F(DBManagerTest, NoEntryNamingTheSymbolLeavesTheBuiltInStore) {
  services_.dbDLL = Install(FIXTURE_DRIVER, u"baza.so"_s);
  // The library is a proper driver, but none of its entries answers to this symbol. That is no
  // error: the built-in store serves, unlike the cases below where the library itself fails.
  services_.dbSymbol = u"MYSQLADO"_s;
  const IntfPtr<IInterface> manager = Rec().GetDBManager();
  EXPECT_FALSE(AsFixture(manager));
  EXPECT_EQ(static_cast<BuiltInStore*>(manager.get())->initParams, u"TXT"_s);
}

// A configured name without a folder is the program folder's, never one
// the current folder or the search order would give.
TEST_F(DBManagerTest, RelativeNameIsTakenFromTheProgramFolder) {
  Install(FIXTURE_DRIVER, u"baza.so"_s);
  services_.dbDLL = u"DLLs/baza.so"_s;
  services_.dbSymbol = u"TXT2"_s;
  EXPECT_EQ(InitParamsOf(Rec().GetDBManager()), u"TXT2"_s);
}

// One way for a configured library to fail, with what the caller then sees. The message holds %1
// where the library's path goes, and versionError tells which exception type carries it.
struct LoadFailure {
  const char* built;  // null: no file at all
  const char* symbol;
  const char* message;
  bool versionError;
  // A library whose initialisation threw stays with the system half made;
  // one whose entry failed stays loaded for the next attempt.
  bool unloaded;
};

class DBManagerFailureTest : public ShellTest, public ::testing::WithParamInterface<LoadFailure> {};

// Each failure names the library; the program can go on with the error.
TEST_P(DBManagerFailureTest, RaisesNamingTheLibrary) {
  const LoadFailure failure = GetParam();
  services_.dbDLL =
      failure.built != nullptr ? Install(failure.built, u"baza.so"_s) : DLLsDir() + u"/brak.so"_s;
  services_.dbSymbol = QString::fromUtf8(failure.symbol);
  // VersionException has to be caught first, because it is a platform::Exception too: the last
  // check of this test expects that base type even for the old driver. With the handlers swapped
  // the broader one would take it and the version case would fail.
  try {
    Rec().GetDBManager();
    ADD_FAILURE() << "no error";
  } catch (const VersionException& error) {
    EXPECT_TRUE(failure.versionError);
    EXPECT_EQ(error.Message(), QString::fromUtf8(failure.message).arg(services_.dbDLL));
  } catch (const platform::Exception& error) {
    EXPECT_FALSE(failure.versionError);
    EXPECT_EQ(error.Message(), QString::fromUtf8(failure.message).arg(services_.dbDLL));
  }
  // For the case without a file this holds by itself, as nothing could be loaded.
  EXPECT_EQ(IsLoaded(services_.dbDLL), !failure.unloaded);
  EXPECT_THROW(Rec().GetDBManager(), platform::Exception)
      << "the built-in store does not stand in for the library the next time";
}

// The first and third cases raise the same message but differ in what stays behind: nothing for
// the missing file, a resident library for the one that threw while loading.
INSTANTIATE_TEST_SUITE_P(
    Failures, DBManagerFailureTest,
    ::testing::Values(
        LoadFailure{nullptr, "SQL", "Nie znaleziono modułu sterownika bazy danych: %1.", false,
                    true},
        LoadFailure{FIXTURE_DRIVER_OLD, "SQL",
                    "Program wymaga modułu bazy danych %1 w wersji nie mniejszej od 1.3.3.0.", true,
                    true},
        LoadFailure{FIXTURE_DRIVER_THROWS_AT_LOAD, "SQL",
                    "Nie znaleziono modułu sterownika bazy danych: %1.", false, false},
        LoadFailure{FIXTURE_DRIVER_THROWS_IN_ENTRY, "SQL",
                    "Błąd w bibliotece \"%1\": wejście sterownika zawiodło.", false, false}),
    ::blankor::test::TCaseNumber());

TEST_F(DBManagerTest, MissingLibraryShowsNoBoxButOneThatThrowsAtLoadDoes) {
  services_.dbDLL = DLLsDir() + u"/brak.so"_s;
  EXPECT_THROW(Rec().GetDBManager(), platform::Exception);
  EXPECT_TRUE(boxes_.shown().isEmpty());

  // The record is made anew so that the second library is tried from a clean start. The boxes are
  // collected across both halves, so the single box found below belongs to the second.
  FreeGlobalRec();
  services_.dbDLL = Install(FIXTURE_DRIVER_THROWS_AT_LOAD, u"zly.so"_s);
  EXPECT_THROW(Rec().GetDBManager(), platform::Exception);
  ASSERT_EQ(boxes_.shown().size(), 1);
  EXPECT_EQ(boxes_.shown()[0].caption, u"Błąd !"_s);
  EXPECT_THAT(boxes_.shown()[0].text.toStdString(),
              HasSubstr("w otwarciu biblioteki: \"" + services_.dbDLL.toStdString() + "\""));
}

// A library that loads but offers no driver interface is the mild case: the caller gets the
// built-in store and no exception, and the report is the only trace.
TEST_F(DBManagerTest, LibraryThatIsNotADriverIsReportedAndTheBuiltInStoreServes) {
  services_.dbDLL = Install(FIXTURE_NOT_A_DRIVER, u"inna.so"_s);
  const IntfPtr<IInterface> manager = Rec().GetDBManager();
  EXPECT_EQ(static_cast<BuiltInStore*>(manager.get())->initParams, u"TXT"_s);
  EXPECT_THAT(Reports().join(u'\n').toStdString(),
              HasSubstr("\"" + services_.dbDLL.toStdString() + "\" nie jest sterownikiem"));
}

TEST_F(DBManagerTest, FreeingUnloadsTheLibraryAndTheNextCallLoadsAgain) {
  services_.dbDLL = Install(FIXTURE_DRIVER, u"baza.so"_s);
  services_.dbSymbol = u"TXT2"_s;
  // The manager is deliberately not kept in a variable. Its code lies in the library, so a pointer
  // released after DBManagerFree would call into unloaded memory.
  Rec().GetDBManager();
  Rec().DBManagerFree();
  EXPECT_FALSE(IsLoaded(services_.dbDLL));
  EXPECT_EQ(InitParamsOf(Rec().GetDBManager()), u"TXT2"_s);
}

// The flag has to be set before the first request; from then on both getters return null instead
// of building a manager during shutdown.
TEST_F(DBManagerTest, ClosingMakesNothing) {
  Rec().SetClosing(true);
  EXPECT_FALSE(Rec().GetDBManager());
  EXPECT_FALSE(Rec().GetKartManager());
  EXPECT_EQ(builtInStoresMade, 0);
}

// A file operation's store stands in for the store in use, nested ones
// too, and each goes again with its scope however the scope ends.
TEST_F(DBManagerTest, AReplacementStandsInForTheStoreUntilItsScopeEnds) {
  const IntfPtr<IInterface> program = Rec().GetDBManager();
  const IntfPtr<IInterface> file(core::New<BuiltInStore>());
  const IntfPtr<IInterface> inner(core::New<BuiltInStore>());
  try {
    // The replacements are undone in reverse order: the inner one at the end of its block, the
    // outer one while the exception unwinds the try block. Each puts back what it found, so the
    // file's store returns first and the program's after it.
    const TDBManagerReplacement outer(Rec(), file);
    EXPECT_EQ(Rec().GetDBManager(), file);
    {
      const TDBManagerReplacement nested(Rec(), inner);
      EXPECT_EQ(Rec().GetDBManager(), inner);
    }
    EXPECT_EQ(Rec().GetDBManager(), file);
    throw platform::Exception(u"przerwane"_s);
  } catch (const platform::Exception&) {
  }
  EXPECT_EQ(Rec().GetDBManager(), program);
  // The two stores made here with core::New are not counted; the one counted is the program's,
  // which was kept and not made again.
  EXPECT_EQ(builtInStoresMade, 1);
}

using KartManagerTest = ShellTest;

TEST_F(KartManagerTest, NoneWithoutACardFileLibrary) {
  EXPECT_FALSE(Rec().GetKartManager());
  EXPECT_FALSE(Rec().KartManagerLoaded());
}

TEST_F(KartManagerTest, SecondEntryNamingTheSymbolIsBoundWithItsParameters) {
  services_.kartDLL = Install(FIXTURE_DRIVER, u"kart.so"_s);
  services_.kartSymbol = u"KART_B"_s;
  // The entry turns its parameters into capabilities, so getting exactly Logins and Viewing back
  // proves that the text stored for this library and symbol reached it.
  services_.kartParams[u"kart.so_KART_B"_s] = u"caps=1025"_s;
  const IntfPtr<IKartManager_Intf> manager = Rec().GetKartManager();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(Rec().KartManagerLoaded());
  EXPECT_EQ(manager->GetCapabilities(), kart_caps::Logins | kart_caps::Viewing);
  EXPECT_EQ(Rec().GetKartManager(), manager);

  // The dialog's way of opening a library is separate from the manager in use, so trying an old
  // one raises the version error without replacing what GetKartManager returns.
  EXPECT_THROW(Rec().OpenKartManagerFor(Install(FIXTURE_DRIVER_OLD, u"stara.so"_s), u"KART_A"_s),
               VersionException);
  EXPECT_EQ(Rec().GetKartManager(), manager) << "the dialog's failure leaves the manager in use";
}

TEST_F(KartManagerTest, NoBuiltInCardFileForAnEmptyLibraryName) {
  services_.kartDLL = Install(FIXTURE_DRIVER, u"kart.so"_s);
  services_.kartSymbol = u"KART_A"_s;
  ASSERT_TRUE(Rec().GetKartManager());
  try {
    // Empty names mean the built-in store for the database, but here there is nothing they could
    // mean. The call raises an error even though a card file manager is already loaded.
    Rec().OpenKartManagerFor(QString(), QString());
    ADD_FAILURE() << "no error";
  } catch (const platform::Exception& error) {
    EXPECT_EQ(error.Message(), u"Nie znaleziono interfejsu modułu dostępu do kartotek."_s);
  }
}

using DriverListsTest = ShellTest;

// Portable mode: every library under "DLLs" is asked; one that is no
// driver, one that throws while listing and one that throws at load are
// reported by name, and the scan goes on.
TEST_F(DriverListsTest, PortableScanListsEveryDriverAndReportsTheRest) {
  // The driver lies one folder deeper than the others, so finding it shows that the scan goes into
  // subfolders.
  const QString driver = Install(FIXTURE_DRIVER, u"a/driver.so"_s);
  const QString notDriver = Install(FIXTURE_NOT_A_DRIVER, u"b_inna.so"_s);
  const QString throwsInList = Install(FIXTURE_DRIVER_THROWS_IN_LIST, u"c_lista.so"_s);
  const QString throwsAtLoad = Install(FIXTURE_DRIVER_THROWS_AT_LOAD, u"d_start.so"_s);
  // A plain text file among the libraries must add nothing to the lists counted below.
  QFile text(DLLsDir() + u"/opis.txt"_s);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.close();

  ASSERT_TRUE(Rec().IsPortable());
  Rec().ScanPortableDLLs();
  // The Ex pair is asked with the application's symbol; kinds ignore case.
  const TDLLsList& db = Rec().DBListPortable();
  // Two entries come from the driver and the third from the library that throws partway through
  // its listing.
  ASSERT_EQ(db.size(), 3u);
  EXPECT_EQ(db[0], (TRDLLsList{u"Baza tekstowa 2"_s, u"File0"_s, driver, u"FixtureDBIni"_s,
                               u"TXT2"_s, QString(), 0}));
  EXPECT_EQ(db[1].ProcParams, u"SQL"_s);
  EXPECT_EQ(db[2].DLLName, throwsInList) << "what was listed before the failure stays";
  EXPECT_EQ(Captions(Rec().KartListPortable()), (QStringList{u"Kartoteka A"_s, u"Kartoteka B"_s}));
  EXPECT_EQ(Rec().ScanImportDLLs().size(), 1u);
  EXPECT_FALSE(IsLoaded(driver)) << "each library is unloaded after the scan";

  const QString reports = Reports().join(u'\n');
  for (const QString& reported : {notDriver, throwsInList, throwsAtLoad})
    EXPECT_TRUE(reports.contains(reported)) << reported.toStdString();
  EXPECT_FALSE(reports.contains(driver));
}

TEST_F(DriverListsTest, DialogListStartsWithTheProgramsOwnEntries) {
  const QString driver = Install(FIXTURE_DRIVER, u"driver.so"_s);
  TDLLsList db;
  Rec().ScanDriverDLLs(u"DB_Blankor"_s, db);
  // The built-in store comes first, with an empty library name, followed by the driver's two
  // entries.
  ASSERT_EQ(db.size(), 3u);
  EXPECT_EQ(db[0], (TRDLLsList{u"Baza wbudowana"_s, u"int"_s, QString(), u"Pelvor_DBIni"_s,
                               u"TXT"_s, QString(), 0}));
  EXPECT_EQ(db[1].Version, u"1.4.0.0"_s);
  EXPECT_EQ(db[2].KeyName, u"File0"_s);

  TDLLsList kart;
  Rec().ScanDriverDLLs(u"Kart_Blankor"_s, kart);
  // The card file list has no entry of the program's own, so it holds the driver's two and nothing
  // before them.
  EXPECT_EQ(Captions(kart), (QStringList{u"Kartoteka A"_s, u"Kartoteka B"_s}));
  EXPECT_TRUE(kart[0].KeyName.isEmpty());
}

// With "NoPortable" only the registry's lists count; a listed library that
// does not exist is reported and skipped.
TEST_F(DriverListsTest, RegistryListsReplaceTheFolderWithNoPortable) {
  // This driver lies in the folder a portable scan would search. It must stay out of the lists,
  // which is why the count below is one built-in entry plus two from the listed library.
  Install(FIXTURE_DRIVER, u"w_folderze.so"_s);
  const QString listed = dir_.filePath(u"gdzie/indziej.so"_s);
  QDir().mkpath(QFileInfo(listed).path());
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(FIXTURE_DRIVER), listed));
  const QString missing = dir_.filePath(u"brak.so"_s);
  SetRegistryValue(u"\\Software\\Mervant\\DLLs"_s, u"NoPortable"_s, QString());
  SetRegistryValue(u"\\Software\\Mervant\\DLLs\\DB_Blankor"_s, u"Indziej"_s, listed);
  SetRegistryValue(u"\\Software\\Mervant\\DLLs\\DB_Blankor"_s, u"Brak"_s, missing);
  SetRegistryValue(u"\\Software\\Mervant\\DLLs\\Import_Blankor"_s, u"Import"_s, listed);

  EXPECT_FALSE(Rec().IsPortable());
  TDLLsList db;
  Rec().ScanDriverDLLs(u"DB_Blankor"_s, db);
  ASSERT_EQ(db.size(), 3u);
  // The name of the registry value becomes the entry's key and its data the library's path.
  EXPECT_EQ(db[1].KeyName, u"Indziej"_s);
  EXPECT_EQ(db[1].DLLName, listed);
  EXPECT_TRUE(Rec().DBListPortable().empty());
  EXPECT_TRUE(Reports().join(u'\n').contains(missing));

  ASSERT_EQ(Rec().ScanImportDLLs().size(), 1u);
  EXPECT_EQ(Rec().ScanImportDLLs()[0].KeyName, u"Import"_s);
}

TEST_F(DriverListsTest, ImportManagerLoadsItsLibraryOnFirstUse) {
  const QString driver = Install(FIXTURE_DRIVER, u"driver.so"_s);
  // No scan is asked for beforehand; the getter finds the import entries itself. The index counts
  // from zero, and one outside the list gives null.
  const IntfPtr<IImportManagerInt> import = Rec().GetImportManager(0);
  ASSERT_TRUE(import);
  EXPECT_FALSE(Rec().GetImportManager(1));
  EXPECT_FALSE(Rec().GetImportManager(-1));
  EXPECT_FALSE(IsLoaded(driver));
  // Having the manager does not load the library; the first OpenImport does. A result other than
  // zero means the driver accepted the request, and a refused one returns 0.
  EXPECT_NE(import->OpenImport(0, 0, u"otwórz"), 0);
  EXPECT_TRUE(IsLoaded(driver));
  EXPECT_EQ(import->OpenImport(0, 0, u"inne"), 0);
}

TEST_F(DriverListsTest, ImportWhoseEntryThrowsIsReportedAndRefused) {
  const QString driver = Install(FIXTURE_DRIVER_THROWS_IN_ENTRY, u"driver.so"_s);
  // The manager is still handed out, since the entry is not called until an import is opened. The
  // exception then stays inside OpenImport, which returns 0 and leaves a report naming the
  // library.
  const IntfPtr<IImportManagerInt> import = Rec().GetImportManager(0);
  ASSERT_TRUE(import);
  EXPECT_EQ(import->OpenImport(0, 0, u"otwórz"), 0);
  EXPECT_TRUE(Reports().join(u'\n').contains(driver));
}

}  // namespace
}  // namespace blankor::shell::testing_support
