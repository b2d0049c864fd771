// A CUPS scheduler of the test's own: cupsd in the foreground with a
// private configuration, socket and spool in a temporary folder, and a
// queue whose jobs CUPS writes to a file there. Clients reach it through
// CUPS_SERVER, set when the object is made. The scheduler is stopped by its
// process id when the object goes, however the test ends.
#pragma once

#include <memory>

#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace blankor::print::testing {

class TPrivateCups {
 public:
  // Makes the folder and sets the address; Run() starts the scheduler.
  TPrivateCups();
  ~TPrivateCups();
  TPrivateCups(const TPrivateCups&) = delete;
  TPrivateCups& operator=(const TPrivateCups&) = delete;

  // Starts the scheduler unless it runs; false when it cannot, Problem()
  // telling why.
  bool Run();
  const QString& Problem() const { return FProblem; }
  // Stops the scheduler, as a print system that is down; Run() starts it
  // again.
  void Stop();
  static bool SchedulerInstalled();

  // A queue whose every job CUPS writes over the file JobFile(name).
  bool AddFileQueue(const QString& Name);
  // A queue on the PDF printer driver (cups-pdf), a device with paper of
  // its own: the job goes through the print system's filters and
  // ghostscript into a PDF in the PDF folder of the job's owner, named after
  // the job's title. False when the driver is not installed.
  bool AddCupsPdfQueue(const QString& Name);
  // The PDF the driver made of the job titled so, taken out of the owner's
  // folder into this scheduler's; empty when none came within a minute.
  QString TakeCupsPdfJob(const QString& Title);
  // Removes every queue with its jobs, finished ones too.
  bool RemoveQueues();
  QString JobFile(const QString& Name) const;
  // The jobs of the queue CUPS has finished, waiting up to a minute for
  // Expected of them.
  int CompletedJobs(const QString& Name, int Expected);
  // A client tool of CUPS run against this scheduler; its standard output.
  QString RunClient(const QString& Program, const QStringList& Arguments,
                    int* ExitCode = nullptr) const;

 private:
  bool Configure();
  bool Start();
  QString Path(const QString& Name) const { return FFolder.filePath(Name); }
  QString Socket() const { return Path(QStringLiteral("cups.sock")); }

  QTemporaryDir FFolder;
  QProcess FScheduler;
  QString FProblem;
};

inline constexpr const char* kNoScheduler =
    "cupsd is not installed (Debian package cups; tools/install-deps)";

// What the paper tests share: the scheduler with file queues, the first of
// them the default, and a printer made after it. The print system takes the
// scheduler's address once per process, at its first use, which may be in
// any test (a printer list, a QPrinter). So the process has one scheduler,
// its address set before the first test; it runs from the first test that
// wants it, and each such test has only its own queues while it runs.
struct TCupsPrinter {
  // Takes the queues away again, so that no later test finds them.
  ~TCupsPrinter();
  // Empty when all is ready, otherwise why it is not.
  QString Start(const QStringList& Queues);

  // The scheduler of the process; it stops with the application object.
  TPrivateCups* Cups = nullptr;
  std::unique_ptr<QPrinter> Printer;
};

}  // namespace blankor::print::testing
