/*
 * Brings entries and a typed phrase into the same search form and finds the entries that contain
 * the phrase. SearchTexts and MatchingEntries must be given the same ignorePunctuation, or the two
 * forms differ.
 */
#include "core/ui/list_search.h"

#include <QLocale>
#include <Qt>

#include "core/text/text_utils.h"
#include "platform/char_set.h"

namespace blankor::core {
namespace {

QString SearchForm(const QString& text, bool ignorePunctuation) {
  static constexpr platform::CharSet kIgnored(u" \"-");
  return QLocale().toLower(ignorePunctuation ? DeleteChars(text, kIgnored) : text);
}

}  // namespace

QString ShownText(const QString& entry) {
  // Splits at the first equals sign: "a=b=c" shows "b=c", while "a=" has no value and is shown
  // whole.
  const qsizetype equals = entry.indexOf(u'=');
  const QString value = equals < 0 ? QString() : entry.mid(equals + 1);
  return value.isEmpty() ? entry : value;
}

QStringList SearchTexts(const QStringList& strings, bool ignorePunctuation) {
  QStringList texts;
  texts.reserve(strings.size());
  for (const QString& entry : strings)
    texts << SearchForm(ShownText(entry), ignorePunctuation);
  return texts;
}

QList<int> MatchingEntries(const QStringList& searchTexts, const QString& phrase,
                           bool ignorePunctuation) {
  const QString wanted = SearchForm(phrase, ignorePunctuation);
  QList<int> found;
  // When punctuation is ignored, a phrase such as " - " becomes empty and shows every entry.
  for (int i = 0; i < searchTexts.size(); ++i)
    if (wanted.isEmpty() || searchTexts[i].contains(wanted))
      found << i;
  return found;
}

bool IsListMovementKey(int key) {
  // Left and Right are absent, so they stay with the search field's text cursor.
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace blankor::core
