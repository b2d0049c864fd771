/*
 * Shows the month around FDateTime and lets the user move it by day, month or year. Every later
 * change of that value goes through SetDateTime, which stores it, has UpdateDays redraw labels,
 * grid and pickers, and then calls OnChange. The redraw moves the grid's current cell and the
 * month picker, whose signals lead back into SetDateTime; its comparison with the stored value
 * ends that loop. OnDayChange is separate: it follows a move in the grid or the today button, and
 * FDisableDayChange holds it back during redraws and SetDate.
 */
#include "core/ui/kemo_lib_calendar.h"

#include <cmath>

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/app/guarded_connect.h"
#include "platform/date_time_text.h"

namespace blankor::core {
namespace {

constexpr int kRowHeight = 19;
constexpr int kColumns = 7;

// Widest day number with room on both sides, so that no cell clips.
int CellWidth(const QFontMetrics& metrics) {
  int widest = metrics.horizontalAdvance(QStringLiteral("30")) + 12;
  for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
    widest = std::max(
        widest, metrics.horizontalAdvance(CalendarLocale().dayName(day, QLocale::ShortFormat)) + 6);
  return std::max(26, widest);
}

// Qt counts Monday = 1 … Sunday = 7; the calendar names 1 = Sunday.
Qt::DayOfWeek QtDay(int32_t sundayFirst) {
  // 1 gives 6 % 7 + 1 = 7, Sunday; 2 gives 7 % 7 + 1 = 1, Monday; 7 gives 12 % 7 + 1 = 6,
  // Saturday.
  return static_cast<Qt::DayOfWeek>((sundayFirst + 5) % 7 + 1);
}

QToolButton* NavigationButton(QWidget* parent, const QString& icon) {
  auto* button = new QToolButton(parent);
  // Holding the button keeps clicking it, so the months run on.
  button->setAutoRepeat(true);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setText(icon);
  return button;
}

}  // namespace

TKemoLibFMXCalendar::TKemoLibFMXCalendar(QWidget* owner) : QWidget(owner) {
  FDateTime = platform::DateTimeToDateTime(QDateTime::currentDateTime());
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(CreateTopBar());
  layout->addLayout(CreateBody());
  layout->addStretch();
  // Needs every label, the grid and both pickers, so it comes after both Create calls.
  UpdateDays();
}

QWidget* TKemoLibFMXCalendar::CreateTopBar() {
  auto* bar = new QWidget(this);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  FPrev = NavigationButton(bar, QStringLiteral("\u25C0"));
  FToday = NavigationButton(bar, QStringLiteral("\u25C6"));
  FNext = NavigationButton(bar, QStringLiteral("\u25B6"));
  FMonths = new QComboBox(bar);
  FYears = new QComboBox(bar);
  for (QComboBox* picker : {FMonths, FYears}) {
    QFont bold = picker->font();
    bold.setBold(true);
    picker->setFont(bold);
    picker->setFocusPolicy(Qt::NoFocus);
  }
  // The standalone form is the name without a day beside it, which differs in languages that
  // decline month names. Filled before the connection below, because the first item added changes
  // the current index and MonthsChange would meet a calendar without its grid.
  for (int month = 1; month <= 12; ++month)
    FMonths->addItem(CalendarLocale().standaloneMonthName(month, QLocale::LongFormat));
  for (QWidget* child : {static_cast<QWidget*>(FPrev), static_cast<QWidget*>(FToday),
                         static_cast<QWidget*>(FNext), static_cast<QWidget*>(FMonths)})
    layout->addWidget(child);
  layout->addWidget(FYears);
  layout->setStretchFactor(FMonths, 1);
  core::GuardedConnect(FPrev, &QToolButton::clicked, this, [this] { MoveMonths(-1); });
  core::GuardedConnect(FNext, &QToolButton::clicked, this, [this] { MoveMonths(1); });
  core::GuardedConnect(FToday, &QToolButton::clicked, this, [this] { TodayClick(); });
  // currentIndexChanged also answers to the program's own moves, unlike activated, used for the
  // years, which follows the user alone.
  core::GuardedConnect(FMonths, &QComboBox::currentIndexChanged, this,
                       [this](int i) { MonthsChange(i); });
  core::GuardedConnect(FYears, &QComboBox::activated, this, [this](int i) { YearsChange(i); });
  return bar;
}

// The weekday names head the day columns and the week numbers lead the
// day rows, in one grid so that they line up.
QGridLayout* TKemoLibFMXCalendar::CreateBody() {
  auto* body = new QGridLayout;
  body->setSpacing(0);
  // CreateDays computes the same width for its columns, which keeps the names above their days.
  const int width = CellWidth(fontMetrics());
  for (int column = 0; column < kColumns; ++column) {
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(width, kRowHeight);
    body->addWidget(label, 0, column + 1);
    FWeek << label;
  }
  const int weekWidth = std::max(23, fontMetrics().horizontalAdvance(QStringLiteral("52")) + 8);
  for (int row = 0; row < TCalendarMonthGrid::kRows; ++row) {
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(weekWidth, kRowHeight);
    label->setEnabled(false);
    label->hide();
    body->addWidget(label, row + 1, 0);
    FWeeks << label;
  }
  CreateDays();
  body->addWidget(FDays, 1, 1, TCalendarMonthGrid::kRows, kColumns);
  return body;
}

void TKemoLibFMXCalendar::CreateDays() {
  FDays = new QTableWidget(TCalendarMonthGrid::kRows, kColumns, this);
  FDays->horizontalHeader()->hide();
  FDays->verticalHeader()->hide();
  FDays->setShowGrid(false);
  FDays->setAlternatingRowColors(true);
  FDays->setSelectionMode(QAbstractItemView::SingleSelection);
  FDays->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FDays->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FDays->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FDays->setFrameShape(QFrame::NoFrame);
  const int width = CellWidth(fontMetrics());
  FDays->horizontalHeader()->setDefaultSectionSize(width);
  FDays->verticalHeader()->setDefaultSectionSize(kRowHeight);
  FDays->setFixedSize(width * kColumns, kRowHeight * TCalendarMonthGrid::kRows);
  // The items are made once and ShowGrid only changes them. Cells count row by row: cell 9 is row
  // 1, column 2.
  for (int cell = 0; cell < TCalendarMonthGrid::kCells; ++cell) {
    auto* item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FDays->setItem(cell / kColumns, cell % kColumns, item);
  }
  // Keys arrive at the table but wheel events at its viewport, so eventFilter has to watch both.
  FDays->installEventFilter(this);
  FDays->viewport()->installEventFilter(this);
  core::GuardedConnect(FDays, &QTableWidget::currentCellChanged, this,
                       [this] { DaysSelectionChange(); });
  core::GuardedConnect(FDays, &QTableWidget::cellClicked, this, [this] {
    if (OnClick)
      OnClick(FDays);
  });
  core::GuardedConnect(FDays, &QTableWidget::cellDoubleClicked, this, [this] {
    if (OnDblClick)
      OnDblClick(FDays);
  });
}

void TKemoLibFMXCalendar::SetDateTime(platform::TDateTime value) {
  if (value == FDateTime)
    return;
  FDateTime = value;
  UpdateDays();
  if (OnChange)
    OnChange(this);
}

void TKemoLibFMXCalendar::SetDate(platform::TDateTime value) {
  const platform::TDateTime previous = FDateTime;
  const QDateTime moment(platform::DateTimeToQDate(value), platform::DateTimeToQTime(previous));
  // A date set by code is not a day picked by the user: OnChange may be raised, OnDayChange is
  // not.
  ++FDisableDayChange;
  try {
    SetDateTime(platform::DateTimeToDateTime(moment));
  } catch (...) {
    // Goes back to the old value while OnDayChange is still held back, then passes the failure on.
    SetDateTime(previous);
    --FDisableDayChange;
    throw;
  }
  --FDisableDayChange;
}

void TKemoLibFMXCalendar::SetFirstDayOfWeek(TFirstDayOfWeek value) {
  if (value == FFirstDayOfWeek)
    return;
  FFirstDayOfWeek = value;
  UpdateDays();
}

void TKemoLibFMXCalendar::SetWeekNumbers(bool value) {
  if (value == FWeekNumbers)
    return;
  FWeekNumbers = value;
  UpdateDays();
}

void TKemoLibFMXCalendar::SetTodayDefault(bool value) {
  FTodayDefault = value;
  // Moves to today once; switching the option off leaves the date where it is.
  if (value)
    SetDate(platform::DateTimeToDateTime(QDateTime::currentDateTime()));
}

QVariant TKemoLibFMXCalendar::Data() const {
  return QVariant(platform::DateTimeToQDateTime(FDateTime));
}

void TKemoLibFMXCalendar::SetData(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
    SetDate(platform::DateTimeToDateTime(value.toDateTime()));
    return;
  }
  // Other types are read as text; one that does not parse leaves the date unchanged.
  platform::TDateTime parsed = 0;
  if (platform::TryStrToDateTime(value.toString(), parsed))
    SetDate(parsed);
}

void TKemoLibFMXCalendar::UpdateDays() {
  // A counter, not a flag: UpdateDays can run inside SetDate and, through the signals, inside
  // itself, and OnDayChange must wait for the outermost to end.
  ++FDisableDayChange;
  FFirstDayOfWeekNum = FirstDayOfWeekNum(FFirstDayOfWeek);
  for (int column = 0; column < kColumns; ++column)
    FWeek[column]->setText(CalendarLocale().dayName(
        QtDay(WeekdayNameNumber(column, FFirstDayOfWeekNum)), QLocale::ShortFormat));
  const QDate date = platform::DateTimeToQDate(FDateTime);
  // Stored before the current cell moves, since DaysSelectionChange turns the cell into a day
  // through FGrid, and the former month's grid could give another day.
  FGrid = CalendarMonthGrid(date, FFirstDayOfWeekNum);
  ShowGrid(FGrid);
  // The grid and the month picker report these moves as the user's would.
  const int cell = FGrid.CellOfDay(date.day());
  FDays->setCurrentCell(cell / kColumns, cell % kColumns);
  FMonths->setCurrentIndex(date.month() - 1);
  {
    const QSignalBlocker blocker(FYears);
    FYears->clear();
    // Twenty-one years with the shown one in the middle: for 2024 the list runs from 2014 to 2034
    // and index 10 is 2024.
    for (int year = date.year() - 10; year <= date.year() + 10; ++year)
      FYears->addItem(QString::number(year));
    FYears->setCurrentIndex(10);
  }
  --FDisableDayChange;
}

void TKemoLibFMXCalendar::ShowGrid(const TCalendarMonthGrid& grid) {
  const QColor text = palette().color(QPalette::Text);
  QColor grey = text;
  grey.setAlphaF(0.3f);
  for (int cell = 0; cell < TCalendarMonthGrid::kCells; ++cell) {
    QTableWidgetItem* item = FDays->item(cell / kColumns, cell % kColumns);
    item->setText(QString::number(grid.days[cell]));
    item->setForeground(grid.inMonth[cell] ? text : grey);
  }
  for (int row = 0; row < TCalendarMonthGrid::kRows; ++row) {
    FWeeks[row]->setText(QString::number(grid.weekNumbers[row]));
    FWeeks[row]->setVisible(FWeekNumbers);
  }
}

void TKemoLibFMXCalendar::DaysSelectionChange() {
  const int cell = FDays->currentRow() * kColumns + FDays->currentColumn();
  const int day = FGrid.DayOfCell(cell);
  // A cell whose day falls outside the shown month leaves the date alone; DayChanged runs either
  // way.
  if (day >= 1 && day <= FGrid.daysInMonth) {
    const QDate date = platform::DateTimeToQDate(FDateTime);
    SetDateTime(platform::DateToDateTime(QDate(date.year(), date.month(), day)));
  }
  DayChanged();
}

void TKemoLibFMXCalendar::MonthsChange(int index) {
  if (index < 0)
    return;
  const QDate date = platform::DateTimeToQDate(FDateTime);
  SetDateTime(platform::DateToDateTime(DateInMonth(date, date.year(), index + 1)));
}

void TKemoLibFMXCalendar::YearsChange(int index) {
  const QDate date = platform::DateTimeToQDate(FDateTime);
  // The list slides with the shown year, so the index means nothing by itself and the year is read
  // from the item.
  const int year = FYears->itemText(index).toInt();
  SetDateTime(platform::DateToDateTime(DateInMonth(date, year, date.month())));
}

void TKemoLibFMXCalendar::TodayClick() {
  SetDate(platform::DateTimeToDateTime(QDateTime::currentDateTime()));
  // Called here because SetDate held it back; it is raised even if the date was today already.
  DayChanged();
}

void TKemoLibFMXCalendar::MoveMonths(int months) {
  // addMonths keeps to the end of a shorter month: from 31 January one month on is 28 or 29
  // February, and a step back then gives 28 or 29 January.
  SetDate(platform::DateToDateTime(platform::DateTimeToQDate(FDateTime).addMonths(months)));
}

void TKemoLibFMXCalendar::DayChanged() {
  if (OnDayChange && FDisableDayChange == 0)
    OnDayChange(this);
}

// Page Up goes back a month and Page Down forward, or 12 months with Ctrl. False leaves other
// keys, such as the arrows, to the table.
bool TKemoLibFMXCalendar::DayKey(QKeyEvent* key) {
  if (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown)
    return false;
  const int months = key->modifiers().testFlag(Qt::ControlModifier) ? 12 : 1;
  MoveMonths(key->key() == Qt::Key_PageUp ? -months : months);
  return true;
}

void TKemoLibFMXCalendar::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (FDays->focusPolicy() != Qt::NoFocus)
    FDays->setFocus();
}

void TKemoLibFMXCalendar::wheelEvent(QWheelEvent* event) {
  // One month an event, however far the wheel turned; turning up goes back.
  MoveMonths(event->angleDelta().y() > 0 ? -1 : 1);
  event->accept();
}

bool TKemoLibFMXCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FDays && event->type() == QEvent::KeyPress)
    return DayKey(static_cast<QKeyEvent*>(event));
  if (watched == FDays->viewport() && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    // True keeps the table from handling the wheel as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace blankor::core
