/*
 * Builds HTTP clients from the internet settings and shares one proxy login among them.
 * CreateHTTPClient fills in the proxy and, where there is no user name yet, ties the client to the
 * single THTTPAuth object through its callbacks. When a proxy refuses a request, OnAuthorization
 * takes a login stored meanwhile or has the form ask for one, and the request is repeated with it.
 * A login refused again, or an aborted transfer, clears the stored one. FLock guards the login's
 * fields, AuthObjectLock the object's creation and release.
 */
#include "core/net/http_client.h"

#include <mutex>

#include <QCoreApplication>
#include <QThread>

#include "core/app/guarded_connect.h"

namespace blankor::core {
namespace {

TLoginPasswordFormFactory& LoginFormFactory() {
  // Held without a lock, so registration has to be over before requests ask for the form.
  static TLoginPasswordFormFactory factory;
  return factory;
}

// Worker threads may make the one object at the same time.
std::mutex& AuthObjectLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<THTTPAuth>& AuthObject() {
  static std::unique_ptr<THTTPAuth> auth;
  return auth;
}

// A port that is not a number gives port 0.
int PortNumber(const QString& text) {
  bool ok = false;
  const int port = text.toInt(&ok);
  return ok ? port : 0;
}

void UseProxy(TIdHTTP& client, const THTTPAddress& address, bool https) {
  // The HTTPS pair is used only for an https connection whose address keeps the two apart.
  const bool http = address.FSameSettings || !https;
  client.ProxyParams.BasicAuthentication = true;
  client.ProxyParams.ProxyServer = http ? address.FAddressHTTP : address.FAddressHTTPS;
  // An empty port becomes 0 here, and TIdHTTP::Configure replaces 0 with its default of 80.
  client.ProxyParams.ProxyPort = PortNumber(http ? address.FPortHTTP : address.FPortHTTPS);
}

// The proxy is named first: a login kept for another proxy is forgotten
// rather than sent to this one.
void AttachProxyLogin(TMainIdHTTP& client) {
  THTTPAuth& auth = THTTPAuth::Instance();
  auth.SetSerwer(client.ProxyParams.ProxyServer);
  auth.SetPort(QString::number(client.ProxyParams.ProxyPort));
  auth.LendLogin(client);
  // The callbacks hold auth by reference, so ShutDownHTTPAuth must wait until such clients make no
  // more requests.
  client.OnProxyAuthorization = [&auth](TIdHTTP& sender, bool& handled) {
    auth.OnAuthorization(sender, handled);
  };
  client.OnStatus = [&auth](TIdHTTP& sender, TIdStatus status) { auth.OnStatus(sender, status); };
}

}  // namespace

void RegisterLoginPasswordFormFactory(TLoginPasswordFormFactory factory) {
  LoginFormFactory() = std::move(factory);
}

IntfPtr<IKemoLIBLoginPasswordForm> GetLoginPasswordForm() {
  const TLoginPasswordFormFactory& factory = LoginFormFactory();
  // Calling an empty std::function would throw, hence the test.
  return factory ? factory() : nullptr;
}

QByteArray TMainIdHTTP::DoRequest(const QString& url) {
  try {
    return TIdHTTP::DoRequest(url);
  } catch (const EIdProxyAuthenticationException&) {
    // Exists is asked first because Instance would create the object merely to forget nothing.
    if (THTTPAuth::Exists())
      THTTPAuth::Instance().ForgetRejected(*this);
    throw;
  }
}

THTTPAuth& THTTPAuth::Instance() {
  // The lock covers the creation only; the returned reference is used without it, and FLock guards
  // the fields from then on.
  const std::lock_guard guard(AuthObjectLock());
  std::unique_ptr<THTTPAuth>& auth = AuthObject();
  if (!auth)
    auth.reset(new THTTPAuth);
  return *auth;
}

bool THTTPAuth::Exists() {
  const std::lock_guard guard(AuthObjectLock());
  return AuthObject() != nullptr;
}

void ShutDownHTTPAuth() {
  const std::lock_guard guard(AuthObjectLock());
  AuthObject().reset();
}

QString THTTPAuth::Serwer() const {
  const std::lock_guard guard(FLock);
  return FSerwer;
}

void THTTPAuth::SetSerwer(const QString& serwer) {
  ChangeProxy(FSerwer, serwer);
}

void THTTPAuth::ChangeProxy(QString& part, const QString& value) {
  const std::lock_guard guard(FLock);
  // An unchanged value must keep the login, since AttachProxyLogin names the proxy again for each
  // client it ties.
  if (value == part)
    return;
  part = value;
  login.clear();
  password.clear();
}

QString THTTPAuth::Port() const {
  const std::lock_guard guard(FLock);
  return FPort;
}

void THTTPAuth::SetPort(const QString& port) {
  ChangeProxy(FPort, port);
}

QDateTime THTTPAuth::AuthTime() const {
  const std::lock_guard guard(FLock);
  return FAuthTime;
}

void THTTPAuth::LendLogin(TIdHTTP& client) const {
  // Copying both under one lock keeps an old login from being paired with a new password.
  const std::lock_guard guard(FLock);
  client.ProxyParams.ProxyUsername = login;
  client.ProxyParams.ProxyPassword = password;
}

void THTTPAuth::Forget() {
  const std::lock_guard guard(FLock);
  login.clear();
  password.clear();
}

// A login entered meanwhile for another request stays.
void THTTPAuth::ForgetRejected(const TIdHTTP& client) {
  const std::lock_guard guard(FLock);
  // If the client sent a login "a" while another thread has since stored "b", the two differ and
  // "b" is kept.
  if (login != client.ProxyParams.ProxyUsername || password != client.ProxyParams.ProxyPassword)
    return;
  login.clear();
  password.clear();
}

void THTTPAuth::OnStatus(TIdHTTP&, TIdStatus status) {
  if (status == TIdStatus::ftpAborted)
    Forget();
}

// A worker thread waits while the user answers on the user-interface thread.
void THTTPAuth::OnAuthorization(TIdHTTP& client, bool& handled) {
  // The count of answers is read here, before waiting for the user-interface thread, so that
  // Answer can tell whether a question was settled in between.
  TLoginQuestion question{client.ProxyParams.ProxyUsername, client.ProxyParams.ProxyPassword,
                          Answers()};
  bool confirmed = false;
  QCoreApplication* application = QCoreApplication::instance();
  // A blocking queued call to the current thread would wait for itself, so on the application's
  // own thread the question is asked directly.
  if (application == nullptr || QThread::currentThread() == application->thread())
    confirmed = Answer(question);
  else
    core::GuardedInvoke(
        application, [&] { confirmed = Answer(question); }, Qt::BlockingQueuedConnection);
  // With handled left false, TIdHTTP::DoRequest raises the refusal.
  if (!confirmed)
    return;
  client.ProxyParams.BasicAuthentication = true;
  client.ProxyParams.ProxyUsername = question.login;
  client.ProxyParams.ProxyPassword = question.password;
  handled = true;
}

uint64_t THTTPAuth::Answers() const {
  const std::lock_guard guard(FLock);
  return FAnswers;
}

// Requests of several threads may wait for the one question: a login that
// came while one waited serves it, and a question answered meanwhile (a
// cancel too) is not asked again for it.
bool THTTPAuth::Answer(TLoginQuestion& question) {
  {
    const std::lock_guard guard(FLock);
    // Say two requests without a login are refused while the count is 0. The first asks and stores
    // a login, the count becomes 1, and the second leaves here with that login. Had the user
    // cancelled, login would be empty and the second would stop at the count, 1 against 0.
    if (!login.isEmpty() && (login != question.login || password != question.password)) {
      question.login = login;
      question.password = password;
      return true;
    }
    if (FAnswers != question.answersSeen)
      return false;
  }
  // FLock is released by now: AskOnThisThread locks it again, and a std::mutex must not be locked
  // twice by one thread.
  return AskOnThisThread(question.login, question.password);
}

bool THTTPAuth::AskOnThisThread(QString& enteredLogin, QString& enteredPassword) {
  const IntfPtr<IKemoLIBLoginPasswordForm> form = GetLoginPasswordForm();
  if (!form)
    return false;
  QString caption;
  {
    // The values are copied out so that FLock is free while the form is open and other threads can
    // go on. A login just refused is still stored at this point and is handed to the form.
    const std::lock_guard guard(FLock);
    enteredLogin = login;
    enteredPassword = password;
    caption = FSerwer + QLatin1Char(':') + FPort;
  }
  form->SetCaption(QStringLiteral("Wpisz dane dostępu do serwera proxy: %1").arg(caption));
  const bool confirmed = form->OpenForm(enteredLogin, enteredPassword);
  const std::lock_guard guard(FLock);
  // Raised under the same lock that stores the result, so a waiting request sees both changes or
  // neither.
  ++FAnswers;
  if (confirmed) {
    login = enteredLogin;
    password = enteredPassword;
    FAuthTime = QDateTime::currentDateTime();
  } else {
    login.clear();
    password.clear();
  }
  return confirmed;
}

std::unique_ptr<TMainIdHTTP> CreateHTTPClient(TKemoLIBInternetSettings* settings, bool https) {
  auto client = std::make_unique<TMainIdHTTP>();
  client->AllowCookies = true;
  client->HandleRedirects = true;
  client->InProcessAuth = true;
  client->Request.Accept = QStringLiteral("text/html, */*");
  client->Request.UserAgent = QStringLiteral("Mozilla/3.0 (compatible; Indy Library)");
  if (settings == nullptr || settings->IgnoreProxy())
    return client;
  if (settings->UseUserProxy()) {
    UseProxy(*client, settings->GetProxy(), https);
    client->ProxyParams.ProxyUsername = settings->UserName();
    client->ProxyParams.ProxyPassword = settings->Password();
  } else {
    const THTTPAddress system = settings->SysProxy();
    if (!system.FEnable)
      return client;
    UseProxy(*client, system, https);
  }
  // A user name from the settings is final: no callback is attached, so a refusal raises at once
  // without a question.
  if (!client->ProxyParams.ProxyServer.isEmpty() && client->ProxyParams.ProxyUsername.isEmpty())
    AttachProxyLogin(*client);
  return client;
}

std::unique_ptr<TMainIdHTTP> CreateHTTPClientFromText(const QByteArray& settingsText, bool https) {
  // CreateHTTPClient copies what it needs and keeps no pointer to these settings, which end with
  // this call.
  TKemoLIBInternetSettings settings;
  settings.SetAsString(settingsText);
  return CreateHTTPClient(&settings, https);
}

void FreeHTTPClient(std::unique_ptr<TMainIdHTTP>& client) {
  client.reset();
}

}  // namespace blankor::core
