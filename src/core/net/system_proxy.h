// The system's proxy on Linux: the environment's (http_proxy, https_proxy),
// else the desktop's manual setting (KDE's kioslaverc, GNOME's settings).
// It stands for the proxy setting of the user's registry on the original.
#pragma once

#include "core/net/http_address.h"

namespace blankor::core {

// FEnable tells whether a proxy was found; credentials in a proxy URL are
// not taken, the proxy login asks for them.
THTTPAddress ReadSystemProxy();

// The two readers of ReadSystemProxy, open to the fuzz target. A port that
// is no number from 1 to 65535 is left empty, and so gives port 0.
// From the two proxy URLs of the environment or of KDE.
THTTPAddress SystemProxyFromUrls(const QString& http, const QString& https);
// From GNOME's hosts and ports as gsettings prints them.
THTTPAddress SystemProxyFromGSettings(const QString& httpHost, const QString& httpPort,
                                      const QString& httpsHost, const QString& httpsPort);

}  // namespace blankor::core
