#include "core/net/id_http.h"

#include <curl/curl.h>
#include <mutex>

#include <QScopeGuard>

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

}  // namespace

// Each answer of a redirect or a proxy's tunnel starts with its status line.
void THTTPResponseHead::ReadLine(QByteArrayView line) {
  line = line.trimmed();
  if (line.startsWith("HTTP/")) {
    statusLine = QString::fromLatin1(line);
    contentLength = -1;
  } else if (line.size() >= 15 &&
             line.first(15).compare("content-length:", Qt::CaseInsensitive) == 0) {
    bool ok = false;
    const qint64 length = line.sliced(15).trimmed().toLongLong(&ok);
    contentLength = ok && length >= 0 ? length : -1;
  }
}

// What one perform gathers: the last response's status line and length,
// and the body of the final answer.
struct TIdHTTP::TTransfer {
  TIdHTTP* client = nullptr;
  QByteArray body;
  THTTPResponseHead head;
  bool workBegun = false;
  char error[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;

  ~TTransfer() { curl_slist_free_all(headers); }

  void BeginWork() {
    if (workBegun)
      return;
    workBegun = true;
    if (client->OnWorkBegin)
      client->OnWorkBegin(*client, TIdWorkMode::wmRead, head.contentLength);
  }

  static size_t Header(char* data, size_t size, size_t count, void* self) {
    static_cast<TTransfer*>(self)->head.ReadLine(
        QByteArrayView(data, static_cast<qsizetype>(size * count)));
    return size * count;
  }

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<TTransfer*>(self);
    if (transfer.client->FAbort)
      return 0;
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
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, HandleRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kRedirectMaximum);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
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
  FResponseCode = 0;
  FResponseText.clear();
  FContentLength = -1;
  TTransfer transfer;
  transfer.client = this;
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
  if (FAbort || result == CURLE_ABORTED_BY_CALLBACK) {
    Status(TIdStatus::ftpAborted);
    throw EIdException(QStringLiteral("Połączenie z %1 zostało przerwane.").arg(url));
  }
  if (FResponseCode == 407)
    return {};
  if (result != CURLE_OK) {
    const QString detail = transfer.error[0] != '\0'
                               ? QString::fromUtf8(transfer.error)
                               : QString::fromUtf8(curl_easy_strerror(result));
    throw EIdException(QStringLiteral("Nie udało się połączyć z %1: %2").arg(url, detail));
  }
  Status(TIdStatus::hsConnected);
  if (FResponseCode >= 400)
    throw EIdHTTPProtocolException(FResponseCode, FResponseText);
  transfer.BeginWork();
  if (OnWorkEnd)
    OnWorkEnd(*this, TIdWorkMode::wmRead);
  return transfer.body;
}

}  // namespace blankor::core
