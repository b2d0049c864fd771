/*
 * Edits the list of items that a data field's adder sums up, as a table of descriptions and
 * amounts. A changed cell runs the itemChanged handler, StoreRows and ShowTotal in turn, so the
 * total shown is the adder's own sum. Because the adder changes while the window is open,
 * SetDataField keeps its first state as a string and reject() puts it back. The grid holds amounts
 * with the window's separators and the adder with the engine's, so the separators must be set
 * before LoadItems. FLoading silences the handler while code fills cells.
 */
#include "dialogs/adder_form.h"

#include <cmath>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/values/engine_types.h"
#include "core/app/guarded_connect.h"
#include "core/text/number_texts.h"
#include "docview/view/view_seams.h"
#include "platform/number_conversion.h"

namespace blankor::dialogs {
namespace {

using namespace Qt::StringLiterals;

// The least number of rows; LoadItems adds more for a longer adder and takes none away.
constexpr int kGridRows = 99;
constexpr int kRowHeight = 21;
// Typing, F2 or a click edits a cell; moving between cells does not.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives
// 4, where std::round would give 3 and 4.
int RoundHalfToEven(qreal value) {
  return int(std::nearbyint(value));
}

}  // namespace

QString AdderFieldLine(const QString& UserSymbol, const QString& Caption) {
  const QString symbol = UserSymbol.trimmed();
  QString name = QString(Caption).replace(u"\r\n"_s, u" "_s);
  // Takes the symbol off the caption's front so that it isn't shown twice: symbol "P.12" and
  // caption "P.12. Kwota" leave ". Kwota", and without the dot the line is "P.12 - Kwota".
  if (name.startsWith(symbol)) {
    name = name.mid(symbol.size()).trimmed();
    if (name.startsWith(u'.'))
      name = name.mid(1).trimmed();
  }
  return symbol + u" - "_s + name;
}

QPoint AdderWindowPosition(const QRectF& ControlOnScreen, const QRect& Form, const QSize& Window) {
  // Summed by hand, as QRect::right() and bottom() name the last pixel inside, one less than the
  // edge.
  const int formRight = Form.x() + Form.width();
  const int formBottom = Form.y() + Form.height();
  int top = RoundHalfToEven(ControlOnScreen.bottom()) + 3;
  // With a form from 0 to 600, a control ending at 500 and a window 395 high, 503 + 395 passes 600
  // and top becomes 205. The check against the upper edge comes second, so a window taller than
  // the form keeps its title bar in view.
  if (top + Window.height() > formBottom)
    top = formBottom - Window.height();
  if (top < Form.y())
    top = Form.y();
  int left = RoundHalfToEven(ControlOnScreen.left());
  if (left + Window.width() > formRight)
    left = formRight - Window.width();
  if (left < Form.x())
    left = Form.x();
  return {left, top};
}

TAdderForm::TAdderForm(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint) {
  setWindowTitle(u"Sumator..."_s);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  pTop = new QWidget(this);
  auto* topLayout = new QVBoxLayout(pTop);
  topLayout->setContentsMargins(6, 2, 6, 2);
  lTop = new QLabel(u"-"_s, pTop);
  lTop->setObjectName(u"lTop"_s);
  QFont topFont = lTop->font();
  topFont.setPointSize(12);
  lTop->setFont(topFont);
  lTop->setWordWrap(true);
  topLayout->addWidget(lTop);
  layout->addWidget(pTop);

  grid = new QTableWidget(kGridRows, 3, this);
  grid->setObjectName(u"grid"_s);
  grid->setHorizontalHeaderLabels({u"Lp."_s, u"Opis"_s, u"Kwota"_s});
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->horizontalHeader()->setSectionResizeMode(kColumnOpis, QHeaderView::Stretch);
  grid->setColumnWidth(kColumnLp, 30);
  grid->setColumnWidth(kColumnKwota, 90);
  grid->setEditTriggers(kEditTriggers);
  layout->addWidget(grid, 1);
  layout->addWidget(CreatePanels());
  resize(300, 395);

  core::GuardedConnect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (FLoading)
      return;
    if (item->column() == kColumnKwota) {
      // setText can raise itemChanged again; the flag stops that inner call from storing the rows
      // a second time.
      FLoading = true;
      item->setText(
          core::GroupThousandsInText(item->text(), FDecimalSeparator, FThousandSeparator));
      FLoading = false;
    }
    StoreRows(true);
    ShowTotal();
  });
}

QWidget* TAdderForm::CreatePanels() {
  auto* bottom = new QWidget(this);
  auto* bottomLayout = new QVBoxLayout(bottom);
  Label1 = new QLabel(u"Razem:"_s, bottom);
  Label1->setObjectName(u"Label1"_s);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bottomLayout->addWidget(Label1);

  auto* buttons = new QHBoxLayout;
  bErase = new QPushButton(u"Usuń"_s, bottom);
  bOK = new QPushButton(u"Akceptuj"_s, bottom);
  Button1 = new QPushButton(u"Anuluj"_s, bottom);
  bErase->setObjectName(u"bErase"_s);
  bOK->setObjectName(u"bOK"_s);
  Button1->setObjectName(u"Button1"_s);
  // The buttons take no focus, so that a click leaves an open cell editor
  // open for "Akceptuj" to end.
  for (QPushButton* button : {bErase, bOK, Button1})
    button->setFocusPolicy(Qt::NoFocus);
  bOK->setDefault(true);
  buttons->addWidget(bErase);
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(Button1);
  bottomLayout->addLayout(buttons);

  pmErase = new QMenu(bErase);
  MenuItem1 = pmErase->addAction(u"Usuń sumator"_s);
  MenuItem1->setObjectName(u"MenuItem1"_s);
  core::GuardedConnect(bErase, &QPushButton::clicked, this, [this] {
    pmErase->popup(bErase->mapToGlobal(QPoint(0, bErase->height())));
  });
  core::GuardedConnect(MenuItem1, &QAction::triggered, this, [this] {
    if (const IntfPtr<calc::IPelvor_DataFieldAdder> adder =
            FDataField ? FDataField->GetAdder() : nullptr)
      adder->Clear();
    // Accepts directly rather than through bOKClick, which would store the grid's rows back into
    // the adder just cleared.
    accept();
  });
  core::GuardedConnect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  core::GuardedConnect(Button1, &QPushButton::clicked, this, [this] { reject(); });
  return bottom;
}

void TAdderForm::SetDataField(calc::IPelvor_DataField* Value) {
  FDataField = IntfPtr<calc::IPelvor_DataField>(Value);
  if (!Value) {
    lTop->clear();
    setWindowTitle(u"Sumator..."_s);
  } else {
    lTop->setText(AdderFieldLine(Value->UserSymbol(), Value->Caption()));
    setWindowTitle(u"Sumator do pola:"_s);
    const IntfPtr<calc::IPelvor_DataFieldAdder> adder = Value->GetAdder();
    // Must be taken before the first edit, since StoreRows overwrites the adder.
    FOrgAdderString = adder ? adder->GetAsString() : QString();
  }
  UpdateTopPanel();
}

// Places the window once: after the first success FIsUpdatePosition is set, and a later control
// doesn't move it.
void TAdderForm::SetControl(QGraphicsItem* Value) {
  FControl = Value;
  if (FControl && !FIsUpdatePosition)
    UpdatePosition();
}

bool TAdderForm::EditingReadOnly() const {
  return grid->editTriggers() == QAbstractItemView::NoEditTriggers;
}

void TAdderForm::SetEditingReadOnly(bool Value) {
  grid->setEditTriggers(Value ? QAbstractItemView::NoEditTriggers : kEditTriggers);
  UpdateTopPanel();
}

void TAdderForm::UpdateTopPanel() {
  const bool editable = !EditingReadOnly();
  bErase->setEnabled(editable);
  bOK->setEnabled(editable);
  // Wraps the text at four fifths of the window's width, 240 of 300 pixels. A text 40 high then
  // gives a label of 50 and a panel of 55, and the 5 between them hold the layout's margins of 2
  // above and below.
  const int textWidth = width() - width() / 5;
  const int height =
      lTop->fontMetrics()
          .boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, lTop->text())
          .height();
  pTop->setFixedHeight(height + 15);
  lTop->setFixedHeight(height + 10);
}

void TAdderForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  UpdateTopPanel();
}

void TAdderForm::LoadItems() {
  const IntfPtr<calc::IPelvor_DataFieldAdder> adder = FDataField ? FDataField->GetAdder() : nullptr;
  const int32_t count = adder ? adder->Count() : 0;
  // Setting items raises itemChanged, and its StoreRows would clear the adder that this loop is
  // still reading.
  FLoading = true;
  if (count > grid->rowCount())
    grid->setRowCount(count);
  // Rows past the adder's count are filled as well, with empty cells, so nothing from an earlier
  // load stays; setItem deletes the item it replaces.
  for (int row = 0; row < grid->rowCount(); ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1) + u'.');
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, kColumnLp, number);
    QString text;
    QString amount;
    if (row < count)
      if (const IntfPtr<calc::IPelvor_DataFieldAdderItem> item = adder->GetItems(row)) {
        text = item->GetText();
        amount = core::ChangeNumberSeparators(item->GetFormula(), calc::EngineDecimalSeparator,
                                              calc::EngineThousandSeparator, FDecimalSeparator,
                                              FThousandSeparator);
      }
    grid->setItem(row, kColumnOpis, new QTableWidgetItem(text));
    auto* amountItem = new QTableWidgetItem(amount);
    amountItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, kColumnKwota, amountItem);
  }
  FLoading = false;
  ShowTotal();
}

QString TAdderForm::CellText(int row, int column) const {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

// Replaces the adder's whole list with the grid's. A row is empty only when both its cells are:
// with 99 rows, two of them filled, KeepEmpty stores 99 items and otherwise 2.
void TAdderForm::StoreRows(bool KeepEmpty) {
  const IntfPtr<calc::IPelvor_DataFieldAdder> adder = FDataField ? FDataField->GetAdder() : nullptr;
  if (!adder)
    return;
  adder->Clear();
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QString text = CellText(row, kColumnOpis);
    const QString amount = CellText(row, kColumnKwota);
    if (!KeepEmpty && text.isEmpty() && amount.isEmpty())
      continue;
    adder->Add(text, core::ChangeNumberSeparators(amount, FDecimalSeparator, FThousandSeparator,
                                                  calc::EngineDecimalSeparator,
                                                  calc::EngineThousandSeparator));
  }
}

// Reads the adder, not the grid, so changed rows must have gone through StoreRows first; without
// an adder the sum is 0.
void TAdderForm::ShowTotal() {
  const IntfPtr<calc::IPelvor_DataFieldAdder> adder = FDataField ? FDataField->GetAdder() : nullptr;
  platform::TFormatSettings settings;
  settings.DecimalSeparator = FDecimalSeparator;
  settings.ThousandSeparator = FThousandSeparator;
  const QString sum = platform::FloatToStrFGeneral(adder ? adder->GetSum() : 0, 10, settings);
  Label1->setText(u"Razem: "_s +
                  core::GroupThousandsInText(sum, FDecimalSeparator, FThousandSeparator));
}

// Takes a focused widget inside the viewport as the open editor, so a button that took the focus
// on a click would hide the edit from this test.
bool TAdderForm::CellEditorOpen() const {
  const QWidget* focused = QApplication::focusWidget();
  return focused && focused != grid && grid->viewport()->isAncestorOf(focused);
}

// Ends the edit as Enter in the editor does, but at once: the grid's own
// Enter commits only when the event loop runs again.
void TAdderForm::EndCellEdit() {
  QWidget* editor = QApplication::focusWidget();
  QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(grid->currentIndex());
  if (!CellEditorOpen() || !delegate)
    return;
  // Commit comes first: it carries the editor's text into the cell, and closing first would lose
  // it.
  Q_EMIT delegate->commitData(editor);
  Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

// Works in two steps: with a cell editor open, the click ends that edit and the window stays; the
// next click stores the rows without the empty ones and accepts.
void TAdderForm::bOKClick() {
  if (CellEditorOpen()) {
    EndCellEdit();
    StoreRows(true);
    ShowTotal();
    grid->setFocus();
    return;
  }
  StoreRows(false);
  accept();
}

void TAdderForm::reject() {
  // As in bOKClick, an open editor is ended first, and its text is kept rather than dropped; the
  // next call cancels the window.
  if (CellEditorOpen()) {
    EndCellEdit();
    return;
  }
  if (const IntfPtr<calc::IPelvor_DataFieldAdder> adder =
          FDataField ? FDataField->GetAdder() : nullptr)
    adder->SetAsString(FOrgAdderString);
  QDialog::reject();
}

void TAdderForm::UpdatePosition() {
  const QGraphicsScene* scene = FControl->scene();
  QGraphicsView* view = scene && !scene->views().isEmpty() ? scene->views().first() : nullptr;
  // FIsUpdatePosition stays false here, so a later SetControl tries again.
  if (!view)
    return;
  const QRect inView = view->mapFromScene(FControl->sceneBoundingRect()).boundingRect();
  const QRectF onScreen(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
  move(AdderWindowPosition(onScreen, view->window()->frameGeometry(), frameGeometry().size()));
  FIsUpdatePosition = true;
}

// Blocks until the window closes. True means accepted, which includes "Usuń sumator"; false means
// cancelled, or that there is no field or adder to edit.
bool ShowAdderForField(const QString& Caption, QGraphicsItem* Control,
                       calc::IPelvor_DataField* DataField, QChar DecimalSeparator,
                       QChar ThousandSeparator, bool ReadOnly) {
  if (!DataField || !DataField->GetAdder())
    return false;
  TAdderForm form;
  form.setWindowTitle(Caption);
  form.SetControl(Control);
  form.SetDataField(DataField);
  form.SetDecimalSeparator(DecimalSeparator);
  form.SetThousandSeparator(ThousandSeparator);
  form.LoadItems();
  form.SetEditingReadOnly(ReadOnly);
  return form.exec() == QDialog::Accepted;
}

void InstallAdderWindow() {
  docview::SetAdderWindow(&ShowAdderForField);
}

}  // namespace blankor::dialogs
