/*
 * Binds libcurl's functions at run time and hands out one shared table of them. CurlLibrary runs
 * LoadCurl on its first call and keeps either the table or the reason for the failure.
 */
#include "core/net/curl_library.h"

#include "core/net/id_http.h"
#include "platform/system_library.h"

namespace blankor::core {
namespace {

struct TLoadedCurl {
  TCurlLibrary functions;
  QString failure;
};

TLoadedCurl LoadCurl() {
  platform::TSystemLibrary library("libcurl.so.4");
  TCurlLibrary f;
  library.Resolve("curl_global_init", f.GlobalInit);
  library.Resolve("curl_easy_init", f.EasyInit);
  library.Resolve("curl_easy_cleanup", f.EasyCleanup);
  library.Resolve("curl_easy_setopt", f.EasySetopt);
  library.Resolve("curl_easy_getinfo", f.EasyGetinfo);
  library.Resolve("curl_easy_perform", f.EasyPerform);
  library.Resolve("curl_easy_strerror", f.EasyStrerror);
  library.Resolve("curl_slist_append", f.SlistAppend);
  library.Resolve("curl_slist_free_all", f.SlistFreeAll);
  // Without the library there is no GlobalInit to call.
  if (library.Loaded())
    f.GlobalInit(CURL_GLOBAL_DEFAULT);
  return {f, library.Failure()};
}

}  // namespace

const TCurlLibrary& CurlLibrary() {
  // Concurrent first callers wait for one initialisation; a stored failure is not retried.
  static const TLoadedCurl loaded = LoadCurl();
  if (!loaded.failure.isEmpty())
    throw EIdException(loaded.failure);
  return loaded.functions;
}

}  // namespace blankor::core
