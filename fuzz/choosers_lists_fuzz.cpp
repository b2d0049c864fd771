// What the choosers read from outside: the document lines of a store index
// (damaged store files included), the context lists of a card-file driver
// as comma text, and typed search texts. The lines keep their identifiers
// and names, their order sorts every line once, a search shows only lines
// whose key holds the search key, and a search key is its own key.
#include <algorithm>

#include "core/objects/string_list_intf.h"
#include "dialogs/context_bar.h"
#include "dialogs/docs_list.h"
#include "dialogs/search_key.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

void CheckSearchKey(const QString& text) {
  const QString key = dialogs::MakeSearchKey(text);
  Require(dialogs::MakeSearchKey(key) == key, "a search key is its own key", text);
}

void CheckDocLines(const QString& text, const QString& search) {
  IntfPtr<core::TStringList_> list(core::New<core::TStringList_>());
  list->List().SetText(text);
  const dialogs::TDocLines lines(list.get());
  Require(lines.Count() == list->List().Count(), "every line is read", text);
  for (int i = 0; i < lines.Count(); ++i) {
    const QString& line = list->List().Strings(i);
    const QString joined =
        line.contains(u'=') ? lines.ID(i) + u'=' + lines.Caption(i) : lines.ID(i);
    Require(joined == line, "a line keeps its identifier and name", line);
  }
  std::vector<int> order = lines.SortedOrder();
  std::sort(order.begin(), order.end());
  for (int i = 0; i < static_cast<int>(order.size()); ++i)
    Require(order[static_cast<std::size_t>(i)] == i, "the order holds every line once", text);

  dialogs::TSelectedDataIDs selection;
  if (lines.Count() > 0)
    selection.Add(lines.ID(0));
  const QString key = dialogs::MakeSearchKey(search);
  const std::vector<dialogs::TDocsListItem> items =
      dialogs::FilterDocsList(lines, search, nullptr, selection);
  for (const dialogs::TDocsListItem& item : items) {
    Require(lines.SearchKey(item.Index).contains(key), "only matching lines are listed", search);
    Require(item.Checked == selection.Contains(lines.ID(item.Index)), "marks follow the selection");
  }
  if (key.isEmpty())
    Require(static_cast<int>(items.size()) == lines.Count(), "no key lists every line", search);
}

void CheckFirstContext(const QString& commaText) {
  platform::TStringList items;
  items.SetStrictDelimiter(true);
  items.SetDelimitedText(commaText);
  const QString first = dialogs::FirstContextOf(commaText);
  Require(items.Count() == 0 ? first.isEmpty() : first == items.Strings(0),
          "the first context is the first item", commaText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString search = input.Text();
  const QString context = input.Text();
  const QString lines = input.RestText();
  CheckSearchKey(search);
  CheckSearchKey(lines);
  CheckFirstContext(context);
  CheckDocLines(lines, search);
  return 0;
}
