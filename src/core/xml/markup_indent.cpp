/*
 * Lays out markup with two blanks per level and CRLF line breaks, without checking that tags
 * match. IndentMarkupText first cuts the text into items, tags and the non-blank text between
 * them, and then writes them in one pass. Line breaks and level changes depend only on an item and
 * its direct neighbours; no stack of open elements is kept.
 */
#include "core/xml/markup_indent.h"

#include <algorithm>
#include <vector>

#include "core/text/text_utils.h"
#include "platform/char_set.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

enum class ItemKind { Text, Opening, Empty, Closing, Declaration, Comment };

// The text is a view into the local source string, which must stay unchanged once the items are
// being collected.
struct Item {
  ItemKind kind;
  QStringView text;
  bool expanded = false;  // an empty element to write as an opening and a closing tag
};

// Every character from code 0 up to the space, so tabs, line breaks and other control characters
// count as blank.
constexpr platform::CharSet kBlanks = platform::CharSet::Range(0, u' ');

bool IsBlank(QStringView text) {
  for (QChar c : text)
    if (!kBlanks.Contains(c))
      return false;
  return true;
}

// Expects the tag with both its brackets, so even "<>" is long enough for the cut below. What
// matches no other form counts as Opening.
ItemKind KindOfTag(QStringView tag) {
  if (tag.endsWith(u"/>"))
    return ItemKind::Empty;
  if (tag.startsWith(u"</"))
    return ItemKind::Closing;
  if (tag.startsWith(u"<?") && tag.endsWith(u"?>"))
    return ItemKind::Declaration;
  const QStringView inner = tag.sliced(1, tag.size() - 2);
  if (inner.startsWith(u"!--") && inner.endsWith(u"--"))
    return ItemKind::Comment;
  return ItemKind::Opening;
}

// Takes null for a missing neighbour, which opens nothing.
bool OpensLevel(const Item* item) {
  return item && (item->kind == ItemKind::Opening || item->kind == ItemKind::Empty ||
                  item->kind == ItemKind::Comment);
}

bool Is(const Item* item, ItemKind kind) {
  return item && item->kind == kind;
}

// "<b x='1'/>" becomes "<b x='1'></b>".
void WriteExpanded(QString& out, QStringView tag) {
  const QStringView inner = tag.sliced(1, tag.size() - 3);
  // The name ends at the first blank; the attributes go into the opening tag only.
  qsizetype nameEnd = 0;
  while (nameEnd < inner.size() && !kBlanks.Contains(inner[nameEnd]))
    ++nameEnd;
  out += u'<';
  out += inner;
  out += u"></";
  out += inner.first(nameEnd);
  out += u'>';
}

}  // namespace

QString IndentMarkupText(const QString& text, bool expandEmpty, bool joinLines) {
  QString source = text;
  if (joinLines)
    source = TrimChars(source.replace(u"\r\n"_s, u" "_s), kBlanks);

  std::vector<Item> items;
  const QStringView rest(source);
  qsizetype from = 0;
  while (true) {
    const qsizetype open = rest.indexOf(u'<', from);
    // The tag ends at the first ">" after its "<", so a ">" in text does not cut it.
    const qsizetype close = open < 0 ? -1 : rest.indexOf(u'>', open);
    if (close < 0)
      break;
    const QStringView before = rest.sliced(from, open - from);
    if (!IsBlank(before))
      items.push_back({ItemKind::Text, before});
    const QStringView tag = rest.sliced(open, close - open + 1);
    ItemKind kind = KindOfTag(tag);
    const bool expanded = expandEmpty && kind == ItemKind::Empty;
    if (expanded)
      kind = ItemKind::Opening;
    items.push_back({kind, tag, expanded});
    from = close + 1;
  }
  // Without a single complete tag there is nothing to indent, and the text comes back trimmed.
  if (items.empty())
    return TrimChars(source, kBlanks);
  // Text after the last tag stays, as the last line.
  const QStringView tail = rest.sliced(from);
  if (!IsBlank(tail))
    items.push_back({ItemKind::Text, tail});

  QString out;
  out.reserve(source.size() * 2);
  qsizetype level = 0;
  // Surplus closing tags can take the level below 0; the clamp keeps resize from cutting off text
  // already written.
  const auto indent = [&] { out.resize(out.size() + std::max<qsizetype>(level, 0) * 2, u' '); };
  const auto lineBreak = [&] { out += u"\r\n"; };
  // For "<a><b>x</b></a>", "<a>" is followed by an opening tag, so the line breaks and the level
  // becomes 1. "<b>", "x" and "</b>" share one line, after which the level returns to 0 for
  // "</a>".
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const Item* before = i > 0 ? &items[i - 1] : nullptr;
    const Item* next = i + 1 < items.size() ? &items[i + 1] : nullptr;
    switch (item.kind) {
      case ItemKind::Text:
      case ItemKind::Opening:
        if (item.kind == ItemKind::Opening)
          indent();
        if (item.expanded)
          WriteExpanded(out, item.text);
        else
          out += item.text;
        // Before plain text or a closing tag the line goes on, which keeps "<b>x</b>" and
        // "<b></b>" whole.
        if (OpensLevel(next)) {
          lineBreak();
          ++level;
        }
        break;
      case ItemKind::Empty:
      case ItemKind::Closing:
        // Indented only at the start of a line: after text, or for a closing tag right after its
        // opening one, the line is already begun.
        if (!Is(before, ItemKind::Text) &&
            !(item.kind == ItemKind::Closing && Is(before, ItemKind::Opening)))
          indent();
        out += item.text;
        lineBreak();
        // The level falls just before a closing tag, so siblings that follow stay at the same
        // depth.
        if (Is(next, ItemKind::Closing))
          --level;
        break;
      case ItemKind::Declaration:
      case ItemKind::Comment:
        if (!Is(before, ItemKind::Text))
          indent();
        out += item.text;
        lineBreak();
        break;
    }
  }
  return out;
}

}  // namespace blankor::core
