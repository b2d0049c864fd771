/*
 * Reduces texts to bare capital letters and digits for searching; MatchesSearchKey converts only
 * the title, so its key must already come from MakeSearchKey.
 */
#include "dialogs/search_key.h"

#include <QLocale>

namespace blankor::dialogs {

namespace {

bool IsKeyChar(QChar c) {
  static const QString kPolishCapitals = QStringLiteral("ĄĆĘŁŃÓŚŹŻ");
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || kPolishCapitals.contains(c);
}

}  // namespace

QString MakeSearchKey(const QString& text) {
  // The Polish locale fixes the upper-casing rules whatever the system's language is.
  static const QLocale polish(QLocale::Polish, QLocale::Poland);
  const QString upper = polish.toUpper(text);
  QString key;
  key.reserve(upper.size());
  for (const QChar c : upper)
    if (IsKeyChar(c))
      key += c;
  return key;
}

bool MatchesSearchKey(const QString& key, const QString& title) {
  return key.isEmpty() || MakeSearchKey(title).contains(key);
}

}  // namespace blankor::dialogs
