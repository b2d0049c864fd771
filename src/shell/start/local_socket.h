// Local stream sockets (AF_UNIX) on the system calls alone, for the one
// running instance: its listening socket, the connections it takes, and a
// later start's connection to it. Every socket is non-blocking and closed
// on exec.
#pragma once

#include <utility>

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>

namespace blankor::shell {

// A descriptor closed, once, when its owner goes.
class TSocketHandle {
 public:
  TSocketHandle() = default;
  explicit TSocketHandle(int descriptor) : FDescriptor(descriptor) {}
  ~TSocketHandle() { Close(); }
  TSocketHandle(TSocketHandle&& other) noexcept
      : FDescriptor(std::exchange(other.FDescriptor, -1)) {}
  TSocketHandle& operator=(TSocketHandle&& other) noexcept;

  int Get() const { return FDescriptor; }
  bool IsValid() const { return FDescriptor >= 0; }
  void Close();

 private:
  int FDescriptor = -1;
};

// Listens at `path`, replacing any file there, with a socket file only this
// user may use. Invalid when it cannot.
TSocketHandle ListenAt(const QByteArray& path);
// The next connection waiting at `listener`; invalid when none waits.
TSocketHandle AcceptNext(int listener);
// Connected to the socket at `path`; invalid when nobody listens there now.
TSocketHandle ConnectTo(const QByteArray& path);

enum class TReading { More, Ended, Failed };

// Appends what has arrived, up to `limit` bytes in all: More while the peer
// may send on, Ended when it has closed, Failed on an error or when it sent
// more than the limit.
TReading ReadAvailable(int socket, QByteArray& received, qsizetype limit);
// All of `data` written before the deadline.
bool WriteAll(int socket, QByteArrayView data, QDeadlineTimer deadline);

}  // namespace blankor::shell
