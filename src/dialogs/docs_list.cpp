/*
 * Prepares document lines for quick searching and builds the rows and title shown for them.
 * TDocLines parses the store's text once into parallel vectors sharing one index, so captions,
 * keys and identifiers must stay aligned. FilterDocsList walks the sorted order on a search, while
 * CheckedDocsList walks the original order. Both read the selection by identifier and return rows
 * that point back to the lines by index.
 */
#include "dialogs/docs_list.h"

#include <algorithm>
#include <numeric>

#include <QCollator>
#include <QHash>

#include "dialogs/forms_list.h"
#include "dialogs/search_key.h"
#include "platform/wide_text.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

QString ShortDate(platform::TDateTime value) {
  return platform::DateTimeToQDate(value).toString(u"dd.MM.yyyy"_s);
}

bool BeforeYear2999(platform::TDateTime value) {
  return platform::DateTimeToQDate(value).year() < 2999;
}

// Sort keys are made once per caption: comparing them is far cheaper than
// collating the captions again at every step.
std::vector<int> SortedByCaption(const std::vector<QString>& captions) {
  const QCollator& collator = docview::TSectionFormTreeNodeComparer::Collator();
  std::vector<QCollatorSortKey> keys;
  keys.reserve(captions.size());
  for (const QString& caption : captions)
    keys.push_back(collator.sortKey(caption));
  std::vector<int> order(captions.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
    return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
  });
  return order;
}

}  // namespace

TDocLines::TDocLines(IStringList* lines) {
  if (lines == nullptr)
    return;
  // One text for the whole list: far cheaper than a call per line.
  const QStringList texts = platform::TakeBSTR(lines->GetText()).split(u"\r\n"_s);
  FIDs.reserve(static_cast<std::size_t>(texts.size()));
  FCaptions.reserve(static_cast<std::size_t>(texts.size()));
  // Both limits matter: text ending in a line break splits into one extra empty piece, which Count
  // keeps out, and a short text cannot be read past its end.
  for (qsizetype i = 0; i < lines->Count() && i < texts.size(); ++i) {
    const QString& text = texts[i];
    // Only the first equals sign separates, so "7=a=b" gives identifier "7" and caption "a=b".
    const qsizetype equals = text.indexOf(u'=');
    FIDs.push_back(equals < 0 ? text : text.left(equals));
    FCaptions.push_back(equals < 0 ? QString() : text.mid(equals + 1));
    FKeys.push_back(MakeSearchKey(FCaptions.back()));
  }
  // Lines "5=Umowa" and "9=Umowa" are shown as "Umowa (5)" and "Umowa (9)". Searching and sorting
  // still use the bare caption.
  QHash<QString, int> uses;
  for (const QString& caption : FCaptions)
    ++uses[caption];
  FShown.reserve(FCaptions.size());
  for (std::size_t i = 0; i < FCaptions.size(); ++i)
    FShown.push_back(uses.value(FCaptions[i]) > 1 ? u"%1 (%2)"_s.arg(FCaptions[i], FIDs[i])
                                                  : FCaptions[i]);
  FOrder = SortedByCaption(FCaptions);
}

// Sorting must be on for duplicates to be ignored and for Find to work, so both are set before
// anything is added.
TSelectedDataIDs::TSelectedDataIDs() {
  FIDs.SetSorted(true);
  FIDs.SetDuplicates(platform::TDuplicates::dupIgnore);
}

void TSelectedDataIDs::Add(const QString& id) {
  FIDs.Add(id);
}

void TSelectedDataIDs::Remove(const QString& id) {
  qsizetype index = 0;
  if (FIDs.Find(id, index))
    FIDs.Delete(index);
}

bool TSelectedDataIDs::Contains(const QString& id) const {
  qsizetype index = 0;
  return FIDs.Find(id, index);
}

std::vector<TDocsListItem> FilterDocsList(const TDocLines& lines, const QString& searchText,
                                          store::IPelvor_HistoryList* recent,
                                          const TSelectedDataIDs& selection) {
  // The search text goes through the same conversion as the captions, so the two can be compared
  // directly. An empty key matches every line.
  const QString key = MakeSearchKey(searchText);
  std::vector<TDocsListItem> items;
  for (const int i : lines.SortedOrder()) {
    if (!key.isEmpty() && !lines.SearchKey(i).contains(key))
      continue;
    if (recent != nullptr && !recent->Exists(lines.ID(i)))
      continue;
    items.push_back({lines.Shown(i), i, selection.Contains(lines.ID(i))});
  }
  return items;
}

// Selected identifiers that no line carries are left out, so the result may be shorter than the
// selection.
std::vector<TDocsListItem> CheckedDocsList(const TDocLines& lines,
                                           const TSelectedDataIDs& selection) {
  std::vector<TDocsListItem> items;
  if (selection.IsEmpty())
    return items;
  for (int i = 0; i < lines.Count(); ++i)
    if (selection.Contains(lines.ID(i)))
      items.push_back({lines.Shown(i), i, true});
  return items;
}

QString DocsTitleLine(const TDocsTitle& title) {
  QString text;
  if (!title.SearchText.trimmed().isEmpty())
    text = u'"' + title.SearchText + u"\" "_s;
  for (const QString& shortTitle : title.ShortTitles) {
    if (!text.isEmpty())
      text += u", "_s;
    text += shortTitle;
  }
  const TDocsPeriod& period = title.Period;
  // Two zeros mean that no period was chosen.
  if (period.start + period.end != 0) {
    if (!text.isEmpty())
      text += u',';
    // An end in 2999 or later counts as open, so the period of a document file, from 0 to 1
    // January 2999, prints no dates.
    const bool openEnded = period.end == 0 || !BeforeYear2999(period.end);
    if (!(period.start == 0 && openEnded)) {
      text += title.DateKind == 1 ? u" daty utworzenia"_s : u" daty modyfikacji"_s;
      if (period.start != 0)
        text += u" od: "_s + ShortDate(period.start);
      if (!openEnded)
        text += u" do: "_s + ShortDate(period.end);
    }
  }
  if (title.HasContext)
    text += u" dla: \""_s + title.ContextCaption + u'"';
  return text;
}

}  // namespace blankor::dialogs
