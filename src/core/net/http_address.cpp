/*
 * Writes a THTTPAddress as text and reads it back. HostAndPort and SplitHostAndPort are two halves
 * of one rule, a colon only beside a port. FSameSettings picks the form when writing, the mark
 * "http=" when reading.
 */
#include "core/net/http_address.h"

#include "platform/string_list.h"

namespace blankor::core {
namespace {

QString HostAndPort(const QString& host, const QString& port) {
  return port.isEmpty() ? host : host + QLatin1Char(':') + port;
}

// Split at the first colon; no colon gives an empty port.
void SplitHostAndPort(const QString& text, QString& host, QString& port) {
  // "proxy:8080" gives "proxy" and "8080"; "proxy:" gives "proxy" and an empty port.
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  host = colon < 0 ? text : text.left(colon);
  port = colon < 0 ? QString() : text.mid(colon + 1);
}

}  // namespace

QString HTTPAddressToText(const THTTPAddress& address) {
  const QString http = HostAndPort(address.FAddressHTTP, address.FPortHTTP);
  if (address.FSameSettings)
    return http;
  return QStringLiteral("http=") + http + QStringLiteral(";https=") +
         HostAndPort(address.FAddressHTTPS, address.FPortHTTPS);
}

void HTTPAddressFromText(const QString& text, THTTPAddress& address) {
  if (!text.contains(QLatin1StringView("http="))) {
    SplitHostAndPort(text, address.FAddressHTTP, address.FPortHTTP);
    address.FSameSettings = true;
    return;
  }
  platform::TStringList items;
  items.SetDelimiter(u';');
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(text);
  // From "http=a:80;https=b:443" this takes a and 80, the next call b and 443.
  SplitHostAndPort(items.Values(QStringLiteral("http")), address.FAddressHTTP, address.FPortHTTP);
  SplitHostAndPort(items.Values(QStringLiteral("https")), address.FAddressHTTPS,
                   address.FPortHTTPS);
  address.FSameSettings = false;
}

}  // namespace blankor::core
