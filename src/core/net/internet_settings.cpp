#include "core/net/internet_settings.h"

#include <QStringList>

#include "core/net/system_proxy.h"
#include "core/text/packed_text.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::core {
namespace {

// A damaged text gives no lines; a missing name gives an empty value.
platform::TStringList UnpackedLines(const QByteArray& text) {
  platform::TStringList lines;
  try {
    lines.SetText(UnpackAnsiText(text));
  } catch (const platform::EZDecompressionError&) {
  }
  return lines;
}

QString OneLine(const QString& value) {
  QString line = value;
  line.remove(QLatin1Char('\r'));
  line.remove(QLatin1Char('\n'));
  return line;
}

}  // namespace

void TKemoLIBInternetSettings::SetWSDLLocation(const QString& value) {
  FWSDLLocation = OneLine(value);
}

void TKemoLIBInternetSettings::SetWSDLService(const QString& value) {
  FWSDLService = OneLine(value);
}

void TKemoLIBInternetSettings::SetWSDLPort(const QString& value) {
  FWSDLPort = OneLine(value);
}

void TKemoLIBInternetSettings::SetProxy(const THTTPAddress& proxy) {
  FProxy = proxy;
  for (QString* part :
       {&FProxy.FAddressHTTP, &FProxy.FPortHTTP, &FProxy.FAddressHTTPS, &FProxy.FPortHTTPS})
    *part = OneLine(*part);
}

void TKemoLIBInternetSettings::SetUserName(const QString& value) {
  FUserName = OneLine(value);
}

void TKemoLIBInternetSettings::SetPassword(const QString& value) {
  FPassword = OneLine(value);
}

THTTPAddress TKemoLIBInternetSettings::GetProxy() const {
  THTTPAddress proxy = FProxy;
  proxy.FEnable = UseUserProxy();
  return proxy;
}

THTTPAddress TKemoLIBInternetSettings::SysProxy() {
  FProxy.FEnable = UseUserProxy();
  FSysProxy = ReadSystemProxy();
  return FSysProxy;
}

bool TKemoLIBInternetSettings::IsSysProxy() {
  return !FIgnoreProxy && !UseUserProxy() && SysProxy().FEnable;
}

QByteArray TKemoLIBInternetSettings::asString() const {
  QStringList lines{
      QStringLiteral("WSDLLocation=") + FWSDLLocation,
      QStringLiteral("WSDLService=") + FWSDLService,
      QStringLiteral("WSDLPort=") + FWSDLPort,
      QStringLiteral("Proxy=") + HTTPAddressToText(FProxy),
      QStringLiteral("UserName=") + FUserName,
      QStringLiteral("Password=") + FPassword,
  };
  if (FUseUserProxy)
    lines << QStringLiteral("UseUserProxy=1");
  if (FIgnoreProxy)
    lines << QStringLiteral("IgnoreProxy=1");
  return PackText(lines.join(QStringLiteral("\r\n")));
}

void TKemoLIBInternetSettings::SetAsString(const QByteArray& text) {
  const platform::TStringList lines = UnpackedLines(text);
  FWSDLLocation = lines.Values(QStringLiteral("WSDLLocation"));
  FWSDLService = lines.Values(QStringLiteral("WSDLService"));
  FWSDLPort = lines.Values(QStringLiteral("WSDLPort"));
  FProxy = THTTPAddress();
  HTTPAddressFromText(lines.Values(QStringLiteral("Proxy")), FProxy);
  FUserName = lines.Values(QStringLiteral("UserName"));
  FPassword = lines.Values(QStringLiteral("Password"));
  FUseUserProxy = lines.Values(QStringLiteral("UseUserProxy")) == u"1";
  FIgnoreProxy = lines.Values(QStringLiteral("IgnoreProxy")) == u"1";
  DoChange();
}

void TKemoLIBInternetSettings::DoChange() {
  if (OnChange)
    OnChange(this);
}

}  // namespace blankor::core
