#include "docview/editors/fed_words.h"

#include <algorithm>

#include <QStringList>

#include "docview/data/document_data.h"
#include "docview/view/dokument.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {

using namespace Qt::StringLiterals;

namespace {

QString InputTextOf(TFMRysownik& page, const QString& symbol) {
  TFMDokument* document = page.Dokument();
  IGorv5DaneDokumentu* data = document != nullptr ? document->DaneDokumentu() : nullptr;
  const IntfPtr<calc::IPelvor_DataField> field =
      data != nullptr ? data->DataFieldBySymbol(symbol) : nullptr;
  return field ? field->GetInputText() : QString();
}

}  // namespace

void TFedWords::Fed(TFMRysownik& page, const QString& symbol, const QString& key,
                    const QString& words, const QString& before, const QString& after) {
  if (before == after)
    return;
  bool separate = false;
  bool exists = false;
  const QStringList listed = SplitMemoLines(page.GetDictionaryStrings(key, separate, exists));
  QStringList added;
  for (const QString& word : SplitMemoLines(words))
    if (!word.trimmed().isEmpty() && !listed.contains(word.trimmed(), Qt::CaseInsensitive))
      added << word.trimmed();
  if (added.isEmpty())
    return;
  if (FCommits.size() == kKept)
    FCommits.erase(FCommits.begin());
  FCommits.push_back({&page, symbol, key, added.join(u"\r\n"_s), before});
}

void TFedWords::TakeBackUndone() {
  std::erase_if(FCommits, [](const TCommit& commit) {
    if (!commit.page)
      return true;
    if (InputTextOf(*commit.page, commit.symbol) != commit.before)
      return false;
    commit.page->DeleteDictionaryStrings(commit.key, commit.words);
    return true;
  });
}

TFedWords& FedWords() {
  static TFedWords words;
  return words;
}

}  // namespace blankor::docview
