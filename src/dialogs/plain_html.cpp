/*
 * Reduces HTML to a small set of formatting tags without attributes, so that it can stand inside
 * another page. TReducer walks the text once from left to right: comments and declarations are
 * skipped, tags go through ReadTag, and other text is copied escaped. FOpen holds the tags written
 * but not yet closed, which lets Run and Tag keep the output balanced. EscapeHtml is for text that
 * should carry no formatting at all.
 */
#include "dialogs/plain_html.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

constexpr std::array<QStringView, 21> kKeptTags{
    u"b",  u"i",  u"u",  u"em", u"strong", u"small", u"big", u"sub", u"sup", u"br", u"p",
    u"ul", u"ol", u"li", u"h1", u"h2",     u"h3",    u"h4",  u"h5",  u"h6",  u"hr"};
// Tags whose content is no text to show.
constexpr std::array<QStringView, 6> kDroppedWithContent{u"script",   u"style", u"head",
                                                         u"textarea", u"title", u"noscript"};
// Written without a closing tag and never put on FOpen. They must stand in kKeptTags too, because
// Tag looks there first.
constexpr std::array<QStringView, 2> kVoidTags{u"br", u"hr"};

template <std::size_t N>
bool IsOneOf(const std::array<QStringView, N>& names, QStringView name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsNameChar(QChar c) {
  return c.isLetterOrNumber() && c.unicode() < 128;
}

// A named, decimal or hexadecimal character reference at `from`: its length,
// or 0.
qsizetype EntityLength(const QString& html, qsizetype from) {
  qsizetype at = from + 1;
  const bool numeric = at < html.size() && html[at] == u'#';
  if (numeric)
    ++at;
  const bool hex = numeric && at < html.size() && (html[at] == u'x' || html[at] == u'X');
  if (hex)
    ++at;
  const qsizetype start = at;
  // At most 32 characters are read, and the semicolon after them is required. For "&#x41;" at 0
  // the digits start at 3 and the semicolon is at 5, so the length is 5 + 1 - 0 = 6.
  while (at < html.size() && at - start < 32 &&
         (numeric ? (hex ? isxdigit(html[at].unicode()) && html[at].unicode() < 128
                         : html[at].isDigit() && html[at].unicode() < 128)
                  : IsNameChar(html[at])))
    ++at;
  if (at == start || at >= html.size() || html[at] != u';')
    return 0;
  return at + 1 - from;
}

struct TTag {
  QString name;
  bool closing = false;
  qsizetype end = 0;  // just after ">"
};

// The tag at `from` ("<" there), or none when "<" starts no tag.
std::optional<TTag> ReadTag(const QString& html, qsizetype from) {
  qsizetype at = from + 1;
  TTag tag;
  if (at < html.size() && html[at] == u'/') {
    tag.closing = true;
    ++at;
  }
  const qsizetype nameStart = at;
  while (at < html.size() && IsNameChar(html[at]))
    ++at;
  // A "<" with no name after it, as in "a < b", is plain text.
  if (at == nameStart)
    return std::nullopt;
  tag.name = html.mid(nameStart, at - nameStart).toLower();
  // Attributes are skipped whole, quoted values with any ">" in them.
  QChar quote;
  for (; at < html.size(); ++at) {
    const QChar c = html[at];
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      tag.end = at + 1;
      return tag;
    }
  }
  // A tag that is never ended takes the rest of the text with it.
  tag.end = html.size();
  return tag;
}

// Past the closing tag of `name`, or the end.
qsizetype SkipContent(const QString& html, qsizetype from, const QString& name) {
  const QString closing = u"</"_s + name;
  for (qsizetype at = html.indexOf(closing, from, Qt::CaseInsensitive); at >= 0;
       at = html.indexOf(closing, at + 1, Qt::CaseInsensitive)) {
    const qsizetype after = at + closing.size();
    // The name must end here: a closing tag named "styles" does not end the content of "style",
    // and the search goes on.
    if (after >= html.size() || !IsNameChar(html[after])) {
      const qsizetype end = html.indexOf(u'>', after);
      return end < 0 ? html.size() : end + 1;
    }
  }
  return html.size();
}

// Run appends to FOut and leaves it filled, so one object serves one text.
class TReducer {
 public:
  QString Run(const QString& html) {
    qsizetype at = 0;
    while (at < html.size()) {
      const QChar c = html[at];
      // Comments are tested before the other "<!" forms, which end at the first ">": a comment
      // with that sign inside would stop there and its remainder would show as text.
      if (c == u'<' && html.mid(at, 4) == u"<!--"_s) {
        const qsizetype end = html.indexOf(u"-->"_s, at + 4);
        at = end < 0 ? html.size() : end + 3;
      } else if (c == u'<' && at + 1 < html.size() && html[at + 1] == u'!') {
        const qsizetype end = html.indexOf(u'>', at);
        at = end < 0 ? html.size() : end + 1;
      } else if (c == u'<') {
        at = Tag(html, at);
      } else if (c == u'&') {
        const qsizetype length = EntityLength(html, at);
        FOut += length > 0 ? html.mid(at, length) : u"&amp;"_s;
        at += std::max<qsizetype>(length, 1);
      } else {
        FOut += EscapeHtml(QString(c));
        ++at;
      }
    }
    while (!FOpen.empty())
      Close(FOpen.size() - 1);
    return FOut;
  }

 private:
  qsizetype Tag(const QString& html, qsizetype at) {
    const std::optional<TTag> tag = ReadTag(html, at);
    if (!tag) {
      FOut += u"&lt;"_s;
      return at + 1;
    }
    if (!tag->closing && IsOneOf(kDroppedWithContent, tag->name))
      return SkipContent(html, tag->end, tag->name);
    // A tag in neither list is left out but its content stays, so a link keeps its words and loses
    // its address.
    if (IsOneOf(kKeptTags, tag->name)) {
      if (IsOneOf(kVoidTags, tag->name)) {
        FOut += u'<' + tag->name + u'>';
      } else if (!tag->closing) {
        FOut += u'<' + tag->name + u'>';
        FOpen.push_back(tag->name);
      } else if (const auto open = std::find(FOpen.rbegin(), FOpen.rend(), tag->name);
                 open != FOpen.rend()) {
        // Tags opened inside it close with it.
        const std::size_t index = std::size_t(FOpen.rend() - open) - 1;
        // With b and then i open, a closing b finds index 0 and closes i first, then b; a later
        // closing i finds nothing open and is dropped.
        while (FOpen.size() > index)
          Close(FOpen.size() - 1);
      }
    }
    return tag->end;
  }

  void Close(std::size_t index) {
    FOut += u"</"_s + FOpen[index] + u'>';
    FOpen.erase(FOpen.begin() + qsizetype(index));
  }

  QString FOut;
  std::vector<QString> FOpen;
};

}  // namespace

QString ReduceToPlainHtml(const QString& html) {
  return TReducer().Run(html);
}

QString EscapeHtml(const QString& text) {
  // The apostrophe is replaced last, or the ampersand of its own reference would be escaped in
  // turn.
  return text.toHtmlEscaped().replace(u'\'', u"&#39;"_s);
}

}  // namespace blankor::dialogs
