/*
 * Exercises a registry kept in JSON files, one hive for the machine and one for the user, through
 * functions shaped like the Windows registry calls. The fixture points both hives into a temporary
 * folder; setting the locations again drops what is held in memory, so the next open shows what
 * really reached the file. Several tests play another process by rewriting the hive file behind
 * the registry's back, then check whose changes survive. Read scopes and change batches are driven
 * by the lifetime of local objects, so the braces in those tests decide when the file is read or
 * written.
 */
#include "platform/registry_hives.h"

#include <gtest/gtest.h>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/message_box.h"
#include "platform/shared_file.h"

namespace blankor::platform {
namespace {

using namespace Qt::StringLiterals;

// The locations are shared by the whole process, so the fixture saves them before it changes them
// and puts them back at the end; otherwise later tests would use a deleted folder.
class RegistryHivesTest : public testing::Test {
 protected:
  RegistryHivesTest() : saved_(RegistryLocations()) { UseHives(false); }
  // The body runs before the members are destroyed, so the registry has left the temporary folder
  // by the time the folder is removed.
  ~RegistryHivesTest() override { SetRegistryLocations(saved_); }

  // Also drops every hive held in memory.
  void UseHives(bool machineReadOnly) {
    // Tests open their keys anew after this call and do not go on with handles from before it.
    SetRegistryLocations({dir_.filePath(u"machine"_s), dir_.filePath(u"user"_s), machineReadOnly});
  }
  // A missing file and an empty one both give an empty array, which lets the batch test ask
  // whether anything was written yet.
  static QByteArray UserFile() {
    QFile file(UserHiveFile(RegistryLocations()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The value of the user's key "Kept", as a fresh hive reads it from the
  // file; nothing when it is not there.
  std::optional<QString> StoredKeptValue(const QString& name) {
    // Without this the answer could come from the hive in memory and prove nothing about the file.
    UseHives(false);
    HKEY key = 0;
    uint32_t type = 0;
    QByteArray data;
    if (RegOpenKey(HKEY_CURRENT_USER, u"Kept"_s, KEY_READ, key) != ERROR_SUCCESS ||
        RegQueryValue(key, name, type, data) != ERROR_SUCCESS)
      return std::nullopt;
    return RegDataString(data);
  }

  // Declared before saved_ and so built first; the constructor's body already needs its path.
  QTemporaryDir dir_;
  TRegistryLocations saved_;
};

TEST_F(RegistryHivesTest, NamesIgnoreCaseAndValuesSurviveTheFileExactly) {
  // Lengths are given because the data holds zero bytes, which would end a plain C string. Odd is
  // a string value of three bytes, not a whole number of two-byte characters, and must still come
  // back byte for byte. The empty name is the key's default value.
  const struct {
    QString name;
    uint32_t type;
    QByteArray data;
  } values[] = {
      {u"Nazwa"_s, REG_SZ, RegStringData(u"Zażółć \"gęślą\"\r\njaźń"_s)},
      {u"Odd"_s, REG_SZ, QByteArray("\x41\x00\x42", 3)},
      {u"Count"_s, REG_DWORD, QByteArray("\xFF\xFF\xFF\xFF", 4)},
      {u"Blob"_s, REG_BINARY, QByteArray("\x00\x01\xFE", 3)},
      {QString(), REG_EXPAND_SZ, RegStringData(u"%HOME%"_s)},
      {u"Multi"_s, 7, QByteArray("a\0\0\0\0\0", 6)},
  };
  HKEY key = 0;
  // One call makes every missing key along the path.
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Mervant\\Łódź"_s, KEY_ALL_ACCESS, key),
            ERROR_SUCCESS);
  for (const auto& value : values)
    ASSERT_EQ(RegSetValue(key, value.name, value.type, value.data), ERROR_SUCCESS);
  RegCloseKey(key);

  UseHives(false);
  // The same key in other case, Polish letters included, and with a backslash at the end.
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"SOFTWARE\\mervant\\ŁÓDŹ\\"_s, KEY_READ, key),
            ERROR_SUCCESS);
  QStringList names;
  ASSERT_EQ(RegEnumValues(key, names), ERROR_SUCCESS);
  // Values are listed in the order they were written, not sorted.
  EXPECT_EQ(names,
            (QStringList{u"Nazwa"_s, u"Odd"_s, u"Count"_s, u"Blob"_s, QString(), u"Multi"_s}));
  for (const auto& value : values) {
    uint32_t type = REG_NONE;
    QByteArray data;
    ASSERT_EQ(RegQueryValue(key, value.name.toUpper(), type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, value.type);
    EXPECT_EQ(data, value.data);
  }
  HKEY software = 0;
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"software"_s, KEY_READ, software), ERROR_SUCCESS);
  ASSERT_EQ(RegEnumKeys(software, names), ERROR_SUCCESS);
  // The list keeps the spelling the key was created with, though it was last opened as mervant.
  // The names of the earlier listing are replaced, not added to.
  EXPECT_EQ(names, QStringList{u"Mervant"_s});
  EXPECT_TRUE(UserFile().contains(u"Zażółć"_s.toUtf8())) << "strings stay readable";
}

// A fresh account has no configuration folder yet: the first write makes
// the whole path.
TEST_F(RegistryHivesTest, TheFirstWriteMakesTheHivesMissingFolders) {
  // Neither a nor a/b exists yet, so more than the last folder has to be made.
  SetRegistryLocations({dir_.filePath(u"a/b/machine"_s), dir_.filePath(u"a/b/user"_s), false});
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Test"_s, KEY_ALL_ACCESS, key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(key, u"V"_s, REG_SZ, RegStringData(u"u"_s)), ERROR_SUCCESS);
  EXPECT_TRUE(QFile::exists(UserHiveFile(RegistryLocations())));
}

TEST_F(RegistryHivesTest, AReadOnlyMachineHiveRefusesEveryChange) {
  HKEY key = 0;
  // The key must be written while the hive still allows it; the read-only part begins at
  // UseHives(true).
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, u"Software\\Test"_s, KEY_ALL_ACCESS, key),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(key, u"V"_s, REG_SZ, RegStringData(u"m"_s)), ERROR_SUCCESS);
  UseHives(true);
  // Asking for read access does not help, since the key would first have to be made.
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, u"Software\\New"_s, KEY_READ, key),
            ERROR_ACCESS_DENIED);
  // Opening for writing is refused at once, not only at the first write.
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, u"Software\\Test"_s, KEY_ALL_ACCESS, key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Test"_s), ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, u"Software\\Test"_s, KEY_READ, key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValue(key, u"V"_s, REG_SZ, {}), ERROR_ACCESS_DENIED);
  uint32_t type = REG_NONE;
  QByteArray data;
  // Reading goes on as before, and the failed write of empty data has left the value alone.
  EXPECT_EQ(RegQueryValue(key, u"v"_s, type, data), ERROR_SUCCESS);
  EXPECT_EQ(RegDataString(data), u"m"_s);
  // The flag covers the machine hive only; the user's stays writable.
  EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Test"_s, KEY_ALL_ACCESS, key),
            ERROR_SUCCESS);
}

TEST_F(RegistryHivesTest, KeysWithSubkeysStayAndDeletedKeysRefuseTheirHandles) {
  HKEY parent = 0;
  HKEY child = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"A\\B"_s, KEY_ALL_ACCESS, child), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"a"_s, KEY_ALL_ACCESS, parent), ERROR_SUCCESS);
  // A still holds B, and a key with subkeys cannot be deleted.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"A"_s), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(parent, u"b"_s), ERROR_SUCCESS);
  // The handle outlives its key: it is still known, but a write through it reports the deletion
  // instead of bringing the key back.
  EXPECT_EQ(RegSetValue(child, u"x"_s, REG_SZ, {}), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"A\\B"_s), ERROR_FILE_NOT_FOUND);
  // A handle to a deleted key still has to be closed, and closes once; after that its number is
  // invalid.
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);
  // With B gone, A can be deleted even though the handle parent is still open.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u"A"_s), ERROR_SUCCESS);
}

TEST_F(RegistryHivesTest, AWriteKeepsWhatAnotherProcessWroteMeanwhile) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Shared"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"a"_s)), ERROR_SUCCESS);
  {
    // The block closes the file, and so flushes it, before the registry writes next.
    QFile file(UserHiveFile(RegistryLocations()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
    // Each object taken out of the JSON is a copy, so after the change every level is put back,
    // from the innermost outwards; a level left out would lose the edit.
    QJsonObject root = top[u"root"].toObject();
    QJsonObject keys = root[u"keys"].toObject();
    QJsonObject shared = keys[u"Shared"].toObject();
    QJsonArray list = shared[u"values"].toArray();
    list.append(QJsonObject{{u"name"_s, u"B"_s}, {u"type"_s, 1}, {u"text"_s, u"b"_s}});
    shared[u"values"] = list;
    keys[u"Shared"] = shared;
    root[u"keys"] = keys;
    top[u"root"] = root;
    file.resize(0);
    file.write(QJsonDocument(top).toJson());
  }
  // The hive in memory knows only A at this point. The write must start from the file as it now
  // is, or B would be overwritten.
  ASSERT_EQ(RegSetValue(key, u"C"_s, REG_SZ, RegStringData(u"c"_s)), ERROR_SUCCESS);
  UseHives(false);
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Shared"_s, KEY_READ, key), ERROR_SUCCESS);
  QStringList names;
  RegEnumValues(key, names);
  EXPECT_EQ(names, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST_F(RegistryHivesTest, AHivesGenerationMovesOnlyWhenItMayReadOtherwise) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Counted"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
  const uint64_t created = RegHiveGeneration(HKEY_CURRENT_USER);
  // Merely asking for the generation does not move it.
  EXPECT_EQ(RegHiveGeneration(HKEY_CURRENT_USER), created);
  ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"a"_s)), ERROR_SUCCESS);
  const uint64_t written = RegHiveGeneration(HKEY_CURRENT_USER);
  // Generations are compared only for being different; no order between them is promised here.
  EXPECT_NE(written, created);
  {
    // Another process writes the file.
    QFile file(UserHiveFile(RegistryLocations()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    file.resize(0);
    // The added newline changes no value, yet the generation must move: it tells that the file may
    // read otherwise, not that it does.
    file.write(bytes + "\n");
  }
  EXPECT_NE(RegHiveGeneration(HKEY_CURRENT_USER), written);
  // Hives made again never repeat an earlier generation.
  const uint64_t before = RegHiveGeneration(HKEY_CURRENT_USER);
  UseHives(false);
  // If the count began again with each new hive, a caller that remembered a number could take old
  // data for current.
  EXPECT_NE(RegHiveGeneration(HKEY_CURRENT_USER), before);
}

TEST_F(RegistryHivesTest, ABatchWritesItsChangesOnceWhenItEnds) {
  {
    // The outer batch is the one that writes. The inner one ends first and must leave its changes
    // pending.
    const TRegChangeBatch batch(HKEY_CURRENT_USER);
    HKEY key = 0;
    {
      const TRegChangeBatch inner(HKEY_CURRENT_USER);
      ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Batched"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
      ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"a"_s)), ERROR_SUCCESS);
    }
    // The inner batch has ended, yet nothing is in the file.
    EXPECT_TRUE(UserFile().isEmpty());
    ASSERT_EQ(RegSetValue(key, u"B"_s, REG_SZ, RegStringData(u"b"_s)), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(key, u"A"_s), ERROR_SUCCESS);
    QStringList names;
    RegEnumValues(key, names);
    // Reads within a batch see its pending changes: A was set and deleted again, B is there.
    EXPECT_EQ(names, QStringList{u"B"_s});
    EXPECT_TRUE(UserFile().isEmpty());
  }
  EXPECT_FALSE(UserFile().isEmpty());
  UseHives(false);
  HKEY key = 0;
  ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Batched"_s, KEY_READ, key), ERROR_SUCCESS);
  QStringList names;
  RegEnumValues(key, names);
  // A was created and deleted within the one batch, so the file shows no sign of it.
  EXPECT_EQ(names, QStringList{u"B"_s});
}

// A hive that cannot be read reads empty, so the program takes its
// defaults; before the first change it is kept whole beside itself (a
// number after the name when an earlier copy is there), and the user is
// told, when the event loop runs, which file it was and where it went:
// a hive damaged again in the same run is told again.
TEST_F(RegistryHivesTest, ADamagedHiveIsToldAndKeptAsideBeforeTheFirstChange) {
  // The damaged file is written by hand, before the registry has had a reason to make the folder.
  ASSERT_TRUE(QDir().mkpath(dir_.filePath(u"user"_s)));
  const QString hive = UserHiveFile(RegistryLocations());
  const QByteArray damaged[] = {"{ not a hive", "\x89\x01\xFE garbage \x00\x00"};
  // The copy of the first round is still there in the second, so the second gets the number 2.
  const QString aside[] = {hive + u".uszkodzony"_s, hive + u".uszkodzony2"_s};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    QFile file(hive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged[i]);
    file.close();
    // Makes the registry read the damaged file; in the second round it would otherwise still hold
    // the good hive of the first.
    UseHives(false);
    // Made anew in each round, so the count below covers this round's messages only.
    ScriptedMessageBoxes boxes;
    HKEY key = 0;
    // The damage is no error to the caller: the hive is simply empty, so the key is not found.
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"X"_s, KEY_READ, key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"X"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValue(key, u"Data"_s, REG_SZ, RegStringData(u"nowe"_s)), ERROR_SUCCESS);
    RegCloseKey(key);
    QFile kept(aside[i]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged[i]);
    EXPECT_TRUE(UserFile().contains("nowe"));
    // The message waits as a posted event. No event loop runs in the test, so it is delivered by
    // hand.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes.shown().size(), 1) << "each file set aside is told";
    // The hive is named by its full path, the copy by its file name alone.
    EXPECT_EQ(boxes.shown()[0].text,
              u"Plik ustawień programu \"%1\" jest uszkodzony i nie daje się odczytać. "
              u"Odłożono go jako \"%2\"; program przyjmuje ustawienia domyślne."_s.arg(
                  hive, QFileInfo(aside[i]).fileName()));
    EXPECT_EQ(boxes.shown()[0].caption, u"Błąd !"_s);
  }
}

// A hive this user may not write is never set aside: it reads empty and
// says so.
TEST_F(RegistryHivesTest, ADamagedHiveThatMayNotBeWrittenReadsEmptyAndStaysAsItWas) {
  ASSERT_TRUE(QDir().mkpath(dir_.filePath(u"machine"_s)));
  const QString hive = MachineHiveFile(RegistryLocations());
  QFile file(hive);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{ not a hive");
  file.close();
  // Only the registry's own flag forbids writing here; the file itself could be written, so a copy
  // set aside would show up in the last check.
  UseHives(true);
  ScriptedMessageBoxes boxes;
  HKEY key = 0;
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, u"X"_s, KEY_READ, key), ERROR_FILE_NOT_FOUND);
  QCoreApplication::sendPostedEvents();
  // Opening the key is enough for the message; no change is attempted. The text leaves out the
  // sentence about a copy, as none is made.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text,
            u"Plik ustawień programu \"%1\" jest uszkodzony i nie daje się odczytać. "
            u"Program przyjmuje ustawienia domyślne."_s.arg(hive));
  EXPECT_FALSE(QFile::exists(hive + u".uszkodzony"_s));
}

// Qt's own case folding is the measure. The signs in @[Z]`{a}~ stand next to the letters in ASCII:
// a shortcut that sets the lower-case bit everywhere would turn @ into ` and [ into {.
TEST_F(RegistryHivesTest, NamesFoldAsTheUnicodeTablesFoldThem) {
  for (const QString& name :
       {u"software"_s, u"BLANKOR32Params"_s, u"Paths_FormsModules"_s, u"@[Z]`{a}~"_s, QString(),
        u"ŁÓDŹ"_s, u"Straße ẞ"_s, u"ΣΑΣ ς"_s, u"ǅ ǈ ǋ"_s, u"Mixed Ąb"_s}) {
    const QString folded = name.toCaseFolded();
    EXPECT_EQ(RegFoldName(name), folded) << name.toStdString();
    EXPECT_TRUE(RegNameFoldsTo(name, folded)) << name.toStdString();
    // One more character on either side must break the match, so comparing only the shorter length
    // is not enough.
    EXPECT_FALSE(RegNameFoldsTo(name + u'x', folded)) << name.toStdString();
    EXPECT_FALSE(RegNameFoldsTo(name, folded + u'x')) << name.toStdString();
  }
  // Keys found by any case, ASCII or not, among siblings on either side.
  HKEY key = 0;
  for (const QString& name : {u"Alpha"_s, u"beta"_s, u"Gamma_1"_s, u"Łąka"_s})
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Folded\\"_s + name, KEY_ALL_ACCESS, key),
              ERROR_SUCCESS);
  for (const QString& name : {u"ALPHA"_s, u"Beta"_s, u"gamma_1"_s, u"ŁĄKA"_s})
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"folded\\"_s + name, KEY_READ, key), ERROR_SUCCESS)
        << name.toStdString();
  // Near misses: a name cut short, one letter too many, and names that sort before all the
  // siblings (0) or between them (~), where a search by order has to end without a find.
  for (const QString& name : {u"Alph"_s, u"Alphaa"_s, u"Gamma_"_s, u"Łąk"_s, u"0"_s, u"~"_s})
    EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Folded\\"_s + name, KEY_READ, key),
              ERROR_FILE_NOT_FOUND)
        << name.toStdString();
}

// Another process's registry replaces the file whole, as ReplaceFile does.
TEST_F(RegistryHivesTest, AReadScopeLooksAtTheFileOnceAndTheNextReadSeesOtherWriters) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Scoped"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"first"_s)), ERROR_SUCCESS);
  // Kept as the whole file with the old value in it, to be put back later as another process's
  // write.
  const QByteArray first = UserFile();
  ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"second"_s)), ERROR_SUCCESS);
  const auto read = [&] {
    uint32_t type = 0;
    QByteArray data;
    return RegQueryValue(key, u"A"_s, type, data) == ERROR_SUCCESS ? RegDataString(data)
                                                                   : u"<none>"_s;
  };
  {
    const TRegReadScope scope;
    EXPECT_EQ(read(), u"second"_s);
    // The file changes under the scope, which has already looked at it, so the next read still
    // gives the old answer.
    ASSERT_TRUE(ReplaceFile(UserHiveFile(RegistryLocations()), first));
    EXPECT_EQ(read(), u"second"_s);
    {
      // A nested scope neither looks at the file again when it starts nor ends the outer one when
      // it closes.
      const TRegReadScope inner;
      EXPECT_EQ(read(), u"second"_s);
    }
    EXPECT_EQ(read(), u"second"_s);
  }
  // With the outermost scope gone, the next read looks at the file and finds what the other writer
  // left.
  EXPECT_EQ(read(), u"first"_s);
  {
    // A write within a scope still starts from the file as it is, and shows.
    const TRegReadScope scope;
    EXPECT_EQ(read(), u"first"_s);
    // Strings are stored readable, so replacing the word in the raw bytes is a valid edit of the
    // value.
    ASSERT_TRUE(
        ReplaceFile(UserHiveFile(RegistryLocations()), UserFile().replace("first", "third")));
    // The write must take up the file with third in it; built on what the scope remembers, it
    // would put first back.
    ASSERT_EQ(RegSetValue(key, u"B"_s, REG_SZ, RegStringData(u"b"_s)), ERROR_SUCCESS);
    EXPECT_EQ(read(), u"third"_s);
  }
  QStringList names;
  RegEnumValues(key, names);
  EXPECT_EQ(names, (QStringList{u"A"_s, u"B"_s}));
}

TEST_F(RegistryHivesTest, ABatchBegunWithinAReadScopeStartsFromTheFileUnderTheLock) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Kept"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"first"_s)), ERROR_SUCCESS);
  {
    const TRegReadScope scope;
    QStringList names;
    // This read makes the scope remember the file, so the rewrite below happens after its one
    // look.
    ASSERT_EQ(RegEnumValues(key, names), ERROR_SUCCESS);
    ASSERT_TRUE(
        ReplaceFile(UserHiveFile(RegistryLocations()), UserFile().replace("first", "other")));
    // Declared after the scope and so destroyed before it: the batch writes while the scope is
    // still open. It must not start from the remembered hive, or the other process's value would
    // be lost.
    const TRegChangeBatch batch(HKEY_CURRENT_USER);
    ASSERT_EQ(RegSetValue(key, u"B"_s, REG_SZ, RegStringData(u"b"_s)), ERROR_SUCCESS);
  }
  EXPECT_EQ(StoredKeptValue(u"A"_s), u"other"_s);
  EXPECT_EQ(StoredKeptValue(u"B"_s), u"b"_s);
}

// A writer that ignores the lock cannot take a batch's changes away: the
// batch writes what it made.
TEST_F(RegistryHivesTest, AReadWithinABatchKeepsTheBatchsChangesAgainstAnOutsideRewrite) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Kept"_s, KEY_ALL_ACCESS, key), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValue(key, u"A"_s, REG_SZ, RegStringData(u"first"_s)), ERROR_SUCCESS);
  {
    const TRegChangeBatch batch(HKEY_CURRENT_USER);
    ASSERT_EQ(RegSetValue(key, u"B"_s, REG_SZ, RegStringData(u"b"_s)), ERROR_SUCCESS);
    // B is not in this rewrite, because the batch has not written it to the file yet.
    ASSERT_TRUE(
        ReplaceFile(UserHiveFile(RegistryLocations()), UserFile().replace("first", "other")));
    uint32_t type = 0;
    QByteArray data;
    // The read must answer from the batch's hive; loading the changed file here would drop B.
    ASSERT_EQ(RegQueryValue(key, u"B"_s, type, data), ERROR_SUCCESS);
  }
  // Only B is checked; which value of A wins against such a writer is left open.
  EXPECT_EQ(StoredKeptValue(u"B"_s), u"b"_s);
}

TEST_F(RegistryHivesTest, TheHivesLiveWhereTheEnvironmentOrTheConfigurationFolderSays) {
  // One variable moves both hives, each into its own folder below it. The locations are asked for
  // again after each change, since they are worked out at the call.
  qputenv("BLANKOR_REGISTRY_DIR", "/srv/blankor");
  TRegistryLocations locations = DefaultRegistryLocations();
  EXPECT_EQ(locations.machineDir, u"/srv/blankor/machine"_s);
  EXPECT_EQ(locations.userDir, u"/srv/blankor/user"_s);
  qunsetenv("BLANKOR_REGISTRY_DIR");
  locations = DefaultRegistryLocations();
  EXPECT_EQ(locations.userDir,
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                u"/Mervant/registry"_s);
  // Only the end of the machine's path is checked, together with its being different from the
  // user's; where it begins is left open.
  EXPECT_TRUE(locations.machineDir.endsWith(u"/Mervant/registry"_s));
  EXPECT_NE(locations.machineDir, locations.userDir);
}

}  // namespace
}  // namespace blankor::platform
