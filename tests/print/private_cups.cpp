/*
 * Runs a cupsd of the tests' own as a child process and drives it with the CUPS command line
 * tools. Making a TPrivateCups writes the configuration and exports CUPS_SERVER, which the client
 * tools then inherit; Run() launches cupsd and waits until its socket answers. One instance serves
 * the process: a googletest environment makes it before the first test when cupsd is found, and a
 * Qt post routine deletes it. TCupsPrinter borrows that instance for one test, adds the queues,
 * makes the printer after them and removes the queues in its destructor.
 */
#include "private_cups.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTest>

namespace blankor::print::testing {

using namespace Qt::StringLiterals;

namespace {

// Bounds the wait for the socket and, separately, each of the two waits in Stop(), so a stop can
// take up to 60 seconds.
constexpr int kStartMs = 30000;
constexpr int kJobsMs = 60000;

constexpr const char* kCupsPdfBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kCupsPdfPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// Given folders, findExecutable looks in those alone and not in PATH, which often lacks the sbin
// folders for ordinary users.
QString SchedulerProgram() {
  return QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
}

// The count is compared in UTF-8 bytes, not in QString characters, because a non-ASCII letter
// takes more than one byte; a short write is a failure.
bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// cupsd refuses to run its filters as root.
QString FilterUser() {
  return ::geteuid() == 0 ? u"lp"_s : qEnvironmentVariable("USER");
}

// Returns the pointer by reference so that callers can fill and empty the slot.
TPrivateCups*& SharedSchedulerSlot() {
  static TPrivateCups* scheduler = nullptr;
  return scheduler;
}

void StopSharedScheduler() {
  // The slot is emptied before the destructor runs, so no caller can get a pointer to the dying
  // object.
  delete std::exchange(SharedSchedulerSlot(), nullptr);
}

// Made once; it stops with the application object.
TPrivateCups& SharedScheduler() {
  if (SharedSchedulerSlot() == nullptr) {
    SharedSchedulerSlot() = new TPrivateCups();
    qAddPostRoutine(&StopSharedScheduler);
  }
  return *SharedSchedulerSlot();
}

// Gives the process the shared scheduler's address before its first test.
class TSchedulerAddress : public ::testing::Environment {
 public:
  // Only the folder and CUPS_SERVER are made here; cupsd itself waits for the first Run().
  void SetUp() override {
    if (TPrivateCups::SchedulerInstalled())
      SharedScheduler();
  }
};

// The constant exists for its initializer, which registers the environment before main() runs the
// tests; googletest owns the object and deletes it.
const ::testing::Environment* const kSchedulerAddress =
    ::testing::AddGlobalTestEnvironment(new TSchedulerAddress);

}  // namespace

bool TPrivateCups::SchedulerInstalled() {
  return !SchedulerProgram().isEmpty();
}

TPrivateCups::TPrivateCups() : FFolder(QDir::tempPath() + u"/cups-XXXXXX"_s) {
  // A constructor cannot return the failure, so it is kept in FProblem for Run() to report.
  if (Configure())
    qputenv("CUPS_SERVER", Socket().toLocal8Bit());
  else
    FProblem = u"the scheduler's folder could not be made in "_s + QDir::tempPath();
}

TPrivateCups::~TPrivateCups() {
  Stop();
}

void TPrivateCups::Stop() {
  if (FScheduler.state() == QProcess::NotRunning)
    return;
  FScheduler.terminate();
  // terminate() asks cupsd to finish and lets it clean up; kill() follows only when it has not
  // gone in time.
  if (!FScheduler.waitForFinished(kStartMs)) {
    FScheduler.kill();
    FScheduler.waitForFinished(kStartMs);
  }
}

bool TPrivateCups::Run() {
  if (FScheduler.state() == QProcess::Running)
    return true;
  // Start() leaves FProblem empty when the program could not be launched at all, hence the second
  // check and the general text. Nothing clears FProblem, so once a launch has failed, later calls
  // do not try again.
  if (FProblem.isEmpty() && !Start() && FProblem.isEmpty())
    FProblem = u"cupsd did not start"_s;
  return FProblem.isEmpty();
}

bool TPrivateCups::Configure() {
  if (!FFolder.isValid())
    return false;
  // QTemporaryDir opens its folder to the owner alone; filters running as another user, such as lp
  // under root, must be able to enter it.
  QFile::setPermissions(FFolder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
  for (const char16_t* folder : {u"spool", u"cache", u"state", u"log", u"jobs"})
    QDir(FFolder.path()).mkdir(QString::fromUtf16(folder));
  // Listen names just the socket, so no network port is opened, and the open access rules let
  // lpadmin and cancel work without a password. FileDevice Yes permits the file: addresses that
  // AddFileQueue() uses.
  return WriteFile(
             Path(u"cupsd.conf"_s),
             u"Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"_s.arg(Socket())) &&
         WriteFile(
             Path(u"cups-files.conf"_s),
             u"FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
             "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nUser %2\nGroup %2\n"_s.arg(
                 FFolder.path(), FilterUser()));
}

bool TPrivateCups::Start() {
  FScheduler.setProcessChannelMode(QProcess::ForwardedChannels);
  // With -f cupsd stays in the foreground; otherwise it would detach, and FScheduler would lose
  // the process it has to watch and stop.
  FScheduler.start(SchedulerProgram(),
                   {u"-f"_s, u"-c"_s, Path(u"cupsd.conf"_s), u"-s"_s, Path(u"cups-files.conf"_s)});
  if (!FScheduler.waitForStarted())
    return false;
  const bool listening = QTest::qWaitFor(
      [&] {
        // A cupsd that has quit ends the wait at once instead of using up the time; the state is
        // therefore checked again after the wait.
        if (FScheduler.state() == QProcess::NotRunning)
          return true;
        QLocalSocket probe;
        probe.connectToServer(Socket());
        return probe.waitForConnected(100);
      },
      kStartMs);
  if (!listening || FScheduler.state() == QProcess::NotRunning) {
    QFile log(Path(u"log/error_log"_s));
    log.open(QIODevice::ReadOnly);
    FProblem = u"cupsd stopped: "_s + QString::fromUtf8(log.readAll());
    return false;
  }
  return true;
}

QString TPrivateCups::RunClient(const QString& Program, const QStringList& Arguments,
                                int* ExitCode) const {
  QProcess client;
  client.start(Program, Arguments);
  client.waitForFinished(kJobsMs);
  // A tool that crashed has no exit code of its own, so -1 stands for it.
  if (ExitCode != nullptr)
    *ExitCode = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
  return QString::fromLocal8Bit(client.readAllStandardOutput());
}

QString TPrivateCups::JobFile(const QString& Name) const {
  return Path(u"jobs/"_s + Name + u".pdf"_s);
}

bool TPrivateCups::AddFileQueue(const QString& Name) {
  int exitCode = -1;
  RunClient(u"lpadmin"_s,
            {u"-p"_s, Name, u"-E"_s, u"-v"_s, u"file://"_s + JobFile(Name), u"-P"_s,
             QStringLiteral(FILE_QUEUE_PPD)},
            &exitCode);
  return exitCode == 0;
}

bool TPrivateCups::AddCupsPdfQueue(const QString& Name) {
  if (!QFile::exists(QString::fromUtf8(kCupsPdfBackend)) ||
      !QFile::exists(QString::fromUtf8(kCupsPdfPpd)))
    return false;
  int exitCode = -1;
  RunClient(
      u"lpadmin"_s,
      {u"-p"_s, Name, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s, u"-P"_s, QString::fromUtf8(kCupsPdfPpd)},
      &exitCode);
  return exitCode == 0;
}

QString TPrivateCups::TakeCupsPdfJob(const QString& Title) {
  // The driver's settings put it in the owner's home, not in ours.
  const passwd* owner = ::getpwuid(::geteuid());
  if (owner == nullptr)
    return {};
  const QDir folder(QString::fromLocal8Bit(owner->pw_dir) + u"/PDF"_s);
  // The star takes whatever the driver adds after the title, so a title that begins another job's
  // title matches that job's file too.
  const QString pattern = Title + u"*.pdf"_s;
  QString taken;
  (void)QTest::qWaitFor(
      [&] {
        const QStringList made = folder.entryList({pattern}, QDir::Files);
        if (made.isEmpty())
          return false;
        taken = Path(made.first());
        // QFile::rename does not overwrite, so a file left from an earlier job of that name has to
        // go first. A failed rename is tried again until the time is up.
        QFile::remove(taken);
        return QFile::rename(folder.filePath(made.first()), taken);
      },
      kJobsMs);
  // The name is set before the rename succeeds, so the file's presence decides, not the name.
  return QFile::exists(taken) ? taken : QString();
}

bool TPrivateCups::RemoveQueues() {
  int exitCode = -1;
  // Jobs go before their queues; -x deletes the job files as well as cancelling.
  RunClient(u"cancel"_s, {u"-a"_s, u"-x"_s}, &exitCode);
  if (exitCode != 0)
    return false;
  const QStringList queues = RunClient(u"lpstat"_s, {u"-e"_s}).split(u'\n', Qt::SkipEmptyParts);
  for (const QString& queue : queues) {
    RunClient(u"lpadmin"_s, {u"-x"_s, queue}, &exitCode);
    // The output file goes before the exit code is looked at, so it is removed even when lpadmin
    // fails; the queues after a failed one stay.
    QFile::remove(JobFile(queue));
    if (exitCode != 0)
      return false;
  }
  return true;
}

int TPrivateCups::CompletedJobs(const QString& Name, int Expected) {
  int count = 0;
  // The count tells; the wait's own answer adds nothing.
  (void)QTest::qWaitFor(
      [&] {
        // lpstat prints a line for each job, so the lines are the count. On a timeout the last
        // count is returned, and it may also exceed Expected.
        count = int(RunClient(u"lpstat"_s, {u"-W"_s, u"completed"_s, u"-o"_s, Name})
                        .split(u'\n', Qt::SkipEmptyParts)
                        .size());
        return count >= Expected;
      },
      kJobsMs);
  return count;
}

TCupsPrinter::~TCupsPrinter() {
  // The printer goes before the queue it may be using. Cups is null when the scheduler did not
  // run, and then there are no queues to remove.
  Printer.reset();
  if (Cups != nullptr) {
    EXPECT_TRUE(Cups->RemoveQueues()) << "the test's queues could not be removed";
  }
}

QString TCupsPrinter::Start(const QStringList& Queues) {
  TPrivateCups& cups = SharedScheduler();
  if (!cups.Run())
    return cups.Problem();
  // Set before the first queue is added, so that the destructor also clears up after a Start()
  // that fails halfway.
  Cups = &cups;
  for (const QString& queue : Queues)
    if (!Cups->AddFileQueue(queue))
      return u"lpadmin did not add the queue "_s + queue;
  // The default is set before QPrinter is made, because a new QPrinter takes the system's default
  // printer. value(0) gives an empty name for an empty list instead of reading out of range.
  Cups->RunClient(u"lpadmin"_s, {u"-d"_s, Queues.value(0)});
  Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return {};
}

}  // namespace blankor::print::testing
