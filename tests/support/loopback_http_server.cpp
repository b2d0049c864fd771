#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <QUrl>

namespace blankor::test {
namespace {

// send may take only part of the data, so the rest is offered again until all is gone.
// MSG_NOSIGNAL turns a peer that has closed into a false result instead of a SIGPIPE that would
// end the test process.
bool SendAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
    if (sent <= 0)
      return false;
    data += sent;
    size -= sent;
  }
  return true;
}

// The head up to the blank line; empty when the peer went away first.
QByteArray ReadHead(int fd) {
  QByteArray head;
  char buffer[4096];
  // The whole head is searched each time, since the blank line may arrive split over two reads.
  // The size limit stops a peer that never sends one.
  while (!head.contains("\r\n\r\n") && head.size() < 65536) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0)
      return {};
    head.append(buffer, got);
  }
  // Whatever was read after the blank line is dropped, so a request's body is not kept.
  return head.left(head.indexOf("\r\n\r\n"));
}

// Also used by Forward() on an origin's answer, where only the headers matter. Names are stored in
// lower case, so lookups must use lower case too.
TRequest ParseHead(const QByteArray& head) {
  TRequest request;
  const QList<QByteArray> lines = head.split('\n');
  // value() gives an empty text for a missing part, so a short or empty first line does no harm.
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  request.method = first.value(0);
  request.target = first.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    // Splits at the first colon only: "Host: a:80" becomes host with the value a:80. Lines without
    // a name before the colon are skipped.
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0)
      request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
  }
  return request;
}

// Gives a connected descriptor that the caller must close, or -1. Only the first IPv4 address
// found is tried.
int ConnectTo(const QString& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                    &found) != 0)
    return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const bool connected = ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
  ::freeaddrinfo(found);
  if (!connected) {
    ::close(fd);
    return -1;
  }
  return fd;
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

// Port 0 lets the system pick, and getsockname tells which one it took. The socket is closed
// again, so the port is free on return but not reserved.
uint16_t FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The probe connects and closes without sending anything. A TLoopbackHttpServer accepts it but
// records no request, because the head stays empty.
bool LoopbackPortOpen(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = Loopback(port);
  const bool open = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return open;
}

QByteArray ResponseBytes(const TResponse& response, bool withBody) {
  QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason +
                     "\r\nConnection: close\r\n";
  // The length is that of the full body, even when the body is left out or later cut short; that
  // is how a client can notice a broken download.
  if (response.contentLength)
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
  for (const auto& [name, value] : response.headers)
    bytes += name + ": " + value + "\r\n";
  bytes += "\r\n";
  if (withBody)
    bytes += response.body;
  return bytes;
}

TLoopbackHttpServer::TLoopbackHttpServer() {
  FListen = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(FListen, 64) != 0 ||
      ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe(FStopPipe) != 0)
    throw std::runtime_error("no loopback port for the test server");
  FPort = ntohs(address.sin_port);
  // Running before the server is handed out: a test may fork, and a thread
  // still starting up then can leave the child's allocator locked for good.
  FAcceptThread = std::thread([this] {
    FRunning = true;
    FRunning.notify_one();
    AcceptLoop();
  });
  // Blocks until the thread has set FRunning, and returns at once if it already has.
  FRunning.wait(false);
}

TLoopbackHttpServer::~TLoopbackHttpServer() {
  // The flag alone would not end a poll that waits without a time limit; the byte in the pipe
  // wakes it. Once the accepting thread is joined, no connection or thread can be added any more.
  FStopping = true;
  (void)::write(FStopPipe[1], "x", 1);
  FAcceptThread.join();
  {
    // Shutting the sockets down wakes threads blocked in recv or send. The lock must be released
    // before the joins below, since each Serve() takes it once more before it ends.
    const std::lock_guard guard(FLock);
    for (const int connection : FConnections)
      ::shutdown(connection, SHUT_RDWR);
  }
  for (std::thread& thread : FThreads)
    thread.join();
  ::close(FListen);
  ::close(FStopPipe[0]);
  ::close(FStopPipe[1]);
}

QString TLoopbackHttpServer::Url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path);
}

void TLoopbackHttpServer::Route(const QByteArray& path, TResponse response) {
  Route(path, [response](const TRequest&) { return response; });
}

void TLoopbackHttpServer::Route(const QByteArray& path, THandler handler) {
  const std::lock_guard guard(FLock);
  // A second call for the same path replaces the first. The path is compared with the whole
  // request target, so a query string is part of it.
  FRoutes[path] = std::move(handler);
}

void TLoopbackHttpServer::ActAsProxy(const QByteArray& user, const QByteArray& password) {
  const std::lock_guard guard(FLock);
  FProxy = true;
  // Kept in the form the client's header will have, so that Answer() can simply compare the two.
  // An empty user means that no login is asked for.
  FProxyLogin = user.isEmpty() ? QByteArray() : "Basic " + (user + ':' + password).toBase64();
}

QList<QByteArray> TLoopbackHttpServer::Requests() const {
  const std::lock_guard guard(FLock);
  return FRequests;
}

void TLoopbackHttpServer::AcceptLoop() {
  while (!FStopping) {
    pollfd waits[2] = {{FListen, POLLIN, 0}, {FStopPipe[0], POLLIN, 0}};
    // The stop pipe is looked at before the listening socket, so a waiting connection does not
    // delay the end.
    if (::poll(waits, 2, -1) <= 0 || (waits[1].revents & POLLIN) != 0)
      return;
    const int connection = ::accept(FListen, nullptr, nullptr);
    if (connection < 0)
      continue;
    // The connection is listed before its thread starts, so Serve() always finds it there to
    // erase.
    const std::lock_guard guard(FLock);
    FConnections.push_back(connection);
    FThreads.emplace_back([this, connection] { Serve(connection); });
  }
}

void TLoopbackHttpServer::Serve(int connection) {
  const QByteArray head = ReadHead(connection);
  if (!head.isEmpty()) {
    const TRequest request = ParseHead(head);
    {
      const std::lock_guard guard(FLock);
      // Recorded before the answer is sent: a test that has received a reply will find its request
      // in Requests().
      FRequests << head.left(head.indexOf("\r\n"));
    }
    const TResponse response = Answer(request);
    const bool withBody = request.method != "HEAD";
    // Head and body go out separately, so the head can promise the full length while the body
    // below is cut by dropAfter or stallAfter.
    QByteArray bytes = ResponseBytes(response, false);
    SendAll(connection, bytes.constData(), bytes.size());
    QByteArray body = withBody ? response.body : QByteArray();
    if (response.dropAfter >= 0)
      body.truncate(response.dropAfter);
    if (response.stallAfter >= 0)
      body.truncate(response.stallAfter);
    // Without a chunk size the body goes out in one piece. Ten bytes with a chunk size of 4 go as
    // 4, 4 and 2, with the delay, if set, before each piece. The lower bound of 1 keeps the step
    // above zero.
    const qsizetype piece =
        response.chunkSize > 0 ? response.chunkSize : std::max<qsizetype>(1, body.size());
    for (qsizetype at = 0; at < body.size() && !FStopping; at += piece) {
      if (response.chunkDelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(response.chunkDelayMs));
      if (!SendAll(connection, body.constData() + at, std::min(piece, body.size() - at)))
        break;
    }
    // Silent until the client closes; the server's end shuts the socket.
    char ignored[256];
    while (withBody && response.stallAfter >= 0 && !FStopping &&
           ::recv(connection, ignored, sizeof ignored, 0) > 0) {
    }
  }
  ::shutdown(connection, SHUT_RDWR);
  const std::lock_guard guard(FLock);
  // Taken off the list before it is closed and under the same lock, as the system may reuse the
  // number and the destructor would then shut down a stranger's socket.
  std::erase(FConnections, connection);
  ::close(connection);
}

TResponse TLoopbackHttpServer::Answer(const TRequest& request) {
  THandler handler;
  {
    const std::lock_guard guard(FLock);
    // A client speaking to a proxy sends the full address as target. Requests with a bare path
    // still go to the routes, even in proxy mode.
    if (FProxy && request.target.startsWith("http://")) {
      const auto login = request.headers.find("proxy-authorization");
      if (!FProxyLogin.isEmpty() &&
          (login == request.headers.end() || login->second != FProxyLogin))
        return {407,
                "Proxy Authentication Required",
                "login needed",
                {{"Proxy-Authenticate", "Basic realm=\"test proxy\""}}};
      handler = [this](const TRequest& forwarded) { return Forward(forwarded); };
    } else {
      const auto route = FRoutes.find(request.target);
      if (route != FRoutes.end())
        handler = route->second;
    }
  }
  if (!handler)
    return {404, "Not Found", "no such file"};
  // Called without the lock, so a slow handler does not hold up other connections and may itself
  // use Route() or Requests().
  return handler(request);
}

// Asks the origin with the path alone and hands its whole answer on.
TResponse TLoopbackHttpServer::Forward(const TRequest& request) {
  const QUrl url(QString::fromLatin1(request.target));
  const int origin = ConnectTo(url.host(), url.port(80));
  if (origin < 0)
    return {502, "Bad Gateway", "origin unreachable"};
  QByteArray forwarded = request.method + ' ' + url.path(QUrl::FullyEncoded).toLatin1() +
                         " HTTP/1.1\r\nHost: " + url.authority().toLatin1() +
                         "\r\nConnection: close\r\n";
  // Of the client's headers only the cookie is passed on; the proxy login stays here.
  if (const auto cookie = request.headers.find("cookie"); cookie != request.headers.end())
    forwarded += "Cookie: " + cookie->second + "\r\n";
  forwarded += "\r\n";
  SendAll(origin, forwarded.constData(), forwarded.size());
  QByteArray answer;
  char buffer[4096];
  ssize_t got = 0;
  // Reads until the origin closes, which the "Connection: close" sent above asks it to do.
  while ((got = ::recv(origin, buffer, sizeof buffer, 0)) > 0)
    answer.append(buffer, got);
  ::close(origin);
  TRequest parsed = ParseHead(answer.left(answer.indexOf("\r\n\r\n")));
  TResponse response;
  // "HTTP/1.1 404 Not Found" gives status 404, and the words from the third on are joined again
  // into "Not Found".
  const QList<QByteArray> status = answer.left(answer.indexOf("\r\n")).split(' ');
  response.status = status.value(1).toInt();
  response.reason = status.mid(2).join(' ');
  response.body = answer.mid(answer.indexOf("\r\n\r\n") + 4);
  // These two are left out because ResponseBytes() writes its own.
  for (const auto& [name, value] : parsed.headers)
    if (name != "content-length" && name != "connection")
      response.headers << qMakePair(name, value);
  return response;
}

}  // namespace blankor::test
