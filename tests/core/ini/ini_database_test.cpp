/*
 * Drives TINIDataBase through real files in a temporary folder and checks the exact bytes it
 * leaves there. A typical test lays out tables or parked changes, opens a database, changes
 * values, saves with UpdateFiles or by destroying the database, and then reads the files past it.
 * Saves are made to fail by folders, locks, read-only or full disks, which sends the changes to a
 * pending folder from which a timer or the next database writes them back. The order of block,
 * save, unblock and tick is what each recovery test rests on. Other tests cover registry tables,
 * table names and shutdown.
 */
#include "core/ini/ini_database.h"

#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <blankor/intf_ptr.h>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/registry.h"
#include "platform/exceptions.h"
#include "platform/registry_hives.h"
#include "platform/shared_file.h"
#include "support/full_disk.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;
using platform::TStringList;
using testing::HasSubstr;

// The UTF-8 byte order mark. Saved tables are expected to begin with it, while tables laid out
// without it must be readable as well.
const QByteArray kMark("\xEF\xBB\xBF");

// Turns the list into a Qt one, so that a single comparison covers count, order and text.
QStringList Items(const TStringList& list) {
  QStringList items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Strings(i));
  return items;
}

// The reverse of Items: builds the list type the database takes, keeping the order given.
TStringList Lines(const QStringList& items) {
  TStringList list;
  for (const QString& item : items)
    list.Add(item);
  return list;
}

// Every test has its own folder of tables and its own registry hives.
class IniDataBaseTest : public testing::Test {
 protected:
  // The present registry locations are kept before they are replaced. Both hives then lie inside
  // the temporary folder, so registry tests leave the user's own settings alone.
  IniDataBaseTest() : saved_(platform::RegistryLocations()) {
    platform::SetRegistryLocations({dir_.filePath(u"machine"_s), dir_.filePath(u"user"_s), false});
  }
  // Runs after the test's own databases are gone. Changes still held in memory are taken out so
  // that the next test starts without them, and the registry is shut down while its locations
  // still point into the temporary folder. Only then do the old locations return.
  ~IniDataBaseTest() override {
    TakeUnsavedIniChanges();
    ShutDownRegistry();
    platform::SetRegistryLocations(saved_);
  }

  // Ends with a slash, so a file name can be appended directly. The folder is not created here:
  // some tests check that the database did not create it either.
  QString Dir() const { return dir_.path() + u"/Dane/"_s; }
  QString Table(const QString& name) const { return Dir() + name; }
  // This process's parked changes, or those of the process given.
  QString Pending(const QString& name, qint64 process = QCoreApplication::applicationPid()) const {
    // For A.dta and process 123 this gives Dane/TEMP_Blankor.DTA_/A.dta.123.TEMP. The process
    // number keeps programs that share the folder from parking in one another's files.
    return Dir() + u"TEMP_Blankor.DTA_/"_s + name + u'.' + QString::number(process) + u".TEMP"_s;
  }

  // Static, with the folder as a parameter, for tests that work on a disk of their own. Once
  // folder and name are both set, the pending folder is known and leftovers in it have been dealt
  // with, so a test must lay out its files before calling this.
  static IntfPtr<TINIDataBase> Open(const QString& dir) {
    IntfPtr<TINIDataBase> db(New<TINIDataBase>());
    db->SetDir(dir);
    db->SetDataBaseName(u"Blankor.DTA"_s);
    return db;
  }
  IntfPtr<TINIDataBase> Open() const { return Open(Dir()); }

  // Calls the timer's handler directly, so a test needs neither an event loop nor a wait of 10 or
  // 60 seconds.
  static void Tick(TINIDataBase& db) {
    ASSERT_NE(db.RecoveryTimer(), nullptr);
    db.RecoveryTimer()->OnTimer()(db.RecoveryTimer());
  }
  // Plays an earlier run or another program: the bytes reach the disk without the database
  // knowing. Missing parent folders are made first.
  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(platform::ReplaceFile(path, bytes));
  }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
  // A folder standing where a table file should be makes its save fail at once.
  static void Block(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }
  // rmdir removes only an empty folder, so this also fails if something was put inside the
  // blocking folder.
  static void Unblock(const QString& path) { ASSERT_TRUE(QDir().rmdir(path)); }

  // Reads through a registry object of its own, not through the database under test. The two
  // marker texts tell a missing key from a missing value.
  static QString RegistryValue(const QString& key, const QString& name) {
    TRegistry registry;
    if (!registry.OpenKeyReadOnly(key, name))
      return u"<no key>"_s;
    return registry.ValueExists(name) ? registry.ReadString(name) : u"<no value>"_s;
  }

  // Declared first, so it exists before the constructor asks it for paths and is deleted, with
  // everything in it, after the destructor's body has run.
  QTemporaryDir dir_;
  platform::TRegistryLocations saved_;
};

TEST_F(IniDataBaseTest, TablesAreOpenedByNameReadChangedAndSavedInUtf8WithTheMark) {
  {
    // The inner scope destroys this database before the file is checked and reopened, so the
    // second one can know the values only from disk.
    IntfPtr<TINIDataBase> db = Open();
    db->WriteString(u"Dane.dta"_s, u"Dokument"_s, u"Nazwa"_s, u"Zażółć"_s);
    // Another letter case reaches the table already open: both values end up in one file, under
    // the spelling used first.
    db->WriteInteger(u"DANE.DTA"_s, u"Dokument"_s, u"Liczba"_s, 7);
    EXPECT_EQ(db->ReadString(u"dane.dta"_s, u"Dokument"_s, u"Nazwa"_s, {}), u"Zażółć"_s);
    EXPECT_FALSE(QFile::exists(Table(u"Dane.dta"_s))) << "changes stay in memory until saved";
    EXPECT_TRUE(db->UpdateFiles());
    EXPECT_FALSE(db->GetTemporaryMode());
  }
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)),
            kMark + u"[Dokument]\r\nNazwa=Zażółć\r\nLiczba=7\r\n\r\n"_s.toUtf8());
  // A save without failures leaves no pending folder behind.
  EXPECT_FALSE(QFileInfo::exists(Dir() + u"TEMP_Blankor.DTA_"_s));

  IntfPtr<TINIDataBase> db = Open();
  EXPECT_TRUE(db->SectionExists(u"Dane.dta"_s, u"Dokument"_s));
  EXPECT_FALSE(db->SectionExists(u"Dane.dta"_s, u"Brak"_s));
  EXPECT_TRUE(db->ValueExists(u"Dane.dta"_s, u"Dokument"_s, u"liczba"_s));
  EXPECT_EQ(db->ReadInteger(u"Dane.dta"_s, u"Dokument"_s, u"Liczba"_s, 0), 7);
  TStringList names;
  db->ReadSection(u"Dane.dta"_s, u"Dokument"_s, names);
  EXPECT_EQ(Items(names), (QStringList{u"Nazwa"_s, u"Liczba"_s}));

  // New settings reach the tables already open.
  platform::TFormatSettings comma = db->GetFormatSettings();
  // The separator takes effect when a number is turned into text: with a comma, 1.5 is stored as
  // "1,5", which the plain string read shows.
  EXPECT_EQ(comma.DecimalSeparator, u'.');
  comma.DecimalSeparator = u',';
  db->SetFormatSettings(comma);
  db->WriteFloat(u"Dane.dta"_s, u"Kwoty"_s, u"K"_s, 1.5);
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"Kwoty"_s, u"K"_s, {}), u"1,5"_s);
}

TEST_F(IniDataBaseTest, ACharacterIsKeptBetweenDoubleQuotesAndCodeZeroAsAnEmptyValue) {
  IntfPtr<TINIDataBase> db = Open();
  const QString t = u"Znaki.dta"_s;
  db->WriteChar(t, u"S"_s, u"A"_s, u'A');
  EXPECT_EQ(db->ReadString(t, u"S"_s, u"A"_s, {}), u"\"A\""_s);
  db->WriteChar(t, u"S"_s, u"Zero"_s, QChar(0));
  // The default "?" proves that the key was written: a missing key would have returned it, an
  // empty value does not.
  EXPECT_EQ(db->ReadString(t, u"S"_s, u"Zero"_s, u"?"_s), QString());
  db->WriteString(t, u"S"_s, u"Trzy"_s, u"xyz"_s);
  db->WriteString(t, u"S"_s, u"Dwa"_s, u"ab"_s);
  // Three characters give the middle one, so "A" in quotes gives A and xyz gives y. Two characters
  // give the first, ab giving a. An empty value gives code zero, and only a missing key gives the
  // default d.
  const struct {
    QString ident;
    QChar expected;
  } cases[] = {{u"A"_s, u'A'},
               {u"Zero"_s, QChar(0)},
               {u"Trzy"_s, u'y'},
               {u"Dwa"_s, u'a'},
               {u"Brak"_s, u'd'}};
  for (const auto& c : cases)
    EXPECT_EQ(db->ReadChar(t, u"S"_s, c.ident, u'd'), c.expected) << c.ident.toStdString();
}

TEST_F(IniDataBaseTest, FoldersEndWithASeparatorAndThePendingFolderIsNamedAfterTheDatabase) {
  IntfPtr<TINIDataBase> db(New<TINIDataBase>());
  // Given without the final slash on purpose, so that the comparison with Dir() shows it being
  // added.
  db->SetDir(dir_.path() + u"/Dane"_s);
  db->SetDataBaseName(u"Blankor.DTA"_s);
  EXPECT_EQ(db->GetDir(), Dir());
  EXPECT_EQ(db->GetDirTemp(), Dir() + u"TEMP_Blankor.DTA_/"_s);
  ASSERT_NE(db->RecoveryTimer(), nullptr);
  // One minute is the calm interval; it drops to ten seconds while changes are parked.
  EXPECT_EQ(db->RecoveryTimer()->Interval(), 60'000u);
  EXPECT_TRUE(db->RecoveryTimer()->Enabled());
  // A pending folder set by hand replaces the derived one and gets its separator in the same way.
  db->SetDirTemp(dir_.path() + u"/Odlozone"_s);
  EXPECT_EQ(db->GetDirTemp(), dir_.path() + u"/Odlozone/"_s);
}

TEST_F(IniDataBaseTest, RefreshLooksAtTheFilesAtMostOnceASecondUnlessForced) {
  WriteBytes(Table(u"Dane.dta"_s), "[S]\r\nk=1\r\n");
  IntfPtr<TINIDataBase> db = Open();
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"S"_s, u"k"_s, {}), u"1"_s);
  EXPECT_FALSE(db->Refresh(false));
  // The new content is as long as the old, so the file's size alone would not give the change
  // away.
  WriteBytes(Table(u"Dane.dta"_s), "[S]\r\nk=2\r\n");
  // Within the same second the file is not looked at, so the old value stays in memory. The forced
  // call below skips that limit and reads the 2.
  EXPECT_FALSE(db->Refresh(false));
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"S"_s, u"k"_s, {}), u"1"_s);
  EXPECT_TRUE(db->Refresh(true));
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"S"_s, u"k"_s, {}), u"2"_s);
}

TEST_F(IniDataBaseTest, MemoryModeNeverWritesAndUpdateFilesReleasesEveryLock) {
  {
    IntfPtr<TINIDataBase> db = Open();
    // Set before the first write. UpdateFiles still reports success and the values stay readable,
    // but neither it nor the destruction at the end of the scope may create even the folder.
    db->SetMemoryMode(true);
    db->WriteString(u"Dane.dta"_s, u"S"_s, u"k"_s, u"v"_s);
    EXPECT_TRUE(db->UpdateFiles());
    EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"S"_s, u"k"_s, {}), u"v"_s);
  }
  EXPECT_FALSE(QFileInfo::exists(Dir()));

  IntfPtr<TINIDataBase> db = Open();
  ASSERT_TRUE(db->Lock(u"Dane.dta"_s));
  // A second lock object on the same table stands for another writer. With a wait of zero, Acquire
  // answers at once: refused while the database holds the lock, granted after UpdateFiles,
  // although there was nothing to save.
  platform::TFileWriteLock other(Table(u"Dane.dta"_s));
  EXPECT_FALSE(other.Acquire(std::chrono::milliseconds(0)));
  EXPECT_TRUE(db->UpdateFiles());
  EXPECT_TRUE(other.Acquire(std::chrono::milliseconds(0)));
}

TEST_F(IniDataBaseTest, AFailedSaveIsParkedAndTheTimerWritesItOnceTheTableIsFree) {
  IntfPtr<TINIDataBase> db = Open();
  db->WriteString(u"A.dta"_s, u"S"_s, u"k"_s, u"1"_s);
  db->WriteString(u"B.dta"_s, u"S"_s, u"k"_s, u"2"_s);
  // Only B.dta is blocked, so one save has to succeed for A.dta and fail for B.dta.
  Block(Table(u"B.dta"_s));

  EXPECT_FALSE(db->UpdateFiles());
  EXPECT_TRUE(db->GetTemporaryMode());
  // Parked changes shorten the interval from 60 to 10 seconds, so they are tried again sooner; it
  // goes back once nothing is parked.
  EXPECT_EQ(db->RecoveryTimer()->Interval(), 10'000u);
  EXPECT_EQ(Bytes(Table(u"A.dta"_s)), kMark + "[S]\r\nk=1\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"A.dta"_s))) << "a table that was written is not parked";
  EXPECT_EQ(Bytes(Pending(u"B.dta"_s)), kMark + "[S]\r\nk=2\r\n\r\n");
  // Parking does not take the change out of memory: the database goes on answering with it.
  EXPECT_EQ(db->ReadString(u"B.dta"_s, u"S"_s, u"k"_s, {}), u"2"_s);

  Tick(*db);  // still blocked: nothing changes
  EXPECT_TRUE(db->GetTemporaryMode());
  EXPECT_TRUE(QFile::exists(Pending(u"B.dta"_s)));

  Unblock(Table(u"B.dta"_s));
  // The tick after the folder is gone writes the table, deletes the parked file and ends temporary
  // mode.
  Tick(*db);
  EXPECT_EQ(Bytes(Table(u"B.dta"_s)), kMark + "[S]\r\nk=2\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"B.dta"_s)));
  EXPECT_FALSE(db->GetTemporaryMode());
  EXPECT_EQ(db->RecoveryTimer()->Interval(), 60'000u);
}

// A table that cannot be written fails its own save and says why; the
// others are written all the same, and later saves of theirs neither wait
// for it nor fail with its error. Its own next changes try it again.
TEST_F(IniDataBaseTest, ATableThatCannotBeWrittenNeverStopsTheOthers) {
  // One fault that lasts and one that passes. With its extension the long name has 304 characters,
  // beyond the 255 bytes common file systems allow; the locked table becomes free when the holder
  // ends.
  const struct {
    const char* fault;
    QString table;
    bool locked;  // by another program, until it ends
    const char* told;
  } cases[] = {
      {"name too long", QString(300, u'x') + u".dta"_s, false,
       "nazwa pliku jest za długa dla systemu plików"},
      {"locked by another program", u"Zajeta.dta"_s, true, "ponieważ jest zablokowany!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    IntfPtr<TINIDataBase> db = Open();
    db->WriteString(c.table, u"S"_s, u"k"_s, u"1"_s);
    db->WriteString(u"B.dta"_s, u"S"_s, u"b"_s, u"1"_s);
    QProcess holder;
    if (c.locked) {
      holder.start(QCoreApplication::applicationDirPath() + u"/ini_lock_holder"_s,
                   {Table(c.table), u"7000"_s, u"Inny"_s, u"x"_s, u"1"_s});
      ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.errorString().toStdString();
      // The holder reports its lock on standard output. Saving before that line arrives could find
      // the table still free.
      ASSERT_EQ(holder.readLine().trimmed(), "locked");
    }

    EXPECT_FALSE(db->UpdateFiles());
    EXPECT_THAT(db->GetLastError().toStdString(), HasSubstr(c.told));
    EXPECT_EQ(Bytes(Table(u"B.dta"_s)), kMark + "[S]\r\nb=1\r\n\r\n");

    // Only B.dta changes now, so this save must not go back to the failed table. Waiting five
    // seconds for its lock again would break the two-second limit below.
    db->WriteString(u"B.dta"_s, u"S"_s, u"b"_s, u"2"_s);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(db->UpdateFiles()) << db->GetLastError().toStdString();
    EXPECT_LT(elapsed.elapsed(), 2000) << "the table that failed was waited for again";
    // A save that succeeds clears the message of the one before it.
    EXPECT_EQ(db->GetLastError(), QString());
    EXPECT_EQ(Bytes(Table(u"B.dta"_s)), kMark + "[S]\r\nb=2\r\n\r\n");
    EXPECT_TRUE(db->TableChanged(c.table)) << "its changes are kept";

    if (c.locked) {
      // The lock ends with the holder, which also leaves its own section in the table; the merged
      // bytes below depend on both.
      ASSERT_TRUE(holder.waitForFinished(10000));
    }
    db->WriteString(c.table, u"S"_s, u"k"_s, u"2"_s);
    // The new change makes the table be tried again. The locked one can be written by now and the
    // long name still cannot, so the expected result equals the flag.
    EXPECT_EQ(db->UpdateFiles(), c.locked);
    if (c.locked)
      EXPECT_EQ(Bytes(Table(c.table)), kMark + "[Inny]\r\nx=1\r\n\r\n[S]\r\nk=2\r\n\r\n");
    else
      EXPECT_THAT(db->GetLastError().toStdString(), HasSubstr(c.told));
  }
}

// While one table's lock is held elsewhere, the tables written with it are
// written and let go at once: a second writer of theirs never waits for the
// busy one.
TEST_F(IniDataBaseTest, ABusyTableIsWaitedForWithoutHoldingTheOthers) {
  IntfPtr<TINIDataBase> db = Open();
  db->WriteString(u"B.dta"_s, u"S"_s, u"b"_s, u"1"_s);
  db->WriteString(u"Zajeta.dta"_s, u"S"_s, u"k"_s, u"1"_s);
  QProcess holder;
  holder.start(QCoreApplication::applicationDirPath() + u"/ini_lock_holder"_s,
               {Table(u"Zajeta.dta"_s), u"7000"_s, u"Inny"_s, u"x"_s, u"1"_s});
  ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.errorString().toStdString();
  ASSERT_EQ(holder.readLine().trimmed(), "locked");

  // The other writer: it looks for B.dta written and takes its lock, well
  // before the busy table's wait of five seconds is over.
  const QByteArray written = kMark + "[S]\r\nb=1\r\n\r\n";
  // Written by the other thread and read here after join. The thread only records what it saw, and
  // the checks are made on the test's own thread.
  std::atomic<bool> seenWritten = false;
  std::atomic<bool> lockTaken = false;
  std::thread other([&] {
    QElapsedTimer elapsed;
    elapsed.start();
    // Giving up after four seconds, short of the five-second wait, means that B.dta counts as seen
    // only if it was written while the busy table was still being waited for.
    while (!seenWritten && elapsed.elapsed() < 4000) {
      seenWritten = Bytes(Table(u"B.dta"_s)) == written;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    platform::TFileWriteLock lock(Table(u"B.dta"_s));
    // The lock is tried only once the written bytes were seen, and without waiting, so success
    // means that the database had already let B.dta go.
    lockTaken = seenWritten && lock.Acquire(std::chrono::milliseconds(0));
  });
  // Runs on this thread while the other one polls; it returns false because of the busy table
  // alone.
  EXPECT_FALSE(db->UpdateFiles());
  // The thread uses local variables by reference, so it has to end before they are read or go out
  // of scope.
  other.join();
  EXPECT_TRUE(seenWritten) << "B.dta waited for the busy table";
  EXPECT_TRUE(lockTaken) << "B.dta stayed locked while the busy table was waited for";
  EXPECT_THAT(db->GetLastError().toStdString(), HasSubstr("ponieważ jest zablokowany!"));
  EXPECT_TRUE(db->TableChanged(u"Zajeta.dta"_s));
  ASSERT_TRUE(holder.waitForFinished(10000));
}

// A table in a read-only folder says so, whether or not its file was there,
// and not that something holds it.
TEST_F(IniDataBaseTest, ATableInAReadOnlyFolderSaysSo) {
  // The first function leaves Stary.dta on the disk, the second tries to write once the folder is
  // read-only. It returns its findings as text, empty when all is well.
  const std::optional<QString> failure = test::OnReadOnlyDisk(
      [](const QString& dir) {
        IntfPtr<TINIDataBase> db = Open(dir + u"/Dane/"_s);
        db->WriteString(u"Stary.dta"_s, u"S"_s, u"k"_s, u"1"_s);
        db->UpdateFiles();
      },
      [](const QString& dir) {
        IntfPtr<TINIDataBase> db = Open(dir + u"/Dane/"_s);
        QStringList wrong;
        // One table whose file exists and one whose file does not, since both must lead to the
        // same message.
        for (const QString& table : {u"Stary.dta"_s, u"Nowy.dta"_s}) {
          db->WriteString(table, u"S"_s, u"k"_s, u"2"_s);
          const bool written = db->UpdateFiles();
          const QString told = db->GetLastError();
          // Three things count as wrong: a save reported as done, a message that does not name the
          // folder as read-only, and any mention of a lock.
          if (written || !told.contains(u"\"%1/Dane\" jest tylko do odczytu"_s.arg(dir)) ||
              told.contains(u"zablokowany"_s))
            wrong.append(table + u": "_s + told);
        }
        return wrong.join(u"; "_s);
      });
  // No value means that the disk could not be set up, so the test is skipped; an empty text means
  // that it ran and passed.
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a read-only filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

// A disk with room for the lines a section was copied from but not for its
// changes: the parking fails whole and leaves nothing beside no changes.
TEST_F(IniDataBaseTest, AParkingThatFailsLeavesNoFilesBehind) {
  const std::optional<QString> failure = test::OnFullDisk([](const QString& dir) -> QString {
    IntfPtr<TINIDataBase> db = Open(dir + u"/Dane/"_s);
    // Saved while there is room, so the section has lines on disk from which the later change is
    // copied.
    db->WriteString(u"Dane.dta"_s, u"S"_s, u"k"_s, u"1"_s);
    if (!db->UpdateFiles())
      return u"the table was not written"_s;
    test::FillDisk(dir);
    QFile filler(dir + u"/filler"_s);
    // Frees 16 KiB. The few bytes of the old lines fit, the 100,000 characters of the new value do
    // not, so parking fails part of the way through.
    if (!filler.resize(filler.size() - 16 * 1024))
      return u"no room was made"_s;
    db->WriteString(u"Dane.dta"_s, u"S"_s, u"k"_s, QString(100'000, u'x'));
    if (db->UpdateFiles())
      return u"a save without room reported success"_s;
    // Hidden files are listed too, so a half-written file under a dotted name would also be found.
    const QStringList left =
        QDir(dir + u"/Dane/TEMP_Blankor.DTA_"_s).entryList(QDir::Files | QDir::Hidden);
    return left.isEmpty() ? QString() : u"left: "_s + left.join(u", "_s);
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

// Files beside pending changes that are gone go when the database is set
// up, unless a program still running parked them.
TEST_F(IniDataBaseTest, CompanionsOfPendingChangesThatAreGoneAreRemoved) {
  const QString folder = Dir() + u"TEMP_Blankor.DTA_/"_s;
  // The parent process serves as another program that is still running.
  const qint64 running = ::getppid();
  // Neither kind of companion has its .TEMP file beside it. One name carries no process number and
  // two carry this process's own, so no other running program can claim them.
  const QString orphans[] = {folder + u"Stara.dta.TEMP.base"_s, Pending(u"Dane.dta"_s) + u".base"_s,
                             Pending(u"Dane.dta"_s) + u".erased"_s};
  for (const QString& orphan : orphans)
    WriteBytes(orphan, "[S]\r\nk=1\r\n");
  const QString others = Pending(u"Dane.dta"_s, running) + u".base"_s;
  WriteBytes(others, "[S]\r\nk=1\r\n");
  WriteBytes(Pending(u"Inna.dta"_s), kMark + "[S]\r\nk=2\r\n\r\n");
  const QString companion = Pending(u"Inna.dta"_s) + u".base"_s;
  WriteBytes(companion, kMark + "[S]\r\nk=1\r\n\r\n");
  // Keeps the parked change of Inna.dta from being written at opening; otherwise its companion
  // would rightly go with it.
  Block(Table(u"Inna.dta"_s));

  IntfPtr<TINIDataBase> db = Open();
  for (const QString& orphan : orphans)
    EXPECT_FALSE(QFile::exists(orphan)) << orphan.toStdString();
  EXPECT_TRUE(QFile::exists(others)) << "a running program's own";
  EXPECT_TRUE(QFile::exists(companion)) << "its changes are still parked";
}

TEST_F(IniDataBaseTest, LeftoversOfAnEarlierRunAreWrittenWhenTheDatabaseIsSetUp) {
  WriteBytes(Table(u"Dane.dta"_s), kMark + "[Keep]\r\nq=1\r\n\r\n[S]\r\nk=old\r\n\r\n");
  // Parked under this process's number, since changes of another program still running would be
  // left alone.
  WriteBytes(Pending(u"Dane.dta"_s), kMark + "[S]\r\nk=v\r\n\r\n");
  WriteBytes(Pending(u"Nowa.dta"_s), kMark + "[N]\r\nn=1\r\n\r\n");

  IntfPtr<TINIDataBase> db = Open();
  // Merged by section and key: [Keep] is not in the parked file and stays, while k goes from old
  // to v. Nowa.dta has no table yet and is created from its parked changes.
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[Keep]\r\nq=1\r\n\r\n[S]\r\nk=v\r\n\r\n");
  EXPECT_EQ(Bytes(Table(u"Nowa.dta"_s)), kMark + "[N]\r\nn=1\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Dane.dta"_s)));
  EXPECT_FALSE(QFile::exists(Pending(u"Nowa.dta"_s)));
  EXPECT_FALSE(db->GetTemporaryMode());
  EXPECT_EQ(db->RecoveryTimer()->Interval(), 60'000u);
}

TEST_F(IniDataBaseTest, ALeftoverIsDeletedOnlyOnceItsTableWasWritten) {
  WriteBytes(Pending(u"Dane.dta"_s), kMark + "[S]\r\nk=v\r\n\r\n");
  Block(Table(u"Dane.dta"_s));

  IntfPtr<TINIDataBase> db = Open();
  EXPECT_TRUE(db->GetTemporaryMode());
  EXPECT_EQ(Bytes(Pending(u"Dane.dta"_s)), kMark + "[S]\r\nk=v\r\n\r\n");
  // The parked value can be read even though the table could not be written.
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"S"_s, u"k"_s, {}), u"v"_s);

  Unblock(Table(u"Dane.dta"_s));
  Tick(*db);
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[S]\r\nk=v\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Dane.dta"_s)));
  EXPECT_FALSE(db->GetTemporaryMode());
}

// Another program sharing the database parked changes of a table this one
// has open and is changing: its own changes are written first, the other's
// file is taken at the next check and goes only after it was written.
TEST_F(IniDataBaseTest, AnotherProgramsLeftoverForAnOpenTableWaitsForItsOwnChanges) {
  IntfPtr<TINIDataBase> db = Open();
  db->WriteString(u"Dane.dta"_s, u"Moje"_s, u"m"_s, u"1"_s);
  // Laid out after opening, so the database first meets this file at a tick, when it has unsaved
  // changes to the same table.
  WriteBytes(Pending(u"Dane.dta"_s), kMark + "[Obce]\r\no=2\r\n\r\n");

  Tick(*db);
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[Moje]\r\nm=1\r\n\r\n");
  EXPECT_TRUE(QFile::exists(Pending(u"Dane.dta"_s)));
  // Its own changes are on disk, but the foreign file is still waiting, which keeps temporary mode
  // on for the second tick.
  EXPECT_TRUE(db->GetTemporaryMode());

  Tick(*db);
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[Moje]\r\nm=1\r\n\r\n[Obce]\r\no=2\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Dane.dta"_s)));
  EXPECT_FALSE(db->GetTemporaryMode());
}

// The parked copy of a section carries the lines it was taken from, so that
// writing it back later leaves what the table gained meanwhile.
TEST_F(IniDataBaseTest, AParkedSectionWrittenBackLaterKeepsNewerValuesOfItsTable) {
  // Another program parked its change of o, made when m was still 0 ...
  WriteBytes(Pending(u"Dane.dta"_s), kMark + "[S]\r\nm=0\r\no=other\r\nkeep=1\r\n\r\n");
  WriteBytes(PendingBasesFileName(Pending(u"Dane.dta"_s)),
             kMark + "[S]\r\nm=0\r\no=0\r\nkeep=1\r\n\r\n");
  // ... and the table was written since.
  WriteBytes(Table(u"Dane.dta"_s), kMark + "[S]\r\nm=mine\r\no=0\r\nkeep=1\r\n\r\n");

  IntfPtr<TINIDataBase> db = Open();
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[S]\r\nm=mine\r\no=other\r\nkeep=1\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Dane.dta"_s)));
  // The base file has no use without the parked changes and goes together with them.
  EXPECT_FALSE(QFile::exists(PendingBasesFileName(Pending(u"Dane.dta"_s))));
}

// Tables and their parked changes written under another letter case are the
// same files, and a parked file goes once it was written.
TEST_F(IniDataBaseTest, TableNamesFindTheirFilesWhateverTheLetterCase) {
  WriteBytes(Table(u"dane.dta"_s), kMark + "[S]\r\nk=v\r\n\r\n");
  WriteBytes(Pending(u"dane.dta"_s), kMark + "[P]\r\np=1\r\n\r\n");
  IntfPtr<TINIDataBase> db = Open();
  EXPECT_EQ(db->ReadString(u"DANE.DTA"_s, u"S"_s, u"k"_s, {}), u"v"_s);
  // Found under a third spelling: the parked section was merged into the table at opening.
  EXPECT_EQ(db->ReadString(u"Dane.Dta"_s, u"P"_s, u"p"_s, {}), u"1"_s);
  EXPECT_FALSE(QFile::exists(Pending(u"dane.dta"_s)));

  db->WriteString(u"DANE.DTA"_s, u"P"_s, u"p"_s, u"2"_s);
  EXPECT_TRUE(db->UpdateFiles());
  // A tick after the save must not bring the parked p=1 back over the newer 2.
  Tick(*db);
  EXPECT_EQ(Bytes(Table(u"dane.dta"_s)), kMark + "[S]\r\nk=v\r\n\r\n[P]\r\np=2\r\n\r\n");
  // On a file system that tells letter case apart, this shows that the save went into the existing
  // file and made no second one.
  EXPECT_FALSE(QFile::exists(Table(u"DANE.DTA"_s)));
}

TEST_F(IniDataBaseTest, ChangesThatCannotBeWrittenAtDestructionAreParkedNotDropped) {
  {
    IntfPtr<TINIDataBase> db = Open();
    db->WriteString(u"Dane.dta"_s, u"S"_s, u"k"_s, u"v"_s);
    db->WriteString(u"Inna.dta"_s, u"S"_s, u"i"_s, u"1"_s);
    // Blocked just before the scope ends, so the failing save is the one made by the destruction.
    // Inna.dta, in the same database, still has to be written.
    Block(Table(u"Dane.dta"_s));
  }
  EXPECT_EQ(Bytes(Pending(u"Dane.dta"_s)), kMark + "[S]\r\nk=v\r\n\r\n");
  EXPECT_EQ(Bytes(Table(u"Inna.dta"_s)), kMark + "[S]\r\ni=1\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Inna.dta"_s)));
  EXPECT_TRUE(TakeUnsavedIniChanges().empty()) << "parked, not left to the table";

  Unblock(Table(u"Dane.dta"_s));
  IntfPtr<TINIDataBase> db = Open();
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[S]\r\nk=v\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Dane.dta"_s)));
}

TEST_F(IniDataBaseTest, ParkedErasuresOutliveTheProgram) {
  WriteBytes(Table(u"Dane.dta"_s), kMark + "[Stara]\r\ns=1\r\n\r\n[S]\r\nk=0\r\n\r\n");
  {
    IntfPtr<TINIDataBase> db = Open();
    db->EraseSection(u"Dane.dta"_s, u"Stara"_s);
    db->WriteString(u"Dane.dta"_s, u"S"_s, u"k"_s, u"v"_s);
    // A folder cannot be made where a file stands, so the table is removed before its place is
    // blocked.
    ASSERT_TRUE(QFile::remove(Table(u"Dane.dta"_s)));
    Block(Table(u"Dane.dta"_s));
  }
  Unblock(Table(u"Dane.dta"_s));
  // The old content returns with [Stara] in it. Its absence afterwards can come only from the
  // erasure parked on disk, as the database that made it is gone.
  WriteBytes(Table(u"Dane.dta"_s), kMark + "[Stara]\r\ns=1\r\n\r\n[S]\r\nk=0\r\n\r\n");
  IntfPtr<TINIDataBase> db = Open();
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[S]\r\nk=v\r\n\r\n");
  // Neither the parked changes nor any companion file may remain.
  EXPECT_EQ(QDir(Dir() + u"TEMP_Blankor.DTA_"_s).entryList(QDir::Files), QStringList());
}

// Two programs sharing a store each park in a file of their own; a running
// program's parked changes are its own to write, a finished one's are taken.
TEST_F(IniDataBaseTest, ParkedChangesBelongToTheProcessThatParkedThem) {
  const qint64 running = ::getppid();
  // The child ends at once through _Exit, without running the test program's exit handlers. After
  // waitpid has collected it, its number belongs to no process, which makes it a finished
  // program's.
  const pid_t finished = ::fork();
  if (finished == 0)
    std::_Exit(0);
  ASSERT_EQ(::waitpid(finished, nullptr, 0), finished);
  WriteBytes(Pending(u"Dane.dta"_s, running), kMark + "[Inny]\r\ni=1\r\n\r\n");
  WriteBytes(Pending(u"Dane.dta"_s, finished), kMark + "[Stary]\r\ns=1\r\n\r\n");
  IntfPtr<TINIDataBase> db = Open();
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"Stary"_s, u"s"_s, {}), u"1"_s);
  // The running program's section is neither read nor written, and its file stays where it is.
  EXPECT_EQ(db->ReadString(u"Dane.dta"_s, u"Inny"_s, u"i"_s, {}), QString());
  EXPECT_EQ(Bytes(Table(u"Dane.dta"_s)), kMark + "[Stary]\r\ns=1\r\n\r\n");
  EXPECT_FALSE(QFile::exists(Pending(u"Dane.dta"_s, finished)));
  EXPECT_TRUE(QFile::exists(Pending(u"Dane.dta"_s, running)));

  db->WriteString(u"Dane.dta"_s, u"S"_s, u"k"_s, u"v"_s);
  // Opening has written the table, so the file must make way for the blocking folder.
  ASSERT_TRUE(QFile::remove(Table(u"Dane.dta"_s)));
  Block(Table(u"Dane.dta"_s));
  EXPECT_FALSE(db->UpdateFiles());
  EXPECT_TRUE(QFile::exists(Pending(u"Dane.dta"_s)));
  EXPECT_EQ(Bytes(Pending(u"Dane.dta"_s, running)), kMark + "[Inny]\r\ni=1\r\n\r\n");
  // The place is free again before the database is destroyed at the end of the test and saves what
  // is still unwritten.
  Unblock(Table(u"Dane.dta"_s));
}

TEST_F(IniDataBaseTest, RegistryTablesLiveInTheirKeysAndOnlyAddSectionValues) {
  const QString key = u"Software\\Mervant\\Test\\Profil"_s;
  IntfPtr<TINIDataBase> db = Open();
  db->AddUseRegistry(u"Profil.dta"_s, key);
  db->WriteString(u"Profil.dta"_s, u"Okno"_s, u"a"_s, u"1"_s);
  db->WriteString(u"PROFIL.DTA"_s, u"Okno"_s, u"b"_s, u"2"_s);
  // Already in the registry although UpdateFiles was not called: registry tables are written at
  // once and have no file.
  EXPECT_EQ(RegistryValue(key + u"\\Okno"_s, u"a"_s), u"1"_s);
  EXPECT_FALSE(QFile::exists(Table(u"Profil.dta"_s)));
  // Locking and saving report success for a table that has no file to lock or write.
  EXPECT_TRUE(db->Lock(u"Profil.dta"_s));
  EXPECT_TRUE(db->UpdateFiles());

  // An ordinary line, one without an equals sign and one without a name. In the registry a stays,
  // b goes from 2 to 3, and the other two come back as "c=" and "=d=".
  const TStringList given = Lines({u"b=3"_s, u"c"_s, u"=d"_s});
  db->WriteSectionValues(u"Profil.dta"_s, u"Okno"_s, given);
  TStringList values;
  db->ReadSectionValues(u"Profil.dta"_s, u"Okno"_s, values);
  EXPECT_EQ(Items(values), (QStringList{u"a=1"_s, u"b=3"_s, u"c="_s, u"=d="_s}));

  db->WriteString(u"Plik.dta"_s, u"Okno"_s, u"a"_s, u"1"_s);
  // In a file the same call replaces the section: a=1 is gone and the lines come back exactly as
  // given.
  db->WriteSectionValues(u"Plik.dta"_s, u"Okno"_s, given);
  db->ReadSectionValues(u"Plik.dta"_s, u"Okno"_s, values);
  EXPECT_EQ(Items(values), (QStringList{u"b=3"_s, u"c"_s, u"=d"_s}));

  db->RenameSection(u"Profil.dta"_s, u"Okno"_s, u"Widok"_s);
  EXPECT_FALSE(db->SectionExists(u"Profil.dta"_s, u"Okno"_s));
  EXPECT_EQ(db->ReadString(u"Profil.dta"_s, u"Widok"_s, u"b"_s, {}), u"3"_s);
  db->RenameSection(u"Profil.dta"_s, u"Widok"_s, u"WIDOK"_s);
  EXPECT_EQ(db->ReadString(u"Profil.dta"_s, u"Widok"_s, u"b"_s, {}), u"3"_s)
      << "a new name differing only in case is the same key and keeps its values";

  TUseRegistryDefList list;
  list.Add(u"X.dta"_s, key);
  EXPECT_TRUE(list.IsRegistry(u"x.DTA"_s));
  EXPECT_EQ(list.KeyName(u"X.dta"_s), key);
  // Adding a table with an empty key takes it off the list again.
  list.Add(u"X.dta"_s, QString());
  EXPECT_FALSE(list.IsRegistry(u"X.dta"_s));
}

TEST_F(IniDataBaseTest, WithAllTablesInTheRegistryEveryTableUsesTheOneKey) {
  const QString key = u"Software\\Mervant\\Test\\Wszystko"_s;
  IntfPtr<TINIDataBase> db = Open();
  db->SetAllUseRegistry(true);
  db->SetAllUseRegistryKeyName(key);
  db->WriteString(u"A.dta"_s, u"S"_s, u"a"_s, u"1"_s);
  db->WriteString(u"B.dta"_s, u"S"_s, u"b"_s, u"2"_s);
  // Table names play no part in the key, so the sections S of both tables fall together and hold a
  // and b side by side.
  EXPECT_EQ(RegistryValue(key + u"\\S"_s, u"a"_s), u"1"_s);
  EXPECT_EQ(RegistryValue(key + u"\\S"_s, u"b"_s), u"2"_s);
  EXPECT_FALSE(QFileInfo::exists(Dir()));
}

TEST_F(IniDataBaseTest, TableNamesCannotLeadOutOfTheFolder) {
  IntfPtr<TINIDataBase> db = Open();
  // Both kinds of slash, the two relative folder names and an empty name are refused at the write
  // itself, before anything could be saved.
  for (const QString& name :
       {u"../Obcy.dta"_s, u"Pod/Obcy.dta"_s, u"Pod\\Obcy.dta"_s, u".."_s, u"."_s, QString()}) {
    try {
      db->WriteString(name, u"S"_s, u"k"_s, u"v"_s);
      ADD_FAILURE() << "accepted " << name.toStdString();
    } catch (const platform::Exception& e) {
      EXPECT_THAT(e.what(), HasSubstr("Nieprawidłowa nazwa tabeli"));
    }
  }
  // Two dots inside a name are no step to the parent folder, so this one is accepted.
  db->WriteString(u"a..b.dta"_s, u"S"_s, u"k"_s, u"v"_s);
  EXPECT_TRUE(db->UpdateFiles());
  EXPECT_TRUE(QFile::exists(Table(u"a..b.dta"_s)));
  EXPECT_FALSE(QFile::exists(dir_.filePath(u"Obcy.dta"_s)));

  // The reader of document files has no folder and names its tables by full path.
  const QString document = dir_.filePath(u"Dokumenty/Deklaracja.kdx"_s);
  WriteBytes(document, "[Dane]\r\nPole=42\r\n");
  // No folder is set here, and a name with separators is then taken as a full path.
  IntfPtr<TINIDataBase> reader(New<TINIDataBase>());
  EXPECT_EQ(reader->ReadString(document, u"Dane"_s, u"Pole"_s, {}), u"42"_s);
}

TEST_F(IniDataBaseTest, TheUnitEndNamesDatabasesStillAlive) {
  {
    // Its scope ends before the second call, so the same function throws while the database lives
    // and passes once it is gone.
    IntfPtr<TINIDataBase> db(New<TINIDataBase>());
    try {
      ShutDownIniDataBases();
      ADD_FAILURE() << "a database is alive";
    } catch (const platform::EAssertionFailed& e) {
      EXPECT_THAT(e.what(), HasSubstr("Pozostały otwarte bazy danych INI !"));
    }
  }
  EXPECT_NO_THROW(ShutDownIniDataBases());
}

}  // namespace
}  // namespace blankor::core
