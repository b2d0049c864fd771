// The words that commits of text fields brought into the suggestion words,
// each taken out again once its commit is undone: its field back to the
// text it had before, so that an undone value leaves no suggestion.
#pragma once

#include <cstddef>
#include <vector>

#include <QPointer>
#include <QString>

namespace blankor::docview {

class TFMRysownik;

class TFedWords {
 public:
  // Words fed under `key` by the commit of field `symbol` on `page`, whose
  // input text went from `before` to `after`; only the words new to the
  // list are remembered.
  void Fed(TFMRysownik& page, const QString& symbol, const QString& key, const QString& words,
           const QString& before, const QString& after);
  // Takes out the words of every commit undone since, its field back to
  // the text before it; a commit whose page went is forgotten.
  void TakeBackUndone();

 private:
  struct TCommit {
    QPointer<TFMRysownik> page;
    QString symbol;
    QString key;
    QString words;
    QString before;
  };
  static constexpr std::size_t kKept = 64;  // the commits an undo can still reach
  std::vector<TCommit> FCommits;
};

// The one list of the program's text editors.
TFedWords& FedWords();

}  // namespace blankor::docview
