/*
 * Tests how registry reads and writes are divided between a user hive and a machine hive, both
 * kept as files in a temporary directory. Most tests first fill the hives while the machine hive
 * is writable, then may make it read-only, act through a registry or ini object, and check the
 * values, the raw hive bytes or the reported message boxes. The UseHKLM settings stored in the
 * machine hive steer the outcome: 0 means the user hive, 1 the user hive and then the machine
 * hive, 2 the machine hive, and 12 brings in a sibling key ending in "/default". The hive
 * locations are process-wide state, so the fixture saves them and puts them back around each test.
 */
#include "core/ini/registry.h"

#include <functional>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "core/app/message_report_list.h"
#include "platform/message_box.h"
#include "platform/registry_hives.h"
#include "platform/shared_file.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::HKEY;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::TStringList;

// Copies the list in order into a Qt list, so that one EXPECT_EQ checks content, count and order
// together.
QStringList Items(const TStringList& list) {
  QStringList items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Strings(i));
  return items;
}

// The exact text of one refused write, without a line end, because the box puts line ends between
// and after reports. The two-argument arg() fills both places in one pass, so a percent sign
// inside a key name is not taken for a placeholder.
QString WriteReport(const QString& key, const QString& value) {
  return u"Wystąpił błąd nr.\"5\" zapisu w kluczu \"%1\" wartości \"%2\". Prawdopodobnie "
         u"użytkownik nie ma uprawnień do zapisywania danych w tej lokalizacji rejestru "
         u"HKEY_LOCAL_MACHINE."_s.arg(key, value);
}

// Every test has hives of its own; an administrator fills the machine hive
// first, then the program runs as an ordinary user when the test says so.
class RegistryTest : public testing::Test {
 protected:
  // The old locations are captured in the initializer list, before the body points the registry at
  // this test's files. The machine hive starts writable so that tests can fill it.
  RegistryTest() : saved_(platform::RegistryLocations()) { UseHives(false); }
  // Shuts the registry down while its locations still point at the test's files, and only then
  // restores the old ones. The body runs before the members are destroyed, so the temporary
  // directory still exists at this point.
  ~RegistryTest() override {
    ShutDownRegistry();
    platform::SetRegistryLocations(saved_);
  }

  // Can be called again in the middle of a test: the paths stay the same and only the right to
  // write the machine hive changes, so values already set remain.
  void UseHives(bool machineReadOnly) {
    platform::SetRegistryLocations(
        {dir_.filePath(u"machine"_s), dir_.filePath(u"user"_s), machineReadOnly});
  }

  // Writes straight into the named hive, creating the key if needed. With
  // SetUseLocalMachine(false) the UseHKLM settings do not redirect the write. A failed ASSERT_TRUE
  // leaves only this helper; the calling test goes on with the failure recorded.
  static void Set(HKEY root, const QString& key, const QString& name, const QString& value) {
    TRegistry registry;
    registry.SetUseLocalMachine(false);
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString(name, value);
  }
  // Call it while the machine hive is writable, that is before UseHives(true); otherwise the key
  // cannot be opened for writing.
  static void SetMachine(const QString& key, const QString& name, const QString& value) {
    Set(HKEY_LOCAL_MACHINE, key, name, value);
  }
  static void SetUser(const QString& key, const QString& name, const QString& value) {
    Set(HKEY_CURRENT_USER, key, name, value);
  }
  // What one hive alone holds.
  static QString HiveValue(HKEY root, const QString& key, const QString& name) {
    // Switches the settings off as Set does, so the answer shows where a value really lies. The
    // two markers tell a missing key from a missing value, which ReadString alone would return as
    // an empty string.
    TRegistry registry;
    registry.SetUseLocalMachine(false);
    registry.SetRootKey(root);
    if (!registry.OpenKeyReadOnly(key))
      return u"<no key>"_s;
    return registry.ValueExists(name) ? registry.ReadString(name) : u"<no value>"_s;
  }
  // What the program reads under HKEY_CURRENT_USER.
  static QString Read(const QString& key, const QString& name) {
    // Leaves the settings in force. The value name goes into the open call as well, because a
    // setting such as "V/UseHKLM" can send one value to another hive than the rest of its key.
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(key, name))
      return u"<no key>"_s;
    return registry.ValueExists(name) ? registry.ReadString(name) : u"<no value>"_s;
  }
  // The raw bytes let a test prove that a refused operation left the whole machine hive as it was,
  // not just one value.
  static QByteArray MachineFile() {
    QFile file(platform::MachineHiveFile(platform::RegistryLocations()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Shows the reports still waiting.
  QStringList Boxes() {
    // Reports are collected first and shown later, so the list has to be flushed before the
    // recorded boxes are read.
    FreeRaportList();
    QStringList texts;
    for (const auto& shown : boxes_.shown())
      texts.append(shown.text);
    return texts;
  }

  // Declared first, so it is ready when the constructor body builds the hive paths and is removed
  // last, after the other members are gone.
  QTemporaryDir dir_;
  platform::TRegistryLocations saved_;
  // Takes the place of real message boxes and records their texts for Boxes().
  platform::ScriptedMessageBoxes boxes_;
};

TEST_F(RegistryTest, WithoutAnySettingTheUserHiveAloneCounts) {
  SetMachine(u"Software\\Test"_s, u"V"_s, u"machine"_s);
  SetMachine(u"Software\\Test"_s, u"Only"_s, u"machine"_s);
  SetUser(u"Software\\Test"_s, u"V"_s, u"user"_s);
  UseHives(true);
  EXPECT_EQ(Read(u"Software\\Test"_s, u"V"_s), u"user"_s);
  // The key is found in spite of its different case, hence "<no value>" and not "<no key>"; the
  // machine's value does not show through.
  EXPECT_EQ(Read(u"software\\TEST"_s, u"Only"_s), u"<no value>"_s);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\Test"_s, false));
  registry.WriteString(u"W"_s, u"x"_s);
  EXPECT_EQ(HiveValue(HKEY_CURRENT_USER, u"Software\\Test"_s, u"W"_s), u"x"_s);
  EXPECT_EQ(HiveValue(HKEY_LOCAL_MACHINE, u"Software\\Test"_s, u"W"_s), u"<no value>"_s);
  EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(RegistryTest, MachineSettingReadsTheMachineAndRefusedWritesAreReportedInOneBox) {
  // With 2 the machine's value wins over the user's, and writes made under HKEY_CURRENT_USER are
  // aimed at the machine hive too.
  SetMachine(u"Software\\Test"_s, u"UseHKLM"_s, u"2"_s);
  SetMachine(u"Software\\Test"_s, u"V"_s, u"machine"_s);
  SetUser(u"Software\\Test"_s, u"V"_s, u"user"_s);
  UseHives(true);
  const QByteArray before = MachineFile();
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\Test"_s, false));
    EXPECT_EQ(registry.ReadString(u"V"_s), u"machine"_s);
    registry.WriteString(u"V"_s, u"machine"_s);  // unchanged: nothing to write
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s, u"A"_s})
      EXPECT_NO_THROW(registry.WriteString(name, u"x"_s));
  }
  EXPECT_EQ(MachineFile(), before);
  // A refused write is not diverted to the user hive.
  EXPECT_EQ(HiveValue(HKEY_CURRENT_USER, u"Software\\Test"_s, u"A"_s), u"<no value>"_s);
  // Four refused writes give three reports: the second "A" repeats one already waiting. A blank
  // line parts the reports and a single line end closes the box.
  EXPECT_EQ(Boxes(), QStringList{WriteReport(u"Software\\Test"_s, u"A"_s) + u"\r\n\r\n"_s +
                                 WriteReport(u"Software\\Test"_s, u"B"_s) + u"\r\n\r\n"_s +
                                 WriteReport(u"Software\\Test"_s, u"C"_s) + u"\r\n"_s});

  UseHives(false);  // an administrator's write goes through
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\Test"_s, false));
  registry.WriteString(u"D"_s, u"y"_s);
  EXPECT_EQ(HiveValue(HKEY_LOCAL_MACHINE, u"Software\\Test"_s, u"D"_s), u"y"_s);
}

// Keys without a setting are not asked again while the machine hive is
// unchanged; a setting given later still counts for them.
TEST_F(RegistryTest, ASettingAddedWhileTheProgramRunsCountsForKeysThatHadNone) {
  SetMachine(u"Software\\Test\\Sub"_s, u"V"_s, u"machine"_s);
  SetUser(u"Software\\Test\\Sub"_s, u"V"_s, u"user"_s);
  // Read twice on purpose: the first read finds no setting and the second can use the remembered
  // answer. The later change must still undo that answer.
  EXPECT_EQ(Read(u"Software\\Test\\Sub"_s, u"V"_s), u"user"_s);
  EXPECT_EQ(Read(u"Software\\Test\\Sub"_s, u"V"_s), u"user"_s);
  // The setting goes into the parent key, so Sub has to pick it up by inheritance.
  SetMachine(u"Software\\Test"_s, u"UseHKLM"_s, u"2"_s);
  EXPECT_EQ(Read(u"Software\\Test\\Sub"_s, u"V"_s), u"machine"_s);
}

// Another process's registry replaces a hive file whole between two reads.
TEST_F(RegistryTest, EachIniReadSeesWhatAnotherProcessWroteBeforeIt) {
  const QString userFile = platform::UserHiveFile(platform::RegistryLocations());
  const QString machineFile = platform::MachineHiveFile(platform::RegistryLocations());
  SetUser(u"Software\\Test"_s, u"V"_s, u"one"_s);
  QFile user(userFile);
  ASSERT_TRUE(user.open(QIODevice::ReadOnly));
  const QByteArray userOne = user.readAll();
  SetMachine(u"Software\\Test"_s, u"V"_s, u"machine"_s);
  // Two snapshots of the machine hive, without and with the setting. Putting them back as whole
  // files later imitates another process, since no registry object here takes part in the change.
  const QByteArray machineWithout = MachineFile();
  SetMachine(u"Software\\Test"_s, u"UseHKLM"_s, u"2"_s);
  const QByteArray machineWith = MachineFile();
  ASSERT_TRUE(platform::ReplaceFile(machineFile, machineWithout));

  TRegistryIniFile ini(u"Software"_s);
  EXPECT_EQ(ini.ReadString(u"Test"_s, u"V"_s, u"fallback"_s), u"one"_s);
  SetUser(u"Software\\Test"_s, u"V"_s, u"two"_s);  // another registry object here
  EXPECT_EQ(ini.ReadString(u"Test"_s, u"V"_s, u"fallback"_s), u"two"_s);
  // The file goes back to the bytes saved when V was "one", so a value still held in memory would
  // show up here as "two".
  ASSERT_TRUE(platform::ReplaceFile(userFile, userOne));
  EXPECT_EQ(ini.ReadString(u"Test"_s, u"V"_s, u"fallback"_s), u"one"_s);
  // Only the machine file changes here, yet the answer for V moves from the user hive to the
  // machine hive.
  ASSERT_TRUE(platform::ReplaceFile(machineFile, machineWith));
  EXPECT_EQ(ini.ReadString(u"Test"_s, u"V"_s, u"fallback"_s), u"machine"_s);
  EXPECT_EQ(ini.ReadInteger(u"Test"_s, u"Missing"_s, 7), 7);
}

// The values of a key the machine hive lacks read as the key; a machine key
// that another process adds later counts from the next read on.
TEST_F(RegistryTest, AValueSettingForAKeyTheMachineLackedCountsAtTheNextRead) {
  const QString machineFile = platform::MachineHiveFile(platform::RegistryLocations());
  SetMachine(u"Software\\Other"_s, u"X"_s, u"x"_s);
  // This snapshot has Software\Other but no Software\Plain, so the machine hive exists while the
  // key that is read is missing from it.
  const QByteArray without = MachineFile();
  SetMachine(u"Software\\Plain"_s, u"V"_s, u"machine"_s);
  SetMachine(u"Software\\Plain"_s, u"V/UseHKLM"_s, u"2"_s);
  const QByteArray with = MachineFile();
  ASSERT_TRUE(platform::ReplaceFile(machineFile, without));
  SetUser(u"Software\\Plain"_s, u"V"_s, u"user"_s);
  SetUser(u"Software\\Plain"_s, u"W"_s, u"w"_s);

  TRegistryIniFile ini(u"Software"_s);
  TStringList values;
  ini.ReadSectionValues(u"Plain"_s, values);
  EXPECT_EQ(Items(values), (QStringList{u"V=user"_s, u"W=w"_s}));
  EXPECT_EQ(ini.ReadString(u"Plain"_s, u"V"_s, u"fallback"_s), u"user"_s);
  ASSERT_TRUE(platform::ReplaceFile(machineFile, with));
  ini.ReadSectionValues(u"Plain"_s, values);
  // Only V changes over, because the setting names V alone; W still comes from the user hive. The
  // setting itself is not listed, and the reused list holds no lines from the earlier call.
  EXPECT_EQ(Items(values), (QStringList{u"V=machine"_s, u"W=w"_s}));
  EXPECT_EQ(ini.ReadString(u"Plain"_s, u"V"_s, u"fallback"_s), u"machine"_s);
  EXPECT_EQ(ini.ReadString(u"Plain"_s, u"W"_s, u"fallback"_s), u"w"_s);
}

TEST_F(RegistryTest, UserThenMachineReadsTheUserFirstAndWritesTheUser) {
  SetMachine(u"Software\\Test"_s, u"UseHKLM"_s, u"1"_s);
  SetMachine(u"Software\\Test"_s, u"Both"_s, u"machine"_s);
  SetMachine(u"Software\\Test"_s, u"Machine"_s, u"machine"_s);
  SetMachine(u"Software\\Test\\Sub"_s, u"X"_s, u"machine"_s);
  SetUser(u"Software\\Test"_s, u"Both"_s, u"user"_s);
  UseHives(true);
  EXPECT_EQ(Read(u"Software\\Test"_s, u"Both"_s), u"user"_s);
  EXPECT_EQ(Read(u"Software\\Test"_s, u"Machine"_s), u"machine"_s);
  // Sub has no setting of its own and is missing from the user hive: it inherits 1 from its parent
  // and falls through to the machine hive.
  EXPECT_EQ(Read(u"Software\\Test\\Sub"_s, u"X"_s), u"machine"_s);
  TRegistry registry;
  EXPECT_TRUE(registry.OpenKey(u"Software\\Test"_s, false));
  // The subkey lies in the machine hive alone but counts as existing, as its values can be read.
  EXPECT_TRUE(registry.KeyExists(u"Sub"_s));
  registry.WriteString(u"Both"_s, u"new"_s);
  EXPECT_EQ(HiveValue(HKEY_CURRENT_USER, u"Software\\Test"_s, u"Both"_s), u"new"_s);
  // The machine's value stays behind the new user value, and no report is needed because the write
  // never went there.
  EXPECT_EQ(HiveValue(HKEY_LOCAL_MACHINE, u"Software\\Test"_s, u"Both"_s), u"machine"_s);
}

TEST_F(RegistryTest, AValueSettingOverridesItsKeyAndKeysInheritTheirParents) {
  SetMachine(u"Software\\Test"_s, u"UseHKLM"_s, u"2"_s);
  // The setting for V beats the 2 on its key, so V is read from the user hive while W, which has
  // no setting of its own, still follows the key.
  SetMachine(u"Software\\Test"_s, u"V/UseHKLM"_s, u"0"_s);
  SetMachine(u"Software\\Test"_s, u"V"_s, u"machine"_s);
  SetMachine(u"Software\\Test"_s, u"W"_s, u"machine"_s);
  SetMachine(u"Software\\Test\\Child"_s, u"X"_s, u"machine"_s);
  SetUser(u"Software\\Test"_s, u"V"_s, u"user"_s);
  SetUser(u"Software\\Test"_s, u"W"_s, u"user"_s);
  SetUser(u"Software\\Test\\Child"_s, u"X"_s, u"user"_s);
  UseHives(true);
  EXPECT_EQ(Read(u"Software\\Test"_s, u"V"_s), u"user"_s);
  EXPECT_EQ(Read(u"Software\\Test"_s, u"W"_s), u"machine"_s);
  EXPECT_EQ(Read(u"Software\\Test\\Child"_s, u"X"_s), u"machine"_s);
}

TEST_F(RegistryTest, TheDefaultSiblingAnswersWhereTheMachineKeyIsMissing) {
  // 12 inherited from the parent.
  SetMachine(u"Software\\P"_s, u"UseHKLM"_s, u"12"_s);
  // Software\P\C itself is never created; its "/default" sibling supplies the value.
  SetMachine(u"Software\\P\\C/default"_s, u"V"_s, u"default"_s);
  // 12 in the marker key, the "/default" key set to 1.
  SetMachine(u"Software\\M/UseHKLM"_s, QString(), u"12"_s);
  // The setting inside the "/default" key decides the order: with 1 the user's value comes first
  // and the default fills the gaps, with 2 the default is read and the user hive takes no writes.
  SetMachine(u"Software\\M/default"_s, u"UseHKLM"_s, u"1"_s);
  SetMachine(u"Software\\M/default"_s, u"W"_s, u"default"_s);
  SetUser(u"Software\\M"_s, u"V"_s, u"user"_s);
  // 12 in the marker key, the "/default" key set to 2.
  SetMachine(u"Software\\N/UseHKLM"_s, QString(), u"12"_s);
  SetMachine(u"Software\\N/default"_s, u"UseHKLM"_s, u"2"_s);
  SetMachine(u"Software\\N/default"_s, u"V"_s, u"default"_s);
  UseHives(true);

  EXPECT_EQ(Read(u"Software\\P\\C"_s, u"V"_s), u"default"_s);
  EXPECT_EQ(Read(u"Software\\M"_s, u"V"_s), u"user"_s);
  EXPECT_EQ(Read(u"Software\\M"_s, u"W"_s), u"default"_s);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\M"_s, false, u"W"_s));
    registry.WriteString(u"W"_s, u"mine"_s);
  }
  // The user's new value now hides the default for W, which itself was not touched.
  EXPECT_EQ(Read(u"Software\\M"_s, u"W"_s), u"mine"_s);
  EXPECT_EQ(HiveValue(HKEY_CURRENT_USER, u"Software\\M"_s, u"W"_s), u"mine"_s);

  EXPECT_EQ(Read(u"Software\\N"_s, u"V"_s), u"default"_s);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(u"Software\\N"_s, false));
    // Neither hive has a plain Software\N; the "/default" key stands in for it. The leading
    // backslash makes the path start at the root and not at the open key.
    EXPECT_TRUE(registry.KeyExists(u"\\Software\\N"_s));
    registry.WriteString(u"V"_s, u"default"_s);  // as the "/default" key holds it
    registry.WriteInteger(u"Zero"_s, 0);         // zeros only, nothing to compare with
    registry.WriteString(u"V"_s, u"other"_s);
  }
  // Of the three writes only the last is reported. The report names the key the program asked for,
  // Software\N, and not the "/default" key.
  EXPECT_EQ(Boxes(), QStringList{WriteReport(u"Software\\N"_s, u"V"_s) + u"\r\n"_s});
  EXPECT_EQ(HiveValue(HKEY_LOCAL_MACHINE, u"Software\\N/default"_s, u"V"_s), u"default"_s);
}

TEST_F(RegistryTest, ListingsLeaveOutSettingsAndMarkerKeys) {
  SetMachine(u"Software\\L"_s, u"UseHKLM"_s, u"0"_s);
  SetMachine(u"Software\\L"_s, u"V/UseHKLM"_s, u"2"_s);
  SetMachine(u"Software\\L"_s, u"V"_s, u"1"_s);
  // Marker keys come in two shapes, a sibling ending in "/UseHKLM" and a subkey named just
  // UseHKLM, and both must stay out of the listing. A "/default" key holds real data and is
  // listed.
  SetMachine(u"Software\\L\\Sub/UseHKLM"_s, QString(), u"12"_s);
  SetMachine(u"Software\\L\\UseHKLM"_s, QString(), u"1"_s);
  SetMachine(u"Software\\L\\Sub/default"_s, QString(), QString());
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\L"_s));
  TStringList names;
  registry.GetValueNames(names);
  EXPECT_EQ(Items(names), QStringList{u"V"_s});
  registry.GetKeyNames(names);
  EXPECT_EQ(Items(names), QStringList{u"Sub/default"_s});
}

TEST_F(RegistryTest, AnIniViewCreatesItsBaseKeyOnlyAtTheFirstWrite) {
  TRegIniFile ini(u"Software\\Mervant\\BLANKOR32Params"_s);
  EXPECT_EQ(ini.ReadString(u"Okno"_s, u"Lewo"_s, u"10"_s), u"10"_s);
  EXPECT_EQ(ini.ReadInteger(u"Okno"_s, u"Lewo"_s, 7), 7);
  EXPECT_TRUE(ini.ReadBool(u"Okno"_s, u"Max"_s, true));
  // Reads that fall back to their defaults must leave no trace: not even the hive file exists yet.
  EXPECT_FALSE(QFile::exists(platform::UserHiveFile(platform::RegistryLocations())));

  ini.WriteInteger(u"Okno"_s, u"Lewo"_s, 25);
  ini.WriteBool(u"Okno"_s, u"Max"_s, true);
  // Section and value names are matched without regard to case, here and in the next check.
  EXPECT_EQ(ini.ReadInteger(u"Okno"_s, u"lewo"_s, 0), 25);
  EXPECT_TRUE(ini.ReadBool(u"okno"_s, u"Max"_s, false));
  TStringList lines;
  ini.ReadSections(lines);
  EXPECT_EQ(Items(lines), QStringList{u"Okno"_s});
  ini.ReadSectionValues(u"Okno"_s, lines);
  EXPECT_EQ(Items(lines), (QStringList{u"Lewo=25"_s, u"Max=1"_s}));
  // In the ini view DeleteKey removes one value of a section; EraseSection removes the section
  // itself.
  ini.DeleteKey(u"Okno"_s, u"Max"_s);
  ini.ReadSection(u"Okno"_s, lines);
  EXPECT_EQ(Items(lines), QStringList{u"Lewo"_s});
  ini.EraseSection(u"Okno"_s);
  ini.ReadSections(lines);
  EXPECT_TRUE(Items(lines).isEmpty());
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\T\\A\\B\\C"_s, true));
  // Without the leading backslash the path would be taken relative to the key C opened just
  // before.
  ASSERT_TRUE(registry.OpenKey(u"\\Software\\T\\A\\D"_s, true));
  // Closing the key makes the paths below start at the root again.
  registry.CloseKey();
  EXPECT_TRUE(registry.KeyExists(u"Software\\T\\A\\B"_s));
  EXPECT_TRUE(registry.DeleteKey(u"Software\\T\\A"_s));
  EXPECT_FALSE(registry.KeyExists(u"Software\\T\\A"_s));
  EXPECT_TRUE(registry.KeyExists(u"Software\\T"_s));
  // A second deletion finds nothing and returns false.
  EXPECT_FALSE(registry.DeleteKey(u"Software\\T\\A"_s));
}

TEST_F(RegistryTest, AnOrdinaryUserCannotChangeTheMachineHive) {
  SetMachine(u"Software\\Test"_s, u"V"_s, u"machine"_s);
  SetMachine(u"Software\\Guarded"_s, u"UseHKLM"_s, u"2"_s);
  SetMachine(u"Software\\Guarded"_s, u"V"_s, u"machine"_s);
  SetMachine(u"Software\\Guarded\\Sub"_s, u"S"_s, u"machine"_s);
  UseHives(true);
  const QByteArray before = MachineFile();

  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  // With HKEY_LOCAL_MACHINE as the root the caller gets a false result or an exception. The same
  // refusal met through a UseHKLM setting, as with the user object below, ends up as a report.
  EXPECT_FALSE(machine.OpenKey(u"Software\\New"_s, true));
  EXPECT_EQ(machine.LastError(), platform::ERROR_ACCESS_DENIED);
  EXPECT_EQ(machine.LastErrorMsg(), u"Odmowa dostępu."_s);
  // Opening an existing key this way asks for write access, so it fails although nothing would be
  // created.
  EXPECT_FALSE(machine.OpenKey(u"Software\\Test"_s, false));
  ASSERT_TRUE(machine.OpenKeyReadOnly(u"Software\\Test"_s));
  EXPECT_EQ(machine.ReadString(u"V"_s), u"machine"_s);
  try {
    machine.WriteString(u"V"_s, u"x"_s);
    FAIL() << "the key is open for reading only";
  } catch (const ERegistryException& error) {
    EXPECT_EQ(error.Message(), u"Failed to set data for 'V'"_s);
  }

  TRegistry user;
  ASSERT_TRUE(user.OpenKey(u"Software\\Guarded"_s, false));
  // Deleting a value that does not exist succeeds and adds no report, even where the machine hive
  // is read-only.
  EXPECT_TRUE(user.DeleteValue(u"Missing"_s));
  EXPECT_FALSE(user.DeleteValue(u"V"_s));
  EXPECT_FALSE(user.DeleteKey(u"Sub"_s));
  EXPECT_EQ(MachineFile(), before);
  EXPECT_EQ(
      Boxes(),
      QStringList{u"Wystąpił błąd nr \"5\" usuwania wartości \"V\" w gałęzi \"Software\\Guarded\" "
                  u"rejestru \"HKEY_LOCAL_MACHINE\". Prawdopodobnie użytkownik nie ma uprawnień do "
                  u"modyfikacji danych w tej lokalizacji\r\n\r\n"
                  u"Wystąpił błąd nr \"5\" usuwania klucza \"Software\\Guarded\\Sub\" rejestru "
                  u"\"HKEY_LOCAL_MACHINE\". Prawdopodobnie użytkownik nie ma uprawnień do "
                  u"modyfikacji danych w tej lokalizacji\r\n"_s});
}

TEST_F(RegistryTest, TypedValuesKeepTheirRegistryFormsAndRefuseOtherTypes) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(u"Software\\Typed"_s, true));
  const char bytes[] = {1, static_cast<char>(0xAB)};
  registry.WriteString(u"S"_s, u"tekst"_s);
  registry.WriteExpandString(u"E"_s, u"%HOME%"_s);
  registry.WriteInteger(u"I"_s, -5);
  registry.WriteBool(u"B"_s, true);
  // Floating-point values have no registry type of their own and are stored as binary data, which
  // the GetDataType check for F confirms.
  registry.WriteFloat(u"F"_s, 1.25);
  registry.WriteDateTime(u"D"_s, 45000.5);
  registry.WriteCurrency(u"C"_s, platform::Currency::FromTicks(123456));
  registry.WriteBinaryData(u"X"_s, bytes, 2);

  EXPECT_EQ(registry.ReadString(u"S"_s), u"tekst"_s);
  // The variable comes back unexpanded.
  EXPECT_EQ(registry.ReadString(u"E"_s), u"%HOME%"_s);
  EXPECT_EQ(registry.ReadInteger(u"I"_s), -5);
  EXPECT_TRUE(registry.ReadBool(u"B"_s));
  EXPECT_DOUBLE_EQ(registry.ReadFloat(u"F"_s), 1.25);
  EXPECT_DOUBLE_EQ(registry.ReadDateTime(u"D"_s), 45000.5);
  EXPECT_EQ(registry.ReadCurrency(u"C"_s).Ticks(), 123456);
  char buffer[4] = {};
  // Returns the number of bytes stored, not the size of the buffer.
  EXPECT_EQ(registry.ReadBinaryData(u"X"_s, buffer, sizeof buffer), 2);
  EXPECT_EQ(QByteArray(buffer, 2), QByteArray(bytes, 2));
  EXPECT_EQ(registry.ReadBinaryData(u"Missing"_s, buffer, sizeof buffer), 0);
  EXPECT_EQ(registry.ReadString(u"Missing"_s), QString());

  EXPECT_EQ(registry.GetDataType(u"E"_s), TRegDataType::rdExpandString);
  EXPECT_EQ(registry.GetDataType(u"I"_s), TRegDataType::rdInteger);
  EXPECT_EQ(registry.GetDataType(u"F"_s), TRegDataType::rdBinary);
  // The size is in bytes and includes the terminator: five characters plus one, two bytes each,
  // make 12.
  EXPECT_EQ(registry.GetDataSize(u"S"_s), 12);
  EXPECT_EQ(registry.GetDataSize(u"Missing"_s), -1);
  // -5 as an unsigned 32-bit number is FFFFFFFB. The second argument chooses between this prefixed
  // form and the plain one.
  EXPECT_EQ(registry.GetDataAsString(u"I"_s, true), u"dword:FFFFFFFB"_s);
  EXPECT_EQ(registry.GetDataAsString(u"I"_s, false), u"-5"_s);
  EXPECT_EQ(registry.GetDataAsString(u"X"_s, true), u"hex:01,AB"_s);
  TStringList lines;
  registry.GetValueNamesAndValues(lines, false);
  // Values are listed in the order they were written, not by name.
  EXPECT_EQ(Items(lines).mid(0, 3), (QStringList{u"S=tekst"_s, u"E=%HOME%"_s, u"I=-5"_s}));
  EXPECT_EQ(Items(lines).last(), u"X=01,AB"_s);
  TRegKeyInfo info;
  ASSERT_TRUE(registry.GetKeyInfo(info));
  EXPECT_EQ(info.NumValues, 8u);
  // The longest data is "%HOME%": six characters and a terminator at two bytes each make 14.
  EXPECT_EQ(info.MaxDataLen, 14u);
  EXPECT_TRUE(info.FileTime.isValid());

  // Missing strings and binary data read as empty, but a missing integer throws. A buffer too
  // small for the stored bytes, one byte for two here, is refused with the same message as a wrong
  // type.
  const struct {
    std::function<void()> read;
    QString message;
  } refused[] = {
      {[&] { registry.ReadInteger(u"S"_s); }, u"Invalid data type for 'S'"_s},
      {[&] { registry.ReadString(u"I"_s); }, u"Invalid data type for 'I'"_s},
      {[&] { registry.ReadFloat(u"I"_s); }, u"Invalid data type for 'I'"_s},
      {[&] { registry.ReadBinaryData(u"X"_s, buffer, 1); }, u"Invalid data type for 'X'"_s},
      {[&] { registry.ReadBinaryData(u"S"_s, buffer, 4); }, u"Invalid data type for 'S'"_s},
      {[&] { registry.ReadInteger(u"Missing"_s); }, u"Failed to get data for 'Missing'"_s},
  };
  for (const auto& c : refused) {
    try {
      c.read();
      // Reached only when the read did not throw. ADD_FAILURE records this and lets the remaining
      // cases run, where FAIL would end the test.
      ADD_FAILURE() << c.message.toStdString();
    } catch (const ERegistryException& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST_F(RegistryTest, TheAbstractIniViewKeepsEachValueInItsRegistryType) {
  TRegistryIniFile ini(u"Software\\Ini"_s);
  ini.WriteString(u"S"_s, u"Text"_s, u"12"_s);
  // Text already exists as a string, so the integer is stored as the string "13". Number is new
  // and therefore gets the integer type.
  ini.WriteInteger(u"S"_s, u"Text"_s, 13);
  ini.WriteInteger(u"S"_s, u"Number"_s, 7);
  ini.WriteDate(u"S"_s, u"Date"_s, 45000.0);
  QBuffer source;
  source.setData("\x01\x02\x03");
  source.open(QIODevice::ReadOnly);
  // The stream is written from its current position, so only the last two of the three bytes are
  // stored.
  source.seek(1);
  ini.WriteBinaryStream(u"S"_s, u"Blob"_s, source);
  // A backslash in a section name makes nested keys: B below A.
  ini.WriteString(u"A\\B"_s, u"x"_s, u"1"_s);

  TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Ini\\S"_s));
  EXPECT_EQ(registry.GetDataType(u"Text"_s), TRegDataType::rdString);
  EXPECT_EQ(registry.GetDataType(u"Number"_s), TRegDataType::rdInteger);
  EXPECT_EQ(ini.ReadInteger(u"S"_s, u"Text"_s, 0), 13);
  EXPECT_EQ(ini.ReadInteger(u"S"_s, u"Number"_s, 0), 7);
  EXPECT_EQ(ini.ReadInteger(u"S"_s, u"Missing"_s, 3), 3);
  EXPECT_EQ(ini.ReadInteger(u"Nowhere"_s, u"Number"_s, 3), 3);
  EXPECT_DOUBLE_EQ(ini.ReadDate(u"S"_s, u"Date"_s, 0), 45000.0);
  EXPECT_DOUBLE_EQ(ini.ReadDate(u"S"_s, u"Missing"_s, -1), -1);
  QBuffer target;
  target.open(QIODevice::WriteOnly);
  EXPECT_EQ(ini.ReadBinaryStream(u"S"_s, u"Blob"_s, target), 2);
  EXPECT_EQ(target.data(), QByteArray("\x02\x03"));

  TStringList names;
  // An empty section means the base key, and the last argument asks for deeper levels too, given
  // as paths relative to the base, each parent before its children.
  ini.ReadSubSections(QString(), names, true);
  EXPECT_EQ(Items(names), (QStringList{u"A"_s, u"A\\B"_s, u"S"_s}));
  ini.ReadSections(u"A"_s, names);
  EXPECT_EQ(Items(names), QStringList{u"B"_s});
  EXPECT_TRUE(ini.ValueExists(u"A\\B"_s, u"X"_s));
}

}  // namespace
}  // namespace blankor::core
