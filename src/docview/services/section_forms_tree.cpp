/*
 * Builds the chooser's tree from the catalogue in one pass over its forms. Each form goes into the
 * group of all forms, into either the current or the outdated one, and also into the test group if
 * it is a test version. AddForm records it on the group and descends through its sections,
 * creating nodes by name as they first appear and keeping siblings sorted.
 */
#include "docview/services/section_forms_tree.h"

#include <cmath>

#include <QLocale>

namespace blankor::docview {

using namespace Qt::StringLiterals;
using modules::IFormSection_ver1_0;

namespace {

using TSections = std::vector<IntfPtr<IFormSection_ver1_0>>;

// Entries the catalogue answers with null are left out, so callers can dereference every element.
TSections SectionsOf(IFormParam_ver1_0& form) {
  TSections sections;
  for (int32_t i = 0; i < form.GetSectionCount(); ++i)
    if (IntfPtr<IFormSection_ver1_0> section = form.Get_Sections(i))
      sections.push_back(std::move(section));
  return sections;
}

TSections SubSectionsOf(IFormSection_ver1_0& section) {
  TSections sections;
  for (int32_t i = 0; i < section.GetSubSectionCount(); ++i)
    if (IntfPtr<IFormSection_ver1_0> sub = section.Get_Subsections(i))
      sections.push_back(std::move(sub));
  return sections;
}

// The match is exact, while the sort order ignores letter case: "Vat" and "VAT" become two nodes
// that compare as equal.
TXJQSectionFormsTreeNode* ChildNamed(TXJQSectionFormsTreeNode& node, const QString& name) {
  for (qsizetype i = 0; i < node.NodeCount(); ++i)
    if (node.GetNodes(i)->Value().Section == name)
      return node.GetNodes(i);
  return nullptr;
}

// Lists the form on the node, then recurses. A form under section A with subsection B ends up on
// the group, on A and on B.
void AddForm(TXJQSectionFormsTreeNode& node, IFormParam_ver1_0* form, const TSections& sections) {
  TXJQSectionFormsTreeRec value = node.Value();
  value.AddFormParam(form);
  node.SetValue(value);
  for (const IntfPtr<IFormSection_ver1_0>& section : sections) {
    const QString name = section->GetName();
    TXJQSectionFormsTreeNode* child = ChildNamed(node, name);
    if (child == nullptr) {
      // The new child inherits the group's flags, but the copied form list must be emptied, or the
      // child would also show the forms of its parent's other sections.
      TXJQSectionFormsTreeRec template_ = node.Value();
      template_.Section = name;
      template_.FormsParam.clear();
      child = node.NewNode(template_);
    }
    AddForm(*child, form, SubSectionsOf(*section));
    node.Sort(TSectionFormTreeNodeComparer());
  }
}

bool IsCurrent(IFormParam_ver1_0& form, platform::TDateTime date) {
  if (!form.GetCurrent())
    return false;
  // With an end of 45000.0 and a date of 45000.6, both floor to 45000 and the form counts as
  // current; the raw values would make it outdated.
  const platform::TDateTime end = form.GetDateEnd();
  // Dates only: a form whose last day is today is still current.
  return end == 0 || std::floor(end) >= std::floor(date);
}

TXJQSectionFormsTreeRec Group(const QString& name, bool testVersion, bool current) {
  TXJQSectionFormsTreeRec value;
  value.TestVersion = testVersion;
  value.Current = current;
  value.Section = name;
  return value;
}

}  // namespace

IFormParam_ver1_0* TXJQSectionFormsTreeRec::GetFormParam(int32_t index) const {
  if (index < 0 || index >= FormParamCount())
    return nullptr;
  // The pointer is borrowed; the list entry keeps the reference.
  return FormsParam[static_cast<std::size_t>(index)].get();
}

const QCollator& TSectionFormTreeNodeComparer::Collator() {
  // Built once, with a fixed locale, so the order does not depend on the system's language.
  static const QCollator collator = [] {
    QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    polish.setCaseSensitivity(Qt::CaseInsensitive);
    return polish;
  }();
  return collator;
}

int TSectionFormTreeNodeComparer::Compare(const QString& a, const QString& b) {
  return Collator().compare(a, b);
}

int TSectionFormTreeNodeComparer::operator()(const TXJQSectionFormsTreeNode& a,
                                             const TXJQSectionFormsTreeNode& b) const {
  return Compare(a.Value().Section, b.Value().Section);
}

std::unique_ptr<TXJQSectionFormsTreeNode> CreateSectionFormsTree(
    IMainFormXJQMan_ver1_0* AFormsManager, bool& AOnlineExists, platform::TDateTime ADate) {
  auto root = std::make_unique<TXJQSectionFormsTreeNode>();
  root->SetValue(Group(u"Formularze"_s, false, true));
  TXJQSectionFormsTreeNode* all = root->NewNode(Group(u"Wszystkie"_s, false, true));
  TXJQSectionFormsTreeNode* current = root->NewNode(Group(u"Najaktualniejsze"_s, false, true));
  TXJQSectionFormsTreeNode* outdated = root->NewNode(Group(u"Nieaktualne"_s, false, false));
  TXJQSectionFormsTreeNode* test = root->NewNode(Group(u"Testowe"_s, true, false));
  // Set before the null check, so a missing manager yields four empty groups and a defined answer.
  AOnlineExists = false;
  if (AFormsManager == nullptr)
    return root;
  for (int32_t i = 0; i < AFormsManager->GetFormCount(); ++i) {
    const IntfPtr<IFormParam_ver1_0> form = AFormsManager->Get_Forms(i);
    if (!form)
      continue;
    const TSections sections = SectionsOf(*form);
    // AddForm runs on the groups and not on the root, whose own form list therefore stays empty.
    AddForm(*all, form.get(), sections);
    AddForm(IsCurrent(*form, ADate) ? *current : *outdated, form.get(), sections);
    if (form->GetTestVersion())
      AddForm(*test, form.get(), sections);
    if (!form->GetOffLine())
      AOnlineExists = true;
  }
  return root;
}

}  // namespace blankor::docview
