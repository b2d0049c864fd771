/*
 * Shows a list narrowed by a typed phrase, from which one entry is picked or several are ticked.
 * Typing starts Timer1, whose timeout calls UpdateListBox; that asks the search functions for the
 * matching positions and rebuilds the rows, letting the derived window finish each one through
 * FillItem. Callers name entries by their position in FStrings, never by row. The button leads to
 * the derived window's OKClick, which reads FIsModal to decide how to end.
 */
#include "core/ui/list_box_forms.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/ui/list_search.h"

namespace blankor::core {
namespace {

// Row numbers change with filtering and sorting, so each row stores its entry's position: with
// only entry 7 shown, row 0 holds 7.
constexpr int kPositionRole = Qt::UserRole + 1;
const QColor kReadOnlyListColour(0xDC, 0xDC, 0xDC);

}  // namespace

TKemoLIBSearchListForm::TKemoLIBSearchListForm(QWidget* owner, bool ignorePunctuation)
    : QDialog(owner, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      FIgnorePunctuation(ignorePunctuation) {
  resize(400, 228);
  setMinimumSize(400, 200);
  FindPanel = new QWidget(this);
  auto* find = new QHBoxLayout(FindPanel);
  find->setContentsMargins(6, 4, 6, 4);
  FindLabel = new QLabel(QStringLiteral(" Wpisz szukaną frazę:"), FindPanel);
  FindEdit = new QLineEdit(FindPanel);
  bOK = new QPushButton(QStringLiteral("Wybierz"), FindPanel);
  find->addWidget(FindLabel);
  find->addWidget(FindEdit, 1);
  find->addWidget(bOK);
  ListBox = new QListWidget(this);
  InfoPanel = new QWidget(this);
  InfoPanel->setMinimumHeight(41);
  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->addWidget(ListBox);
  Splitter->addWidget(InfoPanel);
  Splitter->setHandleWidth(3);
  Splitter->setStretchFactor(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FindPanel);
  layout->addWidget(Splitter, 1);
  Timer1.setInterval(300);
  Timer1.setSingleShot(true);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, [this] { UpdateListBox(); });
  core::GuardedConnect(FindEdit, &QLineEdit::textChanged, this, [this] {
    // isVisibleTo gives the panel's own state even before the window is shown. Each change of the
    // text restarts the 300 ms, so a word typed without a pause rebuilds the list once.
    if (FindPanel->isVisibleTo(this))
      Timer1.start();
  });
  core::GuardedConnect(bOK, &QPushButton::clicked, this, [this] { OKClick(); });
  FindEdit->installEventFilter(this);
  FindEdit->setFocus();
}

bool TKemoLIBSearchListForm::FindPanelVisible() const {
  return FindPanel->isVisibleTo(this);
}

void TKemoLIBSearchListForm::SetFindPanelVisible(bool visible) {
  FindPanel->setVisible(visible);
  // Showing the panel builds the search texts and hiding it drops them; the rows stay as they are
  // until UpdateListBox runs.
  FFindStrings = visible ? SearchTexts(FStrings, FIgnorePunctuation) : QStringList();
}

bool TKemoLIBSearchListForm::InfoPanelVisible() const {
  return InfoPanel->isVisibleTo(this);
}

// The splitter's handle goes with the panel.
void TKemoLIBSearchListForm::SetInfoPanelVisible(bool visible) {
  InfoPanel->setVisible(visible);
}

void TKemoLIBSearchListForm::SetStrings(const QStringList* strings) {
  FStrings = strings != nullptr ? *strings : QStringList();
  UpdateListBox();
}

bool TKemoLIBSearchListForm::SortedList() const {
  return ListBox->isSortingEnabled();
}

void TKemoLIBSearchListForm::SetSortedList(bool sorted) {
  ListBox->setSortingEnabled(sorted);
  // Enabled sorting also puts later rows in order as they are added. Switching it off leaves the
  // present rows where they stand.
  if (sorted)
    ListBox->sortItems();
}

void TKemoLIBSearchListForm::SetReadOnly(bool readOnly) {
  FReadOnly = readOnly;
  QPalette colours = ListBox->palette();
  // Leaving read-only takes the application's base colour, not one the list may have had before.
  colours.setColor(QPalette::Base,
                   readOnly ? kReadOnlyListColour : QApplication::palette().color(QPalette::Base));
  ListBox->setPalette(colours);
  bOK->setEnabled(!readOnly);
}

void TKemoLIBSearchListForm::Clear() {
  FStrings.clear();
  FFindStrings.clear();
}

int TKemoLIBSearchListForm::ShowModal() {
  // OKClick reads this flag while exec runs its event loop, so it is set before and cleared after.
  FIsModal = true;
  const int result = exec();
  FIsModal = false;
  return result;
}

// The cache holds one search text per entry while the search panel shows.
void TKemoLIBSearchListForm::UpdateListBox() {
  // A direct call also covers a search that is still waiting, so the pending timeout is dropped.
  Timer1.stop();
  const bool searching = FindPanel->isVisibleTo(this) && !FindEdit->text().isEmpty();
  if (FindPanel->isVisibleTo(this) &&
      (FFindStrings.isEmpty() || FFindStrings.size() != FStrings.size()))
    FFindStrings = SearchTexts(FStrings, FIgnorePunctuation);
  ListBox->setUpdatesEnabled(false);
  // The current row goes too, so a selection does not survive a rebuild.
  ListBox->clear();
  QList<int> shown;
  if (searching) {
    shown = MatchingEntries(FFindStrings, FindEdit->text(), FIgnorePunctuation);
  } else {
    for (int i = 0; i < FStrings.size(); ++i)
      shown << i;
  }
  for (const int position : shown) {
    auto* item = new QListWidgetItem(ShownText(FStrings[position]));
    // The item is filled before it joins the list: until then it emits no itemChanged, which the
    // check-list window would handle as a changed tick.
    item->setData(kPositionRole, position);
    FillItem(*item, position);
    ListBox->addItem(item);
  }
  ListBox->setUpdatesEnabled(true);
}

int TKemoLIBSearchListForm::Position(const QListWidgetItem* item) {
  return item != nullptr ? item->data(kPositionRole).toInt() : -1;
}

bool TKemoLIBSearchListForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FindEdit && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsListMovementKey(key->key())) {
      // Home and End thus move the list, not the text cursor. The list gets a copy, and returning
      // true keeps the original from the field.
      QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
      QApplication::sendEvent(ListBox, &copy);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Esc closes the window anywhere in it; Enter is left to the fields and to
// the windows that pick with it.
void TKemoLIBSearchListForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // QDialog would click its default button on these keys.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    return;
  QDialog::keyPressEvent(event);
}

TKemoLIBListBoxForm::TKemoLIBListBoxForm(QWidget* owner) : TKemoLIBSearchListForm(owner, false) {
  bOK->setDefault(true);
  core::GuardedConnect(ListBox, &QListWidget::itemDoubleClicked, this, [this] {
    // A read-only list ignores the double click quietly, whereas OKClick would beep.
    if (!FReadOnly)
      OKClick();
  });
}

int TKemoLIBListBoxForm::ItemIndex() const {
  return Position(ListBox->currentItem());
}

// Looks for the position, not the row: with entries 2 and 5 shown in that order, 5 selects row 1.
// An entry that is filtered out or out of range leaves the current row as it is.
void TKemoLIBListBoxForm::SetItemIndex(int index) {
  for (int row = 0; row < ListBox->count(); ++row)
    if (Position(ListBox->item(row)) == index) {
      ListBox->setCurrentRow(row);
      return;
    }
}

void TKemoLIBListBoxForm::FillItem(QListWidgetItem&, int) {}

// Return picks the selected row from the list or the search field alike.
void TKemoLIBListBoxForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OKClick();
    return;
  }
  TKemoLIBSearchListForm::keyPressEvent(event);
}

// Nothing chosen, or nothing to be chosen: the window stays with a beep.
void TKemoLIBListBoxForm::OKClick() {
  if (ListBox->currentItem() == nullptr || FReadOnly) {
    QApplication::beep();
    return;
  }
  // The handler runs before the window closes, so it can still ask for ItemIndex.
  if (FOnOK)
    FOnOK(this);
  if (FIsModal)
    accept();
  else
    close();
}

TKemoLIBCheckListBoxForm::TKemoLIBCheckListBoxForm(QWidget* owner)
    : TKemoLIBSearchListForm(owner, true) {
  core::GuardedConnect(ListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    SetChecked(Position(item), item->checkState() == Qt::Checked);
  });
}

void TKemoLIBCheckListBoxForm::SetStrings(const QStringList* strings) {
  // Resized first because the base call rebuilds the rows, and FillItem reads these marks. Going
  // from 3 entries to 5 adds two unticked ones; going to 2 drops the third mark.
  FCheckeds.resize(strings != nullptr ? static_cast<size_t>(strings->size()) : 0, false);
  TKemoLIBSearchListForm::SetStrings(strings);
}

// Answers for entries hidden by a search too; a position out of range counts as unticked.
bool TKemoLIBCheckListBoxForm::GetChecked(int index) const {
  return index >= 0 && static_cast<size_t>(index) < FCheckeds.size() && FCheckeds[index];
}

void TKemoLIBCheckListBoxForm::SetChecked(int index, bool checked) {
  if (index < 0 || static_cast<size_t>(index) >= FCheckeds.size())
    return;
  FCheckeds[index] = checked;
  for (int row = 0; row < ListBox->count(); ++row) {
    QListWidgetItem* item = ListBox->item(row);
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    // setCheckState emits itemChanged, which calls SetChecked again; by then the state matches, so
    // the inner call changes nothing and the recursion ends.
    if (Position(item) == index && item->checkState() != state)
      item->setCheckState(state);
  }
}

// Takes the tick from FCheckeds, so marks outlast a search that hid their rows.
void TKemoLIBCheckListBoxForm::FillItem(QListWidgetItem& item, int position) {
  item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
  item.setCheckState(GetChecked(position) ? Qt::Checked : Qt::Unchecked);
}

void TKemoLIBCheckListBoxForm::OKClick() {
  if (FIsModal)
    accept();
}

}  // namespace blankor::core
