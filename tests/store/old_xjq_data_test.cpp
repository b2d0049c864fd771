/*
 * Checks how data of the old programs is read: file names found within a folder, Windows-1250 ini
 * files, moments written as digits, sets of forms and the import queue. The tests that need files
 * write them with WriteAnsi into the fixture's temporary folder and read them back through the
 * store's functions. The queue test works in memory alone.
 */
#include "store/old_xjq_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/codepage.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

class OldXJQDataTest : public testing::Test {
 protected:
  // This body runs before dir_ is destroyed, so the call is made while the folder still exists.
  ~OldXJQDataTest() override { core::TakeUnsavedIniChanges(); }
  QString Dir() const { return dir_.path() + u'/'; }
  // Written as the old programs wrote: Windows-1250, CR LF.
  void WriteAnsi(const QString& name, const QString& text) const {
    // A name may carry subfolders, and QFile creates none itself. A failed ASSERT below ends only
    // this helper, not the calling test.
    QDir().mkpath(QFileInfo(Dir() + name).absolutePath());
    QFile file(Dir() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(platform::ToAnsi(QString(text).replace(u"\n"_s, u"\r\n"_s)));
  }
  QTemporaryDir dir_;
};

TEST_F(OldXJQDataTest, NamesFromOldFilesStayInTheirFolderAndIgnoreLetterCase) {
  WriteAnsi(u"DANE0001.OBS/ROK2023/DaneForm.fri"_s, u"[spis]\n"_s);
  WriteAnsi(u"tajne.txt"_s, u"x"_s);
  const QString year = Dir() + u"DANE0001.OBS/ROK2023"_s;
  EXPECT_EQ(OldDataPath(year, u"DANEFORM.FRI"_s), year + u"/DaneForm.fri"_s);
  EXPECT_EQ(OldDataPath(Dir(), u"dane0001.obs"_s), Dir() + u"DANE0001.OBS"_s);
  // The file tajne.txt really lies two levels above year, so following the first name would find
  // it. The last name, brak.dta, is well formed but simply absent; it gives the same empty result.
  for (const QString& hostile :
       {u"../../tajne.txt"_s, u"..\\..\\tajne.txt"_s, u".."_s, u"/etc/passwd"_s,
        u"C:\\Windows\\win.ini"_s, u"PIT\n.dta"_s, u"PIT\t.dta"_s, QString(), u"brak.dta"_s})
    EXPECT_EQ(OldDataPath(year, hostile), QString()) << hostile.toStdString();
}

TEST_F(OldXJQDataTest, OldIniFilesReadAsWindows1250AndOldMomentsAreChecked) {
  WriteAnsi(u"PIT37.DTA"_s, u"[20230115103000]\nopis=Zeznanie Łódź żółć\np0=a\u02D9\u0163b\n"_s);
  auto file = OpenOldIniFile(Dir() + u"PIT37.DTA"_s);
  EXPECT_EQ(file->ReadString(u"20230115103000"_s, u"opis"_s, {}), u"Zeznanie Łódź żółć"_s);
  const QString notes = file->ReadString(u"20230115103000"_s, u"p0"_s, {});
  // The pair U+02D9 U+0163 marks one line break in the old text. The first call shortens it to
  // U+02D9 alone, the second turns it into CR LF.
  EXPECT_EQ(OldLineMarksToStore(notes), u"a\u02D9b"_s);
  EXPECT_EQ(OldLineMarksToBreaks(notes), u"a\r\nb"_s);
  file->WriteString(u"x"_s, u"y"_s, u"z"_s);
  // The file is let go before its bytes are read, so that a write made on closing would show too.
  file.reset();
  QFile raw(Dir() + u"PIT37.DTA"_s);
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_FALSE(raw.readAll().contains("[x]")) << "an old file is never written";

  EXPECT_EQ(OldModificationMoment(u"20230115103000"_s),
            platform::DateTimeToDateTime(QDateTime(QDate(2023, 1, 15), QTime(10, 30))));
  // In turn: month 13, one digit too few, a letter O for a zero, 30 February and an empty name.
  for (const QString& bad : {u"20231315103000"_s, u"2023011510300"_s, u"2023O115103000"_s,
                             u"20230230000000"_s, QString()})
    EXPECT_EQ(OldModificationMoment(bad), 0) << bad.toStdString();
}

TEST_F(OldXJQDataTest, SetsNameTheirMembersAliasesYearsAndTaxpayers) {
  WriteAnsi(u"ZESTFORM.DTA"_s,
            u"[ZESTAW_P1]\nP1=\nC1=\nC2=\n!alias_P1=Zestaw główny\n!alias_C1=Załącznik\n"
            "!rok_C2=2022\n!podat_C2=7\n"
            "[zestaw_P2]\nC1=\n"
            "[INNE]\nX=\n"_s);
  TZestawy sets;
  sets.LoadFromFile(Dir() + u"ZESTFORM.DTA"_s);
  QStringList list;
  ASSERT_TRUE(sets.GetChilds(u"P1"_s, list));
  EXPECT_EQ(list, (QStringList{u"C1"_s, u"C2"_s})) << "the parent is no member of itself";
  ASSERT_TRUE(sets.GetParents(u"C1"_s, list));
  EXPECT_EQ(list, (QStringList{u"P1"_s, u"P2"_s})) << "a section name in any letter case";
  EXPECT_FALSE(sets.GetParents(u"X"_s, list));
  // An empty member asks for the alias of the set itself, here from !alias_P1.
  EXPECT_EQ(sets.GetAlias(u"P1"_s, {}), u"Zestaw główny"_s);
  EXPECT_EQ(sets.GetAlias(u"P1"_s, u"C1"_s), u"Załącznik"_s);
  EXPECT_EQ(sets.GetRok(u"P1"_s, u"C2"_s), 2022);
  EXPECT_EQ(sets.GetPodatnikIndex(u"P1"_s, u"C2"_s), 7);
  EXPECT_EQ(sets.GetRok(u"P1"_s, u"C1"_s), 0) << "absent";
  // Loading an absent file also drops the sets loaded before.
  sets.LoadFromFile(Dir() + u"brak.DTA"_s);
  EXPECT_FALSE(sets.GetChilds(u"P1"_s, list));
}

TEST_F(OldXJQDataTest, TheQueueKeepsEachIDOnceAndSkipsWhatWasTakenOff) {
  TDoImportu queue;
  EXPECT_TRUE(queue.Add({u"A"_s, 2022, 1}));
  // The ID alone decides what is a duplicate, so a different second value does not let A in again.
  EXPECT_FALSE(queue.Add({u"A"_s, 2021, 1}));
  queue.Add({u"B"_s, 2022, 1});
  queue.Add({u"C"_s, 2021, 2});
  EXPECT_EQ(queue.Count(), 3);
  ASSERT_NE(queue.First(), nullptr);
  // Delete takes off the entry that First has just reached, here A.
  queue.Delete();
  EXPECT_EQ(queue.First()->ID, u"B"_s);
  // C goes while B is the current entry, so Next has nothing left to reach.
  queue.Remove({u"C"_s});
  EXPECT_EQ(queue.Next(), nullptr);
  EXPECT_EQ(queue.Count(), 1);
  TDoImportu other;
  other.Append(queue);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(other.First()->ID, u"B"_s);
  EXPECT_TRUE(queue.Add({u"A"_s, 2020, 3})) << "a deleted ID may be queued again";

  TImportowane imported;
  for (const QString& id : {u"Z"_s, u"A"_s, u"Z"_s})
    imported.Add(id);
  // Z, A, Z comes back as A, Z: the repeat is dropped and the order is sorted, not that of adding.
  EXPECT_EQ(imported.AsStrings(), (QStringList{u"A"_s, u"Z"_s}));
  EXPECT_TRUE(imported.Exists(u"Z"_s));
  EXPECT_FALSE(imported.Exists(u"B"_s));
}

}  // namespace
}  // namespace blankor::store
