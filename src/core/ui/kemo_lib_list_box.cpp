/*
 * Lets the user rename list items in place and keeps list and tree rows as wide as their texts
 * need. Opening an edit arms a one-tick timer, then lays a line edit over the current item; the
 * editor's keys, a focus loss or a row change lead back to CloseEdit, which writes the text to
 * whichever item is current. Measured widths only grow and reach the delegate through the item
 * width chosen on resize. The tree instead sizes its single column from its visible texts.
 */
#include "core/ui/kemo_lib_list_box.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QtMath>

#include "core/app/guarded_connect.h"

namespace blankor::core {
namespace {

constexpr qint64 kLongPressMs = 350;
// How far each level of the tree stands in from its parent.
constexpr int kTreeIndent = 19;

// Gives every item the list's item width while it has one.
class TItemWidthDelegate : public QStyledItemDelegate {
 public:
  explicit TItemWidthDelegate(TKemoLibFMXListBox* list) : QStyledItemDelegate(list), FList(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (FList->ItemWidth() > 0)
      size.setWidth(FList->ItemWidth());
    return size;
  }

 private:
  TKemoLibFMXListBox* FList;
};

// The widest text of an item and its subtree, each at its level; only the
// children of expanded items show.
int WidestText(const QTreeWidgetItem& item, int level, const QFontMetrics& metrics) {
  // Top items count as level 1, so a 100 pixel text needs 100 + 19 + 20 = 139 there and 158 one
  // level down.
  int widest = metrics.horizontalAdvance(item.text(0)) + level * kTreeIndent + 20;
  if (item.isExpanded())
    for (int child = 0; child < item.childCount(); ++child)
      widest = std::max(widest, WidestText(*item.child(child), level + 1, metrics));
  return widest;
}

}  // namespace

// As a child of the viewport, the editor can use visualItemRect's coordinates unchanged.
TMainEdit::TMainEdit(TKemoLibFMXListBox* owner) : QLineEdit(owner->viewport()), FOwner(owner) {
  hide();
}

// Tab would move the focus before the key handling sees it.
bool TMainEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

void TMainEdit::keyPressEvent(QKeyEvent* event) {
  QListWidgetItem* item = FOwner->currentItem();
  switch (event->key()) {
    case Qt::Key_Space:
      // Space toggles the check box only while the whole text is selected, as it is right after
      // opening; otherwise it types a space.
      if (FOwner->Checkable(item) && selectedText() == text()) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
      }
      break;
    case Qt::Key_Escape:
      if (FOwner->CloseEdit(false)) {
        FOwner->setFocus();
        return;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FOwner->CloseEdit(true);
      FOwner->setFocus();
      return;
    case Qt::Key_Tab:
    case Qt::Key_Down:
    case Qt::Key_Up: {
      // Taken before the edit closes. From row 2, Up gives 1 and Tab or Down give 3; a row outside
      // the list leaves the key to QLineEdit.
      const int next = FOwner->currentRow() + (event->key() == Qt::Key_Up ? -1 : 1);
      FOwner->CloseEdit(true);
      if (next >= 0 && next < FOwner->count()) {
        FOwner->SetItemIndex(next);
        // In always-edit mode SetItemIndex has already armed the timer, so this second call opens
        // the editor at once; in plain edit mode it arms the timer.
        FOwner->OpenEdit();
        return;
      }
      break;
    }
    default:
      break;
  }
  QLineEdit::keyPressEvent(event);
}

TKemoLibFMXListBox::TKemoLibFMXListBox(QWidget* owner)
    : QListWidget(owner), FCanFocusOrg(focusPolicy()) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setItemDelegate(new TItemWidthDelegate(this));
  // The owner fills the list right after making it; the first tick sizes
  // the items to what it put in.
  FTimerStart = std::make_unique<QTimer>();
  FTimerStart->setSingleShot(true);
  FTimerStart->setInterval(1);
  core::GuardedConnect(FTimerStart.get(), &QTimer::timeout, this, [this] {
    // The timer is still emitting its signal here, so it is released and deleted later instead of
    // being destroyed on the spot.
    FTimerStart.release()->deleteLater();
    MeasureItems();
    // A resize to the same size makes resizeEvent apply the widths just measured.
    QResizeEvent resize(size(), size());
    resizeEvent(&resize);
  });
  FTimerStart->start();
}

void TKemoLibFMXListBox::SetFont(const QFont& newFont) {
  setFont(newFont);
  int widest = 0;
  for (int row = 0; row < count(); ++row)
    widest = std::max(widest, fontMetrics().horizontalAdvance(item(row)->text()));
  // An empty list, or one with only empty texts, leaves the item width as it is.
  if (widest > 0)
    SetItemWidth(widest);
}

void TKemoLibFMXListBox::SetItemWidth(int width) {
  if (width == FItemWidth)
    return;
  FItemWidth = width;
  scheduleDelayedItemsLayout();
}

int TKemoLibFMXListBox::LeftOffset(const QListWidgetItem* item) const {
  return Checkable(item) ? style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 3 : 0;
}

// What each item needs: its text with a tenth to spare, a margin and the
// check box's room.
void TKemoLibFMXListBox::MeasureItems() {
  // Measuring pauses while a width is set. Without a check box, a 105 pixel text needs 105 * 1.1 +
  // 10 = 125.5.
  if (FItemWidth != 0)
    return;
  for (int row = 0; row < count(); ++row) {
    const QListWidgetItem* entry = item(row);
    const double needed =
        fontMetrics().horizontalAdvance(entry->text()) * 1.1 + 10 + LeftOffset(entry);
    FItemWidthMax = std::max(FItemWidthMax, needed);
  }
}

void TKemoLibFMXListBox::paintEvent(QPaintEvent* event) {
  MeasureItems();
  QListWidget::paintEvent(event);
}

// Items wider than the list give it a horizontal extent.
void TKemoLibFMXListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  // With 125.5 measured, a 120 pixel viewport gives items 126; a 130 pixel one gives 0, which lets
  // the items follow the list and measuring resume.
  SetItemWidth(FItemWidthMax > viewport()->width() ? qCeil(FItemWidthMax) : 0);
}

void TKemoLibFMXListBox::SetEditingMode(TKemoLIBListBoxEditingMode mode) {
  // Stored before CloseEdit, which would otherwise still see always-edit mode and leave a focused
  // editor open.
  FEditingMode = mode;
  if (mode == TKemoLIBListBoxEditingMode::lbem_noEdition)
    CloseEdit(false);
  else if (mode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition)
    OpenEdit();
}

void TKemoLibFMXListBox::SetItemIndex(int index) {
  if (index == currentRow())
    return;
  // Must come before the row changes: CloseEdit writes to the current item, so afterwards the text
  // would land in the new row.
  CloseEdit(true);
  setCurrentRow(index);
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition)
    OpenEdit();
}

void TKemoLibFMXListBox::OpenEdit() {
  // FTimer doubles as the state: null means arm the wait, set means the tick has come or a second
  // call wants the editor now.
  if (!FTimer) {
    FTimer = std::make_unique<QTimer>();
    FTimer->setSingleShot(true);
    FTimer->setInterval(1);
    core::GuardedConnect(FTimer.get(), &QTimer::timeout, this, [this] { OpenEdit(); });
    FTimer->start();
    return;
  }
  FTimer.release()->deleteLater();
  OpenEditNow();
}

bool TKemoLibFMXListBox::Checkable(const QListWidgetItem* item) const {
  return item != nullptr && item->data(Qt::CheckStateRole).isValid();
}

void TKemoLibFMXListBox::OpenEditNow() {
  QListWidgetItem* item = currentItem();
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_noEdition || item == nullptr)
    return;
  if (!FEdit)
    FEdit = std::make_unique<TMainEdit>(this);
  FEdit->setFont(font());
  QPalette colours = FEdit->palette();
  colours.setColor(QPalette::Text, item->foreground().color());
  FEdit->setPalette(colours);
  const int offset = LeftOffset(item);
  const QRect rect = visualItemRect(item);
  // With an offset of 16, an item at x 0 and 200 wide gets an editor at x 16, 184 wide, leaving
  // the check box uncovered.
  FEdit->setGeometry(rect.x() + offset, rect.y(), rect.width() - offset, rect.height());
  disconnect(FEdit.get(), &QLineEdit::textEdited, this, nullptr);
  FEdit->setText(item->text());
  FEdit->show();
  FEdit->setFocus();
  FEdit->selectAll();
  core::GuardedConnect(FEdit.get(), &QLineEdit::textEdited, this, [this] {
    if (OnChangeEdit)
      OnChangeEdit(this);
  });
  core::GuardedConnect(FEdit.get(), &QLineEdit::editingFinished, this, [this] {
    // Once the focus has gone elsewhere, CloseEdit keeps the text and can hide the editor even in
    // always-edit mode.
    if (!FEdit->hasFocus())
      CloseEdit(true);
  });
  // The list takes no focus by click or Tab while the editor is open; CloseEdit puts back the
  // policy read at construction.
  setFocusPolicy(Qt::NoFocus);
}

bool TKemoLibFMXListBox::EditorOpen() const {
  return FEdit && FEdit->isVisible();
}

bool TKemoLibFMXListBox::CloseEdit(bool keep) {
  if (!EditorOpen()) {
    setFocusPolicy(FCanFocusOrg);
    return false;
  }
  QListWidgetItem* item = currentItem();
  // Comes before the always-edit check, so the text is saved even when the editor then stays open.
  if (keep && item != nullptr)
    item->setText(FEdit->text());
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition && item != nullptr &&
      FEdit->hasFocus())
    return false;
  FEdit->hide();
  setFocusPolicy(FCanFocusOrg);
  return true;
}

void TKemoLibFMXListBox::Clear() {
  // Dropping the editor first discards its unsaved text; the next opening makes a new one.
  FEdit.reset();
  clear();
}

void TKemoLibFMXListBox::mousePressEvent(QMouseEvent* event) {
  QListWidget::mousePressEvent(event);
  FStartMouseDownTime = QDateTime::currentDateTime();
}

void TKemoLibFMXListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  // Without an earlier press the start time is invalid and msecsTo gives 0, so nothing opens. In
  // no-edit mode OpenEditNow refuses after the tick.
  if (FStartMouseDownTime.msecsTo(QDateTime::currentDateTime()) > kLongPressMs)
    OpenEdit();
}

void TKemoLibFMXListBox::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  if (FEditingMode == TKemoLIBListBoxEditingMode::lbem_AllwaysEdition && !EditorOpen())
    OpenEdit();
}

TKemoLIBFMXTreeView::TKemoLIBFMXTreeView(QWidget* owner) : QTreeWidget(owner) {
  setHeaderHidden(true);
  setIndentation(kTreeIndent);
  header()->setSectionResizeMode(QHeaderView::Fixed);
  // Stretching would override the column width that updateGeometries sets.
  header()->setStretchLastSection(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int TKemoLIBFMXTreeView::ContentWidth() const {
  int width = viewport()->width();
  for (int top = 0; top < topLevelItemCount(); ++top)
    width = std::max(width, WidestText(*topLevelItem(top), 1, fontMetrics()));
  return width;
}

// Runs whenever the items change, open or close and when the tree resizes;
// left alone while the tree is being filled with its updates off.
void TKemoLIBFMXTreeView::updateGeometries() {
  // Setting the width can bring the tree back here; the comparison ends that cycle once the width
  // fits.
  if (updatesEnabled() && columnWidth(0) != ContentWidth())
    setColumnWidth(0, ContentWidth());
  QTreeWidget::updateGeometries();
}

void TKemoLIBFMXTreeView::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  // The handler may change the key: 0 swallows it, another value is sent on with the old text and
  // modifiers. The character comes from the key code's low 16 bits, so the A key gives 'A' even
  // without Shift.
  if (OnDialogKey)
    OnDialogKey(this, key, QChar(static_cast<char16_t>(key)), event->modifiers());
  if (key == 0)
    return;
  if (key == event->key()) {
    QTreeWidget::keyPressEvent(event);
    return;
  }
  QKeyEvent changed(event->type(), key, event->modifiers(), event->text());
  QTreeWidget::keyPressEvent(&changed);
}

}  // namespace blankor::core
