// The suggestion words that text editors offer for a field are kept outside
// the page view: a page only hands its requests to the events the viewer
// window assigns, passed down through the pages viewer and the document.
#pragma once

#include <functional>

#include <QString>

#include <blankor/intf_ptr.h>

#include "store/pelvor_db_intf.h"

class QObject;

namespace blankor::docview {

struct TSuggestionWordsEvents {
  std::function<void(QObject* Sender, const QString& DataLinkSymbols, QString& DictionaryStrings,
                     bool& WordsSeparate, bool& Exists)>
      OnGetDictionaryStrings;
  std::function<void(QObject* Sender, const QString& DataLinkSymbol,
                     const QString& DictionaryStrings)>
      OnSaveNewDictionaryStrings;
  std::function<void(QObject* Sender, const QString& DataLinkSymbol,
                     const QString& DictionaryStrings)>
      OnDeleteDictionaryStrings;
};

// The words kept in the store's auto-hint dictionary, under the symbols
// given (a symbol or an alias of the dictionary).
TSuggestionWordsEvents DictionaryEventsOf(IntfPtr<store::IPelvor_DictionaryFile> dictionary);

// The words under the key, one a line; empty and Exists false without an
// event to ask.
QString GetDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                             const QString& DataLinkSymbols, bool& WordsSeparate, bool& Exists);
// Stored under each line of DataLinkSymbols when there is one line, or when
// the first of several lines holds "_"; otherwise nowhere.
void SaveDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                           const QString& DataLinkSymbols, const QString& Strings);
// Removed under every line of DataLinkSymbols.
void DeleteDictionaryStrings(const TSuggestionWordsEvents& events, QObject* sender,
                             const QString& DataLinkSymbols, const QString& Strings);

}  // namespace blankor::docview
