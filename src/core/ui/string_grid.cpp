/*
 * Edits a table through line edits that group thousands while the user types, with Tab moving
 * between editable cells. The delegate makes a TFMXTextCell for a cell being edited and has the
 * grid commit its text at each change. The cell itself compares the new text with the last one and
 * starts a timer, whose tick regroups the amount. Column objects hold the settings that grid,
 * delegate and cells read; automatic widths are shared out again when a column is added or the
 * grid is resized.
 */
#include "core/ui/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/app/guarded_connect.h"
#include "core/text/number_texts.h"

namespace blankor::core {

TFMXStringColumn::TFMXStringColumn(const QString& header, QObject* owner)
    : QObject(owner), FHeader(header) {}

void TFMXFloatColumn::SetAutoThousand(bool autoThousand) {
  if (autoThousand == FAutoThousand)
    return;
  FAutoThousand = autoThousand;
  // The parent is a grid only once AddColumn has run; before that the value is just stored, and
  // cells read it when they are made.
  if (auto* grid = dynamic_cast<TFMXStringGrid*>(parent()))
    for (TFMXTextCell* cell : grid->Cells(this))
      cell->SetAutoThousand(autoThousand);
}

TFMXTextCell::TFMXTextCell(TFMXStringColumn* column, QWidget* parent)
    : QLineEdit(parent), FColumn(column) {
  if (TFMXFloatColumn* amounts = FloatColumn())
    FAutoThousand = amounts->AutoThousand();
  core::GuardedConnect(this, &QLineEdit::textChanged, this, [this](const QString&) {
    // textChanged brings only the new text, so the one before is kept in FShown; TextWritten needs
    // both to recognise a deletion.
    const QString previous = FShown;
    FShown = text();
    TextWritten(previous);
  });
}

TFMXFloatColumn* TFMXTextCell::FloatColumn() const {
  return dynamic_cast<TFMXFloatColumn*>(FColumn);
}

void TFMXTextCell::keyPressEvent(QKeyEvent* event) {
  const TFMXFloatColumn* amounts = FloatColumn();
  const QChar point(u'.');
  // In a column with a decimal comma, a typed point is entered as a comma. Where the point groups
  // thousands it is left as typed.
  if (amounts != nullptr && event->text() == point && !amounts->DecimalSeparator().isNull() &&
      amounts->DecimalSeparator() != point && amounts->ThousandSeparator() != point) {
    QKeyEvent separator(event->type(), event->key(), event->modifiers(),
                        QString(amounts->DecimalSeparator()));
    QLineEdit::keyPressEvent(&separator);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// A deletion waits a second before regrouping, so that the user can go on
// deleting; anything else is grouped at the next tick.
void TFMXTextCell::TextWritten(const QString& previous) {
  if (!FAutoThousand)
    return;
  // Judged by length alone, so typing one character over a longer selection counts as a deletion
  // too.
  const bool deletion = text().size() < previous.size();
  // Each deletion starts the wait anew. Added text starts no timer while one is pending, as the
  // pending tick will group it as well.
  if (deletion || (!text().isEmpty() && !Timer1)) {
    if (!Timer1) {
      Timer1 = std::make_unique<QTimer>();
      Timer1->setSingleShot(true);
      core::GuardedConnect(Timer1.get(), &QTimer::timeout, this, [this] { GroupThousands(); });
    }
    Timer1->start(deletion ? 1000 : 1);
  }
}

// The timer goes only after the grouped text is written, so that writing it
// starts no further grouping.
void TFMXTextCell::GroupThousands() {
  if (const TFMXFloatColumn* amounts = FloatColumn()) {
    int32_t caret = cursorPosition();
    const QString grouped = GroupThousandsInTextEx(text(), amounts->DecimalSeparator(),
                                                   amounts->ThousandSeparator(), true, caret);
    if (grouped != text())
      setText(grouped);
    // setText puts the caret at the end, so it is set again from the variable passed to the
    // grouping call; a negative value leaves it where it is.
    if (caret >= 0)
      setCursorPosition(caret);
  }
  // This runs inside the timer's own timeout signal, so the timer must not be deleted on the spot.
  // release() empties Timer1, which lets the next change create a new one.
  Timer1.release()->deleteLater();
}

// Makes the cell editors and lets the grid take Tab from them.
class TTextCellDelegate : public QStyledItemDelegate {
 public:
  explicit TTextCellDelegate(TFMXStringGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    TFMXStringColumn* column = FGrid->Column(index.column());
    // Without an editor the view cannot put the cell into editing.
    if (column == nullptr || column->ReadOnly())
      return nullptr;
    auto* cell = new TFMXTextCell(column, parent);
    cell->setFrame(false);
    // The grid holds what the cell shows at every change, not only once the
    // edit ends.
    core::GuardedConnect(cell, &QLineEdit::textChanged, FGrid,
                         [grid = FGrid, cell] { grid->commitData(cell); });
    return cell;
  }

  // Writing the cell's own text back would move its caret to the end.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* cell = static_cast<TFMXTextCell*>(editor);
    if (cell->text() != index.data(Qt::EditRole).toString())
      QStyledItemDelegate::setEditorData(editor, index);
  }

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Shift+Tab may arrive as Backtab or as Tab with Shift, hence both tests.
        const bool backwards =
            key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        // With no editable cell left in that direction, the focus goes on to the next or previous
        // widget.
        if (!(backwards ? FGrid->MoveToPreviousEditableCell() : FGrid->MoveToNextEditableCell()))
          FGrid->focusNextPrevChild(!backwards);
        // Handled here, so the base delegate does not apply its own Tab handling as well.
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  TFMXStringGrid* FGrid;
};

TFMXStringGrid::TFMXStringGrid(QWidget* owner) : QTableWidget(owner) {
  setItemDelegate(new TTextCellDelegate(this));
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The view's own Tab handling knows nothing of read-only columns; the delegate's event filter
  // does the moving instead.
  setTabKeyNavigation(false);
  horizontalHeader()->setMinimumSectionSize(20);
  verticalHeader()->hide();
}

void TFMXStringGrid::AddColumn(TFMXStringColumn* column) {
  // The grid now owns the column, and SetAutoThousand finds the grid through this parent. The
  // column's place in FColumns is its index in the table, so the two have to stay in step.
  column->setParent(this);
  FColumns << column;
  const int index = static_cast<int>(FColumns.size()) - 1;
  setColumnCount(index + 1);
  setHorizontalHeaderItem(index, new QTableWidgetItem(column->Header()));
  setColumnWidth(index, column->Width());
  ResizeAutoWidthColumns();
}

QList<TFMXTextCell*> TFMXStringGrid::Cells(const TFMXStringColumn* column) const {
  QList<TFMXTextCell*> cells;
  // The view makes its editors children of the viewport, so this finds open editors, not every row
  // of the column.
  for (TFMXTextCell* cell : viewport()->findChildren<TFMXTextCell*>())
    if (cell->Column() == column)
      cells << cell;
  return cells;
}

bool TFMXStringGrid::MoveToNextEditableCell() {
  return MoveToEditableCell(1);
}
bool TFMXStringGrid::MoveToPreviousEditableCell() {
  return MoveToEditableCell(-1);
}

// Scans the row on from the current column, then the next row from its
// start; fails at the grid's end and after a second row end.
bool TFMXStringGrid::MoveToEditableCell(int step) {
  // The old editor is committed and closed first; left open, it could satisfy the EditingState
  // test below in place of the new one.
  if (auto* cell = dynamic_cast<TFMXTextCell*>(QApplication::focusWidget());
      cell != nullptr && isAncestorOf(cell)) {
    commitData(cell);
    closeEditor(cell, QAbstractItemDelegate::NoHint);
  }
  int row = currentRow();
  int column = currentColumn();
  int rowEnds = 0;
  while (true) {
    // With three columns of which only 1 is editable, a step forward from row 0, column 1 skips
    // column 2, passes the row's end at 3, goes on at row 1, column 0, and opens column 1 there.
    column += step;
    if (column < 0 || column >= columnCount()) {
      row += step;
      // ReadOnly belongs to the column, so a whole row without an editable cell means the other
      // rows have none either. Stopping at the second row end also keeps the loop finite.
      if (++rowEnds == 2 || row < 0 || row >= rowCount())
        return false;
      column = step > 0 ? 0 : columnCount() - 1;
    }
    if (FColumns.value(column) == nullptr || FColumns[column]->ReadOnly())
      continue;
    setCurrentCell(row, column);
    if (item(row, column) == nullptr)
      setItem(row, column, new QTableWidgetItem);
    // Becoming current usually opened the editor already (every edit
    // trigger is on); the quiet form asks again without a warning.
    edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
    // If no editor opened, the scan goes on from this cell.
    if (state() == QAbstractItemView::EditingState)
      return true;
  }
}

void TFMXStringGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  ResizeAutoWidthColumns();
}

void TFMXStringGrid::ResizeAutoWidthColumns() {
  if (FColumns.isEmpty())
    return;
  const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
  const int available = width() - scrollBar;
  int fixed = 0;
  int k = 0;
  for (const TFMXStringColumn* column : FColumns) {
    if (column->WidthAutoSize())
      ++k;
    else
      fixed += column->Width();
  }
  // Nothing to share out, and the division below needs k above 0.
  if (k == 0)
    return;
  const int count = static_cast<int>(FColumns.size());
  // In a grid 400 wide with no scroll bar, one fixed column of 100 and two automatic ones, each of
  // these gets (400 - 1 - 100) / 2 = 149. The floor of 20 matches the header's minimum section
  // size; when it applies, the columns together can be wider than the grid.
  const int share = std::max(20, (available - (count - k) - fixed) / k);
  for (int index = 0; index < count; ++index)
    if (FColumns[index]->WidthAutoSize())
      setColumnWidth(index, share);
}

}  // namespace blankor::core
