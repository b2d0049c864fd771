/*
 * Builds the rows for one parent document's attachment kinds and keeps their counts consistent.
 * SetListaZalacznikow makes a TMainPanel per record and routes the row's OnChange to RowChanged,
 * which applies the choice groups, then the parent rule, and writes the counts into the records
 * before telling the owner. The rows work on the caller's records themselves, so the list must
 * outlive the frame and must not be resized while the frame exists.
 */
#include "dialogs/attachments_frame.h"

#include <algorithm>

#include <QLabel>
#include <QVBoxLayout>

#include "core/text/name_templates.h"
#include "platform/string_list.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

constexpr int kRowGap = 1;

QStringList ChoiceGroups(calc::IChildDocSpec& spec) {
  QStringList groups;
  for (int32_t index = 0; index < spec.ChoiceGroupCount(); ++index)
    groups.append(spec.GetChoiceGroups(index));
  return groups;
}

}  // namespace

TWyborZalacznikow_Frame::TWyborZalacznikow_Frame(QWidget* parent)
    : QWidget(parent),
      l_ParentDocCaption(new QLabel(u"-"_s)),
      Label1(new QLabel(u"załączniki:"_s)),
      Panel2(new QFrame) {
  QFont bold = l_ParentDocCaption->font();
  bold.setBold(true);
  l_ParentDocCaption->setFont(bold);
  l_ParentDocCaption->setWordWrap(true);
  l_ParentDocCaption->setTextFormat(Qt::PlainText);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* rows = new QVBoxLayout(Panel2);
  rows->setContentsMargins(2, 2, 2, 2);
  rows->setSpacing(kRowGap);
  // The labels and Panel2 were created without a parent; adding them to this layout makes them
  // children of the frame, which then deletes them.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(l_ParentDocCaption);
  layout->addWidget(Label1);
  layout->addWidget(Panel2);
}

// The destructor body runs before QWidget deletes the child rows, so their counts can still be
// read here. The caller's list must still exist too.
TWyborZalacznikow_Frame::~TWyborZalacznikow_Frame() {
  if (FListaZalacznikow)
    UpdateResult();
}

void TWyborZalacznikow_Frame::SetListaZalacznikow(TListaDokumentowDoZalaczenia& list) {
  FListaZalacznikow = &list;
  for (TRListaDokumentowDoZalaczenia& record : list) {
    // One-append applies only to a row that belongs to a conditional group. The aliases and
    // FOneAppend are read during this call, so setting them later does not rework existing rows.
    auto* row = new TMainPanel(record, FOneAppend && !record.ConditionalId.isEmpty(), Panel2);
    Panel2->layout()->addWidget(row);
    row->OnChange = [this](TMainPanel* changed) { RowChanged(changed); };
    FPanels.push_back(row);
  }
  ApplyAcceptedAliases();
  UpdateByParents();
  AlignLabels();
}

// A missing item leaves its label as it was: a text of one item replaces the caption and keeps
// "załączniki:".
void TWyborZalacznikow_Frame::SetCaption(const QString& commaText) {
  platform::TStringList items;
  items.SetCommaText(commaText);
  if (items.Count() > 0)
    l_ParentDocCaption->setText(items.Strings(0));
  if (items.Count() > 1)
    Label1->setText(items.Strings(1));
}

bool TWyborZalacznikow_Frame::IsAccepted(const QString& aliasMatrix) const {
  return std::any_of(FAcceptedChilds.begin(), FAcceptedChilds.end(), [&](const QString& alias) {
    return alias == aliasMatrix || core::MatchesNameTemplate(alias, aliasMatrix);
  });
}

// A row without a spec has no alias to test, so it is enabled only when the accepted list is
// empty.
void TWyborZalacznikow_Frame::ApplyAcceptedAliases() {
  for (TMainPanel* row : FPanels)
    row->SetRowEnabled(
        FAcceptedChilds.isEmpty() ||
        (row->R().ChildDocSpec && IsAccepted(row->R().ChildDocSpec->GetAliasMatrix())));
}

// With 2 used, a shown count of 3 gives 1 to add and a shown count of 0 gives -2.
void TWyborZalacznikow_Frame::UpdateResult() {
  for (TMainPanel* row : FPanels)
    row->R().FToAppendCount = row->PanelIlosci()->ShownCount() - row->R().UsedCount;
}

// Only a row with a count above 0 clears others, so lowering one to 0 leaves the rest alone. One
// shared group is enough: a change in a row of groups A and B clears a row of B and C.
void TWyborZalacznikow_Frame::UpdateByChoiceGroup(TMainPanel* changed) {
  calc::IChildDocSpec* spec = changed->R().ChildDocSpec.get();
  if (spec == nullptr || changed->PanelIlosci()->ShownCount() <= 0)
    return;
  const QStringList groups = ChoiceGroups(*spec);
  if (groups.isEmpty())
    return;
  for (TMainPanel* row : FPanels) {
    if (row == changed || !row->R().ChildDocSpec)
      continue;
    const QStringList others = ChoiceGroups(*row->R().ChildDocSpec);
    if (std::any_of(others.begin(), others.end(),
                    [&](const QString& group) { return groups.contains(group); }))
      row->PanelIlosci()->SetCount(0);
  }
}

void TWyborZalacznikow_Frame::UpdateByParents() {
  for (TMainPanel* row : FPanels) {
    calc::IChildDocSpec* spec = row->R().ChildDocSpec.get();
    if (spec == nullptr || spec->ParentsAliasesCount() <= 0)
      continue;
    // One other row with a count above 0 suffices as parent. Its alias matrix is the pattern, and
    // the aliases listed by the dependent row are the names tested against it.
    const bool parentChosen = std::any_of(FPanels.begin(), FPanels.end(), [&](TMainPanel* other) {
      if (other == row || !other->R().ChildDocSpec || other->PanelIlosci()->ShownCount() <= 0)
        return false;
      const QString pattern = other->R().ChildDocSpec->GetAliasMatrix();
      for (int32_t index = 0; index < spec->ParentsAliasesCount(); ++index)
        if (core::MatchesNameTemplate(spec->GetParentsAliases(index), pattern))
          return true;
      return false;
    });
    row->PanelIlosci()->SetChildLook(true);
    row->SetRowEnabled(parentChosen);
    if (!parentChosen)
      row->PanelIlosci()->SetCount(0);
  }
  AlignLabels();
}

// Takes two passes because the widest panel must be known first: widths 40, 64 and 52 start all
// three labels at 64.
void TWyborZalacznikow_Frame::AlignLabels() {
  int start = 0;
  for (TMainPanel* row : FPanels)
    start = std::max(start, row->PanelIlosci()->NaturalWidth());
  for (TMainPanel* row : FPanels)
    row->SetLabelStart(start);
}

// Choice groups go first, as they may zero a row that others need as parent. The results are
// written before OnChange so that the handler finds current numbers in the list, and again
// afterwards because it may have changed counts in this frame.
void TWyborZalacznikow_Frame::RowChanged(TMainPanel* row) {
  UpdateByChoiceGroup(row);
  UpdateByParents();
  UpdateResult();
  if (OnChange)
    OnChange(row);
  UpdateResult();
}

}  // namespace blankor::dialogs
