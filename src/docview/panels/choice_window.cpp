/*
 * Runs a dialog that narrows a list of lines by a typed phrase and returns the index of the chosen
 * one. SetItems decides between list and tree, so the caption mode, the tree flag and the control
 * must be set before it. Typing restarts Timer1, which calls Fill, and Fill rebuilds the rows
 * through FillList or FillTree. Each row carries its position in FItems under kLineRole, or -1
 * where it stands for no line, and SelectIndex reads that number rather than the row's own
 * position. The button and a double click both pass CanAccept before the dialog closes.
 */
#include "docview/panels/choice_window.h"

#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "docview/panels/choice_items.h"
#include "docview/panels/window_placement.h"

namespace blankor::docview {
namespace {

const QString kTooMany =
    QStringLiteral("Zbyt dużo wyników. Proszę o wydłużenie / zmianę szukanej frazy.");
const QString kTypePhrase = QStringLiteral("Proszę o wpisanie szukanej frazy");
constexpr int kLineRole = Qt::UserRole;

QTreeWidgetItem* FindByTag(QTreeWidgetItem* item, int tag) {
  if (item->data(0, kLineRole).toInt() == tag)
    return item;
  for (int i = 0; i < item->childCount(); ++i)
    if (QTreeWidgetItem* found = FindByTag(item->child(i), tag))
      return found;
  return nullptr;
}

}  // namespace

TFMOknoWyboru::TFMOknoWyboru(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  eSzukaj = new QLineEdit(this);
  top->addWidget(eSzukaj, 1);
  top->addWidget(new QLabel(QStringLiteral("< szukaj"), this));
  layout->addLayout(top);
  auto* body = new QWidget(this);
  auto* stack = new QStackedLayout(body);
  // With StackAll the layout hides no page by itself, so the show and hide calls in the Fill
  // methods decide what is visible.
  stack->setStackingMode(QStackedLayout::StackAll);
  ListBox = new core::TKemoLibFMXListBox(body);
  TreeView = new core::TKemoLIBFMXTreeView(body);
  TreeView->setHeaderHidden(true);
  // Focus stays out of the tree, and eventFilter hands it the navigation keys typed in the search
  // box.
  TreeView->setFocusPolicy(Qt::NoFocus);
  TreeView->hide();
  lInfo = new QLabel(body);
  QFont infoFont = lInfo->font();
  infoFont.setPixelSize(20);
  lInfo->setFont(infoFont);
  lInfo->setAlignment(Qt::AlignCenter);
  lInfo->setWordWrap(true);
  lInfo->hide();
  stack->addWidget(ListBox);
  stack->addWidget(TreeView);
  stack->addWidget(lInfo);
  layout->addWidget(body, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bOK = new QPushButton(QStringLiteral("Wybierz"), this);
  bOK->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Anuluj"), this);
  bottom->addWidget(bOK);
  bottom->addWidget(bCancel);
  layout->addLayout(bottom);
  resize(420, 360);
  setMinimumSize(bCancel->sizeHint().width() * 2 + 50, 150);

  Timer1.setSingleShot(true);
  // Each edit starts the single-shot timer anew, so the rows are rebuilt 250 ms after the last
  // key, not on each one.
  Timer1.setInterval(250);
  Timer2.setSingleShot(true);
  Timer2.setInterval(200);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, [this] {
    Timer1.setInterval(IntervalOrg);
    // Fill drops the old rows and with them the selection, so it has to run before SelectText.
    Fill();
    if (!FTextToSel.isEmpty())
      SelectText(FTextToSel);
  });
  core::GuardedConnect(&Timer2, &QTimer::timeout, this, &QDialog::accept);
  core::GuardedConnect(eSzukaj, &QLineEdit::textEdited, this, [this] { Timer1.start(); });
  core::GuardedConnect(bOK, &QPushButton::clicked, this, [this] { Accept(); });
  core::GuardedConnect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  core::GuardedConnect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { DoubleClick(); });
  core::GuardedConnect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { DoubleClick(); });
  // DoubleClick opens and closes groups itself; the built-in toggle would undo that.
  TreeView->setExpandsOnDoubleClick(false);
  eSzukaj->installEventFilter(this);
  TreeView->installEventFilter(this);
}

void TFMOknoWyboru::SetControl(std::optional<QRect> control, QWidget* form) {
  FControl = control;
  FForm = form;
}

QString TFMOknoWyboru::ShownPart(int index) const {
  return ChoiceShownPart(FItems[index], FCaption_Value);
}

void TFMOknoWyboru::SetItems(const QStringList& items) {
  FItems = items;
  // Fixed here for these items: a later SetUseTreeView has no effect until SetItems runs again.
  FTreeMode = FUseTreeView && ChoiceTreeMode(FItems, FCaption_Value);
  IntervalOrg = Timer1.interval();
  Fill();
  UpdatePosition();
}

void TFMOknoWyboru::Fill() {
  const QString phrase = eSzukaj->text().trimmed().toUpper();
  if (FTreeMode)
    FillTree(phrase);
  else
    FillList(phrase);
}

void TFMOknoWyboru::ShowTooMany(bool phraseTyped) {
  lInfo->setText(phraseTyped ? kTooMany : kTypePhrase);
  lInfo->show();
}

void TFMOknoWyboru::FillList(const QString& phrase) {
  ListBox->clear();
  int added = 0;
  for (int i = 0; i < FItems.size(); ++i) {
    const QString shown = ShownPart(i);
    if (!phrase.isEmpty() && !shown.toUpper().contains(phrase))
      continue;
    // Match 1001 ends the loop, so 1000 matches are still listed and 1001 give only the message.
    if (++added > kChoiceMaxResults)
      break;
    auto* item = new QListWidgetItem(shown, ListBox);
    item->setData(kLineRole, i);
  }
  if (added > kChoiceMaxResults) {
    ListBox->clear();
    ShowTooMany(!phrase.isEmpty());
  } else {
    lInfo->hide();
  }
  ListBox->show();
  TreeView->clear();
  TreeView->hide();
}

void TFMOknoWyboru::FillTree(const QString& phrase) {
  const TChoiceTree tree = ChoiceTree(FItems, FCaption_Value, phrase);
  TreeView->clear();
  if (tree.Matches > kChoiceMaxResults) {
    ListBox->clear();
    auto* item = new QListWidgetItem(!phrase.isEmpty() ? kTooMany : kTypePhrase, ListBox);
    // The message is a row of the list, and -1 keeps SelectIndex and CanAccept from taking it for
    // a line.
    item->setData(kLineRole, -1);
    ListBox->show();
    TreeView->hide();
    return;
  }
  const std::function<void(const std::vector<TChoiceNode>&, QTreeWidgetItem*)> add =
      [&](const std::vector<TChoiceNode>& nodes, QTreeWidgetItem* parent) {
        for (const TChoiceNode& node : nodes) {
          auto* item =
              parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
          item->setText(0, node.Text);
          item->setData(0, kLineRole, node.Line);
          add(node.Children, item);
        }
      };
  add(tree.Roots, nullptr);
  // Matches may lie deep under groups, so a search opens them all; without a phrase the tree stays
  // folded.
  if (!phrase.isEmpty())
    TreeView->expandAll();
  lInfo->hide();
  TreeView->show();
  ListBox->clear();
  ListBox->hide();
}

int TFMOknoWyboru::SelectIndex() const {
  // isHidden reports only an explicit hide, so this still works after exec has closed the dialog.
  // In tree mode a hidden tree means that the list holds the message row, and the list is read
  // instead.
  if (FTreeMode && !TreeView->isHidden()) {
    const QTreeWidgetItem* item = TreeView->currentItem();
    return item != nullptr && item->isSelected() ? item->data(0, kLineRole).toInt() : -1;
  }
  const QListWidgetItem* item = ListBox->currentItem();
  return item != nullptr && item->isSelected() ? item->data(kLineRole).toInt() : -1;
}

void TFMOknoWyboru::SelectText(const QString& AText) {
  // A new text is only noted here; Timer1 calls back with it after the rows are filled.
  if (AText != FTextToSel) {
    FTextToSel = AText;
    Timer1.start();
    return;
  }
  FTextToSel.clear();
  int index = -1;
  for (int i = 0; i < FItems.size() && index < 0; ++i)
    if (ShownPart(i).trimmed().compare(AText, Qt::CaseInsensitive) == 0)
      index = i;
  for (int i = 0; i < FItems.size() && index < 0; ++i)
    if (FItems[i].compare(AText, Qt::CaseInsensitive) == 0)
      index = i;
  if (index < 0)
    return;
  if (FTreeMode) {
    // Rows are matched by line index, since nesting and filtering shift their positions against
    // FItems.
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
      if (QTreeWidgetItem* item = FindByTag(TreeView->topLevelItem(i), index)) {
        TreeView->setCurrentItem(item);
        return;
      }
    return;
  }
  for (int i = 0; i < ListBox->count(); ++i)
    if (ListBox->item(i)->data(kLineRole).toInt() == index) {
      ListBox->setCurrentRow(i);
      return;
    }
}

// A node with children can be chosen only if the half of its line that is not shown has text: with
// Caption_Value, "Fruit=F1" can be chosen and "Fruit" only groups. Leaves and list rows need just
// a valid index.
bool TFMOknoWyboru::CanAccept() const {
  const int index = SelectIndex();
  if (index < 0)
    return false;
  if (!FTreeMode)
    return true;
  const QTreeWidgetItem* item = TreeView->currentItem();
  if (item == nullptr || item->childCount() == 0)
    return true;
  const QString& line = FItems[index];
  return FCaption_Value ? !ChoiceValuePart(line).isEmpty() : !ChoiceNamePart(line).isEmpty();
}

void TFMOknoWyboru::Accept() {
  if (CanAccept())
    accept();
}

void TFMOknoWyboru::DoubleClick() {
  if (CanAccept()) {
    Timer2.start();
    return;
  }
  // A group that may not be chosen folds or unfolds instead.
  if (QTreeWidgetItem* item = FTreeMode ? TreeView->currentItem() : nullptr)
    item->setExpanded(!item->isExpanded());
}

bool TFMOknoWyboru::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (watched == TreeView) {
    // Enter is consumed here, so it cannot reach the dialog and press the default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (QTreeWidgetItem* item = TreeView->currentItem())
        item->setExpanded(!item->isExpanded());
      return true;
    }
    return false;
  }
  // Plus and minus from the keypad go on to the tree or list; on the main keys they stay text for
  // the search box.
  const bool keypad = key->modifiers().testFlag(Qt::KeypadModifier);
  switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
      break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
      if (keypad)
        break;
      return false;
    default:
      return false;
  }
  QAbstractItemView* target =
      FTreeMode && !TreeView->isHidden() ? static_cast<QAbstractItemView*>(TreeView) : ListBox;
  const bool empty = FTreeMode ? TreeView->topLevelItemCount() == 0 : ListBox->count() == 0;
  // While no line is selected, the key only selects the first row, so a first Down does not skip
  // it.
  if (!empty && SelectIndex() < 0) {
    if (FTreeMode)
      TreeView->setCurrentItem(TreeView->topLevelItem(0));
    else
      ListBox->setCurrentRow(0);
    return true;
  }
  // Sent to the tree, the copy passes this filter again with watched == TreeView, gets false there
  // and is handled by the tree.
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
  QApplication::sendEvent(target, &copy);
  return true;
}

void TFMOknoWyboru::UpdatePosition() {
  // The flag stays set, so the window is placed once and does not jump on a later SetItems.
  if (FIsUpdatePosition || !FControl)
    return;
  FIsUpdatePosition = true;
  const QFontMetricsF metrics(ListBox->font());
  // A font height of 15 gives rows of 21 pixels.
  const int itemHeight = qRound(1.4 * metrics.height());
  for (int i = 0; i < ListBox->count(); ++i)
    ListBox->item(i)->setSizeHint(QSize(0, itemHeight));
  const QRect form = FForm != nullptr ? FForm->frameGeometry() : screen()->availableGeometry();
  move(PlaceBelowControl(size(), *FControl, form));
}

int ShowChoiceWindow(const QString& ACaption, QGraphicsItem* AControl, const QStringList& AItems,
                     const QString& ASelText) {
  auto window = std::make_unique<TFMOknoWyboru>(FormOfControl(AControl));
  window->SetCaption_Value(true);
  window->setWindowTitle(ACaption);
  window->SetControl(ItemScreenRect(AControl), FormOfControl(AControl));
  window->SetUseTreeView(true);
  window->SetItems(AItems);
  if (!ASelText.isEmpty())
    window->SelectText(ASelText);
  const bool accepted = window->exec() == QDialog::Accepted;
  return accepted ? window->SelectIndex() : -1;
}

}  // namespace blankor::docview
