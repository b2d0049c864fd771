// The forms the forms chooser offers with their check marks, and the rule
// by which its list shows them: the forms of the chosen section narrowed by
// the search text, the off-line switch and the recently opened forms.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "catalogue/forms_xjq_man_intf.h"
#include "docview/services/section_forms_tree.h"
#include "store/pelvor_db_intf.h"

namespace blankor::dialogs {

using modules::IFormParam_ver1_0;

struct TRFormsList {
  IntfPtr<IFormParam_ver1_0> FParam;
  bool Checked = false;
};

// Shared between the owner and the chooser: the chooser's check marks are
// the owner's.
using TFormsList = std::shared_ptr<std::vector<TRFormsList>>;

struct TFormsListFilter {
  QString SearchText;
  bool OnlyOffLine = false;
  // Set only while "Ostatnio otwierane" is checked and a profile is known.
  store::IPelvor_HistoryList* Recent = nullptr;
};

struct TFormsListItem {
  QString Text;
  // Into the forms list.
  int Index = -1;
};

// The items in the list's order (by text, as a Polish reader sorts). With a
// section, its forms that the forms list holds, hidden modules left out;
// without one every entry of the forms list.
std::vector<TFormsListItem> FilterFormsList(const std::vector<TRFormsList>& forms,
                                            const docview::TXJQSectionFormsTreeNode* section,
                                            const TFormsListFilter& filter);

// The section's place for the title line: the group itself is left out
// below the group level ("B / C" for C under B under "Wszystkie").
QString GetNodePath(const docview::TXJQSectionFormsTreeNode* node);

// Sorts texts the way the choosers' lists do.
bool ListTextLess(const QString& a, const QString& b);

}  // namespace blankor::dialogs
