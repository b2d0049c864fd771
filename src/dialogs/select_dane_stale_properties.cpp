// The fixed-data chooser's section properties: the source context, data
// source and type, and the parameters of the selected sections, each edit
// sent to the card file through the section's settings object at once.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

#include "core/app/guarded_connect.h"
#include "dialogs/dialog_services.h"
#include "dialogs/select_dane_stale_form.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "platform/wide_text.h"
#include "shell/fixed_data_fill.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

// A text of lines from the card file; no empty last line.
QStringList DriverLines(BSTR text) {
  QString all = platform::TakeBSTR(text);
  // CRLF goes first: replacing lone CRs first would turn every CRLF into two line feeds and add
  // blank entries between the lines.
  all.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
  QStringList lines = all.split(u'\n');
  // An empty text splits into one empty line, so it ends as an empty list; "a\r\nb\r\n" gives "a"
  // and "b". Only one trailing blank is dropped, so the other lines keep their positions.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

// Runs `leave` when the watched widget loses the focus.
class TFocusExit : public QObject {
 public:
  // The parent owns the filter; BuildPropertiesPanel passes the watched widget itself, so both are
  // destroyed together.
  TFocusExit(QObject* parent, std::function<void()> leave)
      : QObject(parent), FLeave(std::move(leave)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut)
      FLeave();
    // The event is passed on, so the widget still does its own focus-out handling after `leave`
    // has run.
    return false;
  }

 private:
  std::function<void()> FLeave;
};

// The parameter grid; Tab out of the value column and Shift+Tab out of the
// name column would reach the hidden description column: the chooser
// moves the focus out of the grid instead.
class TParamsGrid : public QTableWidget {
 public:
  TParamsGrid(int rows, int columns, QWidget* parent, std::function<bool(bool Forward)> leave)
      : QTableWidget(rows, columns, parent), FLeave(std::move(leave)) {}

 protected:
  bool focusNextPrevChild(bool next) override {
    // A true answer from the chooser means the key has been dealt with; the base class moves
    // between cells only on false.
    return FLeave(next) || QTableWidget::focusNextPrevChild(next);
  }
  // Tab and Shift+Tab inside an open cell editor arrive here as the EditNextItem and
  // EditPreviousItem hints, not through focusNextPrevChild, so the same question is asked in both
  // places.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool move = hint == QAbstractItemDelegate::EditNextItem ||
                      hint == QAbstractItemDelegate::EditPreviousItem;
    // For other hints, such as after Enter, the test stops at !move and FLeave is not called, so
    // the focus is not moved.
    if (!move || !FLeave(hint == QAbstractItemDelegate::EditNextItem)) {
      QTableWidget::closeEditor(editor, hint);
      return;
    }
    // The chooser has already placed the focus; with the original hint the view would go on to
    // open an editor in a neighbouring cell.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
  }

 private:
  std::function<bool(bool Forward)> FLeave;
};

bool CanFocus(const QWidget& widget) {
  return widget.isVisible() && widget.isEnabled();
}

// The order must match the cells array in LoadSectionProperties, which fills the columns by
// position.
constexpr int kKeyColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kDescriptionColumn = 3;

}  // namespace

// Builds the panel's widgets first and connects their signals last, so that setting them up runs
// no handler. The description column stays in the grid as hidden storage, edited through e_Opis.
void TSelectDaneStale_Form::BuildPropertiesPanel(QWidget& panel) {
  auto* grid = new QGridLayout(&panel);
  grid->setContentsMargins(0, 0, 0, 0);
  b_KontekstZrodla = new QPushButton(u"ko&ntekst źródła:"_s, &panel);
  b_KontekstZrodla->setObjectName(u"b_KontekstZrodla"_s);
  cb_ZrodloDanych = new QComboBox(&panel);
  cb_TypDanych = new QComboBox(&panel);
  cb_TypDanych->setObjectName(u"cb_TypDanych"_s);
  const auto label = [&panel](const QString& text, QWidget* buddy) {
    auto* shown = new QLabel(text, &panel);
    shown->setBuddy(buddy);
    return shown;
  };
  grid->addWidget(label(u"Ko&ntekst źródła danych:"_s, b_KontekstZrodla), 0, 0);
  grid->addWidget(b_KontekstZrodla, 0, 1, 1, 3);
  grid->addWidget(label(u"Źródło &danych:"_s, cb_ZrodloDanych), 1, 0);
  grid->addWidget(cb_ZrodloDanych, 1, 1);
  grid->addWidget(label(u"&Typ danych:"_s, cb_TypDanych), 1, 2);
  grid->addWidget(cb_TypDanych, 1, 3);
  Label6 = new QLabel(u"Parametry:"_s, &panel);
  grid->addWidget(Label6, 2, 0);
  g_Params = new TParamsGrid(1, 4, &panel, [this](bool Forward) { return g_ParamsLeave(Forward); });
  g_Params->setObjectName(u"g_Params"_s);
  g_Params->verticalHeader()->hide();
  g_Params->verticalHeader()->setDefaultSectionSize(18);
  g_Params->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
  g_Params->setColumnWidth(kKeyColumn, 24);
  g_Params->setColumnWidth(kNameColumn, 132);
  g_Params->setColumnWidth(kValueColumn, 161);
  g_Params->setColumnHidden(kDescriptionColumn, true);
  g_Params->setTabKeyNavigation(true);
  // 76 pixels: four rows of the 18-pixel default height and 4 more.
  g_Params->setMinimumHeight(4 * 18 + 4);
  grid->addWidget(g_Params, 3, 0, 1, 4);
  Label7 = new QLabel(u"Opis parametru:"_s, &panel);
  grid->addWidget(Label7, 4, 0);
  e_Opis = new QPlainTextEdit(&panel);
  e_Opis->setObjectName(u"e_Opis"_s);
  e_Opis->setFrameShape(QFrame::NoFrame);
  e_Opis->setTabChangesFocus(true);
  e_Opis->setMaximumHeight(40);
  grid->addWidget(e_Opis, 5, 0, 1, 4);
  grid->setRowStretch(3, 1);

  core::GuardedConnect(b_KontekstZrodla, &QPushButton::clicked, this,
                       [this] { b_KontekstZrodlaClick(); });
  // activated comes only from a choice by the user, so the setCurrentIndex calls in
  // ShowDataSourceCode do not write a code back to the sections.
  for (QComboBox* list : {cb_ZrodloDanych, cb_TypDanych})
    core::GuardedConnect(list, &QComboBox::activated, this, [this] { cb_ZrodloDanychClick(); });
  // Filling the grid emits itemChanged as well, hence the lock. Description edits are left out
  // here; they are saved when another cell becomes current or the focus leaves.
  core::GuardedConnect(g_Params, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!FSaveParamsLock && item->column() != kDescriptionColumn)
      g_ParamsChanged();
  });
  core::GuardedConnect(g_Params, &QTableWidget::currentCellChanged, this,
                       [this](int row, int column, int previousRow, int previousColumn) {
                         g_ParamsSelectCell(row, column, previousRow, previousColumn);
                       });
  core::GuardedConnect(e_Opis, &QPlainTextEdit::textChanged, this, [this] { e_OpisChange(); });
  for (QWidget* exited : {static_cast<QWidget*>(g_Params), static_cast<QWidget*>(e_Opis)})
    exited->installEventFilter(new TFocusExit(exited, [this] { g_ParamsChanged(); }));
}

// Fits the panel to what the card file supports. The position of each name in the two lists
// matters: ShowDataSourceCode and ListsToDataSourceCode turn it into the numeric code and back.
void TSelectDaneStale_Form::PreparePropertiesPanel() {
  const uint16_t caps = Capabilities();
  cb_ZrodloDanych->clear();
  cb_TypDanych->clear();
  if (caps & kart_caps::DataSources)
    cb_ZrodloDanych->addItems(DriverLines(FKartotekaPodmiotow->GetDataSourceNames()));
  if (caps & kart_caps::DataTypes)
    cb_TypDanych->addItems(DriverLines(FKartotekaPodmiotow->GetDataTypeNames()));
  const bool params = (caps & kart_caps::SectionParams) != 0;
  for (QWidget* part : {static_cast<QWidget*>(g_Params), static_cast<QWidget*>(e_Opis),
                        static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label7)})
    part->setVisible(params);
  if (!params) {
    // Without parameters the panel gives up the height of the description box and 2 pixels of
    // spacing; both the minimum and the current height are kept from going below zero.
    const int shrink = e_Opis->height() + 2;
    p_Sekcja->setMinimumHeight(std::max(0, p_Sekcja->minimumHeight() - shrink));
    p_Sekcja->resize(p_Sekcja->width(), std::max(0, p_Sekcja->height() - shrink));
  }
}

// Asks the card file anew on each call for the settings of the sections selected in clb_Sections.
// Sections for which it returns null are skipped, so the result can be shorter than the selection,
// or empty.
std::vector<IntfPtr<IKartotekaSectionParams>> TSelectDaneStale_Form::SelectedSectionParams() {
  std::vector<IntfPtr<IKartotekaSectionParams>> result;
  const QString form = CurrentFormSymbol();
  for (int row = 0; row < clb_Sections->count(); ++row) {
    const QListWidgetItem* item = clb_Sections->item(row);
    if (!item->isSelected())
      continue;
    // W hands out a pointer into the string's own buffer, so the ID and the form symbol must stay
    // alive during the call; a reference and a local see to that.
    const QString& id = FSectionList[RowObject(item)].SectionID;
    if (auto p = IntfPtr<IKartotekaSectionParams>::Attach(
            FKartotekaPodmiotow->GetSectionParams(W(form), W(id))))
      result.push_back(p);
  }
  return result;
}

// Refills the panel from the selected sections: their parameters one after another in the grid,
// then the common source context and code. FSaveParamsLock is held throughout, or the grid's
// signals would save half-filled rows back to the card file.
void TSelectDaneStale_Form::LoadSectionProperties() {
  if (!FKartotekaPodmiotow)
    return;
  const uint16_t caps = Capabilities();
  QString source;
  int32_t code = -1;
  FSaveParamsLock = true;
  // Read before setRowCount(0), which loses the current cell; it is restored below.
  const int currentRow = g_Params->currentRow();
  const int currentColumn = g_Params->currentColumn();
  int rows = 0;
  g_Params->setRowCount(0);
  bool first = true;
  for (const IntfPtr<IKartotekaSectionParams>& p : SelectedSectionParams()) {
    if (caps & kart_caps::SectionParams) {
      const QString key = platform::TakeBSTR(p->SectionKey());
      for (int32_t i = 0; i < p->ParamCount(); ++i) {
        const auto q = IntfPtr<IKartoteka_DataSourceParam>::Attach(p->GetParam(i));
        if (!q)
          continue;
        g_Params->setRowCount(rows + 1);
        const QString cells[] = {key, platform::TakeBSTR(q->Name()), platform::TakeBSTR(q->Value()),
                                 platform::TakeBSTR(q->Description())};
        for (int column = 0; column < 4; ++column)
          g_Params->setItem(rows, column, new QTableWidgetItem(cells[column]));
        ++rows;
      }
    }
    const QString area = platform::TakeBSTR(p->GetSourceDataArea());
    // Merges the contexts: "A" and "A" stay "A", while "A" and "B" become "*", which
    // ShowSourceDataArea shows as differing contexts. Once "*" is set, later sections cannot
    // change it.
    if (source.isEmpty())
      source = area;
    else if (area != source)
      source = u"*"_s;
    if (caps & kart_caps::DataTypes) {
      // One section gives its own code; from the second on it is -2, which leaves both lists
      // without a choice, as does the initial -1 when nothing is selected.
      code = first ? p->GetDataSourceCode() : -2;
      first = false;
    }
  }
  // One empty row for a new parameter.
  g_Params->setRowCount(rows + 1);
  // The key of this row stays empty, which SaveSectionParams takes to mean every selected section.
  for (int column = 0; column < 4; ++column)
    g_Params->setItem(rows, column, new QTableWidgetItem);
  // Keys can't be edited: they tie a row to its section when saving. The loop runs to rows
  // inclusive to cover the empty row.
  for (int row = 0; row <= rows; ++row)
    g_Params->item(row, kKeyColumn)->setFlags(Qt::ItemIsEnabled);
  // Keeps the user's place within the new row count: with 3 parameters, an old row 7 becomes row
  // 3, the empty one. With no earlier cell, or one in the key column, it is the name column, and
  // row 0 if there was no row.
  g_Params->setCurrentCell(std::min(std::max(currentRow, 0), rows),
                           currentColumn > 0 ? currentColumn : kNameColumn);
  const int row = g_Params->currentRow();
  {
    // The lock makes g_ParamsSelectCell return at once, so the description is loaded here; the
    // blocker keeps e_OpisChange from writing it back.
    const QSignalBlocker blocker(e_Opis);
    e_Opis->setPlainText(g_Params->item(row, kDescriptionColumn)->text());
  }
  // A description needs a parameter to belong to, so the box is disabled on a row whose name,
  // value and description are all empty.
  e_Opis->setEnabled(!(g_Params->item(row, kNameColumn)->text().isEmpty() &&
                       g_Params->item(row, kValueColumn)->text().isEmpty() &&
                       g_Params->item(row, kDescriptionColumn)->text().isEmpty()));
  if (caps & kart_caps::SectionParams) {
    // The baseline that g_ParamsChanged compares with; it must be taken after the grid is
    // complete.
    FLastGridText = GetGridText();
    WidenValueColumn();
  }
  ShowSourceDataArea(source);
  ShowDataSourceCode(code);
  FSaveParamsLock = false;
  UpdateEnabled();
}

// A snapshot used only for comparison: cells row by row, each ended by CRLF, missing items
// counting as empty. It includes the hidden descriptions, so a change to one of them counts as an
// edit.
QString TSelectDaneStale_Form::GetGridText() const {
  QString text;
  for (int row = 0; row < g_Params->rowCount(); ++row)
    for (int column = 0; column < 4; ++column) {
      const QTableWidgetItem* item = g_Params->item(row, column);
      text += (item != nullptr ? item->text() : QString()) + u"\r\n"_s;
    }
  return text;
}

// Replaces the parameters of each selected section with the grid's rows: all old ones are removed,
// then the matching rows added. Renamed and deleted parameters therefore need no tracking.
void TSelectDaneStale_Form::SaveSectionParams() {
  if (FSaveParamsLock)
    return;
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = g_Params->item(row, column);
    return item != nullptr ? item->text() : QString();
  };
  for (const IntfPtr<IKartotekaSectionParams>& p : SelectedSectionParams()) {
    // The names are gathered before anything is removed, since removing inside the loop would
    // change the count and positions it walks by.
    QStringList names;
    for (int32_t i = 0; i < p->ParamCount(); ++i)
      if (const auto q = IntfPtr<IKartoteka_DataSourceParam>::Attach(p->GetParam(i)))
        names << platform::TakeBSTR(q->Name());
    for (const QString& name : names)
      p->RemoveParam(W(name));
    const QString key = platform::TakeBSTR(p->SectionKey());
    for (int row = 0; row < g_Params->rowCount(); ++row) {
      const QString rowKey = cell(row, kKeyColumn);
      // With sections "A" and "B" selected, a row keyed "A" goes to "A" alone, and a row without a
      // key goes to both. A row without a name is dropped, so clearing the name deletes the
      // parameter.
      if ((!rowKey.isEmpty() && rowKey != key) || cell(row, kNameColumn).isEmpty())
        continue;
      p->AddParam(W(cell(row, kNameColumn)), W(cell(row, kValueColumn)),
                  W(cell(row, kDescriptionColumn)));
    }
  }
  // The data held so far belongs to the old parameters and must go before the list is filled
  // again.
  FCurrentData = nullptr;
  FillDataList();
}

// Reached from cell edits, cell moves and focus loss, often more than once for one edit; the text
// comparison lets only the first through. The later reload gives new rows their keys: a parameter
// typed with two sections selected comes back as one row for each.
void TSelectDaneStale_Form::g_ParamsChanged() {
  if (FSaveParamsLock || GetGridText() == FLastGridText)
    return;
  FModified = true;
  SaveSectionParams();
  FLastGridText = GetGridText();
  // The grid is refilled after the edit's own signal has ended.
  core::GuardedSingleShot(0, this, [this] { LoadSectionProperties(); });
}

// Moves the description box along with the current cell: the edited text goes to the row being
// left, the new row's text is shown, and pending edits are then saved.
void TSelectDaneStale_Form::g_ParamsSelectCell(int row, int column, int previousRow, int) {
  if (FSaveParamsLock || row < 0)
    return;
  if (previousRow >= 0 && previousRow < g_Params->rowCount() && e_Opis->document()->isModified()) {
    const QSignalBlocker blocker(g_Params);
    g_Params->item(previousRow, kDescriptionColumn)->setText(e_Opis->toPlainText());
  }
  {
    const QSignalBlocker blocker(e_Opis);
    e_Opis->setPlainText(g_Params->item(row, kDescriptionColumn)->text());
    // Marks the loaded text as unedited, so the next move writes back only what the user has
    // typed.
    e_Opis->document()->setModified(false);
  }
  e_Opis->setEnabled(!(g_Params->item(row, kNameColumn)->text().isEmpty() &&
                       g_Params->item(row, kValueColumn)->text().isEmpty() &&
                       g_Params->item(row, kDescriptionColumn)->text().isEmpty()));
  (void)column;
  // Must come after the description is stored above, so that the comparison sees it.
  g_ParamsChanged();
}

bool TSelectDaneStale_Form::g_ParamsLeave(bool Forward) {
  const int column = g_Params->currentColumn();
  if (Forward && column == kValueColumn) {
    // On an empty row e_Opis is disabled, so the focus goes on to bOK. If neither can take it, the
    // result is still true and the move is not passed to the grid.
    QWidget* next = CanFocus(*e_Opis) ? static_cast<QWidget*>(e_Opis)
                    : CanFocus(*bOK)  ? static_cast<QWidget*>(bOK)
                                      : nullptr;
    if (next != nullptr)
      next->setFocus(Qt::TabFocusReason);
    return true;
  }
  if (!Forward && column == kNameColumn) {
    if (CanFocus(*cb_TypDanych))
      cb_TypDanych->setFocus(Qt::BacktabFocusReason);
    return true;
  }
  return false;
}

// Typing only updates the hidden cell; the card file gets the text when e_Opis loses the focus or
// another cell becomes current.
void TSelectDaneStale_Form::e_OpisChange() {
  const int row = g_Params->currentRow();
  if (row < 0 || row >= g_Params->rowCount())
    return;
  const QSignalBlocker blocker(g_Params);
  g_Params->item(row, kDescriptionColumn)->setText(e_Opis->toPlainText());
}

// Gives the value column what the key and name columns leave: with a 400-pixel viewport, 400 - 24
// - 132 + 2 = 246. The result is not allowed below zero.
void TSelectDaneStale_Form::WidenValueColumn() {
  g_Params->setColumnWidth(
      kValueColumn, std::max(0, g_Params->viewport()->width() - g_Params->columnWidth(kKeyColumn) -
                                    g_Params->columnWidth(kNameColumn) + 2));
}

// g_Params must exist before the first resize event arrives.
void TSelectDaneStale_Form::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  WidenValueColumn();
}

// Keeps the raw value for b_KontekstZrodlaClick and puts a readable text on the button. The order
// of tests matters: empty and "*" are markers and must not reach CaptionOf.
void TSelectDaneStale_Form::ShowSourceDataArea(const QString& Value) {
  FSourceDataArea = Value;
  b_KontekstZrodla->setText(Value.isEmpty()      ? u"nieokreślony"_s
                            : Value == u"*"_s    ? u"*** różne konteksty ***"_s
                            : Value == FDataArea ? u"j.w."_s
                                                 : CaptionOf(Value, !FDataArea.isEmpty()));
}

void TSelectDaneStale_Form::b_KontekstZrodlaClick() {
  if (UpdateContextsList(false) == nullptr)
    return;
  QString context = FSourceDataArea;
  if (!ChooseContext(this, context, false))
    return;
  ShowSourceDataArea(context);
  for (const IntfPtr<IKartotekaSectionParams>& p : SelectedSectionParams()) {
    // Compared before the write, so choosing the context that all sections already have does not
    // mark the settings as modified.
    if (platform::TakeBSTR(p->GetSourceDataArea()) != context)
      FModified = true;
    p->SetSourceDataArea(W(context));
  }
  FCurrentData = nullptr;
  FillDataList();
}

// Opens the source context question once the current event is over. Visibility and enabling are
// checked at that later moment, so nothing happens if the panel is hidden or disabled by then.
void TSelectDaneStale_Form::PostSourceContextQuestion() {
  core::GuardedSingleShot(0, this, [this] {
    if (b_KontekstZrodla->isVisible() && b_KontekstZrodla->isEnabled()) {
      b_KontekstZrodla->setFocus();
      b_KontekstZrodla->click();
    }
  });
}

// Splits a code into the two list positions: hundreds for the source, the rest for the type. 203
// goes 203, 103, 3 and gives source 2, type 3; 199 gives source 1 and 99, which stands for type 0.
// Negative codes clear both lists.
void TSelectDaneStale_Form::ShowDataSourceCode(int32_t n) {
  if (!(Capabilities() & kart_caps::DataTypes))
    return;
  if (n < 0) {
    cb_ZrodloDanych->setCurrentIndex(-1);
    cb_TypDanych->setCurrentIndex(-1);
    return;
  }
  int k = 0;
  // The limit is 101 so that the remainder 99, the mark for type 0, is left intact.
  while (n >= 101) {
    n -= 100;
    ++k;
  }
  cb_ZrodloDanych->setCurrentIndex(k < cb_ZrodloDanych->count() ? k : -1);
  if (n == 99)
    n = 0;
  // A remainder with no matching entry shows no choice: 207 gives source 2 and an empty type.
  cb_TypDanych->setCurrentIndex(n < 5 && n < cb_TypDanych->count() ? n : -1);
}

// The reverse of ShowDataSourceCode: source 2 with type 3 gives 203, and source 1 with type 0
// gives 199, type 0 being written as 99. Without the DataTypes capability the answer is -1.
int32_t TSelectDaneStale_Form::ListsToDataSourceCode() const {
  if (!(Capabilities() & kart_caps::DataTypes))
    return -1;
  const int s = cb_ZrodloDanych->currentIndex();
  const int t = cb_TypDanych->currentIndex();
  return (s >= 0 ? s * 100 : 0) + (t == 0 ? 99 : t > 0 ? t : 0);
}

// Serves both lists, as the code combines them: a change in either one sends the pair to every
// selected section.
void TSelectDaneStale_Form::cb_ZrodloDanychClick() {
  const int32_t code = ListsToDataSourceCode();
  for (const IntfPtr<IKartotekaSectionParams>& p : SelectedSectionParams()) {
    if (p->GetDataSourceCode() != code)
      FModified = true;
    p->SetDataSourceCode(code);
  }
  FCurrentData = nullptr;
  FillDataList();
}

void TSelectDaneStale_Form::b_FieldsParamsClick() {
  const IntfPtr<calc::IPelvor_Doc> doc = CurrentDoc();
  if (!doc)
    return;
  std::vector<IntfPtr<calc::IPelvor_DataField>> fields;
  for (int row = 0; row < clb_fields->count(); ++row)
    if (clb_fields->item(row)->isSelected())
      fields.push_back(FFieldList[RowObject(clb_fields->item(row))].DataField);
  const IntfPtr<shell::TKartotekaDataFieldList> list(
      core::New<shell::TKartotekaDataFieldList>(fields));
  // A zero result leaves the held data, the list and the modified flag as they were. The temporary
  // strings behind the W pointers live until the end of this whole condition, which covers the
  // call.
  if (FKartotekaPodmiotow->EditFieldsProperties(W(CurrentFormSymbol()), W(doc->GetScripts()),
                                                list.get(), FDataIn.get()) == 0)
    return;
  FCurrentData = nullptr;
  FillDataList();
  FModified = true;
}

// Shows or hides the panel and changes the window's height by the same amount. It acts only when
// the panel's state and the check box disagree, so a repeated call does not resize the window
// again. isHidden is used because isVisible is also false while the window itself is not shown.
void TSelectDaneStale_Form::cb_SectionParamsClick() {
  // A panel not yet laid out can report too small a height; the size hint makes up for that.
  const int panel = std::max(p_Sekcja->height(), p_Sekcja->sizeHint().height());
  if (p_Sekcja->isHidden() && cb_SectionParams->isChecked()) {
    resize(width(), height() + panel);
    p_Sekcja->show();
    setMinimumHeight(FDesignMinHeight);
    // The splitter gives the panel its room back from the lists.
    QList<int> sizes = FPanels->sizes();
    // With panel = 150 and sizes[2] = 0, the lists give back 150, though not below the minimum
    // height of p_mid.
    sizes[1] = std::max(p_mid->minimumHeight(), sizes[1] - std::max(0, panel - sizes[2]));
    sizes[2] = panel;
    FPanels->setSizes(sizes);
  } else if (!p_Sekcja->isHidden() && !cb_SectionParams->isChecked()) {
    p_Sekcja->hide();
    // The minimum has to be lowered first, or it would stop the resize that follows.
    setMinimumHeight(std::max(0, FDesignMinHeight - panel));
    resize(width(), height() - panel);
  }
}

// Disabling p_Sekcja also disables everything inside it, including the source context button that
// PostSourceContextQuestion checks.
void TSelectDaneStale_Form::UpdateEnabled() {
  const uint16_t caps = Capabilities();
  const bool sections = caps != 0 && !clb_Sections->selectedItems().isEmpty();
  for (QWidget* part :
       {p_Sekcja, static_cast<QWidget*>(b_SectionParams), static_cast<QWidget*>(cb_SectionParams)})
    part->setEnabled(sections);
  // Does not depend on a selected section; any one of the three capabilities is enough.
  b_FieldsParams->setEnabled(
      (caps & (kart_caps::FieldProperties | kart_caps::DataTypes | kart_caps::SectionParams)) != 0);
}

}  // namespace blankor::dialogs
