// The internet settings every connection to the maker's server is built
// from: no proxy, the system's proxy or the user's own with its login, and
// three web-service values. They travel between modules as one packed text
// of name=value lines; that text holds the proxy password, so wherever it is
// written to disk it goes through core/secrets/user_secrets.h.
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "core/net/http_address.h"

namespace blankor::core {

class TKemoLIBInternetSettings {
 public:
  TKemoLIBInternetSettings() = default;

  // Every text value is kept on one line: a line break would let it write
  // another name=value line into the settings text, so breaks are dropped.
  const QString& WSDLLocation() const { return FWSDLLocation; }
  void SetWSDLLocation(const QString& value);
  const QString& WSDLService() const { return FWSDLService; }
  void SetWSDLService(const QString& value);
  const QString& WSDLPort() const { return FWSDLPort; }
  void SetWSDLPort(const QString& value);
  // The user's own proxy, enabled exactly when UseUserProxy reads true.
  THTTPAddress Proxy() const { return GetProxy(); }
  void SetProxy(const THTTPAddress& proxy);
  THTTPAddress GetProxy() const;
  const QString& UserName() const { return FUserName; }
  void SetUserName(const QString& value);
  const QString& Password() const { return FPassword; }
  void SetPassword(const QString& value);
  // False while proxies are ignored, whatever was stored.
  bool UseUserProxy() const { return FUseUserProxy && !FIgnoreProxy; }
  void SetUseUserProxy(bool value) { FUseUserProxy = value; }
  bool IgnoreProxy() const { return FIgnoreProxy; }
  void SetIgnoreProxy(bool value) { FIgnoreProxy = value; }
  // Read anew at every call.
  THTTPAddress SysProxy();
  bool IsSysProxy();

  // The packed settings text; a damaged or foreign text loads as empty
  // settings. Loading calls OnChange.
  QByteArray asString() const;
  void SetAsString(const QByteArray& text);

  std::function<void(TKemoLIBInternetSettings* sender)> OnChange;

 private:
  void DoChange();

  QString FWSDLLocation;
  QString FWSDLService;
  QString FWSDLPort;
  THTTPAddress FProxy;
  QString FUserName;
  QString FPassword;
  bool FUseUserProxy = false;
  THTTPAddress FSysProxy;
  bool FIgnoreProxy = false;
};

}  // namespace blankor::core
