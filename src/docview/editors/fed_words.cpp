/*
 * Remembers which words a field's input newly brought to a suggestion dictionary, and deletes them
 * again if that input does not last. Fed records the words with the field's text before and after;
 * TakeBackUnkept later compares the field's present text with both. Records name the document and
 * field by ID and symbol, and the field is looked up afresh each time.
 */
#include "docview/editors/fed_words.h"

#include <algorithm>

#include <QGraphicsScene>
#include <QStringList>

#include "docview/data/document_data.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_shapes.h"

namespace blankor::docview {

using namespace Qt::StringLiterals;

namespace {

// Takes the first view of the page's scene; null if there is none or it is of another class.
TFMPagesViewer* ViewerOf(const TFMRysownik& page) {
  const QGraphicsScene* scene = page.scene();
  return scene == nullptr || scene->views().isEmpty()
             ? nullptr
             : dynamic_cast<TFMPagesViewer*>(scene->views().first());
}

QString DataIDOf(const TFMRysownik& page) {
  TFMDokument* document = page.Dokument();
  IGorv5DaneDokumentu* data = document != nullptr ? document->DaneDokumentu() : nullptr;
  return data != nullptr ? data->GetID() : QString();
}

// The field of that symbol in the viewer's document of that ID; none when
// the document is no longer shown.
IntfPtr<calc::IPelvor_DataField> FieldOf(TFMPagesViewer& viewer, const QString& dataID,
                                         const QString& symbol) {
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i)
    if (IGorv5DaneDokumentu* data = viewer.GetDokument(i)->DaneDokumentu();
        data != nullptr && data->GetID() == dataID)
      return data->DataFieldBySymbol(symbol);
  return nullptr;
}

}  // namespace

void TFedWords::Fed(TFMRysownik& page, const QString& symbol, const QString& key,
                    const QString& words, const QString& before, const QString& after) {
  TFMPagesViewer* viewer = ViewerOf(page);
  if (before == after || viewer == nullptr)
    return;
  bool separate = false;
  bool exists = false;
  // Words already listed are left out of the record, so taking back does not delete them.
  const QStringList listed = SplitMemoLines(page.GetDictionaryStrings(key, separate, exists));
  QStringList added;
  for (const QString& word : SplitMemoLines(words))
    if (!word.trimmed().isEmpty() && !listed.contains(word.trimmed(), Qt::CaseInsensitive))
      added << word.trimmed();
  if (added.isEmpty())
    return;
  // The oldest record makes room for the new one, and its words then stay in the dictionary.
  if (FCommits.size() == kKept)
    FCommits.erase(FCommits.begin());
  FCommits.push_back({viewer, DataIDOf(page), page.SuggestionWords, symbol, key,
                      added.join(u"\r\n"_s), before, after});
}

void TFedWords::TakeBackUnkept() {
  std::erase_if(FCommits, [](const TCommit& commit) {
    const IntfPtr<calc::IPelvor_DataField> field =
        commit.viewer ? FieldOf(*commit.viewer, commit.dataID, commit.symbol) : nullptr;
    // With the viewer, document or field gone there is nothing to compare, so the record goes and
    // the words stay.
    if (!field)
      return true;
    const QString input = field->GetInputText();
    // The engine tells a refusal only once it has checked the field, after
    // the commit.
    const bool refused =
        input == commit.after && field->ErrorRange() > calc::TPelvor_ErrorRange::er_info;
    // Take before "A" and after "B". A field showing "A" again loses the words, as does "B" with
    // an error above er_info. An accepted "B", or a third text "C", keeps them, and the record
    // stays for the next call.
    if (input != commit.before && !refused)
      return false;
    DeleteDictionaryStrings(commit.dictionary, commit.viewer, commit.key, commit.words);
    return true;
  });
}

TFedWords& FedWords() {
  // One instance, made on the first call and shared by all callers.
  static TFedWords words;
  return words;
}

}  // namespace blankor::docview
