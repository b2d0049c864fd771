// A string grid for data entry: Tab and Shift+Tab move between editable
// cells, auto-width columns share the space left over, and amount columns
// group thousands while the user types.
#pragma once

#include <memory>

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QTableWidget>
#include <QTimer>

namespace blankor::core {

class TFMXStringColumn : public QObject {
 public:
  explicit TFMXStringColumn(const QString& header, QObject* owner = nullptr);

  const QString& Header() const { return FHeader; }
  int Width() const { return FWidth; }
  void SetWidth(int width) { FWidth = width; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  // Takes a share of the width the other columns leave.
  bool WidthAutoSize() const { return FWidthAutoSize; }
  void SetWidthAutoSize(bool autoSize) { FWidthAutoSize = autoSize; }

 private:
  QString FHeader;
  int FWidth = 64;
  bool FReadOnly = false;
  bool FWidthAutoSize = false;
};

class TFMXTextCell;

class TFMXFloatColumn : public TFMXStringColumn {
 public:
  using TFMXStringColumn::TFMXStringColumn;

  bool AutoThousand() const { return FAutoThousand; }
  // Passed on to the cells already made.
  void SetAutoThousand(bool autoThousand);
  QChar DecimalSeparator() const { return FDecimalSeparator; }
  void SetDecimalSeparator(QChar separator) { FDecimalSeparator = separator; }
  QChar ThousandSeparator() const { return FThousandSeparator; }
  void SetThousandSeparator(QChar separator) { FThousandSeparator = separator; }

 private:
  bool FAutoThousand = false;
  QChar FThousandSeparator;
  QChar FDecimalSeparator;
};

// The editor of a cell; in an amount column it turns the full stop into the
// decimal separator and groups the digits: at once while typing, a second
// after a deletion.
class TFMXTextCell : public QLineEdit {
 public:
  TFMXTextCell(TFMXStringColumn* column, QWidget* parent);

  TFMXStringColumn* Column() const { return FColumn; }
  void SetAutoThousand(bool autoThousand) { FAutoThousand = autoThousand; }
  bool GroupingPending() const { return Timer1 != nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void TextWritten(const QString& previous);
  void GroupThousands();
  TFMXFloatColumn* FloatColumn() const;

  TFMXStringColumn* FColumn;
  std::unique_ptr<QTimer> Timer1;
  bool FAutoThousand = false;
  QString FShown;
};

class TFMXStringGrid : public QTableWidget {
 public:
  explicit TFMXStringGrid(QWidget* owner = nullptr);

  // The grid takes the column; its cells are edited through TFMXTextCell.
  void AddColumn(TFMXStringColumn* column);
  TFMXStringColumn* Column(int index) const { return FColumns.value(index); }

  // Tab's moves; false when no editable cell is left that way.
  bool MoveToNextEditableCell();
  bool MoveToPreviousEditableCell();

  // The cells of a column that are open for editing now.
  QList<TFMXTextCell*> Cells(const TFMXStringColumn* column) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TTextCellDelegate;

  bool MoveToEditableCell(int step);
  void ResizeAutoWidthColumns();

  QList<TFMXStringColumn*> FColumns;
};

}  // namespace blankor::core
