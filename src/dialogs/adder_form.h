// The adder window: the described amounts whose sum is an amount field's
// value, edited in place on the field's adder while the window is open and
// restored from its text when the user cancels.
#pragma once

#include <cstdint>

#include <QDialog>
#include <QRect>
#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"

class QGraphicsItem;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QWidget;

namespace blankor::dialogs {

class TAdderForm : public QDialog {
 public:
  explicit TAdderForm(QWidget* owner = nullptr);

  calc::IPelvor_DataField* DataField() const { return FDataField.get(); }
  void SetDataField(calc::IPelvor_DataField* Value);
  QGraphicsItem* Control() const { return FControl; }
  void SetControl(QGraphicsItem* Value);
  QChar DecimalSeparator() const { return FDecimalSeparator; }
  void SetDecimalSeparator(QChar Value) { FDecimalSeparator = Value; }
  QChar ThousandSeparator() const { return FThousandSeparator; }
  void SetThousandSeparator(QChar Value) { FThousandSeparator = Value; }
  bool EditingReadOnly() const;
  void SetEditingReadOnly(bool Value);

  // The grid's rows from the adder, then the total.
  void LoadItems();
  // A cell of the grid is being edited.
  bool CellEditorOpen() const;

  QLabel* lTop = nullptr;
  QTableWidget* grid = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* bOK = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* bErase = nullptr;
  QMenu* pmErase = nullptr;
  QAction* MenuItem1 = nullptr;

 protected:
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr int kColumnLp = 0;
  static constexpr int kColumnOpis = 1;
  static constexpr int kColumnKwota = 2;

  QWidget* CreatePanels();
  void UpdateTopPanel();
  // The adder from the grid; KeepEmpty also adds rows with neither
  // description nor amount, as the live update does.
  void StoreRows(bool KeepEmpty);
  void ShowTotal();
  QString CellText(int row, int column) const;
  void EndCellEdit();
  void bOKClick();
  void UpdatePosition();

  IntfPtr<calc::IPelvor_DataField> FDataField;
  QGraphicsItem* FControl = nullptr;
  QChar FThousandSeparator = QChar(0x00A0);
  QChar FDecimalSeparator = u',';
  QString FOrgAdderString;
  bool FIsUpdatePosition = false;
  bool FLoading = false;
  QWidget* pTop = nullptr;
};

// Where the window goes under a control: below it, kept inside the form
// that holds the control (its bottom, then its top edge win).
QPoint AdderWindowPosition(const QRectF& ControlOnScreen, const QRect& Form, const QSize& Window);
// "Symbol - caption", the caption on one line without its leading symbol.
QString AdderFieldLine(const QString& UserSymbol, const QString& Caption);

// True when the window closed with OK ("Akceptuj" or "Usuń sumator").
bool ShowAdderForField(const QString& Caption, QGraphicsItem* Control,
                       calc::IPelvor_DataField* DataField, QChar DecimalSeparator,
                       QChar ThousandSeparator, bool ReadOnly);
// Hands the window to the page view's field controls.
void InstallAdderWindow();

}  // namespace blankor::dialogs
