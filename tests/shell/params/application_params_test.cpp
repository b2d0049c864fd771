/*
 * Checks the program's settings object: where it keeps its values, how values set for later become
 * current, how secrets are sealed and what a failed write leaves behind. Settings live in an ini
 * file beside the program or, without such a file, in the registry. Creating the object applies
 * the pending values and fills in what is missing, and destroying it writes back what is unsaved,
 * so a block around one object stands for one run of the program. Tests that look at stored bytes
 * therefore first end that block or call Flush.
 */
#include "shell/params/application_params.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/files/path_policy.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/registry.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "support/full_disk.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

// A program folder, a home folder with no Secret Service answering and a
// registry of their own for every test.
class ApplicationParamsTest : public testing::Test {
 protected:
  void SetUp() override {
    Set("HOME", home_.path());
    Set("XDG_CONFIG_HOME", home_.path() + u"/.config"_s);
    // The address names a socket that does not exist, so the key has to come from a file under the
    // temporary home and not from the desktop of whoever runs the tests.
    Set("DBUS_SESSION_BUS_ADDRESS", u"unix:path=%1/no-bus"_s.arg(home_.path()));
    qunsetenv("BLANKOR_USER_KEY_DIR");
    // The old locations are taken before they are replaced, so that TearDown can put them back.
    savedRegistry_ = platform::RegistryLocations();
    platform::SetRegistryLocations({home_.path() + u"/machine"_s, home_.path() + u"/user"_s});
  }
  void TearDown() override {
    platform::SetRegistryLocations(savedRegistry_);
    // qgetenv gives a null array for a variable that was not set and an empty one for a variable
    // set to nothing. The null ones are removed again, not left behind as empty variables.
    for (const auto& [name, value] : saved_)
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
  }
  void Set(const char* name, const QString& value) {
    saved_.emplace_back(name, qgetenv(name));
    qputenv(name, value.toUtf8());
  }

  QString Program() const { return program_.path() + u"/Blankor32Pro"_s; }
  QString ConfigFile() const { return program_.path() + u"/BLANKOR32Params.ini"_s; }
  void WriteConfig(const QByteArray& text, const QString& name = u"BLANKOR32Params.ini"_s) const {
    QFile file(program_.path() + u'/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // Reads through a new ini object, so it sees what is in the file and not what a settings object
  // still holds. The default text differs from an empty string, which lets a test tell a missing
  // key from one stored empty.
  QString ReadConfig(const QString& section, const QString& ident) const {
    core::TFastMemIniFile ini(ConfigFile());
    return ini.ReadString(section, ident, u"<brak>"_s);
  }
  // Whether any file of the program's or the home folder holds `text`.
  bool AnyFileHolds(const QByteArray& text) const {
    for (const QString& folder : {program_.path(), home_.path()}) {
      // Without QDir::Hidden the search would pass over .config, where the user's key is kept, and
      // a secret written there would go unnoticed.
      QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
          return true;
      }
    }
    return false;
  }

  QTemporaryDir program_;
  QTemporaryDir home_;
  platform::TRegistryLocations savedRegistry_;
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(ApplicationParamsTest, PendingValuesBecomeCurrentAtTheNextStart) {
  // Each key ending in New holds a value waiting for the next start. DataNew stands twice, so
  // either line may win; AppDataInRegistryNew=1 counts as true, but tak does not. The empty
  // DBManagerDLLNew is a pending value too, and it replaces sterownik.so with nothing.
  WriteConfig(
      "[Paths]\r\nData=/stare/\r\nDataNew=/nowe/\r\nDataNew=/druga-linia/\r\n"
      "[Params]\r\nAppDataInRegistryNew=1\r\nDictionaryInRegistryNew=tak\r\n"
      "[Modules]\r\nDBManagerDLL=sterownik.so\r\nDBManagerDLLNew=\r\n"
      "DBManagerDBSymbolNew=MYSQL\r\n");
  QString applied;
  {
    TParametryAplikacji params(false, Program());
    applied = params.KatalogDanych();
    // Set during the first run, this value is readable as pending at once but becomes current only
    // in the second run.
    params.SetParametryBazyDanychDoZastosowania(u"a.so_MYSQL"_s, u"host=x"_s);
    EXPECT_EQ(params.ParametryBazyDanychDoZastosowania(u"a.so_MYSQL"_s), u"host=x"_s);
    EXPECT_EQ(params.ParametryBazyDanych(u"a.so_MYSQL"_s), QString()) << "not yet current";
  }
  TParametryAplikacji params(false, Program());
  // Which of the two DataNew lines wins is left open. What matters is that both were used up, so
  // the second start keeps the folder the first one chose.
  EXPECT_TRUE(applied == u"/nowe/"_s || applied == u"/druga-linia/"_s);
  EXPECT_EQ(params.KatalogDanych(), applied) << "a repeated pending line is not applied later";
  EXPECT_TRUE(params.KatalogDanychAplikacjiInRegistry());
  EXPECT_FALSE(params.DictionaryInRegistry()) << "only True reads as True";
  EXPECT_EQ(params.DBManagerModuleName(), QString()) << "back to the built-in store";
  EXPECT_EQ(params.DBManagerModuleDataBaseSymbol(), u"MYSQL"_s);
  EXPECT_EQ(params.ParametryBazyDanych(u"a.so_MYSQL"_s), u"host=x"_s);
  params.Flush();
  // An applied value must leave no pending key behind, or every later start would apply it again
  // over newer settings.
  for (const auto& [section, ident] : {std::pair{u"Paths"_s, u"DataNew"_s},
                                       {u"Modules"_s, u"DBManagerDLLNew"_s},
                                       {u"Modules"_s, u"DBManagerDBSymbolNew"_s},
                                       {u"Params"_s, u"AppDataInRegistryNew"_s},
                                       {u"DBParamsNew"_s, u"a.so_MYSQL"_s}})
    EXPECT_EQ(ReadConfig(section, ident), u"<brak>"_s) << ident.toStdString();
}

// Nothing pending: a later start finds the current values stored and
// writes neither the configuration file nor the registry hive again.
TEST_F(ApplicationParamsTest, AStartWithNothingPendingWritesNothing) {
  // A fixed time far in the past makes any write visible as a new modification time, without
  // waiting for the clock to move on.
  const QDateTime past(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
  // Stamps the file and returns a check to be called later. The path is copied into that check,
  // while past is held by reference and has to outlive it.
  const auto unchangedSince = [&past](const QString& file) {
    QFile stored(file);
    EXPECT_TRUE(stored.open(QIODevice::ReadWrite)) << file.toStdString();
    EXPECT_TRUE(stored.setFileTime(past, QFileDevice::FileModificationTime));
    return [file, &past] { return QFileInfo(file).lastModified().toUTC() == past; };
  };
  {
    SCOPED_TRACE("configuration file");
    // The first start may fill in defaults and so write the file; the stamp is set only after
    // that, and the second start is the one under test.
    WriteConfig("[Paths]\r\nData=/dane/\r\n");
    { TParametryAplikacji first(false, Program()); }
    const auto unchanged = unchangedSince(ConfigFile());
    { TParametryAplikacji again(false, Program()); }
    EXPECT_TRUE(unchanged());
    // The registry is used only when there is no configuration file, so the file has to go before
    // the next block.
    ASSERT_TRUE(QFile::remove(ConfigFile()));
  }
  {
    SCOPED_TRACE("registry");
    { TParametryAplikacji first(false, Program()); }
    const QString hive = platform::UserHiveFile(platform::RegistryLocations());
    const auto unchanged = unchangedSince(hive);
    {
      TParametryAplikacji again(false, Program());
      EXPECT_TRUE(again.InRegistry());
    }
    EXPECT_TRUE(unchanged());
  }
}

// Closing the program on a full disk writes the main keys back as ever; the
// refused write is told and the end goes on, the stored settings as they were.
TEST_F(ApplicationParamsTest, AWriteBackAtTheEndThatTheDiskRefusesIsToldAndTheEndGoesOn) {
  const QString told = u"Ustawienia programu nie zostały zapisane."_s;
  const struct {
    const char* store;
    QByteArray config;  // empty: the registry
    QString box;        // how the box begins: the registry's English reason is only logged
  } cases[] = {{"configuration file", "[Paths]\r\nData=/dane/\r\n", told + u"\n\n"_s},
               {"registry", {}, told}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    if (!c.config.isEmpty())
      WriteConfig(c.config);
    { TParametryAplikacji first(true, Program()); }
    const QString file =
        c.config.isEmpty() ? platform::UserHiveFile(platform::RegistryLocations()) : ConfigFile();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    // Held by pointer so that the destruction can be placed exactly inside the block where writing
    // fails.
    auto params = std::make_unique<TParametryAplikacji>(true, Program());
    platform::ScriptedMessageBoxes boxes;
    {
      // The full disk lasts only for the destruction. Both the reading back below and the next
      // case need a disk that works.
      test::TNoRoomForWrites full;
      params.reset();
    }
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, u"Błąd !"_s);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(c.config.isEmpty() ? text == c.box : text.startsWith(c.box)) << text.toStdString();
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
    stored.close();
    if (!c.config.isEmpty()) {
      ASSERT_TRUE(QFile::remove(ConfigFile()));
    }
  }
}

// What a refused save left unwritten is forgotten, not written at a later
// flush: the stored settings stay as they were.
TEST_F(ApplicationParamsTest, ChangesThatARefusedFlushLeftAreDiscarded) {
  // The plan is one run to settle the file, then a pending folder whose Flush fails, then a normal
  // end of the object with room on the disk again.
  WriteConfig("[Paths]\r\nData=/dane/\r\n");
  { TParametryAplikacji first(false, Program()); }
  QFile stored(ConfigFile());
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const QByteArray before = stored.readAll();
  stored.close();
  {
    TParametryAplikacji params(false, Program());
    params.SetKatalogDanychDoZastosowania(u"/nowe/"_s);
    {
      test::TNoRoomForWrites full;
      EXPECT_THROW(params.Flush(), platform::Exception);
    }
    // The disk takes writes again by now, so without this call the destructor could still store
    // the new folder. After it the pending folder reads as the current one, /dane/.
    params.DiscardUnsavedChanges();
    EXPECT_EQ(params.KatalogDanychDoZastosowania(), u"/dane/"_s);
  }
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), before);
}

TEST_F(ApplicationParamsTest, AConfigurationNamedLikeTheProgramIsRenamedAndUsed) {
  WriteConfig("[Paths]\r\nData=/dane/\r\n", u"Blankor32Pro.ini"_s);
  TParametryAplikacji params(false, Program());
  // The renamed file counts as the configuration, so the registry is not chosen even though no
  // file had the expected name at the start.
  EXPECT_FALSE(params.InRegistry());
  EXPECT_TRUE(QFile::exists(ConfigFile()));
  EXPECT_FALSE(QFile::exists(program_.path() + u"/Blankor32Pro.ini"_s));
  EXPECT_EQ(params.KatalogDanych(), u"/dane/"_s);
}

TEST_F(ApplicationParamsTest, WithoutAFileTheRegistryKeyIsMadeAndFilled) {
  {
    TParametryAplikacji params(true, Program());
    ASSERT_TRUE(params.InRegistry());
    // Changed after the start, this default can reach the registry only at the end. The key is
    // therefore missing inside the block and present after it, while the data folder and the
    // database symbol are stored from the beginning.
    params.FHTMLViewerDefault = u"./XJQHTMLViewer.dll"_s;
    core::TRegistryIniFile key(u"Software\\Mervant\\BLANKOR32Params"_s);
    EXPECT_EQ(key.ReadString(u"Paths"_s, u"Data"_s, {}), params.FKatalogDanychDefault);
    EXPECT_EQ(key.ReadString(u"Modules"_s, u"DBManagerDBSymbol"_s, {}), u"TXT"_s);
    EXPECT_FALSE(key.ValueExists(u"Modules"_s, u"HTMLViewer"_s)) << "written at shut-down";
  }
  core::TRegistryIniFile key(u"Software\\Mervant\\BLANKOR32Params"_s);
  EXPECT_EQ(key.ReadString(u"Modules"_s, u"HTMLViewer"_s, {}), u"./XJQHTMLViewer.dll"_s);
  EXPECT_EQ(key.ReadString(u"DBNames"_s, u"Data"_s, {}), u"Pelvor.DTA"_s);
  EXPECT_TRUE(key.ValueExists(u"Paths"_s, u"TEMP"_s));
}

TEST_F(ApplicationParamsTest, OlderKeysOfTheDatabaseSymbolAndDriverParametersAreTakenOver) {
  // Older forms of three settings: DBManagerItemIndex=2 stands for the symbol MYSQLADO, and the
  // numbered keys kart.so_0 and drv.so_1 hold what is now read as kart.so_Tarnex01 and
  // drv.so_mysql. The empty Temp entry falls back to the system's temporary folder.
  WriteConfig(
      "[Paths]\r\nTemp=\r\n"
      "[Modules]\r\nDBManagerDLL=drv.so\r\nDBManagerItemIndex=2\r\n"
      "[KartParams]\r\nkart.so_0=login=jan\r\n"
      "[DBParams]\r\ndrv.so_1=port=3306\r\n");
  TParametryAplikacji params(false, Program());
  EXPECT_EQ(params.DBManagerModuleDataBaseSymbol(), u"MYSQLADO"_s);
  EXPECT_EQ(params.ParametryKartoteki(u"kart.so_Tarnex01"_s), u"login=jan"_s);
  // Asking for a symbol that has no older key gives nothing, and the question leaves an empty
  // entry in the file, as checked below. A name without an underscore, such as bez, has no driver
  // part and leaves no entry.
  EXPECT_EQ(params.ParametryKartoteki(u"kart.so_Inna"_s), QString());
  EXPECT_EQ(params.ParametryBazyDanych(u"drv.so_mysql"_s), u"port=3306"_s);
  EXPECT_EQ(params.ParametryKartoteki(u"bez"_s), QString());
  EXPECT_EQ(params.KatalogTEMP(), core::AddPathDelimiter(QDir::tempPath()));
  params.Flush();
  EXPECT_EQ(ReadConfig(u"Modules"_s, u"DBManagerDBSymbol"_s), u"MYSQLADO"_s);
  // Only the presence of the key is checked, because driver parameters are stored sealed and the
  // file does not show login=jan.
  EXPECT_NE(ReadConfig(u"KartParams"_s, u"kart.so_Tarnex01"_s), u"<brak>"_s);
  EXPECT_EQ(ReadConfig(u"KartParams"_s, u"kart.so_Inna"_s), QString()) << "stored empty";
  EXPECT_EQ(ReadConfig(u"KartParams"_s, u"bez"_s), u"<brak>"_s) << "no driver, nothing stored";
}

TEST_F(ApplicationParamsTest, SecretsAreInNoFileAndOldClearTextsAreSealedWhenRead) {
  const QByteArray proxy = "ProxyPassword=Tajne-Proxy-77";
  WriteConfig(
      "[DBParams]\r\nold.so_TXT=password=Stare-Haslo-12\r\nold.so_TXT=password=Stare-Haslo-12\r\n");
  {
    TParametryAplikacji params(false, Program());
    params.SetInternetSettings(proxy);
    // k.so_B has no value, so it is not kept: the next run lists k.so_A alone.
    params.SetParametryKartotek(u"k.so_A=haslo=Kartoteka-55\r\nk.so_B=\r\n"_s);
    EXPECT_EQ(params.ParametryBazDanych(), u"old.so_TXT=password=Stare-Haslo-12\r\n"_s)
        << "a key written twice is read once";
  }
  // The search comes after the block, when the object has written everything. It covers the two
  // values set in this run and the one that stood in the file in the clear.
  for (const QByteArray& secret :
       {QByteArray("Tajne-Proxy-77"), QByteArray("Kartoteka-55"), QByteArray("Stare-Haslo-12")})
    EXPECT_FALSE(AnyFileHolds(secret)) << secret.toStdString();
  // A new object has to open the sealed values from the files, which shows that the key survives
  // from one run to the next.
  TParametryAplikacji params(false, Program());
  EXPECT_EQ(params.InternetSettings(), proxy);
  EXPECT_EQ(params.ParametryKartotek(), u"k.so_A=haslo=Kartoteka-55\r\n"_s);
  EXPECT_EQ(params.ParametryBazyDanych(u"old.so_TXT"_s), u"password=Stare-Haslo-12"_s);
}

TEST_F(ApplicationParamsTest, ClearTextsAreSealedAtTheFirstStartWithoutBeingRead) {
  WriteConfig(
      "[DBParams]\r\nold.so_TXT=password=Haslo-Bazy-31\r\n[KartParams]\r\nk.so_A=Haslo-K-8\r\n"
      "[Internet]\r\nSettings=ProxyPassword=Haslo-Proxy-4\r\n");
  { TParametryAplikacji params(false, Program()); }
  for (const QByteArray& secret :
       {QByteArray("Haslo-Bazy-31"), QByteArray("Haslo-K-8"), QByteArray("Haslo-Proxy-4")})
    EXPECT_FALSE(AnyFileHolds(secret)) << secret.toStdString();
  TParametryAplikacji params(false, Program());
  EXPECT_EQ(params.ParametryBazyDanych(u"old.so_TXT"_s), u"password=Haslo-Bazy-31"_s);
}

// With a damaged key nothing can be sealed: the program still starts, a
// setting keeps what it held, and the user is told why in Polish.
// Whatever the shape of a parameters section, the first start leaves no
// secret readable: a key standing alone on a line holds no value and hides
// none, so the password is kept sealed; a key written twice is read once
// (its later value), and a repeated header still hides its earlier lines.
TEST_F(ApplicationParamsTest, NoSecretStaysInTheClearWhateverTheSectionsShape) {
  // Key names are compared without regard to case: in the third case pass and PASS are one key,
  // and the later Haslo-2 wins. The last case starts in the pending section, and the first start
  // moves it, so it is then read as a current value.
  const struct {
    QByteArray config;
    QString read;  // what the program reads for "Pass" afterwards
  } cases[] = {
      {"[DBParams]\r\nPass=Haslo-1\r\nPass\r\n", u"Haslo-1"_s},
      {"[DBParams]\r\nPass\r\nPass=Haslo-1\r\n", u"Haslo-1"_s},
      {"[DBParams]\r\npass=Haslo-1\r\nPASS=Haslo-2\r\nPass\r\n", u"Haslo-2"_s},
      {"[DBParams]\r\nPass=Haslo-1\r\n[Inne]\r\n[DBParams]\r\nPass\r\n", {}},
      {"[KartParams]\r\nPass=Haslo-1\r\nPass\r\n", u"Haslo-1"_s},
      {"[DBParamsNew]\r\nPass=Haslo-1\r\nPass\r\nPass=Haslo-2\r\n", u"Haslo-2"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config.toStdString());
    WriteConfig(c.config);
    { TParametryAplikacji params(false, Program()); }
    // Both passwords are looked for in every case, so one that lost to a later line must be gone
    // from the files as well.
    for (const QByteArray& secret : {QByteArray("Haslo-1"), QByteArray("Haslo-2")})
      EXPECT_FALSE(AnyFileHolds(secret)) << secret.toStdString();
    TParametryAplikacji params(false, Program());
    const QString read = c.config.startsWith("[Kart") ? params.ParametryKartoteki(u"Pass"_s)
                                                      : params.ParametryBazyDanych(u"Pass"_s);
    EXPECT_EQ(read, c.read);
    ASSERT_TRUE(QFile::remove(ConfigFile()));
  }
}

TEST_F(ApplicationParamsTest, ADamagedKeyLeavesTheSecretsAsTheyWereAndSaysWhy) {
  WriteConfig("[KartParams]\r\nk.so_A=Haslo-K-8\r\n");
  // The path follows from XDG_CONFIG_HOME as SetUp sets it. With the file already there, the
  // program finds this key instead of making a new one.
  const QString key = home_.path() + u"/.config/Blankor32Pro/user.key"_s;
  ASSERT_TRUE(QDir().mkpath(QFileInfo(key).path()));
  QFile file(key);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Three bytes do not make a usable key, so sealing fails for the whole test.
  file.write("abc");
  file.close();
  platform::ScriptedMessageBoxes boxes;
  TParametryAplikacji params(false, Program());
  EXPECT_EQ(params.ParametryKartoteki(u"k.so_A"_s), u"Haslo-K-8"_s)
      << "left in the clear as it was";
  EXPECT_TRUE(boxes.shown().isEmpty()) << "reading says nothing";

  // Three setters, each with a secret that cannot be sealed. Each one refuses its value, leaves
  // the stored one as it was and shows one box, which gives the three boxes counted at the end.
  params.SetInternetSettings("ProxyPassword=Nowe-9");
  params.SetParametryKartoteki(u"k.so_A"_s, u"Nowe-Haslo-3"_s);
  params.SetParametryKartotek(u"k.so_B=Inne-Haslo-4\r\n"_s);
  params.Flush();
  for (const QByteArray& secret :
       {QByteArray("Nowe-9"), QByteArray("Nowe-Haslo-3"), QByteArray("Inne-Haslo-4")})
    EXPECT_FALSE(AnyFileHolds(secret)) << secret.toStdString();
  // There were no Internet settings before, so the refused value leaves them empty, while k.so_A
  // keeps its old password.
  EXPECT_TRUE(params.InternetSettings().isEmpty());
  EXPECT_EQ(params.ParametryKartoteki(u"k.so_A"_s), u"Haslo-K-8"_s);
  const QString told =
      u"Ustawienie nie zostało zapisane, ponieważ nie można go zabezpieczyć.\n"
      u"Klucz ochrony ustawień jest uszkodzony: %1"_s.arg(key);
  ASSERT_EQ(boxes.shown().size(), 3);
  for (const auto& box : boxes.shown())
    EXPECT_EQ(box.text, told);
}

TEST_F(ApplicationParamsTest, PendingWritersRemoveTheirKeys) {
  TParametryAplikacji params(false, Program());
  params.SetKatalogDanychDoZastosowania(u"/x/"_s);
  EXPECT_EQ(params.KatalogDanychDoZastosowania(), u"/x/"_s);
  // An empty folder withdraws the pending value, and reading it then falls back to the current
  // one.
  params.SetKatalogDanychDoZastosowania({});
  EXPECT_EQ(params.KatalogDanychDoZastosowania(), params.KatalogDanych());
  // For the module name empty is a real choice, the built-in store, so it stays pending as empty
  // text. Withdrawing it takes the special value "/", after which the current drv.so is read.
  params.SetDBManagerModuleNameDoZastosowania({});
  EXPECT_EQ(params.DBManagerModuleNameDoZastosowania(), QString());
  params.SetDBManagerModuleName(u"drv.so"_s);
  params.SetDBManagerModuleNameDoZastosowania(u"/"_s);
  EXPECT_EQ(params.DBManagerModuleNameDoZastosowania(), u"drv.so"_s);
  params.SetDictionaryInRegistryDoZastosowania(1);
  EXPECT_EQ(params.DictionaryInRegistryDoZastosowania(), 1);
  // Here -1 means that nothing is pending, and unlike the folder it is read back as -1 and not as
  // the current value.
  params.SetDictionaryInRegistryDoZastosowania(-1);
  EXPECT_EQ(params.DictionaryInRegistryDoZastosowania(), -1);
  params.SetParametryBazDanychDoZastosowania(u"a_1=x\r\nb_1=y"_s);
  // A list is merged into the pending one: a_1 with an empty value removes that entry, and b_1,
  // which is not named, stays.
  params.SetParametryBazDanychDoZastosowania(u"a_1="_s);
  EXPECT_EQ(params.ParametryBazDanychDoZastosowania(), u"b_1=y\r\n"_s);
  // An empty list clears every pending entry, so the next read shows the current parameters.
  params.SetParametryBazDanychDoZastosowania({});
  params.SetParametryBazDanych(u"c_1=z"_s);
  EXPECT_EQ(params.ParametryBazDanychDoZastosowania(), u"c_1=z\r\n"_s) << "the current ones";
}

TEST_F(ApplicationParamsTest, SymbolsAndDefaults) {
  TParametryAplikacji params(false, Program());
  params.SetApplicationSymbol(u"KVT"_s);
  // The symbols are joined without repeats and in order: KVT was already there, so adding ABC and
  // KVT gives ABC,KVT.
  params.AddApplicationSymbols({u"ABC"_s, u"KVT"_s});
  EXPECT_EQ(params.ApplicationSymbols(), u"ABC,KVT"_s);
  // Only the file name of the driver goes into the key, so moving the driver to another folder
  // keeps its parameters.
  EXPECT_EQ(TParametryAplikacji::MakeIdParametryBazyDanych(u"/opt/drv.so"_s, u"TXT"_s),
            u"drv.so_TXT"_s);
  EXPECT_TRUE(params.KatalogModulowFormularzy().endsWith(u"Mervant/KXF/"_s));
  EXPECT_EQ(params.EDeklaracjeManager(), u"libeFormXJQLib.so"_s);
  EXPECT_TRUE(params.ColorizeFields());
  params.SetKatalogAplikacji(u"Import"_s, u"/tmp/imp/"_s);
  EXPECT_EQ(params.KatalogAplikacji(u"Import"_s), u"/tmp/imp/"_s);
  // An empty name belongs to no folder and gives empty text.
  EXPECT_EQ(params.KatalogAplikacji({}), QString());
}

}  // namespace
}  // namespace blankor::shell
