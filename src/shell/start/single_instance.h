// The one running instance per user. The first start takes a lock in the
// user's own runtime folder (mode 0700) and listens on a local socket
// beside it; a later start finds the lock taken, hands its file names over
// the socket and ends. The socket answers only peers of the same user, so
// nobody else can make the program open files.
#pragma once

#include <functional>
#include <memory>
#include <sys/types.h>
#include <vector>

#include <QByteArray>
#include <QLockFile>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include "shell/start/local_socket.h"
#include "shell/start/open_files_message.h"

namespace blankor::shell {

// The folder of the lock and the socket, made with mode 0700 when missing:
// under $XDG_RUNTIME_DIR, else under the temporary folder by user id. Empty
// when it cannot be made, or when it is not a folder of this user that only
// this user may enter.
QString SingleInstanceFolder();

// Whether the peer of a connected local socket runs as `uid`.
bool PeerIsUser(int socketDescriptor, uid_t uid);

class TSingleInstance {
 public:
  using TOpenFiles = std::function<void(const TOpenFilesMessage& message)>;

  TSingleInstance();
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // True for the first instance, which then listens and calls `openFiles`
  // for each whole message, once its sender has closed. A sender that
  // stays silent or sends too much is dropped. Without a usable folder the
  // program starts as a first instance, alone.
  bool Acquire(TOpenFiles openFiles);
  // A later start: the names, made absolute, go to the running instance.
  // False when it could not be reached. Waits a few seconds at most.
  static bool HandOver(const QStringList& fileNames, uint32_t action = kOpenInWindow);

 private:
  struct TIncoming;

  void Listen(const QString& folder);
  void AcceptWaiting();
  void Receive(TIncoming* incoming);
  void Drop(TIncoming* incoming);

  std::unique_ptr<QLockFile> FLock;
  QByteArray FSocketPath;
  TSocketHandle FListener;
  std::unique_ptr<QSocketNotifier> FListening;
  std::vector<std::unique_ptr<TIncoming>> FIncoming;
  TOpenFiles FOpenFiles;
};

}  // namespace blankor::shell
