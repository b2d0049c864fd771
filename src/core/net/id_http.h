// The HTTP client the program's connections are made with, on libcurl in
// place of the original's platform client: a GET into memory with cookies,
// redirects, a proxy with basic authentication that may ask for its login
// in process, work events of the reading direction, status events and a
// disconnect that aborts a running transfer from any thread. HTTPS verifies
// the server's certificate and host name, always, and a redirect never leads
// from https to anything else: the first leg's check would be worth nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QString>

class QIODevice;

#include "platform/exceptions.h"

namespace blankor::core {

// A failed transfer: no connection, a refused certificate, an abort.
class EIdException : public platform::Exception {
 public:
  using Exception::Exception;
};

// The server answered 400 or more; the message says so in Polish, with the
// status line.
class EIdHTTPProtocolException : public EIdException {
 public:
  EIdHTTPProtocolException(int errorCode, const QString& message)
      : EIdException(message), FErrorCode(errorCode) {}
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};

// The proxy wants a login, or refused the one it was given.
class EIdProxyAuthenticationException : public EIdHTTPProtocolException {
 public:
  using EIdHTTPProtocolException::EIdHTTPProtocolException;
};

struct TIdProxyConnectionInfo {
  bool BasicAuthentication = false;
  QString ProxyServer;
  int ProxyPort = 0;
  QString ProxyUsername;
  QString ProxyPassword;
};

struct TIdHTTPRequest {
  int64_t ContentLength = -1;
  int64_t ContentRangeStart = -1;
  int64_t ContentRangeEnd = -1;
  int64_t ContentRangeInstanceLength = -1;
  QString Accept;
  // Basic authentication towards the server itself.
  bool BasicAuthentication = false;
  QString UserAgent;
  QString Ranges = QStringLiteral("bytes");
};

// What the client takes from the head of an answer, line by line: the last
// status line and its Content-Length (-1 when none or not a number).
struct THTTPResponseHead {
  QString statusLine;
  int64_t contentLength = -1;
  bool location = false;

  void ReadLine(QByteArrayView line);
};

// Why a redirect from `from` to `to` is not followed, in Polish; empty when
// it may be.
QString RefusedRedirect(const QString& from, const QString& to, bool stayOnOrigin);

enum class TIdWorkMode { wmRead, wmWrite };
enum class TIdStatus { hsConnected, hsDisconnected, ftpAborted };

class TIdHTTP {
 public:
  using TProxyAuthorizationEvent = std::function<void(TIdHTTP& sender, bool& handled)>;
  using TStatusEvent = std::function<void(TIdHTTP& sender, TIdStatus status)>;
  using TWorkBeginEvent = std::function<void(TIdHTTP& sender, TIdWorkMode mode, int64_t countMax)>;
  using TWorkEvent = std::function<void(TIdHTTP& sender, TIdWorkMode mode, int64_t count)>;
  using TWorkEndEvent = std::function<void(TIdHTTP& sender, TIdWorkMode mode)>;
  using TWaitingEvent = std::function<void(TIdHTTP& sender)>;

  TIdHTTP();
  virtual ~TIdHTTP();
  TIdHTTP(const TIdHTTP&) = delete;
  TIdHTTP& operator=(const TIdHTTP&) = delete;

  // Raises EIdHTTPProtocolException for an answer of 400 or more and
  // EIdException when the transfer fails.
  QByteArray Get(const QString& url);
  // The body goes into `destination` as it arrives; answers its size.
  // Bodies of redirects and of a proxy's refusals are not written.
  int64_t Get(const QString& url, QIODevice& destination);
  // Asks for the answer's head alone: its Content-Length, -1 without one.
  // Raises as Get does.
  int64_t Head(const QString& url);
  // Safe from any thread: a running transfer ends with an EIdException.
  void Disconnect();

  int ResponseCode() const { return FResponseCode; }
  // The status line of the last answer, as "HTTP/1.1 404 Not Found".
  const QString& ResponseText() const { return FResponseText; }

  bool AllowCookies = false;
  bool HandleRedirects = false;
  // Redirects are followed only to the same scheme, host and port.
  bool RedirectsStayOnOrigin = false;
  // Bytes of an answer's body; a longer one is refused as it arrives (or
  // at once when its head announces more). 0 sets no bound.
  int64_t MaxResponseSize = 0;
  // A transfer slower than LowSpeedLimit bytes a second for LowSpeedTime
  // seconds is given up: a server gone silent ends it.
  long LowSpeedLimit = 1;
  long LowSpeedTime = 30;
  // A proxy that asks for a login (or refuses one) raises
  // OnProxyAuthorization once per request; when handled the request is
  // repeated with the new login.
  bool InProcessAuth = false;
  TIdHTTPRequest Request;
  TIdProxyConnectionInfo ProxyParams;
  // The authorities trusted for HTTPS; empty for the system's.
  QString CAFile;

  TProxyAuthorizationEvent OnProxyAuthorization;
  TStatusEvent OnStatus;
  TWorkBeginEvent OnWorkBegin;
  TWorkEvent OnWork;
  TWorkEndEvent OnWorkEnd;
  // About once a second while a transfer waits for data, so that its user
  // may Disconnect it even when nothing arrives.
  TWaitingEvent OnWaiting;

 protected:
  virtual QByteArray DoRequest(const QString& url);

 private:
  struct TTransfer;

  QByteArray Perform(const QString& url);
  void PerformLeg(TTransfer& transfer, const QString& url);
  void Configure(TTransfer& transfer, const QString& url);
  void Status(TIdStatus status);
  bool ProxyLoginSent() const;
  bool IsProxyRefusal(int code, int connectCode) const;
  QString FailureText(TTransfer& transfer, int result, const QString& url) const;
  QString SecureConnectionFault(int result) const;
  QString RefusalText(const QString& url) const;

  void* FCurl = nullptr;
  bool FHeadOnly = false;
  QIODevice* FSink = nullptr;
  bool FProxyRefused = false;
  int64_t FContentLength = -1;
  std::atomic<bool> FAbort{false};
  bool FCookiesOn = false;
  int FResponseCode = 0;
  QString FResponseText;
};

}  // namespace blankor::core
