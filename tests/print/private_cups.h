// A CUPS scheduler of the test's own: cupsd in the foreground with a
// private configuration, socket and spool in a temporary folder, and a
// queue whose jobs CUPS writes to a file there. Clients reach it through
// CUPS_SERVER. The scheduler is stopped by its process id when the object
// goes, however the test ends.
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
  TPrivateCups();
  ~TPrivateCups();
  TPrivateCups(const TPrivateCups&) = delete;
  TPrivateCups& operator=(const TPrivateCups&) = delete;

  // Empty when the scheduler runs; otherwise why it does not.
  const QString& Problem() const { return FProblem; }
  static bool SchedulerInstalled();

  // A queue whose every job CUPS writes over the file JobFile(name).
  bool AddFileQueue(const QString& Name);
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
  bool Start();
  QString Path(const QString& Name) const { return FFolder.filePath(Name); }

  QTemporaryDir FFolder;
  QProcess FScheduler;
  QString FProblem;
};

inline constexpr const char* kNoScheduler =
    "cupsd is not installed (Debian package cups; tools/install-deps)";

// What the paper tests share: the scheduler with file queues, the first of
// them the default, and a printer made after it. The print system takes the
// scheduler's address once per process, so all tests of a process share one
// scheduler, and each starts it over with only its own queues.
struct TCupsPrinter {
  // Empty when all is ready, otherwise why it is not.
  QString Start(const QStringList& Queues);

  // The scheduler of the process; it stops with the application object.
  TPrivateCups* Cups = nullptr;
  std::unique_ptr<QPrinter> Printer;
};

}  // namespace blankor::print::testing
