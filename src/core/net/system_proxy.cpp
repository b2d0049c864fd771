#include "core/net/system_proxy.h"

#include <algorithm>

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace blankor::core {
namespace {

struct THostPort {
  QString host;
  QString port;
  bool Empty() const { return host.isEmpty(); }
  friend bool operator==(const THostPort&, const THostPort&) = default;
};

QString CheckedPort(const QString& text) {
  const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c.isDigit() && c.unicode() < 0x80;
  });
  const uint port = digits ? text.toUInt() : 0;
  return port >= 1 && port <= 65535 ? QString::number(port) : QString();
}

// "http://user:password@host:3128/", "host:3128" or KDE's "http://host 3128".
THostPort FromProxyUrl(QString text) {
  text = text.trimmed();
  if (text.isEmpty())
    return {};
  if (!text.contains(QLatin1StringView("://")))
    text.prepend(QLatin1StringView("http://"));
  const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
  QString spacedPort;
  if (space > 0) {
    spacedPort = text.mid(space + 1);
    text.truncate(space);
  }
  const QUrl url(text);
  if (!url.isValid() || url.host().isEmpty())
    return {};
  const int port = url.port();
  return {url.host(), port > 0 ? QString::number(port) : CheckedPort(spacedPort)};
}

THTTPAddress FromPair(const THostPort& http, const THostPort& https) {
  THTTPAddress address;
  address.FEnable = !http.Empty() || !https.Empty();
  address.FAddressHTTP = http.host;
  address.FPortHTTP = http.port;
  address.FAddressHTTPS = https.host;
  address.FPortHTTPS = https.port;
  address.FSameSettings = http == https;
  return address;
}

QString Environment(const char* lower, const char* upper) {
  const QString value = qEnvironmentVariable(lower);
  return value.isEmpty() ? qEnvironmentVariable(upper) : value;
}

// KDE keeps ProxyType 1 for a manual proxy.
THTTPAddress KdeProxy() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  QSettings kioslaverc(folder + QStringLiteral("/kioslaverc"), QSettings::IniFormat);
  kioslaverc.beginGroup(QStringLiteral("Proxy Settings"));
  if (kioslaverc.value(QStringLiteral("ProxyType")).toInt() != 1)
    return {};
  return SystemProxyFromUrls(kioslaverc.value(QStringLiteral("httpProxy")).toString(),
                             kioslaverc.value(QStringLiteral("httpsProxy")).toString());
}

// What gsettings printed: a text in single quotes, a number bare.
QString GSetting(const QString& gsettings, const QString& schema, const QString& key) {
  QProcess process;
  process.start(gsettings, {QStringLiteral("get"), schema, key});
  if (!process.waitForFinished(2000) || process.exitCode() != 0)
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString Unquoted(const QString& printed) {
  QString value = printed.trimmed();
  if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
    value = value.mid(1, value.size() - 2);
  return value;
}

THostPort GnomeHostPort(const QString& host, const QString& port) {
  return {Unquoted(host), CheckedPort(Unquoted(port))};
}

THTTPAddress GnomeProxy() {
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  const QString http = QStringLiteral("org.gnome.system.proxy.http");
  const QString https = QStringLiteral("org.gnome.system.proxy.https");
  const QString host = QStringLiteral("host");
  const QString port = QStringLiteral("port");
  if (gsettings.isEmpty() || Unquoted(GSetting(gsettings, QStringLiteral("org.gnome.system.proxy"),
                                               QStringLiteral("mode"))) != u"manual")
    return {};
  return SystemProxyFromGSettings(GSetting(gsettings, http, host), GSetting(gsettings, http, port),
                                  GSetting(gsettings, https, host),
                                  GSetting(gsettings, https, port));
}

}  // namespace

THTTPAddress SystemProxyFromUrls(const QString& http, const QString& https) {
  return FromPair(FromProxyUrl(http), FromProxyUrl(https));
}

THTTPAddress SystemProxyFromGSettings(const QString& httpHost, const QString& httpPort,
                                      const QString& httpsHost, const QString& httpsPort) {
  return FromPair(GnomeHostPort(httpHost, httpPort), GnomeHostPort(httpsHost, httpsPort));
}

THTTPAddress ReadSystemProxy() {
  const THTTPAddress environment = SystemProxyFromUrls(Environment("http_proxy", "HTTP_PROXY"),
                                                       Environment("https_proxy", "HTTPS_PROXY"));
  if (environment.FEnable)
    return environment;
  const THTTPAddress kde = KdeProxy();
  return kde.FEnable ? kde : GnomeProxy();
}

}  // namespace blankor::core
