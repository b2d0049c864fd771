/*
 * Checks the proxy and service settings: their round trip through a packed text, the rules for
 * reading that text, and the proxy an HTTP client takes from them. The tests fill a settings
 * object, then read it back through getters, asString or the ProxyParams of a client. The process
 * environment is shared state, so the fixture clears the proxy variables and restores them
 * afterwards, while tests that need a system proxy set their own on top.
 */
#include "core/net/internet_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/net/http_client.h"
#include "core/net/system_proxy.h"
#include "core/text/packed_text.h"

namespace blankor::core {
namespace {

// Sets an environment variable for one test and puts the old value back.
class TScopedEnv {
 public:
  // The old value is read here, before the body changes the variable. FName keeps only the
  // pointer, so the name must outlive the object, as the string literals do.
  TScopedEnv(const char* name, const QByteArray& value)
      : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
    // A null array, as {} gives, removes the variable, while an empty but non-null one would set
    // it to an empty value.
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~TScopedEnv() {
    if (FHad)
      qputenv(FName, FOld);
    else
      qunsetenv(FName);
  }

 private:
  const char* FName;
  bool FHad;
  QByteArray FOld;
};

// No proxy of the machine running the tests leaks into them.
class InternetSettingsTest : public testing::Test {
 protected:
  TScopedEnv http_{"http_proxy", {}};
  TScopedEnv httpUpper_{"HTTP_PROXY", {}};
  TScopedEnv https_{"https_proxy", {}};
  TScopedEnv httpsUpper_{"HTTPS_PROXY", {}};
  QTemporaryDir config_;
  // Declared after config_, whose path it uses, and so destroyed before it: the directory exists
  // as long as the variable names it.
  TScopedEnv xdg_{"XDG_CONFIG_HOME", config_.path().toUtf8()};
  // A program looked up by its bare name is not found, so no desktop tool of the machine can
  // answer.
  TScopedEnv path_{"PATH", "/nonexistent"};
};

TEST_F(InternetSettingsTest, TheTextKeepsEveryValue) {
  TKemoLIBInternetSettings settings;
  settings.SetWSDLLocation(QStringLiteral("https://bramka.example/wsdl"));
  settings.SetWSDLService(QStringLiteral("GateService"));
  settings.SetWSDLPort(QStringLiteral("GatePort"));
  THTTPAddress proxy;
  HTTPAddressFromText(QStringLiteral("http=a:1;https=b:2"), proxy);
  settings.SetProxy(proxy);
  settings.SetUserName(QStringLiteral("jan.kowalski"));
  // Holds an equals sign and letters outside ASCII: the reader must split at the first = only, and
  // the encoding must keep the letters.
  settings.SetPassword(QStringLiteral("zażółć=gęślą"));
  settings.SetUseUserProxy(true);

  TKemoLIBInternetSettings read;
  int changes = 0;
  read.OnChange = [&](TKemoLIBInternetSettings* sender) { changes += sender == &read ? 1 : 0; };
  read.SetAsString(settings.asString());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(read.WSDLLocation(), settings.WSDLLocation());
  EXPECT_EQ(read.WSDLService(), QStringLiteral("GateService"));
  EXPECT_EQ(read.WSDLPort(), QStringLiteral("GatePort"));
  EXPECT_EQ(HTTPAddressToText(read.Proxy()), QStringLiteral("http=a:1;https=b:2"));
  EXPECT_TRUE(read.Proxy().FEnable);
  EXPECT_EQ(read.UserName(), QStringLiteral("jan.kowalski"));
  EXPECT_EQ(read.Password(), QStringLiteral("zażółć=gęślą"));
  EXPECT_TRUE(read.UseUserProxy());
  EXPECT_FALSE(read.IgnoreProxy());
  EXPECT_EQ(read.asString(), settings.asString());
}

TEST_F(InternetSettingsTest, ALineBreakInAValueCannotWriteAnotherSetting) {
  TKemoLIBInternetSettings settings;
  // Settings are stored as Name=value lines, so a break kept in a value would start a line that
  // reads as another setting. Breaks are dropped and the rest stays, which gives xIgnoreProxy=1 as
  // the password.
  settings.SetPassword(QStringLiteral("x\r\nIgnoreProxy=1"));
  settings.SetUserName(QStringLiteral("jan\nPassword=inne"));
  settings.SetWSDLLocation(QStringLiteral("a\rUseUserProxy=1"));
  settings.SetWSDLService(QStringLiteral("s\nWSDLPort=p"));
  settings.SetWSDLPort(QStringLiteral("\n"));
  THTTPAddress proxy;
  proxy.FAddressHTTP = QStringLiteral("h\r\nIgnoreProxy=1");
  proxy.FPortHTTP = QStringLiteral("80\n");
  // One address for both protocols is written as host:port with no http= in front, hence
  // hIgnoreProxy=1:80 below.
  proxy.FSameSettings = true;
  settings.SetProxy(proxy);
  TKemoLIBInternetSettings read;
  read.SetAsString(settings.asString());
  EXPECT_FALSE(read.IgnoreProxy());
  EXPECT_FALSE(read.UseUserProxy());
  EXPECT_EQ(read.Password(), QStringLiteral("xIgnoreProxy=1"));
  EXPECT_EQ(read.UserName(), QStringLiteral("janPassword=inne"));
  EXPECT_EQ(read.WSDLLocation(), QStringLiteral("aUseUserProxy=1"));
  EXPECT_EQ(read.WSDLService(), QStringLiteral("sWSDLPort=p"));
  EXPECT_EQ(read.WSDLPort(), QString());
  EXPECT_EQ(HTTPAddressToText(read.Proxy()), QStringLiteral("hIgnoreProxy=1:80"));
}

TEST_F(InternetSettingsTest, OnlyOneCountsAsTrueAndIgnoringWinsOverTheOwnProxy) {
  const QByteArray text =
      PackText(QStringLiteral("Proxy=h:8080\r\nUseUserProxy=true\r\nIgnoreProxy=1"));
  TKemoLIBInternetSettings settings;
  settings.SetAsString(text);
  EXPECT_FALSE(settings.UseUserProxy());
  EXPECT_TRUE(settings.IgnoreProxy());

  settings.SetAsString(PackText(QStringLiteral("Proxy=h:8080\r\nUseUserProxy=1\r\nIgnoreProxy=1")));
  EXPECT_FALSE(settings.UseUserProxy()) << "stored as set, read false while ignored";
  EXPECT_FALSE(settings.Proxy().FEnable);
  // The getter's false is not written back: the text still holds UseUserProxy=1, so the choice
  // survives while it is ignored.
  EXPECT_TRUE(settings.asString() ==
              PackText(QStringLiteral(
                  "WSDLLocation=\r\nWSDLService=\r\nWSDLPort=\r\nProxy=h:8080\r\nUserName=\r\n"
                  "Password=\r\nUseUserProxy=1\r\nIgnoreProxy=1")));
  EXPECT_TRUE(CreateHTTPClient(&settings, false)->ProxyParams.ProxyServer.isEmpty());
}

TEST_F(InternetSettingsTest, ADamagedTextLoadsAsDefaultsAndStillReportsTheChange) {
  TKemoLIBInternetSettings settings;
  settings.SetUserName(QStringLiteral("ktoś"));
  settings.SetUseUserProxy(true);
  int changes = 0;
  settings.OnChange = [&](TKemoLIBInternetSettings*) { ++changes; };
  for (const QByteArray& damaged :
       {QByteArray("to nie jest tekst"), QByteArray("eJzLSM3JyQcABiwCFQ=="), QByteArray()}) {
    // The first load clears the name and flag set above; the later two find the defaults already
    // in place and still report a change, which makes three.
    settings.SetAsString(damaged);
    EXPECT_TRUE(settings.UserName().isEmpty());
    EXPECT_FALSE(settings.UseUserProxy());
  }
  EXPECT_EQ(changes, 3);
}

TEST_F(InternetSettingsTest, TheSystemProxyComesFromTheEnvironmentPerProtocol) {
  TKemoLIBInternetSettings settings;
  EXPECT_FALSE(settings.IsSysProxy()) << "none set";
  EXPECT_TRUE(CreateHTTPClient(&settings, false)->ProxyParams.ProxyServer.isEmpty());

  TScopedEnv http("http_proxy", "http://a:1/");
  TScopedEnv https("HTTPS_PROXY", "b:2");
  EXPECT_TRUE(settings.IsSysProxy());
  const auto plain = CreateHTTPClient(&settings, false);
  EXPECT_EQ(plain->ProxyParams.ProxyServer, QStringLiteral("a"));
  EXPECT_EQ(plain->ProxyParams.ProxyPort, 1);
  EXPECT_TRUE(plain->ProxyParams.BasicAuthentication);
  EXPECT_TRUE(plain->ProxyParams.ProxyUsername.isEmpty());
  const auto secure = CreateHTTPClient(&settings, true);
  EXPECT_EQ(secure->ProxyParams.ProxyServer, QStringLiteral("b"));
  EXPECT_EQ(secure->ProxyParams.ProxyPort, 2);

  // Hides b:2 until the end of the test. The same settings object now yields a, so the environment
  // is read anew. Both protocols then point to a:1, which sets FSameSettings.
  TScopedEnv same("HTTPS_PROXY", "http://user:secret@a:1");
  EXPECT_EQ(CreateHTTPClient(&settings, true)->ProxyParams.ProxyServer, QStringLiteral("a"));
  EXPECT_TRUE(settings.SysProxy().FSameSettings);
  EXPECT_TRUE(CreateHTTPClient(&settings, true)->ProxyParams.ProxyPassword.isEmpty())
      << "a login in the proxy's address is not taken";
}

TEST_F(InternetSettingsTest, ASystemProxyPortIsANumberFromOneTo65535OrNone) {
  // The port may follow the address after a space, but one inside the address wins, so 8080 beats
  // 3128. Anything other than plain digits from 1 to 65535 is dropped and the host kept: 65535
  // passes, 65536, 0 and +80 do not. Text after a semicolon must not slip in as an entry for the
  // other protocol.
  const struct {
    QByteArray url;
    QString proxy;
  } cases[] = {
      {"http://proxy.firma.pl 3128", QStringLiteral("proxy.firma.pl:3128")},
      {"http://proxy.firma.pl 65535", QStringLiteral("proxy.firma.pl:65535")},
      {"http://proxy.firma.pl:8080/ 3128", QStringLiteral("proxy.firma.pl:8080")},
      {"http://proxy.firma.pl 65536", QStringLiteral("proxy.firma.pl")},
      {"http://proxy.firma.pl 0", QStringLiteral("proxy.firma.pl")},
      {"http://proxy.firma.pl -1", QStringLiteral("proxy.firma.pl")},
      {"http://proxy.firma.pl +80", QStringLiteral("proxy.firma.pl")},
      {"http://proxy.firma.pl 31x8", QStringLiteral("proxy.firma.pl")},
      {"http://proxy.firma.pl 1;https=obcy:1", QStringLiteral("proxy.firma.pl")},
      {"http://proxy.firma.pl 99999999999999999999", QStringLiteral("proxy.firma.pl")},
  };
  TKemoLIBInternetSettings settings;
  for (const auto& [url, proxy] : cases) {
    TScopedEnv http("http_proxy", url);
    TScopedEnv https("https_proxy", url);
    const THTTPAddress system = settings.SysProxy();
    EXPECT_TRUE(system.FEnable) << url.constData();
    EXPECT_EQ(HTTPAddressToText(system).toStdString(), proxy.toStdString()) << url.constData();
  }
  // The values arrive with quotes and a closing line break, which are stripped. Port 70000 is out
  // of range, so http keeps only its host, while https keeps 443.
  const THTTPAddress gnome =
      SystemProxyFromGSettings(QStringLiteral("'a'\n"), QStringLiteral("70000\n"),
                               QStringLiteral("'b'\n"), QStringLiteral("443\n"));
  EXPECT_EQ(HTTPAddressToText(gnome).toStdString(), "http=a;https=b:443");
}

TEST_F(InternetSettingsTest, TheDesktopsManualProxyServesWithoutAnEnvironmentProxy) {
  // XDG_CONFIG_HOME names this directory, and the fixture has unset the proxy variables, so the
  // proxy can come from this file.
  QFile kioslaverc(config_.filePath(QStringLiteral("kioslaverc")));
  ASSERT_TRUE(kioslaverc.open(QIODevice::WriteOnly));
  kioslaverc.write(
      "[Proxy Settings]\nProxyType=1\nhttpProxy=http://proxy.firma.pl 3128\n"
      "httpsProxy=http://proxy.firma.pl 3128\n");
  kioslaverc.close();
  TKemoLIBInternetSettings settings;
  const THTTPAddress system = settings.SysProxy();
  EXPECT_TRUE(system.FEnable);
  EXPECT_EQ(HTTPAddressToText(system), QStringLiteral("proxy.firma.pl:3128"));
}

TEST_F(InternetSettingsTest, TheOwnProxyTakesItsLoginAndANonNumericPortGivesZero) {
  TKemoLIBInternetSettings settings;
  THTTPAddress proxy;
  // The port x1 is not a number: the http client gets port 0 but still its server and login.
  HTTPAddressFromText(QStringLiteral("http=a:x1;https=b:2"), proxy);
  settings.SetProxy(proxy);
  settings.SetUseUserProxy(true);
  settings.SetUserName(QStringLiteral("jan"));
  settings.SetPassword(QStringLiteral("tajne"));
  const auto plain = CreateHTTPClient(&settings, false);
  EXPECT_EQ(plain->ProxyParams.ProxyServer, QStringLiteral("a"));
  EXPECT_EQ(plain->ProxyParams.ProxyPort, 0);
  EXPECT_EQ(plain->ProxyParams.ProxyUsername, QStringLiteral("jan"));
  EXPECT_EQ(plain->ProxyParams.ProxyPassword, QStringLiteral("tajne"));
  EXPECT_FALSE(plain->OnProxyAuthorization) << "a login of the settings asks nothing";
  // The packed text alone is enough to build a client; true picks the https address, b:2.
  EXPECT_EQ(CreateHTTPClientFromText(settings.asString(), true)->ProxyParams.ProxyPort, 2);
}

}  // namespace
}  // namespace blankor::core
