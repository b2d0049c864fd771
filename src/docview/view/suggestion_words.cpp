/*
 * Connects the requests of a page's text editors with a dictionary by way of three optional
 * callbacks. DictionaryEventsOf fills the callbacks for a given dictionary; the three functions
 * below it call them and do nothing when a callback is not set. Saving and deleting split the key
 * text into lines and call the callback once for each line that is not empty.
 */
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

// Without a dictionary (the store did not open) there is nothing to ask.
TSuggestionWordsEvents DictionaryEventsOf(IntfPtr<store::IPelvor_DictionaryFile> dictionary) {
  TSuggestionWordsEvents events;
  if (!dictionary)
    return events;
  // Each callback captures its own copy of the pointer, so the dictionary can be reached for as
  // long as the events or a copy of them exist.
  events.OnGetDictionaryStrings = [dictionary](QObject*, const QString& symbols, QString& words,
                                               bool& wordsSeparate, bool& exists) {
    exists = dictionary->Exists(symbols);
    if (exists)
      words = dictionary->GetStrings(symbols, wordsSeparate);
  };
  events.OnSaveNewDictionaryStrings = [dictionary](QObject*, const QString& symbol,
                                                   const QString& words) {
    dictionary->AddStrings(symbol, words);
  };
  events.OnDeleteDictionaryStrings = [dictionary](QObject*, const QString& symbol,
                                                  const QString& words) {
    dictionary->DeleteStrings(symbol, words);
  };
  return events;
}

QString GetDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                             const QString& DataLinkSymbols, bool& WordsSeparate, bool& Exists) {
  // Set before the call, so that a missing callback reads as "not found". WordsSeparate gets no
  // such default and keeps the caller's value unless the callback writes it.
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
  // Empty lines count in this test though nothing is saved under them. "A_1" and "B" on two lines
  // are both saved, "A" and "B" are not, and "A" alone is.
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
  // No test for "_" here: words are removed under several lines even where saving would have
  // refused them.
  for (const QString& line : NonEmptyLines(DataLinkSymbols))
    events.OnDeleteDictionaryStrings(sender, line, Strings);
}

}  // namespace blankor::docview
