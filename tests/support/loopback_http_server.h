// A small HTTP/1.1 server on a free loopback port for the tests of the
// program's connections: fixed or computed answers per path, with or
// without Content-Length, sent slowly, dropped or stalled half-way; and, switched to
// a proxy, it forwards absolute-URI requests to their origin, asking for a
// basic login first when told to. Each connection gets its own thread and
// is closed after one answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>

namespace blankor::test {

struct TRequest {
  QByteArray method;
  QByteArray target;
  // Header names in lower case.
  std::map<QByteArray, QByteArray> headers;
};

struct TResponse {
  int status = 200;
  QByteArray reason = "OK";
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  bool contentLength = true;
  // Sent in pieces of this size with a pause before each; 0 sends at once.
  int chunkSize = 0;
  int chunkDelayMs = 0;
  // The connection is closed after this many bytes of the body.
  qsizetype dropAfter = -1;
  // After this many bytes of the body the server goes silent, holding the
  // connection until the client leaves or the server ends.
  qsizetype stallAfter = -1;
};

class TLoopbackHttpServer {
 public:
  using THandler = std::function<TResponse(const TRequest&)>;

  TLoopbackHttpServer();
  ~TLoopbackHttpServer();
  TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
  TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

  uint16_t Port() const { return FPort; }
  QString Url(const QString& path) const;
  void Route(const QByteArray& path, TResponse response);
  void Route(const QByteArray& path, THandler handler);
  // From now on a forwarding proxy; an empty user asks for no login.
  void ActAsProxy(const QByteArray& user = {}, const QByteArray& password = {});
  // The request lines seen so far, as "GET /a HTTP/1.1".
  QList<QByteArray> Requests() const;

 private:
  void AcceptLoop();
  void Serve(int connection);
  TResponse Answer(const TRequest& request);
  TResponse Forward(const TRequest& request);

  int FListen = -1;
  int FStopPipe[2] = {-1, -1};
  uint16_t FPort = 0;
  std::atomic<bool> FStopping{false};
  std::atomic<bool> FRunning{false};
  mutable std::mutex FLock;
  std::map<QByteArray, THandler> FRoutes;
  bool FProxy = false;
  QByteArray FProxyLogin;
  QList<QByteArray> FRequests;
  std::vector<int> FConnections;
  std::vector<std::thread> FThreads;
  std::thread FAcceptThread;
};

// A port nobody listens on now, and whether someone does.
uint16_t FreeLoopbackPort();
bool LoopbackPortOpen(uint16_t port);

// Sends the whole response as the server would.
QByteArray ResponseBytes(const TResponse& response, bool withBody = true);

}  // namespace blankor::test
