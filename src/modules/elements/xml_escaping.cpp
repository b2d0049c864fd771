#include "modules/elements/xml_escaping.h"

#include "platform/codepage.h"

namespace blankor::modules {

QString EscapeXML(const QString& text) {
  QString escaped = text;
  escaped.replace(u'&', QStringLiteral("&#38;"));
  escaped.replace(u'"', QStringLiteral("&#34;"));
  escaped.replace(u'<', QStringLiteral("&#60;"));
  escaped.replace(u'>', QStringLiteral("&#62;"));
  return escaped;
}

QString QuoteToXML(const QString& text) {
  QString quoted = platform::FromAnsi(platform::ToAnsi(text));
  quoted.replace(u'&', QStringLiteral("&amp;"));
  quoted.replace(u'"', QStringLiteral("&quot;"));
  quoted.replace(u'<', QStringLiteral("&lt;"));
  quoted.replace(u'>', QStringLiteral("&gt;"));
  return quoted;
}

}  // namespace blankor::modules
