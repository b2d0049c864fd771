// The system's proxy on Linux: the environment's (http_proxy, https_proxy),
// else the desktop's manual setting (KDE's kioslaverc, GNOME's settings).
// It stands for the proxy setting of the user's registry on the original.
#pragma once

#include "core/net/http_address.h"

namespace blankor::core {

// FEnable tells whether a proxy was found; credentials in a proxy URL are
// not taken, the proxy login asks for them.
THTTPAddress ReadSystemProxy();

}  // namespace blankor::core
