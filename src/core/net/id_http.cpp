/*
 * Runs GET and HEAD requests over one libcurl handle and turns failures into exceptions with
 * Polish messages. Get and Head set the mode and the sink, then call the virtual DoRequest, which
 * repeats Perform once if a proxy login is supplied. Perform follows redirects itself, one
 * PerformLeg for each address, and every leg has its own TTransfer, whose static functions libcurl
 * calls with headers, body and progress. The results of the latest leg stay in the client's
 * fields, where the messages and the login logic read them.
 */
#include "core/net/id_http.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QUrl>

#include "core/net/curl_library.h"

namespace blankor::core {
namespace {

// Perform follows 15 redirects, so one request makes at most 16 legs; a redirect from the
// sixteenth raises.
constexpr long kRedirectMaximum = 15;
constexpr long kConnectTimeoutSeconds = 30;
// After this long without a header or body byte OnWaiting is called, and again after each further
// stretch of silence.
constexpr qint64 kWaitingReportMs = 1000;
// A proxy named without a port: the port of HTTP, as in the proxy texts of
// the system's settings.
constexpr long kProxyDefaultPort = 80;
// OpenSSL's verdicts on a certificate that do not name its issuer.
constexpr long kCertificateValid = 0;
constexpr long kCertificateUnspecified = 1;
constexpr long kCertificateNotYetValid = 9;
constexpr long kCertificateExpired = 10;
constexpr long kCertificateHostMismatch = 62;
constexpr long kCertificateAddressMismatch = 64;

// The threshold is warning, so the info lines of FailureText appear only when logging rules enable
// the category.
Q_LOGGING_CATEGORY(lcNet, "blankor.net", QtWarningMsg)

CURL* Handle(void* curl) {
  return static_cast<CURL*>(curl);
}

QByteArray Utf8(const QString& text) {
  return text.toUtf8();
}

bool IsRedirect(int code) {
  // Other 3xx codes, such as 304, count as final answers even with a Location header.
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

int StatusCode(const THTTPResponseHead& head) {
  // "HTTP/1.1 302 Found" gives 302; an empty status line gives 0, which matches no test for a
  // redirect or refusal.
  return head.statusLine.section(QLatin1Char(' '), 1, 1).toInt();
}

int DefaultPort(const QUrl& url) {
  // An explicit port wins, so an https address without a port equals one that names 443.
  return url.port(url.scheme() == u"https" ? 443 : 80);
}

}  // namespace

// Each answer of a redirect or a proxy's tunnel starts with its status line.
void THTTPResponseHead::ReadLine(QByteArrayView line) {
  line = line.trimmed();
  if (line.startsWith("HTTP/")) {
    statusLine = QString::fromLatin1(line);
    // Forgets the headers of the answer before, so that a tunnel's reply cannot lend its length or
    // Location to the real answer.
    contentLength = -1;
    location = false;
  } else if (line.size() >= 15 &&
             line.first(15).compare("content-length:", Qt::CaseInsensitive) == 0) {
    bool ok = false;
    const qint64 length = line.sliced(15).trimmed().toLongLong(&ok);
    // A length that is negative or not a number counts as unknown, -1, which never exceeds the
    // bound.
    contentLength = ok && length >= 0 ? length : -1;
  } else if (line.size() >= 9 && line.first(9).compare("location:", Qt::CaseInsensitive) == 0) {
    // Only the presence is noted; Perform takes the target from libcurl, already resolved to a
    // full address.
    location = true;
  }
}

// Returns the message for a redirect that must not be followed, or an empty string when it may be.
// The checks go from unusable target to lost encryption to changed origin, and the first that
// applies gives the message.
QString RefusedRedirect(const QString& from, const QString& to, bool stayOnOrigin) {
  const QUrl source(from);
  const QUrl target(to);
  // User name and password in an address are stripped before it is shown in a message.
  const QString shown = target.toDisplayString(QUrl::RemoveUserInfo);
  const QString server = source.toDisplayString(QUrl::RemoveUserInfo);
  const bool web = target.scheme() == u"http" || target.scheme() == u"https";
  if (!target.isValid() || !web || target.host().isEmpty())
    return QStringLiteral(
               "Serwer %1 przekierował połączenie na adres, którego program nie "
               "obsługuje: %2. Przekierowania nie wykonano.")
        .arg(server, shown);
  // The step from http to https passes here, but with stayOnOrigin it is still refused below
  // because the scheme differs.
  if (source.scheme() == u"https" && target.scheme() != u"https")
    return QStringLiteral(
               "Serwer %1 przekierował połączenie szyfrowane na adres bez "
               "szyfrowania: %2. Przekierowania nie wykonano.")
        .arg(server, shown);
  // Scheme, host and port must all agree. Perform compares each target with the address just
  // before it, so a chain of accepted steps never leaves the first origin.
  const bool sameOrigin = source.scheme() == target.scheme() &&
                          source.host().compare(target.host(), Qt::CaseInsensitive) == 0 &&
                          DefaultPort(source) == DefaultPort(target);
  if (stayOnOrigin && !sameOrigin)
    return QStringLiteral(
               "Serwer %1 przekierował połączenie na inny serwer: %2. "
               "Przekierowania nie wykonano.")
        .arg(server, shown);
  return {};
}

// What one perform gathers: the response's status line and length, and the
// body of an answer that is not a redirect about to be followed or a
// proxy's refusal.
struct TIdHTTP::TTransfer {
  // Must be set before the transfer starts, as every callback goes through it.
  TIdHTTP* client = nullptr;
  QByteArray body;
  THTTPResponseHead head;
  // Every byte of the body counts towards the bound, kept or not.
  int64_t received = 0;
  // Keeps OnWorkBegin to one call for each leg.
  bool workBegun = false;
  bool tooLarge = false;
  bool unwritten = false;
  // Time since the last header or body data; Progress reads it to detect silence.
  QElapsedTimer quiet;
  // libcurl writes its error text here during the perform, so the transfer must outlive that call.
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;

  // libcurl does not copy the header list, so it is freed only here, after the leg is over.
  ~TTransfer() { CurlLibrary().SlistFreeAll(headers); }

  bool Redirected() const {
    // A 302 without a Location, or with HandleRedirects off, is a final answer and its body is
    // kept.
    return client->HandleRedirects && head.location && IsRedirect(StatusCode(head));
  }

  // A redirect about to be followed and a proxy's refusal are no answer.
  bool Passed() const { return Redirected() || client->IsProxyRefusal(StatusCode(head), 0); }

  bool OverBound(int64_t size) const {
    // A MaxResponseSize of 0 or less sets no bound. With 1000, a size of 1000 passes and 1001 does
    // not. HEAD is exempt because the length it announces is never transferred.
    return client->MaxResponseSize > 0 && !client->FHeadOnly && size > client->MaxResponseSize;
  }

  // Called at the first kept piece of the body, and by Perform for an answer without one, so
  // OnWorkBegin always comes before OnWorkEnd. The length passed on is -1 when unknown.
  void BeginWork() {
    if (workBegun)
      return;
    workBegun = true;
    if (client->OnWorkBegin)
      client->OnWorkBegin(*client, TIdWorkMode::wmRead, head.contentLength);
  }

  bool Keep(const char* data, qsizetype size) {
    if (client->FSink == nullptr) {
      body.append(data, size);
      return true;
    }
    // A short write counts as a failure, just like an error.
    return client->FSink->write(data, size) == size;
  }

  // An answer announced longer than the bound is refused before its body.
  static size_t Header(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<TTransfer*>(self);
    const QByteArrayView line(data, static_cast<qsizetype>(size * count));
    transfer.head.ReadLine(line);
    transfer.quiet.restart();
    // The blank line ends the headers, so the length is settled by then. Returning less than was
    // given makes libcurl stop, and tooLarge tells PerformLeg why.
    if (line.trimmed().isEmpty() && transfer.OverBound(transfer.head.contentLength)) {
      transfer.tooLarge = true;
      return 0;
    }
    return size * count;
  }

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<TTransfer*>(self);
    const auto bytes = static_cast<qsizetype>(size * count);
    // Stops the transfer as a write error would; PerformLeg looks at FAbort first and so reports
    // an abort.
    if (transfer.client->FAbort)
      return 0;
    transfer.quiet.restart();
    transfer.received += bytes;
    // Tested before Passed, so the body of a redirect or a refusal is bounded too.
    if (transfer.OverBound(transfer.received)) {
      transfer.tooLarge = true;
      return 0;
    }
    // Reports the bytes as taken but drops them, so the sink receives nothing from a redirect or
    // refusal and the work events do not start.
    if (transfer.Passed())
      return size * count;
    transfer.BeginWork();
    if (!transfer.Keep(data, bytes)) {
      transfer.unwritten = true;
      return 0;
    }
    if (transfer.client->OnWork)
      transfer.client->OnWork(*transfer.client, TIdWorkMode::wmRead, transfer.received);
    return size * count;
  }

  // libcurl calls it at least once a second, with or without data.
  static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Returning 1 ends the transfer with CURLE_ABORTED_BY_CALLBACK. This is how Disconnect takes
    // effect while no data arrives.
    auto& transfer = *static_cast<TTransfer*>(self);
    TIdHTTP& client = *transfer.client;
    if (!client.FAbort && transfer.quiet.hasExpired(kWaitingReportMs)) {
      transfer.quiet.restart();
      if (client.OnWaiting)
        client.OnWaiting(client);
    }
    return client.FAbort ? 1 : 0;
  }
};

TIdHTTP::TIdHTTP() {
  // The handle lives as long as the client, so cookies and open connections carry over from one
  // request to the next.
  FCurl = CurlLibrary().EasyInit();
  if (FCurl == nullptr)
    throw std::bad_alloc();
}

TIdHTTP::~TIdHTTP() {
  CurlLibrary().EasyCleanup(Handle(FCurl));
}

QByteArray TIdHTTP::Get(const QString& url) {
  FHeadOnly = false;
  return DoRequest(url);
}

int64_t TIdHTTP::Get(const QString& url, QIODevice& destination) {
  FHeadOnly = false;
  FSink = &destination;
  // The guard clears the borrowed pointer even when DoRequest throws; otherwise a later Get into
  // memory would write to this device.
  const auto sink = qScopeGuard([this] { FSink = nullptr; });
  const qint64 start = destination.pos();
  DoRequest(url);
  // The count is how far the device's position moved, not the announced length. Bytes written
  // before a failure stay in the device.
  return destination.pos() - start;
}

int64_t TIdHTTP::Head(const QString& url) {
  FHeadOnly = true;
  const auto head = qScopeGuard([this] { FHeadOnly = false; });
  DoRequest(url);
  // The announced length, or -1 when the server gave none.
  return FContentLength;
}

void TIdHTTP::Disconnect() {
  // Only raises a flag, which Write and Progress notice during a transfer. Perform lowers it at
  // its start, so the call affects a request already under way.
  FAbort = true;
}

void TIdHTTP::Status(TIdStatus status) {
  if (OnStatus)
    OnStatus(*this, status);
}

// A refused request is repeated at most once. The callback puts the new login into ProxyParams,
// which Configure reads afresh at the next Perform. A second refusal, a declined question or a
// missing callback raises EIdProxyAuthenticationException.
QByteArray TIdHTTP::DoRequest(const QString& url) {
  bool asked = false;
  while (true) {
    QByteArray body = Perform(url);
    if (FProxyRefused && InProcessAuth && !asked && OnProxyAuthorization) {
      // Set before the call, so one request never asks twice.
      asked = true;
      bool handled = false;
      OnProxyAuthorization(*this, handled);
      if (handled)
        continue;
    }
    if (FProxyRefused)
      throw EIdProxyAuthenticationException(FResponseCode, RefusalText(url));
    return body;
  }
}

bool TIdHTTP::ProxyLoginSent() const {
  // An empty password is still sent; without a user name nothing is.
  return !ProxyParams.ProxyServer.isEmpty() && ProxyParams.BasicAuthentication &&
         !ProxyParams.ProxyUsername.isEmpty();
}

// Some proxies answer a wrong login with 401 rather than 407; as the
// program never logs in to a server itself, a 401 after a proxy login was
// sent is the proxy's.
bool TIdHTTP::IsProxyRefusal(int code, int connectCode) const {
  // Only a proxy answers a CONNECT, so a 401 there is its own. A plain 401 with no proxy login
  // sent is taken for the server's, and Perform raises it as an ordinary refusal.
  return code == 407 || connectCode == 407 || connectCode == 401 ||
         (code == 401 && ProxyLoginSent() && !Request.BasicAuthentication);
}

QString TIdHTTP::RefusalText(const QString& url) const {
  const QString status = FResponseText.isEmpty() ? QString::number(FResponseCode) : FResponseText;
  // Comes before the tests of the code, because a 401 can be the proxy's and would otherwise be
  // reported as the server's.
  if (FProxyRefused)
    return ProxyLoginSent() ? QStringLiteral("Serwer proxy %1 nie przyjął loginu i hasła (%2).")
                                  .arg(ProxyParams.ProxyServer, status)
                            : QStringLiteral("Serwer proxy %1 wymaga loginu i hasła (%2).")
                                  .arg(ProxyParams.ProxyServer, status);
  if (FResponseCode == 404 || FResponseCode == 410)
    return QStringLiteral("Na serwerze nie ma pliku %1 (%2).").arg(url, status);
  if (FResponseCode == 401 || FResponseCode == 403)
    return QStringLiteral("Serwer odmówił dostępu do %1 (%2).").arg(url, status);
  if (FResponseCode >= 500)
    return QStringLiteral("Serwer nie zdołał obsłużyć żądania %1 (%2).").arg(url, status);
  return QStringLiteral("Serwer odrzucił żądanie %1 (%2).").arg(url, status);
}

// Every option is set at every request, so that nothing of the last one
// stays; the handle itself stays, with the cookies it gathered.
void TIdHTTP::Configure(TTransfer& transfer, const QString& url) {
  CURL* curl = Handle(FCurl);
  const auto setopt = CurlLibrary().EasySetopt;
  // libcurl copies string options, so the temporary byte arrays may end with each call. Numeric
  // options are read as long, hence the L on the constants.
  setopt(curl, CURLOPT_URL, Utf8(url).constData());
  if (FHeadOnly)
    setopt(curl, CURLOPT_NOBODY, 1L);
  else
    setopt(curl, CURLOPT_HTTPGET, 1L);
  // Bars other protocols at the library itself, whatever address is passed in.
  setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for timeouts, which would not work with requests on several
  // threads.
  setopt(curl, CURLOPT_NOSIGNAL, 1L);
  setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // These two end a stalled transfer: slower than LowSpeedLimit bytes a second for LowSpeedTime
  // seconds gives CURLE_OPERATION_TIMEDOUT. The total time is not limited.
  setopt(curl, CURLOPT_LOW_SPEED_LIMIT, LowSpeedLimit);
  setopt(curl, CURLOPT_LOW_SPEED_TIME, LowSpeedTime);
  setopt(curl, CURLOPT_ERRORBUFFER, transfer.error);
  // The first option checks the certificate's chain, the second that it was issued for the host
  // being contacted.
  setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  setopt(curl, CURLOPT_CAINFO, CAFile.isEmpty() ? nullptr : Utf8(CAFile).constData());
  // The cookie engine, once on, keeps this client's cookies in memory.
  if (AllowCookies && !FCookiesOn) {
    setopt(curl, CURLOPT_COOKIEFILE, "");
    FCookiesOn = true;
  }
  // Redirects are followed by Perform, which checks each target first.
  setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  if (!Request.Accept.isEmpty())
    transfer.headers = CurlLibrary().SlistAppend(
        transfer.headers, (QByteArrayLiteral("Accept: ") + Utf8(Request.Accept)).constData());
  // With no Accept text the list is null, which also removes the pointer to the previous leg's
  // freed list.
  setopt(curl, CURLOPT_HTTPHEADER, transfer.headers);
  setopt(curl, CURLOPT_USERAGENT, Utf8(Request.UserAgent).constData());
  // An empty proxy and an empty exception list keep libcurl from the
  // environment's: the proxy is chosen by the internet settings alone.
  setopt(curl, CURLOPT_PROXY, Utf8(ProxyParams.ProxyServer).constData());
  setopt(curl, CURLOPT_NOPROXY, "");
  setopt(curl, CURLOPT_PROXYPORT,
         ProxyParams.ProxyPort > 0 ? static_cast<long>(ProxyParams.ProxyPort) : kProxyDefaultPort);
  // Without a login both values are set to null, which clears one left in the handle by an earlier
  // request.
  const bool login = ProxyLoginSent();
  setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  setopt(curl, CURLOPT_PROXYUSERNAME,
         login ? Utf8(ProxyParams.ProxyUsername).constData() : nullptr);
  setopt(curl, CURLOPT_PROXYPASSWORD,
         login ? Utf8(ProxyParams.ProxyPassword).constData() : nullptr);
  // The handle keeps these raw pointers to the transfer after the leg has ended, so it must not
  // perform again before another Configure.
  setopt(curl, CURLOPT_HEADERFUNCTION, &TTransfer::Header);
  setopt(curl, CURLOPT_HEADERDATA, &transfer);
  setopt(curl, CURLOPT_WRITEFUNCTION, &TTransfer::Write);
  setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress is called only with this switched off; without it neither OnWaiting nor an abort
  // during silence would work.
  setopt(curl, CURLOPT_NOPROGRESS, 0L);
  setopt(curl, CURLOPT_XFERINFOFUNCTION, &TTransfer::Progress);
  setopt(curl, CURLOPT_XFERINFODATA, &transfer);
}

// A proxy's refusal is an answer, left to DoRequest; every other answer of
// 400 or more and every failure raises.
QByteArray TIdHTTP::Perform(const QString& url) {
  FAbort = false;
  QString address = url;
  for (long redirects = 0;; ++redirects) {
    // A new transfer for each leg keeps the byte count, status line and flags of a redirect out of
    // the next answer.
    TTransfer transfer;
    transfer.client = this;
    PerformLeg(transfer, address);
    // Leaves before any status or work event; DoRequest decides whether to ask for a login.
    if (FProxyRefused)
      return {};
    char* next = nullptr;
    // libcurl owns this text, so it is copied into target before the handle is used again.
    CurlLibrary().EasyGetinfo(Handle(FCurl), CURLINFO_REDIRECT_URL, &next);
    if (!transfer.Redirected() || next == nullptr) {
      // Reported for a final answer of any code, before one of 400 or more raises.
      Status(TIdStatus::hsConnected);
      if (FResponseCode >= 400)
        throw EIdHTTPProtocolException(FResponseCode, RefusalText(url));
      transfer.BeginWork();
      if (OnWorkEnd)
        OnWorkEnd(*this, TIdWorkMode::wmRead);
      // Empty when the body went to a sink.
      return transfer.body;
    }
    const QString target = QString::fromUtf8(next);
    // redirects is 0 on the first leg, so the value 15 means that fifteen have already been
    // followed.
    if (redirects == kRedirectMaximum)
      throw EIdException(QStringLiteral("Serwer %1 przekierowuje połączenie zbyt wiele razy.")
                             .arg(QUrl(url).toDisplayString(QUrl::RemoveUserInfo)));
    const QString refused = RefusedRedirect(address, target, RedirectsStayOnOrigin);
    if (!refused.isEmpty())
      throw EIdException(refused);
    address = target;
  }
}

// Runs one request to one address without following anything. The fields are filled before any
// exception, so a caller that catches one can still read the code, status line and length.
void TIdHTTP::PerformLeg(TTransfer& transfer, const QString& url) {
  // Cleared first, so that a leg that fails early does not show the results of the one before.
  FResponseCode = 0;
  FResponseText.clear();
  FContentLength = -1;
  FProxyRefused = false;
  Configure(transfer, url);
  CURL* curl = Handle(FCurl);
  // Started before the perform, since Progress may ask it before any data has come.
  transfer.quiet.start();
  const CURLcode result = CurlLibrary().EasyPerform(curl);
  // libcurl writes a long through these pointers, so they must not be int.
  long code = 0;
  long connectCode = 0;
  CurlLibrary().EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  CurlLibrary().EasyGetinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectCode);
  // When a proxy answers CONNECT with 407 there is no server code, and 407 is taken. After a
  // tunnel opened with 200, a server's 404 is taken.
  FResponseCode = static_cast<int>(connectCode >= 400 ? connectCode : code);
  FResponseText = transfer.head.statusLine;
  FContentLength = transfer.head.contentLength;
  // Checked before the result, where this stop would look like a mere write error.
  if (transfer.tooLarge)
    throw EIdException(QStringLiteral("Odpowiedź serwera na %1 przekracza dopuszczalny rozmiar "
                                      "%2 B; pobieranie przerwano.")
                           .arg(url)
                           .arg(MaxResponseSize));
  if (FAbort || result == CURLE_ABORTED_BY_CALLBACK) {
    Status(TIdStatus::ftpAborted);
    throw EIdException(QStringLiteral("Połączenie z %1 zostało przerwane.").arg(url));
  }
  // Judged before the result, because a refused tunnel also makes the perform fail and would
  // otherwise raise as a network error.
  FProxyRefused = IsProxyRefusal(static_cast<int>(code), static_cast<int>(connectCode));
  if (FProxyRefused)
    return;
  if (result != CURLE_OK)
    throw EIdException(FailureText(transfer, result, url));
}

// What went wrong, in Polish; libcurl's own English words go to the log.
QString TIdHTTP::FailureText(TTransfer& transfer, int result, const QString& url) const {
  const auto code = static_cast<CURLcode>(result);
  // When the buffer stayed empty, the general text for the code is logged instead.
  qCInfo(lcNet).noquote() << url
                          << (transfer.error[0] != '\0'
                                  ? QString::fromUtf8(transfer.error)
                                  : QString::fromUtf8(CurlLibrary().EasyStrerror(code)));
  // libcurl sees only a failed write, so the device's own error is shown. FSink is set here, as
  // Keep can fail only with a sink.
  if (transfer.unwritten)
    return QStringLiteral("Nie udało się zapisać danych pobieranych z %1: %2")
        .arg(url, FSink->errorString());
  const bool proxy = !ProxyParams.ProxyServer.isEmpty();
  switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
      return QStringLiteral("Nie znaleziono serwera proxy %1.").arg(ProxyParams.ProxyServer);
    case CURLE_COULDNT_RESOLVE_HOST:
      return QStringLiteral("Nie znaleziono serwera %1.").arg(QUrl(url).host());
    case CURLE_COULDNT_CONNECT:
      // With a proxy the connection is made to the proxy, so its name and the port really used are
      // shown.
      return proxy ? QStringLiteral("Nie udało się połączyć z serwerem proxy %1 (port %2).")
                         .arg(ProxyParams.ProxyServer)
                         .arg(ProxyParams.ProxyPort > 0 ? static_cast<long>(ProxyParams.ProxyPort)
                                                        : kProxyDefaultPort)
                   : QStringLiteral("Nie udało się połączyć z %1: serwer nie przyjmuje połączeń.")
                         .arg(url);
    case CURLE_OPERATION_TIMEDOUT:
      // Nothing received at all means the server never answered; anything received means it
      // stalled midway.
      return transfer.head.statusLine.isEmpty() && transfer.received == 0
                 ? QStringLiteral("Serwer %1 nie odpowiada.").arg(url)
                 : QStringLiteral(
                       "Serwer przestał przesyłać %1: przez %2 s nie nadeszły dane; "
                       "połączenie przerwano.")
                       .arg(url)
                       .arg(LowSpeedTime);
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return QStringLiteral(
                 "Połączenie z %1 zostało zerwane w trakcie przesyłania danych "
                 "(odebrano %2 B).")
          .arg(url)
          .arg(transfer.received);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return QStringLiteral("Nie udało się nawiązać bezpiecznego połączenia z %1: %2.")
          .arg(url, SecureConnectionFault(code));
    default:
      return QStringLiteral("Nie udało się pobrać %1 (błąd biblioteki sieciowej nr %2).")
          .arg(url)
          .arg(result);
  }
}

// Why a secure connection was refused: the certificate's verdict, or the
// name it was given for when the verdict was good.
QString TIdHTTP::SecureConnectionFault(int result) const {
  // Only a failed verification has a verdict worth reading; the other codes get their text
  // directly.
  if (result != CURLE_PEER_FAILED_VERIFICATION)
    return result == CURLE_SSL_CONNECT_ERROR
               ? QStringLiteral("uzgodnienie połączenia szyfrowanego nie powiodło się")
               : QStringLiteral("nie można sprawdzić certyfikatu serwera");
  long verdict = 0;
  // Read from the same handle before it performs again, as the verdict belongs to the last
  // connection.
  CurlLibrary().EasyGetinfo(Handle(FCurl), CURLINFO_SSL_VERIFYRESULT, &verdict);
  switch (verdict) {
    // The name is checked after the chain, and its failure leaves no verdict
    // of its own or the unspecified one.
    case kCertificateValid:
    case kCertificateUnspecified:
    case kCertificateHostMismatch:
    case kCertificateAddressMismatch:
      return QStringLiteral("certyfikat serwera wystawiono dla innej nazwy");
    // An expired certificate gives 10 and ends here; a verdict not listed is reported as an issuer
    // that is not trusted.
    case kCertificateNotYetValid:
    case kCertificateExpired:
      return QStringLiteral("certyfikat serwera jest nieważny");
    default:
      return QStringLiteral("certyfikat serwera nie pochodzi od zaufanego wystawcy");
  }
}

}  // namespace blankor::core
