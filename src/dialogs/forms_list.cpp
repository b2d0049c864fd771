/*
 * Turns the forms list into the rows a chooser shows. FilterFormsList takes either the whole list
 * or the forms of one section, drops what the filter rejects and sorts the remaining titles. Each
 * row carries its index into the forms list, so the caller finds the entry and its check mark
 * again after sorting. GetNodePath builds a section's caption from its place in the tree.
 */
#include "dialogs/forms_list.h"

#include <algorithm>
#include <map>

#include "dialogs/search_key.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;
using docview::TXJQSectionFormsTreeNode;

namespace {

int Depth(const TXJQSectionFormsTreeNode* node) {
  int depth = 0;
  for (const TXJQSectionFormsTreeNode* up = node->ParentNode(); up != nullptr;
       up = up->ParentNode())
    ++depth;
  return depth;
}

// The first index of each symbol, letter case aside.
std::map<QString, int> SymbolIndexes(const std::vector<TRFormsList>& forms) {
  // A duplicate symbol keeps its first index, since emplace leaves an existing key alone; entries
  // without a form are skipped.
  std::map<QString, int> indexes;
  for (int i = 0; i < static_cast<int>(forms.size()); ++i)
    if (forms[i].FParam)
      indexes.emplace(forms[i].FParam->GetSymbol().toCaseFolded(), i);
  return indexes;
}

bool PassesOffLine(IFormParam_ver1_0& form, const TFormsListFilter& filter) {
  return !filter.OnlyOffLine || form.GetOffLine();
}

void SortItems(std::vector<TFormsListItem>& items) {
  // Rows with equal texts keep the order in which they were added.
  std::stable_sort(items.begin(), items.end(),
                   [](const TFormsListItem& a, const TFormsListItem& b) {
                     return ListTextLess(a.Text, b.Text);
                   });
}

}  // namespace

bool ListTextLess(const QString& a, const QString& b) {
  return docview::TSectionFormTreeNodeComparer::Compare(a, b) < 0;
}

std::vector<TFormsListItem> FilterFormsList(const std::vector<TRFormsList>& forms,
                                            const TXJQSectionFormsTreeNode* section,
                                            const TFormsListFilter& filter) {
  const QString key = MakeSearchKey(filter.SearchText.trimmed());
  std::vector<TFormsListItem> items;
  if (section == nullptr) {
    for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
      IFormParam_ver1_0* form = forms[i].FParam.get();
      if (form == nullptr || !PassesOffLine(*form, filter))
        continue;
      const QString title = form->GetTitle();
      if (MatchesSearchKey(key, title))
        items.push_back({title, i});
    }
  } else {
    // A section's forms are matched to the list by case-folded symbol, through a map built once; a
    // form the list lacks yields no row.
    const std::map<QString, int> indexes = SymbolIndexes(forms);
    for (const IntfPtr<IFormParam_ver1_0>& form : section->Value().FormsParam) {
      if (form->GetHiddenModule() || !PassesOffLine(*form, filter))
        continue;
      const QString title = form->GetTitle();
      if (!MatchesSearchKey(key, title))
        continue;
      const QString symbol = form->GetSymbol();
      const auto found = indexes.find(symbol.toCaseFolded());
      if (found == indexes.end())
        continue;
      if (filter.Recent != nullptr && !filter.Recent->Exists(symbol))
        continue;
      items.push_back({title, found->second});
    }
  }
  SortItems(items);
  return items;
}

QString GetNodePath(const TXJQSectionFormsTreeNode* node) {
  if (node == nullptr || node->ParentNode() == nullptr)
    return {};
  // Depth counts ancestors: with the root, "Wszystkie", B and C in a line, C has depth 3 and gives
  // "B / C", while B at depth 2 and the group at depth 1 give only their own name.
  if (Depth(node) <= 2)
    return node->Value().Section;
  return GetNodePath(node->ParentNode()) + u" / "_s + node->Value().Section;
}

}  // namespace blankor::dialogs
