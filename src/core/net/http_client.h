// The HTTP clients of the program's connections, configured from the
// internet settings, and the process-wide proxy login that asks the user
// through the login window when a proxy wants credentials.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/net/id_http.h"
#include "core/net/internet_settings.h"

namespace blankor::core {

// The login window as the proxy login sees it.
class IKemoLIBLoginPasswordForm : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetCaption() = 0;
  virtual void SetCaption(const QString& value) = 0;
  // True with the entered values when the user confirms; false with both
  // left as they were otherwise.
  virtual bool OpenForm(QString& login, QString& pass) = 0;
};

using TLoginPasswordFormFactory = std::function<IntfPtr<IKemoLIBLoginPasswordForm>()>;
// The login window's unit registers its factory at start-up; none clears it.
void RegisterLoginPasswordFormFactory(TLoginPasswordFormFactory factory);
// Null while no factory is registered.
IntfPtr<IKemoLIBLoginPasswordForm> GetLoginPasswordForm();

// Passes every request to the client; a login the proxy refused is
// forgotten, so that the user is asked again at the next request.
class TMainIdHTTP : public TIdHTTP {
 protected:
  QByteArray DoRequest(const QString& url) override;
};

// The proxy login, kept in memory only while the proxy's host and port stay
// the same and the proxy accepts it. Any thread may use it; the question is
// always asked on the user-interface thread.
class THTTPAuth {
 public:
  static THTTPAuth& Instance();
  static bool Exists();

  QString Serwer() const;
  // A new host or port forgets the login.
  void SetSerwer(const QString& serwer);
  QString Port() const;
  void SetPort(const QString& port);
  QDateTime AuthTime() const;
  // Copies the stored login into the client's proxy credentials.
  void LendLogin(TIdHTTP& client) const;
  void Forget();
  // Forgets the login only when it is the one the client sent.
  void ForgetRejected(const TIdHTTP& client);

  void OnAuthorization(TIdHTTP& client, bool& handled);
  void OnStatus(TIdHTTP& client, TIdStatus status);

 private:
  // What a request sent and how many questions had been answered when the
  // proxy refused it; it receives the login to send next.
  struct TLoginQuestion {
    QString login;
    QString password;
    uint64_t answersSeen = 0;
  };

  THTTPAuth() = default;
  friend void ShutDownHTTPAuth();
  uint64_t Answers() const;
  bool Answer(TLoginQuestion& question);
  bool AskOnThisThread(QString& login, QString& password);
  // Another host or port forgets the login.
  void ChangeProxy(QString& part, const QString& value);

  mutable std::mutex FLock;
  QString FPort;
  QString FSerwer;
  QDateTime FAuthTime;
  // Questions answered so far, confirmed or not.
  uint64_t FAnswers = 0;
  QString login;
  QString password;
};

// Frees the proxy login, at the program's end.
void ShutDownHTTPAuth();

// A client for one connection, owned by the caller; null settings or
// settings that ignore proxies connect directly.
std::unique_ptr<TMainIdHTTP> CreateHTTPClient(TKemoLIBInternetSettings* settings, bool https);
std::unique_ptr<TMainIdHTTP> CreateHTTPClientFromText(const QByteArray& settingsText, bool https);
void FreeHTTPClient(std::unique_ptr<TMainIdHTTP>& client);

}  // namespace blankor::core
