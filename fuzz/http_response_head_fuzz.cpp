// The heads of servers' answers as the HTTP client reads them, line by line:
// the status line kept is one the server sent, and a length is never below
// -1 (unknown).
#include <QList>

#include "core/net/id_http.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  core::THTTPResponseHead head;
  for (const QByteArray& line : bytes.split('\n')) {
    head.ReadLine(line);
    Require(head.contentLength >= -1, "a length is known or -1");
    Require(head.statusLine.isEmpty() || head.statusLine.startsWith(QStringLiteral("HTTP/")),
            "the status line is one the server sent", head.statusLine);
  }
  return 0;
}
