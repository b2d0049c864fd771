#include "core/files/process_utils.h"

#include <QProcess>

namespace blankor::core {
namespace {

// The program inherits none of our handles: it reads nothing of our input
// and its output cannot fill a pipe that nobody reads.
void Prepare(QProcess& process, const QString& program, const QStringList& parameters) {
  process.setProgram(program);
  process.setArguments(parameters);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
}

}  // namespace

qint64 RunProgram(const QString& program, const QStringList& parameters) {
  QProcess process;
  Prepare(process, program, parameters);
  qint64 pid = 0;
  if (!process.startDetached(&pid))
    return 0;
  return pid;
}

int32_t RunProgramAndWait(const QString& program, const QStringList& parameters) {
  QProcess process;
  Prepare(process, program, parameters);
  process.start();
  if (!process.waitForStarted(-1))
    return -1;
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit)
    return -1;
  return process.exitCode();
}

}  // namespace blankor::core
