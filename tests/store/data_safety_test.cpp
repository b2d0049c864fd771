// The store under the hard cases: a writer killed at random moments, and two
// writers saving into one form at once.
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QThread>

#include "platform/exceptions.h"
#include "platform/shared_file.h"
#include "platform/string_list.h"
#include "store/data_file.h"
#include "store/data_file_index.h"
#include "store_fixture.h"
#include "store_writer_loop.h"
#include "support/full_disk.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using test::StoreTest;

// STORE_KILL_ROUNDS makes a longer run (tools/store-kill-run).
const int kRounds = qEnvironmentVariableIntValue("STORE_KILL_ROUNDS") > 0
                        ? qEnvironmentVariableIntValue("STORE_KILL_ROUNDS")
                        : 200;
constexpr int kRoundsPerStore = 50;
constexpr int kWait = 20'000;

QString Writer() {
  return QCoreApplication::applicationDirPath() + u"/store_writer"_s;
}

// What the writers reported as saved: document ID to its form, and the last
// counter value each counter document was saved with.
struct TReported {
  QMap<QString, QString> forms;
  QMap<QString, int> counters;

  void Read(const QByteArray& output, const QString& prefix, const QString& oneForm = {}) {
    const QStringList lines = QString::fromUtf8(output).split(u'\n');
    for (const QString& line : lines) {
      const QStringList parts = line.split(u' ');
      if (parts.size() != 2)
        continue;
      const int number = parts[0].section(u'_', -1).toInt();
      forms[parts[0]] = !oneForm.isEmpty() ? oneForm : number % 2 != 0 ? u"VAT-7"_s : u"PIT-37"_s;
      if (parts[1] != u"-"_s)
        counters[prefix + test::kCounterSuffix] = parts[1].toInt();
    }
  }
};

class DataSafetyTest : public StoreTest {
 protected:
  IntfPtr<TPelvor_DataFile> Load(const IntfPtr<core::TINIDataBase>& db, const QString& form) {
    return IntfPtr<TPelvor_DataFile>(core::New<TPelvor_DataFile>(nullptr, form, QString(), db));
  }

  // Every table is whole, every record passes its check, and every save
  // reported reads back as it was written.
  void ExpectIntact(const TReported& reported, const QStringList& forms) {
    for (const QString& table : QDir(Dir()).entryList({u"*.dta"_s}, QDir::Files)) {
      const QByteArray bytes = Bytes(table);
      EXPECT_TRUE(bytes.endsWith("\r\n\r\n")) << table.toStdString() << " is cut short";
    }
    const IntfPtr<core::TINIDataBase> db = Open();
    QMap<QString, IntfPtr<TPelvor_DataFile>> files;
    for (const QString& form : forms) {
      files[form] = Load(db, form);
      EXPECT_TRUE(files[form]->DataOK()) << files[form]->GetErrors().toStdString();
    }
    const IntfPtr<TPelvor_DataFileIndex> index(
        core::New<TPelvor_DataFileIndex>(QString(), u"*"_s, db));
    // Every index row names a document that its form's table holds, and the
    // other way round, once the tables were loaded.
    platform::TStringList rows;
    db->ReadSectionValues(kDataFileIndexTable, u"Symbols"_s, rows);
    int held = 0;
    for (const QString& form : forms)
      held += files[form]->DataDocCount();
    for (qsizetype i = 0; i < rows.Count(); ++i)
      EXPECT_TRUE(files.contains(rows.ValueFromIndex(i)) &&
                  files[rows.ValueFromIndex(i)]->DataDocByID(rows.Names(i)) != nullptr)
          << rows.Strings(i).toStdString() << " names no stored document";
    EXPECT_EQ(rows.Count(), held) << "documents without an index row";
    for (auto saved = reported.forms.cbegin(); saved != reported.forms.cend(); ++saved) {
      const IntfPtr<IPelvor_DataDoc> doc = files[saved.value()]->DataDocByID(saved.key());
      ASSERT_NE(doc, nullptr) << saved.key().toStdString() << " was saved and is gone";
      EXPECT_EQ(doc->GetData(), u"#DataVersion=1\r\nP1=V="_s + saved.key());
      EXPECT_EQ(index->GetFormSymbol(saved.key()), saved.value());
    }
    for (auto counter = reported.counters.cbegin(); counter != reported.counters.cend();
         ++counter) {
      const IntfPtr<IPelvor_DataDoc> doc = files[u"PIT-37"_s]->DataDocByID(counter.key());
      ASSERT_NE(doc, nullptr);
      EXPECT_GE(doc->GetData().toInt(), counter.value()) << "a returned update was lost";
    }
  }
};

// Writers forked on request by a small process forked once at the start:
// a writer of the test process itself would first copy that process's
// growing memory, a new program would first load its libraries, and either
// would spend the rounds starting rather than saving.
class TWriterFork {
 public:
  TWriterFork() {
    int commands[2];
    int answers[2];
    int reports[2];
    if (::pipe(commands) != 0 || ::pipe(answers) != 0 || ::pipe(reports) != 0)
      return;
    forker_ = ::fork();
    if (forker_ == 0) {
      ::close(commands[1]);
      ::close(answers[0]);
      ::close(reports[0]);
      Serve(commands[0], answers[1], reports[1]);
    }
    ::close(commands[0]);
    ::close(answers[1]);
    ::close(reports[1]);
    commands_ = commands[1];
    answers_ = answers[0];
    reports_ = reports[0];
    ::fcntl(reports_, F_SETFL, O_NONBLOCK);
  }
  ~TWriterFork() {
    ::close(commands_);
    ::waitpid(forker_, nullptr, 0);
    ::close(answers_);
    ::close(reports_);
  }

  bool Start(const QString& dir, const QString& prefix) {
    const QByteArray line = (dir + u'\t' + prefix).toUtf8() + '\n';
    return ::write(commands_, line.constData(), static_cast<size_t>(line.size())) == line.size() &&
           ::read(answers_, &writer_, sizeof writer_) == sizeof writer_;
  }
  bool WaitForFirstSave() const {
    pollfd ready{reports_, POLLIN, 0};
    return ::poll(&ready, 1, kWait) == 1;
  }
  // Kills the writer and, once it is gone, answers all it reported.
  QByteArray Kill() {
    ::kill(writer_, SIGKILL);
    char reaped = 0;
    if (::read(answers_, &reaped, 1) != 1)
      return {};
    QByteArray output;
    char buffer[4096];
    for (ssize_t read = 0; (read = ::read(reports_, buffer, sizeof buffer)) > 0;)
      output.append(buffer, read);
    return output;
  }

 private:
  // Each command is a store folder and an ID prefix, split by a tab.
  [[noreturn]] static void Serve(int commands, int answers, int reports) {
    QByteArray command;
    for (char c = 0; ::read(commands, &c, 1) == 1;) {
      if (c != '\n') {
        command += c;
        continue;
      }
      const pid_t writer = ::fork();
      if (writer == 0) {
        const QStringList parts = QString::fromUtf8(command).split(u'\t');
        test::WriteDocuments(parts.value(0), parts.value(1), 0, {}, reports);
        std::_Exit(0);
      }
      const bool told = ::write(answers, &writer, sizeof writer) == sizeof writer;
      ::waitpid(writer, nullptr, 0);
      if (!told || ::write(answers, "x", 1) != 1)
        break;
      command.clear();
    }
    std::_Exit(0);
  }

  pid_t forker_ = -1;
  pid_t writer_ = -1;
  int commands_ = -1;
  int answers_ = -1;
  int reports_ = -1;
};

TEST_F(DataSafetyTest, EverySaveThatReturnedOutlivesAWriterKilledAtAnyMoment) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, 15'000);  // microseconds
  TWriterFork writers;
  TReported reported;
  int saved = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    // A new store now and then keeps the rounds from growing with the tables.
    if (round % kRoundsPerStore == 0) {
      saved += static_cast<int>(reported.forms.size());
      reported = {};
      SetStore(u"s%1"_s.arg(round));
    }
    const QString prefix = u"r%1"_s.arg(round);
    ASSERT_TRUE(writers.Start(Dir(), prefix));
    // Every fourth kill may land before the first save has returned.
    if (round % 4 != 0) {
      ASSERT_TRUE(writers.WaitForFirstSave());
    }
    QThread::usleep(static_cast<unsigned long>(delay(random)));
    reported.Read(writers.Kill(), prefix);
    ExpectIntact(reported, {u"PIT-37"_s, u"VAT-7"_s});
  }
  EXPECT_GT(saved + reported.forms.size(), kRounds / 2);
}

TEST_F(DataSafetyTest, TwoWritersSavingIntoOneFormAtOnceLoseNothing) {
  constexpr int kEach = 40;
  TReported reported;
  QProcess first;
  QProcess second;
  first.start(Writer(), {Dir(), u"a"_s, QString::number(kEach), u"PIT-37"_s});
  second.start(Writer(), {Dir(), u"b"_s, QString::number(kEach), u"PIT-37"_s});
  for (QProcess* child : {&first, &second}) {
    ASSERT_TRUE(child->waitForFinished(60'000)) << child->errorString().toStdString();
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
  }
  reported.Read(first.readAllStandardOutput(), u"a"_s, u"PIT-37"_s);
  reported.Read(second.readAllStandardOutput(), u"b"_s, u"PIT-37"_s);
  ASSERT_EQ(reported.forms.size(), 2 * kEach);
  ExpectIntact(reported, {u"PIT-37"_s});
  EXPECT_EQ(Load(Open(), u"PIT-37"_s)->DataDocCount(), 2 * kEach);
}

// Both writers wait out a lock that a third holds until each has had a save
// refused. A refused save leaves the table as it was; a refused removal
// waits in the store and reaches the table later.
TEST_F(DataSafetyTest, TwoWritersSavingAndRemovingPastAThirdsLockLeaveNothingBehind) {
  constexpr int kEach = 40;
  QProcess writers[2];
  for (int i = 0; i < 2; ++i) {
    writers[i].start(Writer(),
                     {u"remove"_s, Dir(), u"w%1"_s.arg(i), QString::number(kEach), u"PIT-37"_s});
    ASSERT_TRUE(writers[i].waitForStarted(kWait));
  }
  QByteArray output[2];
  const auto readUntil = [&](int i, const QByteArray& text) {
    while (!output[i].contains(text) && writers[i].state() == QProcess::Running) {
      writers[i].waitForReadyRead(kWait);
      output[i] += writers[i].readAllStandardOutput();
    }
    return output[i].contains(text);
  };
  {
    platform::TFileWriteLock third(Path(u"D_PIT-37.dta"_s));
    for (int i = 0; i < 2; ++i)
      ASSERT_TRUE(readUntil(i, "saved ")) << writers[i].readAllStandardError().toStdString();
    ASSERT_TRUE(third.Acquire());
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE(readUntil(i, "refused ")) << "the lock was not waited out";
  }
  QSet<QString> saved;
  QSet<QString> removed;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(writers[i].waitForFinished(60'000));
    EXPECT_EQ(writers[i].exitCode(), 0) << writers[i].readAllStandardError().toStdString();
    output[i] += writers[i].readAllStandardOutput();
    for (const QByteArray& line : output[i].split('\n')) {
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() == 2 && parts[0] != "refused")
        (parts[0] == "removed" ? removed : saved).insert(QString::fromUtf8(parts[1]));
    }
  }
  EXPECT_FALSE(removed.isEmpty());
  const test::TStoreCheck check = test::CheckStore(Dir(), u"PIT-37"_s, saved, removed);
  EXPECT_TRUE(check.Clean()) << check.Summary().toStdString();
  EXPECT_EQ(Load(Open(), u"PIT-37"_s)->DataDocCount(), (saved - removed).size());
}

// A full disk fails the save, says so, and leaves the table as it was.
TEST_F(DataSafetyTest, AFullDiskRefusesTheSaveAndKeepsTheTable) {
  const std::optional<QString> failure = blankor::test::OnFullDisk([](const QString& dir) {
    const IntfPtr<core::TINIDataBase> db = test::OpenDataBase(dir + u"/Dane/"_s);
    const IntfPtr<TPelvor_DataFile> file(
        core::New<TPelvor_DataFile>(nullptr, u"PIT-37"_s, QString(), db));
    for (int i = 1; i <= 5; ++i)
      file->NewDataDoc(u"D%1"_s.arg(i), u"PIT-37"_s)->SetData(u"dane %1"_s.arg(i));
    file->Post(false);
    const qint64 size = QFileInfo(dir + u"/Dane/D_PIT-37.dta"_s).size();
    blankor::test::FillDisk(dir);
    file->NewDataDoc(u"D6"_s, u"PIT-37"_s)->SetData(u"dane 6"_s);
    QString message;
    try {
      file->Post(false);
      return u"a save on a full disk reported success"_s;
    } catch (const platform::Exception& e) {
      message = e.Message();
    }
    // Nothing is kept for later: the caller holds the change.
    if (!message.contains(u"brak miejsca na dysku"_s) || message.contains(u"odłoż"_s) ||
        message.contains(u"błąd zapisu"_s))
      return u"told: "_s + message;
    if (file->DataDocByID(u"D6"_s))
      return u"the refused document stays in the store's memory"_s;
    if (QFileInfo(dir + u"/Dane/D_PIT-37.dta"_s).size() != size)
      return u"the table changed its size"_s;
    const IntfPtr<TPelvor_DataFile> again(core::New<TPelvor_DataFile>(
        nullptr, u"PIT-37"_s, QString(), test::OpenDataBase(dir + u"/Dane/"_s)));
    return again->DataDocCount() == 5
               ? QString()
               : u"%1 documents after reopening"_s.arg(again->DataDocCount());
  });
  if (!failure)
    GTEST_SKIP() << "no private mount namespace for a small full filesystem";
  EXPECT_EQ(failure->toStdString(), "");
}

}  // namespace
}  // namespace blankor::store
