// A proxy's address for plain HTTP and for HTTPS, and its text form: "host:port"
// when one address serves both, else "http=host:port;https=host:port" (the
// form of the system's proxy setting, read with the same routine).
#pragma once

#include <QString>

namespace blankor::core {

struct THTTPAddress {
  QString FPortHTTP;
  QString FAddressHTTP;
  bool FEnable = false;
  QString FAddressHTTPS;
  QString FPortHTTPS;
  // The HTTP host and port serve both protocols.
  bool FSameSettings = false;
};

// A port part only where the port is not empty.
QString HTTPAddressToText(const THTTPAddress& address);
// A text without "http=" is one host[:port] for both protocols and leaves
// the HTTPS fields as they were; FEnable is left alone.
void HTTPAddressFromText(const QString& text, THTTPAddress& address);

}  // namespace blankor::core
