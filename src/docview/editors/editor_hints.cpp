/*
 * Builds hint texts from a date picture or a caption and puts the user symbol, without its leading
 * minus, in front.
 */
#include "docview/editors/editor_hints.h"

#include "docview/data/document_data.h"

namespace blankor::docview {

namespace {

// Case is ignored, so M and m both mean the month; other characters give an empty word.
QString DatePartWord(QChar c) {
  switch (c.toLower().unicode()) {
    case u'd':
      return QStringLiteral("dzień");
    case u'm':
      return QStringLiteral("miesiąc");
    case u'y':
      return QStringLiteral("rok");
    default:
      return {};
  }
}

QString UpperWithoutSpaces(const QString& text) {
  QString result = text.toUpper();
  result.remove(u' ');
  return result;
}

}  // namespace

QString DateHintText(const QString& dateFormat, QChar dateSeparator, const QString& userSymbol) {
  QString hint;
  QChar previous;
  for (const QChar c : dateFormat) {
    // Reduces a run to one word: in "dd.MM.yyyy" the second d is skipped, and the dot gives no
    // word.
    if (c == previous)
      continue;
    previous = c;
    const QString word = DatePartWord(c);
    if (word.isEmpty())
      continue;
    if (!hint.isEmpty())
      hint += dateSeparator;
    hint += word;
  }
  if (!userSymbol.isEmpty())
    hint = StripLeadingMinus(userSymbol) + QStringLiteral(". ") + hint;
  return hint;
}

QString CaptionHintText(const QString& caption, const QString& userSymbol) {
  QString hint = caption;
  hint.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  const qsizetype phrase = hint.indexOf(u"niepotrzebne skreślić", 0, Qt::CaseInsensitive);
  if (phrase >= 0)
    hint.remove(phrase, QStringView(u"niepotrzebne skreślić").size());
  hint.remove(QStringLiteral("()"));
  // Case and spaces do not matter here: symbol "4 a" is found in caption "4A. Nazwa", which then
  // gets no prefix.
  if (userSymbol.isEmpty() || UpperWithoutSpaces(caption).contains(UpperWithoutSpaces(userSymbol)))
    return hint;
  const QString shown = StripLeadingMinus(userSymbol);
  // Symbol "4." gives "4. " and not "4.. ".
  return shown + (shown.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". ")) + hint;
}

}  // namespace blankor::docview
