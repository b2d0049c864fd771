#include "docview/view/suggestion_words.h"

#include <QStringList>

#include "docview/view/text_shapes.h"

namespace blankor::docview {

namespace {

QStringList NonEmptyLines(const QString& text) {
  QStringList lines = SplitMemoLines(text);
  lines.removeAll(QString());
  return lines;
}

}  // namespace

QString GetDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                             const QString& DataLinkSymbols, bool& WordsSeparate, bool& Exists) {
  Exists = false;
  QString words;
  if (events.OnGetDictionaryStrings)
    events.OnGetDictionaryStrings(sender, DataLinkSymbols, words, WordsSeparate, Exists);
  return words;
}

void SaveDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                           const QString& DataLinkSymbols, const QString& Strings) {
  if (!events.OnSaveNewDictionaryStrings)
    return;
  const QStringList lines = SplitMemoLines(DataLinkSymbols);
  if (lines.size() > 1 && !lines.front().contains(u'_'))
    return;
  for (const QString& line : NonEmptyLines(DataLinkSymbols))
    events.OnSaveNewDictionaryStrings(sender, line, Strings);
}

void DeleteDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                             const QString& DataLinkSymbols, const QString& Strings) {
  if (!events.OnDeleteDictionaryStrings)
    return;
  for (const QString& line : NonEmptyLines(DataLinkSymbols))
    events.OnDeleteDictionaryStrings(sender, line, Strings);
}

}  // namespace blankor::docview
