// The words that commits of text fields brought into the suggestion words,
// each taken out again once its commit is undone (its field back to the
// text it had before) or refused (the field still at the committed text
// but holding an error), so that such a value leaves no suggestion. A
// commit is known by its viewer and document, not by its page: the window's
// undo builds the pages anew.
#pragma once

#include <cstddef>
#include <vector>

#include <QPointer>
#include <QString>

#include "docview/view/suggestion_words.h"

namespace blankor::docview {

class TFMPagesViewer;
class TFMRysownik;

class TFedWords {
 public:
  // Words fed under `key` by the commit of field `symbol` on `page`, whose
  // input text went from `before` to `after`; only the words new to the
  // list are remembered.
  void Fed(TFMRysownik& page, const QString& symbol, const QString& key, const QString& words,
           const QString& before, const QString& after);
  // Takes out the words of every commit undone or refused since; a commit
  // whose viewer or document went is forgotten.
  void TakeBackUnkept();

 private:
  struct TCommit {
    QPointer<TFMPagesViewer> viewer;
    QString dataID;
    TSuggestionWordsEvents dictionary;
    QString symbol;
    QString key;
    QString words;
    QString before;
    QString after;
  };
  static constexpr std::size_t kKept = 64;  // the commits an undo can still reach
  std::vector<TCommit> FCommits;
};

// The one list of the program's text editors.
TFedWords& FedWords();

}  // namespace blankor::docview
