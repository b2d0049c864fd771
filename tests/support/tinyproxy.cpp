/*
 * Runs the installed tinyproxy as a child process for the lifetime of one object. The constructor
 * writes a configuration into the temporary folder, starts the program on it and polls the port.
 * Every early return leaves FRunning false, so Running() tells whether the port is usable.
 */
#include "support/tinyproxy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include "support/loopback_http_server.h"

namespace blankor::test {
namespace {

QString Program() {
  return QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
}

}  // namespace

bool TTinyproxy::Installed() {
  return !Program().isEmpty();
}

TTinyproxy::TTinyproxy(const QByteArray& user, const QByteArray& password) {
  if (!Installed() || !FFolder.isValid())
    return;
  FPort = FreeLoopbackPort();
  QByteArray configuration = "Port " + QByteArray::number(FPort) +
                             "\nListen 127.0.0.1\nTimeout 60\nMaxClients 50\n"
                             "Allow 127.0.0.1\nLogLevel Critical\n";
  if (!user.isEmpty())
    configuration += "BasicAuth " + user + ' ' + password + '\n';
  QFile file(FFolder.filePath(QStringLiteral("tinyproxy.conf")));
  if (!file.open(QIODevice::WriteOnly) || file.write(configuration) != configuration.size())
    return;
  // Closing flushes the buffered text, which the child is about to read.
  file.close();
  FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // With -d tinyproxy stays in the foreground, so FProcess follows the proxy itself.
  FProcess.start(Program(), {QStringLiteral("-d"), QStringLiteral("-c"), file.fileName()});
  if (!FProcess.waitForStarted())
    return;
  // It listens once it has read its configuration.
  const QDeadlineTimer deadline(10000);
  // A child that exits early ends the wait before the ten seconds are up.
  while (!LoopbackPortOpen(FPort) && !deadline.hasExpired() &&
         FProcess.state() == QProcess::Running)
    QThread::msleep(10);
  FRunning = LoopbackPortOpen(FPort);
}

TTinyproxy::~TTinyproxy() {
  if (FProcess.state() == QProcess::NotRunning)
    return;
  FProcess.kill();
  FProcess.waitForFinished();
}

}  // namespace blankor::test
