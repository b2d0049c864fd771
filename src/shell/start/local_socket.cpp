#include "shell/start/local_socket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace blankor::shell {
namespace {

constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;
constexpr int kBacklog = 16;
constexpr qsizetype kReadChunk = 64 * 1024;

bool ToAddress(const QByteArray& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  return true;
}

TSocketHandle NewSocket() {
  return TSocketHandle(::socket(AF_UNIX, SOCK_STREAM | kSocketFlags, 0));
}

const sockaddr* AsAddress(const sockaddr_un& address) {
  return reinterpret_cast<const sockaddr*>(&address);
}

// Nobody can connect before listen(), so the mode is set in time.
bool BindForUser(int socket, const sockaddr_un& address) {
  return ::bind(socket, AsAddress(address), sizeof address) == 0 &&
         ::chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0 && ::listen(socket, kBacklog) == 0;
}

}  // namespace

TSocketHandle& TSocketHandle::operator=(TSocketHandle&& other) noexcept {
  if (this != &other) {
    Close();
    FDescriptor = std::exchange(other.FDescriptor, -1);
  }
  return *this;
}

// close() is not repeated on EINTR: on Linux the descriptor is gone anyway.
void TSocketHandle::Close() {
  if (FDescriptor >= 0)
    ::close(std::exchange(FDescriptor, -1));
}

TSocketHandle ListenAt(const QByteArray& path) {
  sockaddr_un address;
  if (!ToAddress(path, address))
    return {};
  TSocketHandle socket = NewSocket();
  if (!socket.IsValid())
    return {};
  ::unlink(address.sun_path);
  if (!BindForUser(socket.Get(), address)) {
    ::unlink(address.sun_path);
    return {};
  }
  return socket;
}

TSocketHandle AcceptNext(int listener) {
  for (;;) {
    const int connection = ::accept4(listener, nullptr, nullptr, kSocketFlags);
    if (connection >= 0)
      return TSocketHandle(connection);
    // A connection its peer gave up on before we took it: take the next.
    if (errno != EINTR && errno != ECONNABORTED)
      return {};
  }
}

TSocketHandle ConnectTo(const QByteArray& path) {
  sockaddr_un address;
  if (!ToAddress(path, address))
    return {};
  TSocketHandle socket = NewSocket();
  // A local connect either succeeds at once or fails (EAGAIN: the backlog
  // is full); the caller tries again later.
  if (socket.IsValid() && ::connect(socket.Get(), AsAddress(address), sizeof address) == 0)
    return socket;
  return {};
}

TReading ReadAvailable(int socket, QByteArray& received, qsizetype limit) {
  char chunk[kReadChunk];
  for (;;) {
    // One byte past the limit tells a message that is too large.
    const qsizetype room = std::min(kReadChunk, limit + 1 - received.size());
    const ssize_t count = ::read(socket, chunk, size_t(room));
    if (count > 0) {
      received.append(chunk, count);
      if (received.size() > limit)
        return TReading::Failed;
    } else if (count == 0) {
      return TReading::Ended;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      return TReading::More;
    } else if (errno != EINTR) {
      return TReading::Failed;
    }
  }
}

bool WriteAll(int socket, QByteArrayView data, QDeadlineTimer deadline) {
  while (!data.isEmpty()) {
    // MSG_NOSIGNAL: a peer that has gone is an error here, not SIGPIPE.
    const ssize_t count = ::send(socket, data.data(), size_t(data.size()), MSG_NOSIGNAL);
    if (count > 0) {
      data = data.sliced(count);
      continue;
    }
    if (count < 0 && errno == EINTR)
      continue;
    if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
      return false;
    pollfd writable{socket, POLLOUT, 0};
    const int ready = ::poll(&writable, 1, int(deadline.remainingTime()));
    if (ready == 0 || (ready < 0 && errno != EINTR))
      return false;
  }
  return true;
}

}  // namespace blankor::shell
