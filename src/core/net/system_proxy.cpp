#include "core/net/system_proxy.h"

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
  return {url.host(), port > 0 ? QString::number(port) : spacedPort};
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
  return FromPair(FromProxyUrl(kioslaverc.value(QStringLiteral("httpProxy")).toString()),
                  FromProxyUrl(kioslaverc.value(QStringLiteral("httpsProxy")).toString()));
}

QString GSetting(const QString& gsettings, const QString& schema, const QString& key) {
  QProcess process;
  process.start(gsettings, {QStringLiteral("get"), schema, key});
  if (!process.waitForFinished(2000) || process.exitCode() != 0)
    return QString();
  QString value = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
    value = value.mid(1, value.size() - 2);
  return value;
}

THostPort GnomeHostPort(const QString& gsettings, const QString& schema) {
  const QString host = GSetting(gsettings, schema, QStringLiteral("host"));
  const QString port = GSetting(gsettings, schema, QStringLiteral("port"));
  return {host, port == u"0" ? QString() : port};
}

THTTPAddress GnomeProxy() {
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty() || GSetting(gsettings, QStringLiteral("org.gnome.system.proxy"),
                                      QStringLiteral("mode")) != u"manual")
    return {};
  return FromPair(GnomeHostPort(gsettings, QStringLiteral("org.gnome.system.proxy.http")),
                  GnomeHostPort(gsettings, QStringLiteral("org.gnome.system.proxy.https")));
}

}  // namespace

THTTPAddress ReadSystemProxy() {
  const THTTPAddress environment =
      FromPair(FromProxyUrl(Environment("http_proxy", "HTTP_PROXY")),
               FromProxyUrl(Environment("https_proxy", "HTTPS_PROXY")));
  if (environment.FEnable)
    return environment;
  const THTTPAddress kde = KdeProxy();
  return kde.FEnable ? kde : GnomeProxy();
}

}  // namespace blankor::core
