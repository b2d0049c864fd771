#include "modules/elements/xml_escaping.h"

#include "platform/codepage.h"

namespace blankor::modules {

namespace {

// What no XML text carries, not even as a reference: control characters
// other than tab and line ends, and the two non-characters at the end of
// the plane; a module's text loses them rather than spoil the definition.
QString WithoutUnwritable(QString text) {
  text.removeIf([](QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
  });
  return text;
}

}  // namespace

QString EscapeXML(const QString& text) {
  QString escaped = WithoutUnwritable(text);
  escaped.replace(u'&', QStringLiteral("&#38;"));
  escaped.replace(u'"', QStringLiteral("&#34;"));
  escaped.replace(u'<', QStringLiteral("&#60;"));
  escaped.replace(u'>', QStringLiteral("&#62;"));
  return escaped;
}

QString QuoteToXML(const QString& text) {
  QString quoted = WithoutUnwritable(platform::FromAnsi(platform::ToAnsi(text)));
  quoted.replace(u'&', QStringLiteral("&amp;"));
  quoted.replace(u'"', QStringLiteral("&quot;"));
  quoted.replace(u'<', QStringLiteral("&lt;"));
  quoted.replace(u'>', QStringLiteral("&gt;"));
  return quoted;
}

}  // namespace blankor::modules
