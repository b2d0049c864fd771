// libcurl, loaded when the first HTTP client is made rather than with the
// program: with the TLS, LDAP, SSH and Kerberos libraries it brings, its
// loading and symbol binding cost an eighth of the program's start, and a
// session may make no request at all.
#pragma once

#include <curl/curl.h>

namespace blankor::core {

// The functions of libcurl that the HTTP client calls.
struct TCurlLibrary {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_setopt) EasySetopt = nullptr;
  decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_strerror) EasyStrerror = nullptr;
  decltype(&curl_slist_append) SlistAppend = nullptr;
  decltype(&curl_slist_free_all) SlistFreeAll = nullptr;
};

// Loaded and started once, for the rest of the process; a system without
// libcurl raises EIdException with the loader's reason, at every call.
const TCurlLibrary& CurlLibrary();

}  // namespace blankor::core
