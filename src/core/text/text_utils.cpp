/*
 * Splits, trims, filters, pads, shortens and compares texts without keeping any state. The two
 * splitters walk the text run by run with a shared helper and differ only in whether runs of
 * separators are kept. The builders at the end wrap Qt's list types.
 */
#include "core/text/text_utils.h"

#include <algorithm>

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// Ends the run that starts at `from`: the first index whose membership in
// `set` differs from that of the character at `from`.
qsizetype RunEnd(QStringView text, qsizetype from, const platform::CharSet& set) {
  // `from` must be a valid index. The answer is at least from + 1, so the splitting loops move on
  // at every turn.
  const bool member = set.Contains(text[from]);
  qsizetype end = from + 1;
  while (end < text.size() && set.Contains(text[end]) == member)
    ++end;
  return end;
}

// Case is folded one UTF-16 unit at a time, so the halves of a surrogate pair are compared as they
// are.
bool SameChar(QChar a, QChar b, bool ignoreCase) {
  return a == b || (ignoreCase && a.toLower() == b.toLower());
}

}  // namespace

// With "," as separator ",a,,b" gives "a" and "b".
QStringList SplitByChars(QStringView text, const platform::CharSet& separators) {
  QStringList parts;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype end = RunEnd(text, i, separators);
    if (!separators.Contains(text[i]))
      parts.append(text.sliced(i, end - i).toString());
    i = end;
  }
  return parts;
}

// With "," as separator "a,,b" gives "a", ",," and "b"; an empty text gives an empty list.
QStringList SplitKeepingSeparators(QStringView text, const platform::CharSet& separators) {
  QStringList parts;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype end = RunEnd(text, i, separators);
    parts.append(text.sliced(i, end - i).toString());
    i = end;
  }
  return parts;
}

QString TrimChars(QStringView text, const platform::CharSet& chars) {
  qsizetype first = 0;
  qsizetype last = text.size();
  // Both loops stop where the ends meet, so a text made up of `chars` alone gives an empty one.
  while (first < last && chars.Contains(text[first]))
    ++first;
  while (last > first && chars.Contains(text[last - 1]))
    --last;
  return text.sliced(first, last - first).toString();
}

QString DeleteChars(QStringView text, const platform::CharSet& chars) {
  QString result;
  result.reserve(text.size());
  for (QChar c : text)
    if (!chars.Contains(c))
      result.append(c);
  return result;
}

QString PadLeft(const QString& text, qsizetype length) {
  return PadLeftChar(text, length, u' ');
}

QString PadLeftChar(const QString& text, qsizetype length, QChar fill) {
  return text.rightJustified(length, fill);
}

QString OnOneLine(QString text) {
  // The pair goes first; otherwise CR LF would turn into two spaces.
  return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
      .replace(u'\r', u' ')
      .replace(u'\n', u' ');
}

QString ShortenText(const QString& text, qsizetype maxLength, qsizetype tolerance) {
  // With maxLength 10 and tolerance 3, a text of 13 characters stays whole and one of 14 becomes
  // 10 characters and the dots.
  if (text.size() <= maxLength + tolerance)
    return text;
  return text.left(maxLength) + u"..."_s;
}

// For "xbcd" and "ybce" `start` is 1 and `diff` is 3. "abc" and "abcd" answer false, because the
// longer text's tail is not compared.
bool FindDifference(QStringView a, QStringView b, bool ignoreCase, qsizetype& start,
                    qsizetype& diff) {
  const qsizetype length = std::min(a.size(), b.size());
  start = 0;
  while (start < length && !SameChar(a[start], b[start], ignoreCase))
    ++start;
  diff = start + 1;
  while (diff < length && SameChar(a[diff], b[diff], ignoreCase))
    ++diff;
  if (diff < length)
    return true;
  diff = -1;
  return false;
}

QStringList MakeStringArray(std::initializer_list<QString> items) {
  return QStringList(items);
}

QList<int32_t> MakeIntegerArray(std::initializer_list<int32_t> items) {
  return QList<int32_t>(items);
}

void AddVariant(const QVariant& value, QVariantList& array) {
  array.append(value);
}

}  // namespace blankor::core
