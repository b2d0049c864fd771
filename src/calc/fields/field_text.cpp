/*
 * Writes a list of texts as one comma line and reads it back. The joiner quotes the items that the
 * splitter would otherwise break up or lose, so both must agree on blanks, quotes and commas.
 */
#include "calc/fields/field_text.h"

namespace blankor::calc {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kDelimiter = u',';

bool NeedsQuotes(const QString& item) {
  // Joined without quotes, a list of one empty text would be an empty line, which reads back as no
  // items.
  if (item.isEmpty())
    return true;
  for (QChar c : item) {
    if ((c.unicode() >= 1 && c.unicode() <= 32) || c == kQuote || c == kDelimiter)
      return true;
  }
  return false;
}

bool IsBlank(QChar c) {
  return c.unicode() >= 1 && c.unicode() <= 32;
}

}  // namespace

QString JoinFieldTextItems(const QStringList& items) {
  QString text;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0)
      text += kDelimiter;
    const QString& item = items[i];
    if (!NeedsQuotes(item)) {
      text += item;
      continue;
    }
    text += kQuote;
    for (QChar c : item) {
      if (c == kQuote)
        text += kQuote;
      text += c;
    }
    text += kQuote;
  }
  return text;
}

std::optional<QStringList> SplitFieldTextItems(const QString& text) {
  // A null character ends the text, as it always has.
  const QStringView view =
      QStringView(text).left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
  QStringList items;
  qsizetype at = 0;
  const qsizetype end = view.size();
  auto skipBlanks = [&] {
    while (at < end && IsBlank(view[at]))
      ++at;
  };
  skipBlanks();
  while (at < end) {
    QString item;
    if (view[at] == kQuote) {
      ++at;
      bool closed = false;
      while (at < end) {
        if (view[at] == kQuote) {
          // Two quotes in a row stand for one, so "a""b" reads as a"b; a single one closes the
          // item.
          if (at + 1 < end && view[at + 1] == kQuote) {
            item += kQuote;
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        item += view[at++];
      }
      if (!closed)
        return std::nullopt;
    } else {
      const qsizetype start = at;
      // At a comma the item stays empty and the comma is consumed below, so a,,b gives three
      // items.
      while (at < end && !IsBlank(view[at]) && view[at] != kDelimiter)
        ++at;
      item = view.mid(start, at - start).toString();
    }
    items.append(item);
    skipBlanks();
    if (at < end && view[at] == kDelimiter) {
      // The loop ends with the text, so the empty item after a final comma is added here.
      if (at + 1 == end)
        items.append(QString());
      ++at;
      skipBlanks();
    }
  }
  return items;
}

}  // namespace blankor::calc
