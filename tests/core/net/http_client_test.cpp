/*
 * Exercises the HTTP client against loopback servers: plain transfers, redirects, size limits,
 * aborts and stalls, then proxies with a login, and at last TLS with certificates made on the
 * spot. The fixture replaces the login window with a scripted one fed from a queue, and its
 * TearDown drops the proxy login that is kept between clients, so no test inherits another's. The
 * tinyproxy and openssl tests repeat the work against real programs and are skipped where these
 * are not installed.
 */
#include "core/net/http_client.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "core/net/download_files.h"
#include "core/objects/interfaced_object.h"
#include "support/loopback_http_server.h"
#include "support/tinyproxy.h"

namespace blankor::core {
namespace {

using test::TLoopbackHttpServer;
using test::TRequest;
using test::TResponse;

// The login window answered by script: each answer is taken in turn, an
// empty login cancels.
class TScriptedLogin : public Implements<TKemoLibInterfacedObject, IKemoLIBLoginPasswordForm> {
 public:
  // Holds references to the fixture's lists: a window is created anew by the factory, so the queue
  // and the record of captions must outlive it.
  TScriptedLogin(QList<QPair<QString, QString>>& answers, QStringList& captions)
      : FAnswers(answers), FCaptions(captions) {}
  QString GetCaption() override { return FCaption; }
  void SetCaption(const QString& value) override { FCaption = value; }
  bool OpenForm(QString& login, QString& pass) override {
    // Recorded before the answer is looked at, so cancelled prompts count too.
    FCaptions << FCaption;
    // An exhausted queue gives an empty login and so cancels. A test that queues one answer
    // thereby fails its request if it is asked a second time.
    const QPair<QString, QString> answer =
        FAnswers.isEmpty() ? QPair<QString, QString>() : FAnswers.takeFirst();
    // On a cancel the caller's login and password stay as they were.
    if (answer.first.isEmpty())
      return false;
    login = answer.first;
    pass = answer.second;
    return true;
  }

 private:
  QList<QPair<QString, QString>>& FAnswers;
  QStringList& FCaptions;
  QString FCaption;
};

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterLoginPasswordFormFactory([this] {
      return IntfPtr<IKemoLIBLoginPasswordForm>(New<TScriptedLogin>(answers_, captions_));
    });
  }
  void TearDown() override {
    // The factory captures the fixture, so it has to be removed before the fixture is destroyed.
    RegisterLoginPasswordFormFactory(nullptr);
    // Drops the kept proxy login; otherwise the next test would not be asked.
    ShutDownHTTPAuth();
  }

  // The user's own proxy without a login of the settings.
  static TKemoLIBInternetSettings ThroughProxy(uint16_t port) {
    TKemoLIBInternetSettings settings;
    THTTPAddress address;
    // Text without "http=" makes one proxy serve both protocols.
    HTTPAddressFromText(QStringLiteral("127.0.0.1:%1").arg(port), address);
    settings.SetProxy(address);
    settings.SetUseUserProxy(true);
    return settings;
  }

  TLoopbackHttpServer server_;
  QList<QPair<QString, QString>> answers_;
  QStringList captions_;
};

TEST_F(HttpClientTest, GetsFilesWithAndWithoutALengthAndRaisesTheServersRefusal) {
  server_.Route("/z-dlugoscia", TResponse{200, "OK", "zawartość pliku"});
  TResponse unknown{200, "OK", "bez długości"};
  unknown.contentLength = false;
  server_.Route("/bez-dlugosci", unknown);
  // Null settings mean that no proxy of the user is configured. The second argument is true in the
  // tests that speak https.
  const auto client = CreateHTTPClient(nullptr, false);
  EXPECT_EQ(client->Get(server_.Url(QStringLiteral("/z-dlugoscia"))),
            QByteArray("zawartość pliku"));
  EXPECT_EQ(client->Get(server_.Url(QStringLiteral("/bez-dlugosci"))), QByteArray("bez długości"));
  try {
    client->Get(server_.Url(QStringLiteral("/brak")));
    ADD_FAILURE() << "a 404 raises";
  } catch (const EIdHTTPProtocolException& e) {
    EXPECT_EQ(e.ErrorCode(), 404);
    EXPECT_EQ(e.Message(), QStringLiteral("Na serwerze nie ma pliku %1 (HTTP/1.1 404 Not Found).")
                               .arg(server_.Url(QStringLiteral("/brak"))));
  }
  // No server answers on this port, so there is no status code to report and the general exception
  // is the one expected.
  EXPECT_THROW(client->Get(QStringLiteral("http://127.0.0.1:1/")), EIdException);
}

TEST_F(HttpClientTest, FollowsRedirectsCarryingCookiesAndSendsItsAcceptAndAgent) {
  // The cookie comes with the redirect itself, so it reaches the next request only if the client
  // stores cookies from answers it does not return.
  server_.Route(
      "/start",
      TResponse{302, "Found", {}, {{"Location", "/cel"}, {"Set-Cookie", "sesja=42; Path=/"}}});
  TRequest seen;
  server_.Route("/cel", [&seen](const TRequest& request) {
    seen = request;
    return TResponse{200, "OK", "cel"};
  });
  const auto client = CreateHTTPClient(nullptr, false);
  EXPECT_EQ(client->Get(server_.Url(QStringLiteral("/start"))), QByteArray("cel"));
  // Name and value are sent back, while the Path attribute stays with the client. Header names are
  // looked up in lower case.
  EXPECT_EQ(seen.headers["cookie"], QByteArray("sesja=42"));
  EXPECT_EQ(seen.headers["accept"], QByteArray("text/html, */*"));
  EXPECT_EQ(seen.headers["user-agent"], QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
}

TEST(RefusedRedirect, HttpsLeadsOnlyToHttpsAndAnOriginBoundClientStaysOnItsServer) {
  struct TCase {
    const char* from;
    const char* to;
    bool stayOnOrigin;
    const char* refusal;  // a word of the message, or none when followed
  };
  const TCase cases[] = {
      {"https://a.pl/x", "https://b.pl/y", false, nullptr},
      {"https://a.pl/x", "http://a.pl/x", false, "bez szyfrowania"},
      {"https://a.pl/x", "ftp://a.pl/x", false, "nie obsługuje"},
      {"http://a.pl/x", "https://b.pl/y", false, nullptr},
      {"http://a.pl/x", "http://A.PL:80/y", true, nullptr},
      {"https://a.pl/x", "https://a.pl:443/y", true, nullptr},
      {"https://a.pl/x", "https://b.pl/x", true, "inny serwer"},
      {"http://a.pl/x", "http://a.pl:8080/x", true, "inny serwer"},
      {"http://a.pl/x", "https://a.pl/x", true, "inny serwer"},
  };
  for (const TCase& c : cases) {
    const QString refusal =
        RefusedRedirect(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.stayOnOrigin);
    // An empty text means that the redirect is followed; otherwise the text is the message to
    // raise.
    if (c.refusal == nullptr)
      EXPECT_TRUE(refusal.isEmpty()) << c.from << " -> " << c.to << ": " << refusal.toStdString();
    else
      EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal)))
          << c.from << " -> " << c.to << ": " << refusal.toStdString();
  }
}

TEST_F(HttpClientTest, AClientBoundToItsOriginRefusesARedirectToAnotherPort) {
  TLoopbackHttpServer other;
  other.Route("/cel", TResponse{200, "OK", "cudzy"});
  server_.Route(
      "/start",
      TResponse{302, "Found", {}, {{"Location", other.Url(QStringLiteral("/cel")).toLatin1()}}});
  // A redirect within the same server shows that the bound client still follows those it may.
  server_.Route("/tutaj", TResponse{302, "Found", {}, {{"Location", "/cel"}}});
  server_.Route("/cel", TResponse{200, "OK", "swój"});
  const auto client = CreateHTTPClient(nullptr, false);
  client->RedirectsStayOnOrigin = true;
  EXPECT_EQ(client->Get(server_.Url(QStringLiteral("/tutaj"))), QByteArray("swój"));
  try {
    client->Get(server_.Url(QStringLiteral("/start")));
    ADD_FAILURE() << "followed to another port";
  } catch (const EIdException& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("inny serwer"))) << e.Message().toStdString();
  }
  // The refusal has to come before the other server is contacted, not after its answer.
  EXPECT_TRUE(other.Requests().isEmpty());
  // The same client now follows the redirect, so the setting is applied per request and not fixed
  // at creation.
  client->RedirectsStayOnOrigin = false;
  EXPECT_EQ(client->Get(server_.Url(QStringLiteral("/start"))), QByteArray("cudzy"));
}

TEST_F(HttpClientTest, AnAnswerPastTheBoundIsRefusedWhileItArrives) {
  // Ten times the limit, and announced in the header.
  TResponse announced{200, "OK", QByteArray(10000, 'a')};
  server_.Route("/zapowiedziany", announced);
  TResponse endless{200, "OK", QByteArray(400000, 'b')};
  // Nothing is announced here, so the limit has to be enforced on the bytes as they come.
  endless.contentLength = false;
  endless.chunkSize = 20000;
  server_.Route("/bez-konca", endless);
  server_.Route("/w-sam-raz", TResponse{200, "OK", QByteArray(1000, 'c')});
  const auto client = CreateHTTPClient(nullptr, false);
  client->MaxResponseSize = 1000;
  int64_t received = 0;
  client->OnWork = [&](TIdHTTP&, TIdWorkMode, int64_t count) { received = count; };
  // The limit is inclusive: an answer of exactly 1000 bytes passes.
  EXPECT_EQ(client->Get(server_.Url(QStringLiteral("/w-sam-raz"))).size(), 1000);
  for (const char* path : {"/zapowiedziany", "/bez-konca"}) {
    received = 0;
    try {
      client->Get(server_.Url(QString::fromLatin1(path)));
      ADD_FAILURE() << path << " is past the bound";
    } catch (const EIdException& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Odpowiedź serwera na %1 przekracza dopuszczalny "
                                            "rozmiar 1000 B; pobieranie przerwano.")
                                 .arg(server_.Url(QString::fromLatin1(path))));
    }
    // Although the server sends chunks of 20000 bytes, the count reported to OnWork must not pass
    // the limit.
    EXPECT_LE(received, 1000) << path;
  }
  // Head returns the announced length, 10000, even with the limit of 1000 still set, because no
  // body is transferred.
  EXPECT_EQ(client->Head(server_.Url(QStringLiteral("/zapowiedziany"))), 10000)
      << "a head alone is no answer to bound";
}

TEST_F(HttpClientTest, AProxyThatWantsALoginAsksOnceAndTheLoginServesTheNextClients) {
  server_.Route("/plik", TResponse{200, "OK", "przez proxy"});
  TLoopbackHttpServer proxy;
  proxy.ActAsProxy("jan", "tajne");
  TKemoLIBInternetSettings settings = ThroughProxy(proxy.Port());
  // The single answer is used up by the first client; a prompt for the second would find the queue
  // empty and cancel.
  answers_ << qMakePair(QStringLiteral("jan"), QStringLiteral("tajne"));

  EXPECT_EQ(CreateHTTPClient(&settings, false)->Get(server_.Url(QStringLiteral("/plik"))),
            QByteArray("przez proxy"));
  EXPECT_EQ(
      captions_,
      QStringList{
          QStringLiteral("Wpisz dane dostępu do serwera proxy: 127.0.0.1:%1").arg(proxy.Port())});
  // The time is valid once a login has been accepted and kept.
  EXPECT_TRUE(THTTPAuth::Instance().AuthTime().isValid());
  // A new client with the same settings, so the login can come only from what was kept outside the
  // first one.
  EXPECT_EQ(CreateHTTPClient(&settings, false)->Get(server_.Url(QStringLiteral("/plik"))),
            QByteArray("przez proxy"));
  EXPECT_EQ(captions_.size(), 1) << "the kept login is not asked again";
  // A request through a proxy names the full address in its first line, which proves that the
  // proxy was used and not bypassed.
  EXPECT_TRUE(proxy.Requests().last().startsWith("GET http://127.0.0.1:"));
}

TEST_F(HttpClientTest, AWrongPasswordIsRefusedAndForgottenAndACancelFailsTheRequest) {
  server_.Route("/plik", TResponse{200, "OK", "przez proxy"});
  TLoopbackHttpServer proxy;
  proxy.ActAsProxy("jan", "tajne");
  TKemoLIBInternetSettings settings = ThroughProxy(proxy.Port());
  answers_ << qMakePair(QStringLiteral("jan"), QStringLiteral("złe"));
  try {
    CreateHTTPClient(&settings, false)->Get(server_.Url(QStringLiteral("/plik")));
    ADD_FAILURE() << "a wrong password is refused";
  } catch (const EIdHTTPProtocolException& e) {
    // This proxy answers 407 to a wrong login too, unlike tinyproxy with its 401.
    EXPECT_EQ(e.ErrorCode(), 407);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("Authentication")));
  }
  // Created after the refusal: a login still kept would already be filled into its proxy
  // parameters.
  const auto next = CreateHTTPClient(&settings, false);
  EXPECT_TRUE(next->ProxyParams.ProxyUsername.isEmpty()) << "the refused login is forgotten";

  answers_ << qMakePair(QString(), QString());
  EXPECT_THROW(next->Get(server_.Url(QStringLiteral("/plik"))), EIdHTTPProtocolException);
  // One prompt got the wrong password and one was cancelled; the cancel is not followed by another
  // prompt.
  EXPECT_EQ(captions_.size(), 2);
}

TEST_F(HttpClientTest, DisconnectFromAnotherThreadAbortsARunningTransfer) {
  TResponse slow{200, "OK", QByteArray(4000, 'x')};
  // 4000 bytes in chunks of 100 make 40 chunks 50 ms apart, about two seconds in which to break
  // in.
  slow.chunkSize = 100;
  slow.chunkDelayMs = 50;
  server_.Route("/wolno", slow);
  const auto client = CreateHTTPClient(nullptr, false);
  QList<TIdStatus> statuses;
  client->OnStatus = [&](TIdHTTP&, TIdStatus status) { statuses << status; };
  int64_t received = 0;
  QSemaphore firstBytes;
  client->OnWork = [&](TIdHTTP&, TIdWorkMode, int64_t count) {
    // Still 0 at the first call with data, so the semaphore is released once.
    if (received == 0 && count > 0)
      firstBytes.release();
    received = count;
  };
  // Breaks in once the first bytes have come, long before the last.
  std::unique_ptr<QThread> breaker(QThread::create([&client, &firstBytes] {
    // The timeout keeps this thread from waiting for ever when no data comes; it then disconnects
    // anyway.
    firstBytes.tryAcquire(1, 30000);
    client->Disconnect();
  }));
  breaker->start();
  EXPECT_THROW(client->Get(server_.Url(QStringLiteral("/wolno"))), EIdException);
  // The thread uses the client and the semaphore by reference, so it must end before they go out
  // of scope.
  breaker->wait();
  EXPECT_GT(received, 0);
  // Fewer bytes than the whole prove that the transfer was cut and had not simply finished.
  EXPECT_LT(received, 4000);
  // The abort is reported once, and no other status is.
  EXPECT_EQ(statuses, QList<TIdStatus>{TIdStatus::ftpAborted});
}

TEST_F(HttpClientTest, AServerGoneSilentEndsTheTransfer) {
  TResponse stalled{200, "OK", QByteArray(5000, 's')};
  // The connection stays open after 2000 bytes without a further byte, so no closing tells the
  // client that something is wrong.
  stalled.stallAfter = 2000;
  server_.Route("/milczy", stalled);
  const auto client = CreateHTTPClient(nullptr, false);
  // One second without data is enough to give up, which keeps the test short.
  client->LowSpeedTime = 1;
  // Ends the test should the transfer wait for ever.
  QSemaphore ended;
  std::unique_ptr<QThread> watchdog(QThread::create([&] {
    // If the limit failed to work, this disconnect would end the transfer after 20 seconds, and
    // the message check below would then fail.
    if (!ended.tryAcquire(1, 20000))
      client->Disconnect();
  }));
  watchdog->start();
  try {
    client->Get(server_.Url(QStringLiteral("/milczy")));
    ADD_FAILURE() << "a silent server ends the transfer";
  } catch (const EIdException& e) {
    // The rest of the message is left out of the comparison.
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Serwer przestał przesyłać %1: przez 1 s nie nadeszły dane")
            .arg(server_.Url(QStringLiteral("/milczy")))))
        << e.Message().toStdString();
  }
  // Must come before the wait, or the watchdog would sit out its 20 seconds and then disconnect
  // the client.
  ended.release();
  watchdog->wait();
}

// Only the program's settings choose the proxy, not the environment's.
TEST_F(HttpClientTest, TheEnvironmentsProxyExceptionsDoNotApply) {
  server_.Route("/plik", TResponse{200, "OK", "przez proxy"});
  TLoopbackHttpServer proxy;
  proxy.ActAsProxy();
  TKemoLIBInternetSettings settings = ThroughProxy(proxy.Port());
  const QByteArray old = qgetenv("no_proxy");
  // By common convention, hosts listed here bypass the proxy, and the test server is on 127.0.0.1.
  // Without its own rule the client would go to it directly.
  qputenv("no_proxy", "127.0.0.1,localhost");
  EXPECT_EQ(CreateHTTPClient(&settings, false)->Get(server_.Url(QStringLiteral("/plik"))),
            QByteArray("przez proxy"));
  qputenv("no_proxy", old);
  // The body is the same with or without the proxy, so the proxy's own record has to show that the
  // request passed through it.
  EXPECT_EQ(proxy.Requests().size(), 1);
}

TEST_F(HttpClientTest, AnOwnProxyWithoutAPortIsAskedOnTheHttpPort) {
  TKemoLIBInternetSettings settings;
  THTTPAddress address;
  HTTPAddressFromText(QStringLiteral("127.0.0.1"), address);
  settings.SetProxy(address);
  settings.SetUseUserProxy(true);
  const auto client = CreateHTTPClient(&settings, false);
  // The parameters keep 0 for "no port given"; port 80 is chosen when connecting, as the message
  // below shows.
  EXPECT_EQ(client->ProxyParams.ProxyPort, 0);
  // The expected failure needs a closed port 80, which the test cannot arrange itself.
  if (test::LoopbackPortOpen(80))
    GTEST_SKIP() << "something listens on port 80 here";
  try {
    client->Get(server_.Url(QStringLiteral("/plik")));
    ADD_FAILURE() << "nothing listens on port 80";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Nie udało się połączyć z serwerem proxy 127.0.0.1 (port 80)."));
  }
}

// A real proxy: tinyproxy answers 407 without a login and 401 to a wrong one.
class TinyproxyTest : public HttpClientTest {
 protected:
  void SetUp() override {
    // GoogleTest calls TearDown after a skip as well, so the inherited one must cope with a SetUp
    // that did not run.
    if (!test::TTinyproxy::Installed())
      GTEST_SKIP() << "tinyproxy is not installed";
    HttpClientTest::SetUp();
    server_.Route("/plik", TResponse{200, "OK", "przez proxy"});
  }
  // Builds a new client for every call, so a login that works in a later call without a prompt was
  // kept outside the client.
  QByteArray GetThrough(const test::TTinyproxy& proxy) {
    TKemoLIBInternetSettings settings = ThroughProxy(proxy.Port());
    return CreateHTTPClient(&settings, false)->Get(server_.Url(QStringLiteral("/plik")));
  }
  QString Caption(const test::TTinyproxy& proxy) const {
    return QStringLiteral("Wpisz dane dostępu do serwera proxy: 127.0.0.1:%1").arg(proxy.Port());
  }
};

TEST_F(TinyproxyTest, WithoutALoginNothingIsAsked) {
  const test::TTinyproxy proxy;
  ASSERT_TRUE(proxy.Running());
  EXPECT_EQ(GetThrough(proxy), QByteArray("przez proxy"));
  EXPECT_TRUE(captions_.isEmpty());
}

TEST_F(TinyproxyTest, TheLoginIsAskedOnceAndAWrongOneIsAskedAgain) {
  const test::TTinyproxy proxy("jan", "tajne");
  ASSERT_TRUE(proxy.Running());
  answers_ << qMakePair(QStringLiteral("jan"), QStringLiteral("złe"));
  try {
    GetThrough(proxy);
    ADD_FAILURE() << "a wrong password is refused";
  } catch (const EIdProxyAuthenticationException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Serwer proxy 127.0.0.1 nie przyjął loginu i hasła "
                                          "(HTTP/1.0 401 Unauthorized)."));
  }
  // The refused login must have been dropped by now, or this answer would stay in the queue and
  // the request would fail again.
  answers_ << qMakePair(QStringLiteral("jan"), QStringLiteral("tajne"));
  EXPECT_EQ(GetThrough(proxy), QByteArray("przez proxy")) << "the refused login is asked again";
  // The queue is empty here, so success shows that the accepted login is reused.
  EXPECT_EQ(GetThrough(proxy), QByteArray("przez proxy"));
  // Two prompts for three requests: one for the wrong password, one for the right one.
  EXPECT_EQ(captions_, QStringList(2, Caption(proxy)));

  answers_ << qMakePair(QString(), QString());
  // Without this the login accepted above would be reused and the cancel would never be asked for.
  ShutDownHTTPAuth();
  try {
    GetThrough(proxy);
    ADD_FAILURE() << "a cancelled login fails the request";
  } catch (const EIdProxyAuthenticationException& e) {
    // A login that was not given has its own message, different from the one for a login that was
    // refused.
    EXPECT_EQ(e.Message(), QStringLiteral("Serwer proxy 127.0.0.1 wymaga loginu i hasła "
                                          "(HTTP/1.0 407 Proxy Authentication Required)."));
  }
}

TEST_F(TinyproxyTest, AProxyThatIsDownIsNamed) {
  // The port was free when asked for and nothing is started on it, so the connection is refused.
  const uint16_t port = test::FreeLoopbackPort();
  TKemoLIBInternetSettings settings = ThroughProxy(port);
  try {
    CreateHTTPClient(&settings, false)->Get(server_.Url(QStringLiteral("/plik")));
    ADD_FAILURE() << "nothing listens there";
  } catch (const EIdException& e) {
    // The port differs from run to run, so the comparison stops before it.
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Nie udało się połączyć z serwerem proxy 127.0.0.1 (port ")))
        << e.Message().toStdString();
  }
  EXPECT_TRUE(captions_.isEmpty());
}

TEST_F(TinyproxyTest, ADownloadOnManyThreadsAsksForTheLoginOnce) {
  const test::TTinyproxy proxy("jan", "tajne");
  ASSERT_TRUE(proxy.Running());
  // One answer for all threads: a second prompt would be cancelled and its file would fail.
  answers_ << qMakePair(QStringLiteral("jan"), QStringLiteral("tajne"));
  QTemporaryDir folder;
  const IntfPtr<IKemoLIBDownloadFiles> downloader(New<TKemoLIBDownloadFiles>());
  // The downloader takes the settings as text, so they have to survive being written out and read
  // back.
  downloader->SetInternetSettings(ThroughProxy(proxy.Port()).asString());
  for (int file = 0; file < 12; ++file)
    downloader->AddFile(server_.Url(QStringLiteral("/plik")), 0,
                        folder.filePath(QStringLiteral("plik%1").arg(file)));
  // Twelve files on six threads give two each, and the first requests reach the proxy at about the
  // same time, before a login is known.
  downloader->SetMaxThreadCount(6);
  bool ended = false;
  downloader->SetOnProgress(
      [&](TKemoLIBDownloadFiles*, int32_t index, bool&, bool&) { ended |= index == -1; });
  ASSERT_TRUE(downloader->Download(false));
  // Waiting this way also runs the event loop that delivers the progress calls.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
  EXPECT_EQ(captions_.size(), 1);
  for (int file = 0; file < 12; ++file)
    EXPECT_EQ(downloader->GetFiles(file)->GetLastError()->GetErrorMessage(), QString()) << file;
}

// A certificate authority of the test's own and a server certificate for
// "localhost", served by openssl's own test server.
class HttpsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
      GTEST_SKIP() << "openssl is not installed";
    // The authority signs itself. "-nodes" leaves the key without a passphrase, since openssl
    // would otherwise stop to ask for one.
    ASSERT_TRUE(Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                         "/CN=Testowe CA", "-keyout", "ca.key", "-out", "ca.pem"}));
    ASSERT_TRUE(Openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost",
                         "-keyout", "server.key", "-out", "server.csr"}));
    // The certificate names the DNS name alone and no IP address; the test of the wrong name
    // relies on this.
    QFile extensions(folder_.filePath(QStringLiteral("san.ext")));
    ASSERT_TRUE(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName=DNS:localhost\n");
    // Closing flushes the text to disk before openssl, a separate process, reads it.
    extensions.close();
    // Needs the files of all the steps above: the authority's certificate and key, the request and
    // the extension.
    ASSERT_TRUE(
        Openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                 "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.pem"}));
  }
  // openssl's server: with "-www" it answers with its own status page,
  // without it it sends what it reads from its input to its client. It is
  // ready once it says so: a probing connection would take that input.
  void Serve(const QString& mode, const QByteArray& input = {}) {
    port_ = test::FreeLoopbackPort();
    server_.setWorkingDirectory(folder_.path());
    QStringList arguments{QStringLiteral("s_server"),
                          QStringLiteral("-accept"),
                          QStringLiteral("127.0.0.1:%1").arg(port_),
                          QStringLiteral("-cert"),
                          QStringLiteral("server.pem"),
                          QStringLiteral("-key"),
                          QStringLiteral("server.key")};
    if (!mode.isEmpty())
      arguments << mode;
    server_.start(QStringLiteral("openssl"), arguments);
    ASSERT_TRUE(server_.waitForStarted());
    QByteArray said;
    // The output may come in pieces, so it is gathered until the word is complete.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          said += server_.readAllStandardOutput();
          return said.contains("ACCEPT");
        },
        5000));
    // Written after the server has reported ready, and sent on to the client that connects.
    server_.write(input);
    // With no input there is nothing to write and waitForBytesWritten would return false, so that
    // case is let through first.
    ASSERT_TRUE(input.isEmpty() || server_.waitForBytesWritten());
  }
  void TearDown() override {
    // The server runs until it is stopped. Waiting for its end keeps QProcess from being destroyed
    // while the process still runs.
    server_.kill();
    server_.waitForFinished();
  }

  bool Openssl(std::initializer_list<const char*> arguments) {
    QStringList list;
    for (const char* argument : arguments)
      list << QString::fromUtf8(argument);
    QProcess openssl;
    openssl.setWorkingDirectory(folder_.path());
    openssl.start(QStringLiteral("openssl"), list);
    return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
  }
  QString Url(const char* host) const {
    return QStringLiteral("https://%1:%2/").arg(QLatin1StringView(host)).arg(port_);
  }

  QTemporaryDir folder_;
  QProcess server_;
  quint16 port_ = 0;
};

TEST_F(HttpsTest, TheServerIsAcceptedOnlyUnderATrustedAuthorityAndItsOwnName) {
  Serve(QStringLiteral("-www"));
  // No authority file is set yet, so the test's own authority is unknown to the client.
  const auto client = CreateHTTPClient(nullptr, true);
  try {
    client->Get(Url("localhost"));
    ADD_FAILURE() << "an authority nobody trusts";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Nie udało się nawiązać bezpiecznego połączenia z %1: "
                                          "certyfikat serwera nie pochodzi od zaufanego wystawcy.")
                               .arg(Url("localhost")));
  }
  // Takes effect on the existing client with its next request.
  client->CAFile = folder_.filePath(QStringLiteral("ca.pem"));
  EXPECT_TRUE(client->Get(Url("localhost")).contains("s_server")) << "trusted";
  try {
    // The authority is trusted by now, so the name is the one thing left to refuse.
    client->Get(Url("127.0.0.1"));
    ADD_FAILURE() << "a certificate for another name is refused";
  } catch (const EIdException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Nie udało się nawiązać bezpiecznego połączenia z %1: "
                                          "certyfikat serwera wystawiono dla innej nazwy.")
                               .arg(Url("127.0.0.1")));
  }
}

TEST_F(HttpsTest, ARedirectFromHttpsToPlainHttpIsRefused) {
  TLoopbackHttpServer plain;
  plain.Route("/modul.kxz", TResponse{200, "OK", "podmieniony moduł"});
  // With an empty mode the server passes on its input, so the whole redirect answer is written out
  // by hand. The zero length and the closing tell the client that the answer is complete.
  Serve(QString(),
        "HTTP/1.1 302 Found\r\nLocation: " + plain.Url(QStringLiteral("/modul.kxz")).toLatin1() +
            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const auto client = CreateHTTPClient(nullptr, true);
  client->CAFile = folder_.filePath(QStringLiteral("ca.pem"));
  try {
    client->Get(Url("localhost"));
    ADD_FAILURE() << "followed to plain http";
  } catch (const EIdException& e) {
    // The final false shows that the refusal does not depend on binding to the origin: leaving
    // https for http is refused to a free client too.
    EXPECT_EQ(e.Message(),
              RefusedRedirect(Url("localhost"), plain.Url(QStringLiteral("/modul.kxz")), false));
  }
  // The replaced file was not even requested.
  EXPECT_TRUE(plain.Requests().isEmpty());
}

}  // namespace
}  // namespace blankor::core
