#include "core/net/id_http.h"

#include <curl/curl.h>
#include <mutex>

#include <QScopeGuard>
#include <QUrl>

namespace blankor::core {
namespace {

constexpr long kRedirectMaximum = 15;
constexpr long kConnectTimeoutSeconds = 30;

CURL* Handle(void* curl) {
  return static_cast<CURL*>(curl);
}

void StartCurl() {
  static std::once_flag started;
  std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray Utf8(const QString& text) {
  return text.toUtf8();
}

bool IsRedirect(int code) {
  return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

int StatusCode(const THTTPResponseHead& head) {
  return head.statusLine.section(QLatin1Char(' '), 1, 1).toInt();
}

int DefaultPort(const QUrl& url) {
  return url.port(url.scheme() == u"https" ? 443 : 80);
}

}  // namespace

// Each answer of a redirect or a proxy's tunnel starts with its status line.
void THTTPResponseHead::ReadLine(QByteArrayView line) {
  line = line.trimmed();
  if (line.startsWith("HTTP/")) {
    statusLine = QString::fromLatin1(line);
    contentLength = -1;
    location = false;
  } else if (line.size() >= 15 &&
             line.first(15).compare("content-length:", Qt::CaseInsensitive) == 0) {
    bool ok = false;
    const qint64 length = line.sliced(15).trimmed().toLongLong(&ok);
    contentLength = ok && length >= 0 ? length : -1;
  } else if (line.size() >= 9 && line.first(9).compare("location:", Qt::CaseInsensitive) == 0) {
    location = true;
  }
}

QString RefusedRedirect(const QString& from, const QString& to, bool stayOnOrigin) {
  const QUrl source(from);
  const QUrl target(to);
  const QString shown = target.toDisplayString(QUrl::RemoveUserInfo);
  const QString server = source.toDisplayString(QUrl::RemoveUserInfo);
  const bool web = target.scheme() == u"http" || target.scheme() == u"https";
  if (!target.isValid() || !web || target.host().isEmpty())
    return QStringLiteral(
               "Serwer %1 przekierował połączenie na adres, którego program nie "
               "obsługuje: %2. Przekierowania nie wykonano.")
        .arg(server, shown);
  if (source.scheme() == u"https" && target.scheme() != u"https")
    return QStringLiteral(
               "Serwer %1 przekierował połączenie szyfrowane na adres bez "
               "szyfrowania: %2. Przekierowania nie wykonano.")
        .arg(server, shown);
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
// body of an answer that is not a redirect about to be followed.
struct TIdHTTP::TTransfer {
  TIdHTTP* client = nullptr;
  QByteArray body;
  THTTPResponseHead head;
  // Every byte of the body counts towards the bound, kept or not.
  int64_t received = 0;
  bool workBegun = false;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;

  ~TTransfer() { curl_slist_free_all(headers); }

  bool Redirected() const {
    return client->HandleRedirects && head.location && IsRedirect(StatusCode(head));
  }

  bool OverBound(int64_t size) const {
    return client->MaxResponseSize > 0 && !client->FHeadOnly && size > client->MaxResponseSize;
  }

  void BeginWork() {
    if (workBegun)
      return;
    workBegun = true;
    if (client->OnWorkBegin)
      client->OnWorkBegin(*client, TIdWorkMode::wmRead, head.contentLength);
  }

  // An answer announced longer than the bound is refused before its body.
  static size_t Header(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<TTransfer*>(self);
    const QByteArrayView line(data, static_cast<qsizetype>(size * count));
    transfer.head.ReadLine(line);
    if (line.trimmed().isEmpty() && transfer.OverBound(transfer.head.contentLength)) {
      transfer.tooLarge = true;
      return 0;
    }
    return size * count;
  }

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<TTransfer*>(self);
    if (transfer.client->FAbort)
      return 0;
    transfer.received += static_cast<int64_t>(size * count);
    if (transfer.OverBound(transfer.received)) {
      transfer.tooLarge = true;
      return 0;
    }
    if (transfer.Redirected())
      return size * count;
    transfer.BeginWork();
    transfer.body.append(data, static_cast<qsizetype>(size * count));
    if (transfer.client->OnWork)
      transfer.client->OnWork(*transfer.client, TIdWorkMode::wmRead, transfer.body.size());
    return size * count;
  }

  static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<TTransfer*>(self)->client->FAbort ? 1 : 0;
  }
};

TIdHTTP::TIdHTTP() {
  StartCurl();
  FCurl = curl_easy_init();
  if (FCurl == nullptr)
    throw std::bad_alloc();
}

TIdHTTP::~TIdHTTP() {
  curl_easy_cleanup(Handle(FCurl));
}

QByteArray TIdHTTP::Get(const QString& url) {
  FHeadOnly = false;
  return DoRequest(url);
}

int64_t TIdHTTP::Head(const QString& url) {
  FHeadOnly = true;
  const auto head = qScopeGuard([this] { FHeadOnly = false; });
  DoRequest(url);
  return FContentLength;
}

void TIdHTTP::Disconnect() {
  FAbort = true;
}

void TIdHTTP::Status(TIdStatus status) {
  if (OnStatus)
    OnStatus(*this, status);
}

QByteArray TIdHTTP::DoRequest(const QString& url) {
  bool asked = false;
  while (true) {
    QByteArray body = Perform(url);
    if (FResponseCode == 407 && InProcessAuth && !asked && OnProxyAuthorization) {
      asked = true;
      bool handled = false;
      OnProxyAuthorization(*this, handled);
      if (handled)
        continue;
    }
    if (FResponseCode == 407)
      throw EIdHTTPProtocolException(FResponseCode, FResponseText);
    return body;
  }
}

// Every option is set at every request, so that nothing of the last one
// stays; the handle itself stays, with the cookies it gathered.
void TIdHTTP::Configure(TTransfer& transfer, const QString& url) {
  CURL* curl = Handle(FCurl);
  curl_easy_setopt(curl, CURLOPT_URL, Utf8(url).constData());
  if (FHeadOnly)
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  else
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer.error);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CAINFO, CAFile.isEmpty() ? nullptr : Utf8(CAFile).constData());
  // The cookie engine, once on, keeps this client's cookies in memory.
  if (AllowCookies && !FCookiesOn) {
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    FCookiesOn = true;
  }
  // Redirects are followed by Perform, which checks each target first.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  if (!Request.Accept.isEmpty())
    transfer.headers = curl_slist_append(
        transfer.headers, (QByteArrayLiteral("Accept: ") + Utf8(Request.Accept)).constData());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, Utf8(Request.UserAgent).constData());
  // An empty proxy also keeps libcurl from the environment's: the proxy is
  // chosen by the internet settings alone.
  curl_easy_setopt(curl, CURLOPT_PROXY, Utf8(ProxyParams.ProxyServer).constData());
  curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(ProxyParams.ProxyPort));
  const bool login = !ProxyParams.ProxyServer.isEmpty() && ProxyParams.BasicAuthentication &&
                     !ProxyParams.ProxyUsername.isEmpty();
  curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
  curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME,
                   login ? Utf8(ProxyParams.ProxyUsername).constData() : nullptr);
  curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD,
                   login ? Utf8(ProxyParams.ProxyPassword).constData() : nullptr);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TTransfer::Header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TTransfer::Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TTransfer::Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
}

// A proxy's 407 is an answer, left to DoRequest; every other answer of 400
// or more and every failure raises.
QByteArray TIdHTTP::Perform(const QString& url) {
  FAbort = false;
  QString address = url;
  for (long redirects = 0;; ++redirects) {
    TTransfer transfer;
    transfer.client = this;
    PerformLeg(transfer, address);
    if (FResponseCode == 407)
      return {};
    char* next = nullptr;
    curl_easy_getinfo(Handle(FCurl), CURLINFO_REDIRECT_URL, &next);
    if (!transfer.Redirected() || next == nullptr) {
      Status(TIdStatus::hsConnected);
      if (FResponseCode >= 400)
        throw EIdHTTPProtocolException(FResponseCode, FResponseText);
      transfer.BeginWork();
      if (OnWorkEnd)
        OnWorkEnd(*this, TIdWorkMode::wmRead);
      return transfer.body;
    }
    const QString target = QString::fromUtf8(next);
    if (redirects == kRedirectMaximum)
      throw EIdException(QStringLiteral("Serwer %1 przekierowuje połączenie zbyt wiele razy.")
                             .arg(QUrl(url).toDisplayString(QUrl::RemoveUserInfo)));
    const QString refused = RefusedRedirect(address, target, RedirectsStayOnOrigin);
    if (!refused.isEmpty())
      throw EIdException(refused);
    address = target;
  }
}

void TIdHTTP::PerformLeg(TTransfer& transfer, const QString& url) {
  FResponseCode = 0;
  FResponseText.clear();
  FContentLength = -1;
  Configure(transfer, url);
  CURL* curl = Handle(FCurl);
  const CURLcode result = curl_easy_perform(curl);
  long code = 0;
  long connectCode = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectCode);
  FResponseCode = static_cast<int>(connectCode == 407 ? connectCode : code);
  FResponseText = transfer.head.statusLine;
  FContentLength = transfer.head.contentLength;
  if (transfer.tooLarge)
    throw EIdException(QStringLiteral("Odpowiedź serwera na %1 przekracza dopuszczalny rozmiar "
                                      "%2 B; pobieranie przerwano.")
                           .arg(url)
                           .arg(MaxResponseSize));
  if (FAbort || result == CURLE_ABORTED_BY_CALLBACK) {
    Status(TIdStatus::ftpAborted);
    throw EIdException(QStringLiteral("Połączenie z %1 zostało przerwane.").arg(url));
  }
  if (FResponseCode == 407)
    return;
  if (result != CURLE_OK) {
    const QString detail = transfer.error[0] != '\0'
                               ? QString::fromUtf8(transfer.error)
                               : QString::fromUtf8(curl_easy_strerror(result));
    throw EIdException(QStringLiteral("Nie udało się połączyć z %1: %2").arg(url, detail));
  }
}

}  // namespace blankor::core
