#include "shell/start/single_instance.h"

#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "core/app/guarded_connect.h"
#include "shell/start/open_files_message.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

constexpr int kConnectAttempts = 40;
constexpr int kConnectWaitMs = 50;
constexpr int kTransferWaitMs = 2000;
// A sender writes its message at once; one that keeps the connection
// silent is dropped after this.
constexpr int kReceiveWaitMs = 3000;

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

// One connection being read, dropped at its deadline.
struct TSingleInstance::TIncoming {
  explicit TIncoming(TSocketHandle socket)
      : Socket(std::move(socket)), Readable(Socket.Get(), QSocketNotifier::Read) {}

  TSocketHandle Socket;
  QSocketNotifier Readable;
  QTimer Deadline;
  QByteArray Received;
};

TSingleInstance::TSingleInstance() = default;

TSingleInstance::~TSingleInstance() {
  FListening.reset();
  FIncoming.clear();
  if (FListener.IsValid())
    ::unlink(FSocketPath.constData());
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
  Listen(folder);
  return true;
}

// The lock is ours, so a socket file left there is a crashed start's and
// goes. Without the socket the program runs on, alone.
void TSingleInstance::Listen(const QString& folder) {
  FSocketPath = QFile::encodeName(SocketPath(folder));
  FListener = ListenAt(FSocketPath);
  if (!FListener.IsValid())
    return;
  FListening = std::make_unique<QSocketNotifier>(FListener.Get(), QSocketNotifier::Read);
  core::GuardedConnect(FListening.get(), &QSocketNotifier::activated, [this] { AcceptWaiting(); });
}

void TSingleInstance::AcceptWaiting() {
  for (TSocketHandle socket = AcceptNext(FListener.Get()); socket.IsValid();
       socket = AcceptNext(FListener.Get())) {
    if (!PeerIsUser(socket.Get(), ::getuid()))
      continue;
    auto& incoming = FIncoming.emplace_back(std::make_unique<TIncoming>(std::move(socket)));
    TIncoming* raw = incoming.get();
    core::GuardedConnect(&raw->Readable, &QSocketNotifier::activated,
                         [this, raw] { Receive(raw); });
    core::GuardedConnect(&raw->Deadline, &QTimer::timeout, [this, raw] { Drop(raw); });
    raw->Deadline.setSingleShot(true);
    raw->Deadline.start(kReceiveWaitMs);
  }
}

// The message goes to the callback only when its sender has closed, and
// after the connection is gone: the callback may run an event loop.
void TSingleInstance::Receive(TIncoming* incoming) {
  const TReading reading =
      ReadAvailable(incoming->Socket.Get(), incoming->Received, kMaxOpenFilesMessage);
  if (reading == TReading::More)
    return;
  const QByteArray received = std::move(incoming->Received);
  Drop(incoming);
  if (reading != TReading::Ended || !FOpenFiles)
    return;
  if (const auto message = DecodeOpenFilesMessage(received))
    FOpenFiles(*message);
}

void TSingleInstance::Drop(TIncoming* incoming) {
  std::erase_if(FIncoming, [incoming](const auto& each) { return each.get() == incoming; });
}

bool TSingleInstance::HandOver(const QStringList& fileNames, uint32_t action) {
  const QString folder = SingleInstanceFolder();
  if (folder.isEmpty())
    return false;
  const QByteArray path = QFile::encodeName(SocketPath(folder));
  TSocketHandle socket = ConnectTo(path);
  // The first start may hold the lock a moment before it listens.
  for (int attempt = 1; !socket.IsValid() && attempt < kConnectAttempts; ++attempt) {
    QThread::msleep(kConnectWaitMs);
    socket = ConnectTo(path);
  }
  if (!socket.IsValid() || !PeerIsUser(socket.Get(), ::getuid()))
    return false;
  QStringList absolute;
  for (const QString& name : fileNames)
    absolute.append(QFileInfo(name).absoluteFilePath());
  // Closing after the last byte ends the message for the receiver.
  return WriteAll(socket.Get(), EncodeOpenFilesMessage(absolute, action),
                  QDeadlineTimer(kTransferWaitMs));
}

}  // namespace blankor::shell
