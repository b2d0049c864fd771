#include "shell/start/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include "shell/start/open_files_message.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

constexpr int kConnectAttempts = 40;
constexpr int kConnectWaitMs = 50;
constexpr int kTransferWaitMs = 2000;

// Made when missing; then it must be this user's folder, closed to others.
bool IsPrivateFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  ::mkdir(native.constData(), 0700);
  struct stat info {};
  return ::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString RuntimeBase() {
  const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
    return runtime;
  const QString own = QDir::tempPath() + u"/blankor-"_s + QString::number(::getuid());
  return IsPrivateFolder(own) ? own : QString();
}

QString SocketPath(const QString& folder) {
  return folder + u"/BLANKORPro.socket"_s;
}

}  // namespace

QString SingleInstanceFolder() {
  const QString base = RuntimeBase();
  if (base.isEmpty())
    return {};
  const QString folder = base + u"/BLANKORPro"_s;
  return IsPrivateFolder(folder) ? folder : QString();
}

bool PeerIsUser(int socketDescriptor, uid_t uid) {
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  return ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         size == sizeof credentials && credentials.uid == uid;
}

TSingleInstance::~TSingleInstance() {
  if (FServer)
    FServer->close();
}

bool TSingleInstance::Acquire(TOpenFiles openFiles) {
  const QString folder = SingleInstanceFolder();
  if (folder.isEmpty())
    return true;
  FLock = std::make_unique<QLockFile>(folder + u"/BLANKORPro.lock"_s);
  FLock->setStaleLockTime(0);
  if (!FLock->tryLock(0)) {
    const bool taken = FLock->error() == QLockFile::LockFailedError;
    FLock.reset();
    return !taken;
  }
  FOpenFiles = std::move(openFiles);
  const QString path = SocketPath(folder);
  // The lock is ours, so a socket file left there is a crashed start's.
  QLocalServer::removeServer(path);
  FServer = std::make_unique<QLocalServer>();
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(FServer.get(), &QLocalServer::newConnection, [this] { Accept(); });
  if (!FServer->listen(path))
    FServer.reset();
  return true;
}

void TSingleInstance::Accept() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    if (!PeerIsUser(int(socket->socketDescriptor()), ::getuid())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received] {
      received->append(socket->readAll());
      if (received->size() > kMaxOpenFilesMessage)
        socket->abort();
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, received] {
      received->append(socket->readAll());
      socket->deleteLater();
      if (const auto message = DecodeOpenFilesMessage(*received); message && FOpenFiles)
        FOpenFiles(*message);
    });
  }
}

bool TSingleInstance::HandOver(const QStringList& fileNames, uint32_t action) {
  const QString folder = SingleInstanceFolder();
  if (folder.isEmpty())
    return false;
  QLocalSocket socket;
  // The first start may hold the lock a moment before it listens.
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    socket.connectToServer(SocketPath(folder));
    if (socket.waitForConnected(kConnectWaitMs))
      break;
    QThread::msleep(kConnectWaitMs);
  }
  if (socket.state() != QLocalSocket::ConnectedState ||
      !PeerIsUser(int(socket.socketDescriptor()), ::getuid()))
    return false;
  QStringList absolute;
  for (const QString& name : fileNames)
    absolute.append(QFileInfo(name).absoluteFilePath());
  socket.write(EncodeOpenFilesMessage(absolute, action));
  const bool sent = socket.waitForBytesWritten(kTransferWaitMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState)
    socket.waitForDisconnected(kTransferWaitMs);
  return sent;
}

}  // namespace blankor::shell
