/*
 * Tests writing a single document file so that it changes as a whole or not at all. A writer
 * offers a store to fill; documents are posted there and Commit then brings them into the file at
 * the given path. The tests read the file back through the one-file manager after adding,
 * replacing, abandoning a write, filling the disk and killing a separate writer process. The main
 * store is needed by both the writer and the reader and lives beside the file.
 */
#include "store/document_file_writer.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/exceptions.h"
#include "store/db_manager.h"
#include "support/full_disk.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// ONE_FILE_KILL_ROUNDS makes a longer run (tools/one-file-kill-run).
const int kKillRounds = qEnvironmentVariableIntValue("ONE_FILE_KILL_ROUNDS") > 0
                            ? qEnvironmentVariableIntValue("ONE_FILE_KILL_ROUNDS")
                            : 12;

// A file that cannot be opened gives the same empty array as an empty one.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One name and folder for all three pairs, so the main store is a single database in its own
// subfolder and adds no file beside the one under test.
IntfPtr<IPelvor_DBManager> MainStore(const QString& dir) {
  return IntfPtr<IPelvor_DBManager>(core::New<TPelvor_DBManager>(
      u"Dane"_s, dir, u"Dane"_s, dir, u"Dane"_s, dir, false, false, false));
}

// Writes documents "<id>" with the data "P1=<id>" and commits them.
void Save(const QString& path, bool replace, const IntfPtr<IPelvor_DBManager>& main,
          const QStringList& ids) {
  // With replace the file will hold only the new documents; without it they join those already
  // there.
  TDocumentFileWriter writer(path, replace, main);
  const IntfPtr<IPelvor_DataFile> file = writer.Store()->GetDataFile({}, {}, {});
  for (const QString& id : ids)
    file->NewDataDoc(id, u"PIT-37"_s)->SetData(u"P1="_s + id);
  // Post has to come before Commit: it puts the documents into the writer's store, and the commit
  // carries that store to the path.
  file->Post(false);
  writer.Commit();
}

// The documents of the file as the program opens them, each with its data.
QStringList Read(const QString& path, const IntfPtr<IPelvor_DBManager>& main) {
  const IntfPtr<TPelvorOneFile_DBManager> store(
      core::New<TPelvorOneFile_DBManager>(path, false, main));
  // A complaint about the file becomes the only entry, so a comparison fails with the reason in
  // its output.
  if (!store->CheckDataFile().isEmpty())
    return {store->CheckDataFile()};
  const IntfPtr<IPelvor_DataFile> file = store->GetDataFile({}, {}, {});
  QStringList docs;
  for (int32_t i = 0; i < file->DataDocCount(); ++i) {
    const IntfPtr<IPelvor_DataDoc> doc = file->GetDataDocs(i);
    // Each entry is ID:data:form, such as "D1:P1=D1:PIT-37". The form comes from the index, so an
    // entry is right only if index and documents agree.
    docs << doc->GetID() + u':' + doc->GetData() + u':' +
                store->GetDataFileIndex({}, u"*"_s)->GetFormSymbol(doc->GetID());
  }
  docs.sort();
  return docs;
}

class DocumentFileWriterTest : public testing::Test {
 protected:
  ~DocumentFileWriterTest() override { core::TakeUnsavedIniChanges(); }
  QString Path(const QString& name) const { return dir_.path() + u'/' + name; }

  // Declared before main_, whose initial value uses its path; members are destroyed in reverse, so
  // the main store is gone before the folder is removed.
  QTemporaryDir dir_;
  IntfPtr<IPelvor_DBManager> main_ = MainStore(dir_.path() + u"/glowny"_s);
};

TEST_F(DocumentFileWriterTest, AddedDocumentsJoinTheFileAndAReplaceKeepsOnlyTheNew) {
  const QString path = Path(u"deklaracje.BLANKOR"_s);
  Save(path, true, main_, {u"D1"_s, u"D2"_s});
  Save(path, false, main_, {u"D3"_s});
  EXPECT_EQ(Read(path, main_),
            (QStringList{u"D1:P1=D1:PIT-37"_s, u"D2:P1=D2:PIT-37"_s, u"D3:P1=D3:PIT-37"_s}));
  Save(path, true, main_, {u"D4"_s});
  EXPECT_EQ(Read(path, main_), QStringList{u"D4:P1=D4:PIT-37"_s});
  // Hidden files are listed too, as a leftover could be one. Folders are not, so the main store's
  // own does not count.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{u"deklaracje.BLANKOR"_s})
      << "no working copy or lock left beside the file";
}

TEST_F(DocumentFileWriterTest, AWriteThatIsNotCommittedOrFailsLeavesTheFileAsItWas) {
  const QString path = Path(u"a.BLANKOR"_s);
  Save(path, true, main_, {u"D1"_s});
  const QByteArray before = Bytes(path);
  {
    // Replaces, posts and then leaves the scope without Commit, so dropping the writer must
    // discard its work.
    TDocumentFileWriter writer(path, true, main_);
    const IntfPtr<IPelvor_DataFile> file = writer.Store()->GetDataFile({}, {}, {});
    file->NewDataDoc(u"D2"_s, u"PIT-37"_s)->SetData(u"P1=2"_s);
    file->Post(false);
  }
  EXPECT_EQ(Bytes(path), before) << "a replace never deletes the file first";

  // The lambda answers an empty string for success and otherwise what went wrong; no value at all
  // means that no full disk could be set up.
  const std::optional<QString> failure = test::OnFullDisk([](const QString& dir) -> QString {
    const QString file = dir + u"/pelny.BLANKOR"_s;
    const IntfPtr<IPelvor_DBManager> main = MainStore(dir + u"/glowny"_s);
    Save(file, true, main, {u"D1"_s});
    const QByteArray old = Bytes(file);
    test::FillDisk(dir);
    try {
      // The long ID goes into the data as well, so the save needs over 40,000 characters of new
      // room and cannot fit into space already taken.
      Save(file, false, main, {u"D2"_s + QString(u'x').repeated(20'000)});
      return u"a save onto a full disk was reported as done"_s;
    } catch (const platform::Exception& e) {
      if (!e.Message().contains(u"Plik pozostał bez zmian"_s))
        return e.Message();
    }
    // The message alone is not enough: the bytes must equal those from before the disk was filled.
    return Bytes(file) == old ? QString() : u"the file changed"_s;
  });
  if (!failure)
    GTEST_SKIP() << "no mount namespace for a full disk";
  EXPECT_EQ(*failure, QString());
}

// A writer adds documents to one file while it is killed at random moments:
// the file is always a whole document file holding every reported save.
TEST_F(DocumentFileWriterTest, EverySaveThatReturnedOutlivesAWriterKilledAtAnyMoment) {
  // Put into the trace so that a failing run names the seed its delays came from.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, 200'000);  // microseconds
  const QString path = Path(u"zabity.BLANKOR"_s);
  QStringList reported;
  for (int round = 0; round < kKillRounds && !HasFailure(); ++round) {
    QProcess writer;
    writer.start(QCoreApplication::applicationDirPath() + u"/store_writer"_s,
                 {u"onefile"_s, path, u"r%1"_s.arg(round)});
    // The process ID used for the kill is valid only once the process has started.
    ASSERT_TRUE(writer.waitForStarted());
    // Every fourth kill may land before the first save has returned.
    if (round % 4 != 0)
      ASSERT_TRUE(writer.waitForReadyRead(20'000));
    QThread::usleep(static_cast<unsigned long>(delay(random)));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    // Waits for the end before reading, so that the output is complete and no writer touches the
    // file during the checks.
    writer.waitForFinished();
    for (const QString& id : QString::fromUtf8(writer.readAllStandardOutput()).split(u'\n'))
      if (!id.isEmpty())
        reported << id;
    // A kill before the first commit can leave no file yet, and then there is nothing to read.
    if (!QFile::exists(path))
      continue;
    ASSERT_EQ(
        IntfPtr<TPelvorOneFile_DBManager>(core::New<TPelvorOneFile_DBManager>(path, false, main_))
            ->CheckDataFile(),
        QString());
    // The list of reported saves grows over the rounds, so each round checks the earlier ones
    // again as well.
    const QStringList held = Read(path, main_);
    for (const QString& id : reported)
      ASSERT_TRUE(held.contains(id + u":#DataVersion=1\r\nP1=V="_s + id + u":"_s +
                                (id.section(u'_', -1).toInt() % 2 != 0 ? u"VAT-7"_s : u"PIT-37"_s)))
          << id.toStdString() << " was saved and is gone: " << held.join(u' ').toStdString();
  }
  std::printf("%d kills, %d saves that returned, all held\n", kKillRounds,
              static_cast<int>(reported.size()));
  // Guards against a run that passes because nothing was saved: with the default 12 rounds more
  // than 6 saves must have returned, and 9 of the rounds wait for output before the kill.
  EXPECT_GT(reported.size(), kKillRounds / 2);
}

}  // namespace
}  // namespace blankor::store
