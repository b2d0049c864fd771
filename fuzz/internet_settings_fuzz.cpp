// The internet settings as they come back from disk: a stored text, protected
// or of earlier, unprotected, opens or is refused; whatever it holds loads
// as settings whose own text loads to the same settings; and a proxy text of
// any kind reads without harm.
#include "core/net/http_address.h"
#include "core/net/internet_settings.h"
#include "core/secrets/protected_text.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = [] {
    qputenv("BLANKOR_USER_KEY_DIR", fuzz::ScratchDir().toUtf8());
    return true;
  }();
  (void)keyed;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  QByteArray text = "stale";
  const bool opens = core::UnprotectForUser(QString::fromLatin1(bytes), text);
  Require(opens || text.isEmpty(), "a refused stored text leaves the text empty");

  core::TKemoLIBInternetSettings settings;
  int changes = 0;
  settings.OnChange = [&](core::TKemoLIBInternetSettings*) { ++changes; };
  settings.SetAsString(opens ? text : bytes.toByteArray());
  Require(changes == 1, "every load reports one change");
  core::TKemoLIBInternetSettings again;
  again.SetAsString(settings.asString());
  Require(again.asString() == settings.asString(), "the settings' own text loads to themselves");

  core::THTTPAddress address;
  core::HTTPAddressFromText(fuzz::Utf8Text(bytes), address);
  core::THTTPAddress back;
  core::HTTPAddressFromText(core::HTTPAddressToText(address), back);
  Require(back.FAddressHTTP == address.FAddressHTTP || address.FAddressHTTP.contains(u':') ||
              address.FAddressHTTP.contains(u';') || address.FAddressHTTP.contains(u'='),
          "a plain host reads back from its text");
  return 0;
}
