// The saved-documents chooser's lists without their widgets: the document
// lines of the store index, the selection of checked documents, the rule by
// which the middle list shows the lines, and its title line.
#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/string_list_intf.h>

#include "dialogs/date_periods.h"
#include "platform/string_list.h"
#include "store/pelvor_db_intf.h"

namespace blankor::dialogs {

// "identifier=name" lines, as the store index gives them, with what every
// keystroke of a search needs made once: the captions' search keys and the
// list's order.
class TDocLines {
 public:
  TDocLines() = default;
  explicit TDocLines(IStringList* lines);

  int Count() const { return static_cast<int>(FIDs.size()); }
  const QString& ID(int index) const { return FIDs[static_cast<std::size_t>(index)]; }
  // The name part; empty for a line without one.
  const QString& Caption(int index) const { return FCaptions[static_cast<std::size_t>(index)]; }
  // The caption as listed: one that several lines share carries the
  // document's identifier, so that the documents can be told apart.
  const QString& Shown(int index) const { return FShown[static_cast<std::size_t>(index)]; }
  const QString& SearchKey(int index) const { return FKeys[static_cast<std::size_t>(index)]; }
  // The line indexes by caption, as a Polish reader sorts.
  const std::vector<int>& SortedOrder() const { return FOrder; }

 private:
  std::vector<QString> FIDs;
  std::vector<QString> FCaptions;
  std::vector<QString> FShown;
  std::vector<QString> FKeys;
  std::vector<int> FOrder;
};

// The identifiers of the checked documents, sorted, each once.
class TSelectedDataIDs {
 public:
  TSelectedDataIDs();

  void Add(const QString& id);
  void Remove(const QString& id);
  bool Contains(const QString& id) const;
  void Clear() { FIDs.Clear(); }
  int Count() const { return static_cast<int>(FIDs.Count()); }
  bool IsEmpty() const { return FIDs.Count() == 0; }
  const QString& ID(int index) const { return FIDs.Strings(index); }

 private:
  platform::TStringList FIDs;
};

struct TDocsListItem {
  QString Text;
  // Into the document lines.
  int Index = -1;
  bool Checked = false;
};

// The lines whose captions match the search text (and, with `recent`, that
// were opened lately), in the sorted order.
std::vector<TDocsListItem> FilterDocsList(const TDocLines& lines, const QString& searchText,
                                          store::IPelvor_HistoryList* recent,
                                          const TSelectedDataIDs& selection);

// Every selected line, in the lines' order.
std::vector<TDocsListItem> CheckedDocsList(const TDocLines& lines,
                                           const TSelectedDataIDs& selection);

struct TDocsTitle {
  QString SearchText;
  QStringList ShortTitles;
  TDocsPeriod Period;
  // 1 creation dates, 2 modification dates.
  uint8_t DateKind = 1;
  // Empty for no context.
  QString ContextCaption;
  bool HasContext = false;
};

QString DocsTitleLine(const TDocsTitle& title);

}  // namespace blankor::dialogs
