// The tree in which the forms chooser shows the catalogue: four fixed groups
// (all, current, outdated and test forms), each divided by the sections the
// forms' catalogue entries name. Every node lists the forms at or below it,
// so the chooser lists a node's forms without walking the tree.
#pragma once

#include <memory>
#include <vector>

#include <QCollator>
#include <QString>

#include <blankor/intf_ptr.h>

#include "core/objects/trees.h"
#include "docview/services/catalogue_services.h"
#include "platform/date_time.h"

namespace blankor::docview {

struct TXJQSectionFormsTreeRec {
  bool TestVersion = false;
  bool Current = false;
  QString Section;
  std::vector<IntfPtr<IFormParam_ver1_0>> FormsParam;

  void AddFormParam(IFormParam_ver1_0* AFormParam) { FormsParam.emplace_back(AFormParam); }
  int32_t FormParamCount() const { return static_cast<int32_t>(FormsParam.size()); }
  // Null outside the list.
  IFormParam_ver1_0* GetFormParam(int32_t index) const;
};

using TXJQSectionFormsTreeNode = core::TXJQTreeGenericValueNode<TXJQSectionFormsTreeRec>;

// Orders nodes by their section texts as a Polish reader does ("ł" after
// "l", "ś" after "s"), letter case aside.
class TSectionFormTreeNodeComparer {
 public:
  int operator()(const TXJQSectionFormsTreeNode& a, const TXJQSectionFormsTreeNode& b) const;
  static int Compare(const QString& a, const QString& b);
  static const QCollator& Collator();
};

// The root "Formularze" with the groups "Wszystkie", "Najaktualniejsze",
// "Nieaktualne" and "Testowe". A form is current when its entry says so and
// its end date is unset or not before `ADate`. `AOnlineExists` tells whether
// some form is not available off-line.
std::unique_ptr<TXJQSectionFormsTreeNode> CreateSectionFormsTree(
    IMainFormXJQMan_ver1_0* AFormsManager, bool& AOnlineExists, platform::TDateTime ADate);

}  // namespace blankor::docview
