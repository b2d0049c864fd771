// Version descriptions from the server: whatever HTML comes, the reduced
// text holds only the kept tags, none with an attribute, every one closed,
// and reducing it again changes nothing.
#include <QRegularExpression>

#include "dialogs/plain_html.h"
#include "fuzz_support.h"

using namespace blankor;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString reduced = dialogs::ReduceToPlainHtml(input.RestText());
  static const QRegularExpression tag(QStringLiteral("<(/?)([^<>]*)>"));
  static const QRegularExpression kept(
      QStringLiteral("^(b|i|u|em|strong|small|big|sub|sup|br|p|ul|ol|li|h[1-6]|hr)$"));
  int depth = 0;
  for (auto match = tag.globalMatch(reduced); match.hasNext();) {
    const auto found = match.next();
    Require(kept.match(found.captured(2)).hasMatch(), "only kept tags, bare", found.captured(0));
    if (found.captured(2) != QStringLiteral("br") && found.captured(2) != QStringLiteral("hr"))
      depth += found.captured(1).isEmpty() ? 1 : -1;
    Require(depth >= 0, "no tag closes before it opens", reduced);
  }
  Require(depth == 0, "every tag is closed", reduced);
  QString outside = reduced;
  outside.remove(tag);
  Require(!outside.contains(u'<') && !outside.contains(u'>'), "no stray angle bracket", reduced);
  Require(dialogs::ReduceToPlainHtml(reduced) == reduced, "reducing twice changes nothing",
          reduced);
  return 0;
}
