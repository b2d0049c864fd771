// The system's proxy texts, as the environment, KDE's kioslaverc or
// gsettings give them: any of them reads without harm, a proxy is in use
// only with a host, and a port is either none or a number from 1 to 65535.
#include <QStringList>

#include "core/net/system_proxy.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

namespace {

void RequireSound(const core::THTTPAddress& proxy, const QString& texts) {
  Require(proxy.FEnable == (!proxy.FAddressHTTP.isEmpty() || !proxy.FAddressHTTPS.isEmpty()),
          "a proxy is in use exactly when it has a host", texts);
  for (const QString& port : {proxy.FPortHTTP, proxy.FPortHTTPS}) {
    bool number = false;
    const uint value = port.toUInt(&number);
    Require(port.isEmpty() ||
                (number && value >= 1 && value <= 65535 && port == QString::number(value)),
            "a port is none or a number from 1 to 65535", port);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString http = input.Text();
  const QString https = input.Text();
  const QString httpPort = input.Text();
  const QString httpsPort = input.RestText();
  const QString texts = QStringList({http, https, httpPort, httpsPort}).join(u"|");
  RequireSound(core::SystemProxyFromUrls(http, https), texts);
  RequireSound(core::SystemProxyFromGSettings(http, httpPort, https, httpsPort), texts);
  return 0;
}
