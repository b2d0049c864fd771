/*
 * Checks that proxy address text is parsed into host and port fields and written back unchanged.
 * Text without a scheme gives one address for both protocols, while the "http=...;https=..." form
 * gives two.
 */
#include "core/net/http_address.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

// An input text with the fields expected from it; a missing port is an empty string.
struct TAddressCase {
  const char* text;
  const char* httpHost;
  const char* httpPort;
  const char* httpsHost;
  const char* httpsPort;
  bool same;
};

TEST(HTTPAddress, TextFormsReadAndWriteBack) {
  const TAddressCase cases[] = {
      {"h:8080", "h", "8080", "", "", true},
      {"h", "h", "", "", "", true},
      {"http=a:1;https=b:2", "a", "1", "b", "2", false},
      {"http=a;https=b", "a", "", "b", "", false},
      {"http=a:1;https=", "a", "1", "", "", false},
  };
  for (const TAddressCase& c : cases) {
    SCOPED_TRACE(c.text);
    THTTPAddress address;
    HTTPAddressFromText(QString::fromLatin1(c.text), address);
    EXPECT_EQ(address.FAddressHTTP, QLatin1StringView(c.httpHost));
    EXPECT_EQ(address.FPortHTTP, QLatin1StringView(c.httpPort));
    EXPECT_EQ(address.FAddressHTTPS, QLatin1StringView(c.httpsHost));
    EXPECT_EQ(address.FPortHTTPS, QLatin1StringView(c.httpsPort));
    EXPECT_EQ(address.FSameSettings, c.same);
    // The text must survive the round trip, so "http=a:1;https=" keeps its empty second part.
    EXPECT_EQ(HTTPAddressToText(address), QLatin1StringView(c.text));
  }
}

TEST(HTTPAddress, OneHostForBothKeepsTheHTTPSFieldsAsTheyWere) {
  THTTPAddress address;
  HTTPAddressFromText(QStringLiteral("http=a:1;https=b:2"), address);
  // Parsing into a used address replaces the HTTP fields and sets the flag, but leaves "b" from
  // the first call.
  HTTPAddressFromText(QStringLiteral("c:3"), address);
  EXPECT_EQ(address.FAddressHTTP, QStringLiteral("c"));
  EXPECT_EQ(address.FAddressHTTPS, QStringLiteral("b"));
  EXPECT_TRUE(address.FSameSettings);
}

}  // namespace
}  // namespace blankor::core
