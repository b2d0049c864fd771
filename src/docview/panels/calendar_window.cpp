/*
 * Shows a dialog in which the user picks a day on a calendar or, in year mode, a year from a list.
 * The calendar holds the chosen value in both modes: YearChosen writes 1 January of the picked
 * year into it, and MainDate reads it back from there. FOnlyYear decides which of the two widgets
 * is visible and what the OK button is captioned with. ShowCalendarWindow sets the mode, then the
 * date, then the position, and runs the dialog.
 */
#include "docview/panels/calendar_window.h"

#include <memory>

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "docview/panels/window_placement.h"
#include "platform/date_time.h"
#include "platform/date_time_text.h"

namespace blankor::docview {
namespace {

constexpr int kYearsAhead = 10;
constexpr int kFirstListedYear = 1900;
constexpr int kYearColumns = 4;

}  // namespace

TCalendarForm::TCalendarForm(QWidget* parent, QDate today) : QDialog(parent), FToday(today) {
  setWindowTitle(QStringLiteral("Kalendarz"));
  setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  Calendar = new core::TKemoLibFMXCalendar(this);
  Calendar->SetWeekNumbers(true);
  Calendar->SetTodayDefault(true);
  layout->addWidget(Calendar, 1);
  lYears = new QListWidget(this);
  lYears->setViewMode(QListView::IconMode);
  lYears->setFlow(QListView::LeftToRight);
  lYears->setWrapping(true);
  lYears->setResizeMode(QListView::Adjust);
  lYears->setMovement(QListView::Static);
  lYears->hide();
  layout->addWidget(lYears, 1);
  auto* bottom = new QHBoxLayout;
  bOK = new QPushButton(this);
  bOK->setDefault(true);
  bCancel = new QPushButton(QStringLiteral("Anuluj"), this);
  bottom->addWidget(bOK, 1);
  bottom->addWidget(bCancel);
  layout->addLayout(bottom);
  // Accepting waits 200 ms after a double click, so the calendar's own handler has returned before
  // the dialog closes.
  Timer1.setSingleShot(true);
  Timer1.setInterval(200);
  // Started by showEvent, so the focus is set from the event loop, after the show event has been
  // handled.
  Timer2.setSingleShot(true);
  Timer2.setInterval(1);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, &QDialog::accept);
  core::GuardedConnect(&Timer2, &QTimer::timeout, this, [this] {
    if (FOnlyYear)
      lYears->setFocus();
    else
      Calendar->setFocus();
  });
  core::GuardedConnect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  core::GuardedConnect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  Calendar->OnChange = [this](QObject*) { UpdateOKText(); };
  Calendar->OnDblClick = [this](QObject*) { Timer1.start(); };
  core::GuardedConnect(lYears, &QListWidget::currentRowChanged, this, [this] { YearChosen(); });
  core::GuardedConnect(lYears, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  SetMainDate(FToday);
}

QDate TCalendarForm::MainDate() const {
  return platform::DateTimeToQDate(Calendar->Date());
}

void TCalendarForm::SetMainDate(QDate value) {
  Calendar->SetDate(platform::DateToDateTime(value));
  if (FOnlyYear)
    FillYears(value.year());
  UpdateOKText();
}

void TCalendarForm::SetOnlyYear(bool value) {
  FOnlyYear = value;
  Calendar->setVisible(!value);
  lYears->setVisible(value);
  if (value)
    FillYears(MainDate().year());
  UpdateOKText();
}

void TCalendarForm::FillYears(int year) {
  // Filling must stay silent: with currentRowChanged let through, YearChosen would replace the
  // held date by 1 January.
  const QSignalBlocker quiet(lYears);
  lYears->clear();
  // With today in 2024, the year 2030 lists 2040 down to 1900, and the year 1850 lists 2034 down
  // to 1840, so the given year has a row.
  const int newest = std::max(year, FToday.year()) + kYearsAhead;
  const int oldest = year < kFirstListedYear ? year - kYearsAhead : kFirstListedYear;
  for (int y = newest; y >= oldest; --y) {
    auto* item = new QListWidgetItem(QString::number(y), lYears);
    item->setTextAlignment(Qt::AlignCenter);
    if (y == year)
      lYears->setCurrentItem(item);
  }
  // Digits 7 pixels wide give cells of 5 * 7 + 8 = 43 and a minimum width of 43 * 4 + 24 = 196.
  lYears->setGridSize(QSize(lYears->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8,
                            lYears->fontMetrics().height() + 6));
  lYears->setMinimumWidth(lYears->gridSize().width() * kYearColumns + 24);
}

void TCalendarForm::YearChosen() {
  const QListWidgetItem* item = lYears->currentItem();
  if (item == nullptr)
    return;
  Calendar->SetDate(platform::DateToDateTime(QDate(item->text().toInt(), 1, 1)));
  UpdateOKText();
}

void TCalendarForm::UpdateOKText() {
  if (FOnlyYear) {
    const QListWidgetItem* item = lYears->currentItem();
    bOK->setText(item != nullptr ? item->text() : QString());
    return;
  }
  bOK->setText(platform::DateToStr(Calendar->Date()));
}

void TCalendarForm::SetControl(std::optional<QRect> control, QWidget* form) {
  if (!control)
    return;
  // PlaceBelowControl needs the final size, so the layout is settled first.
  adjustSize();
  const QRect area = form != nullptr ? form->frameGeometry() : screen()->availableGeometry();
  move(PlaceBelowControl(size(), *control, area));
}

void TCalendarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Timer2.start();
}

// ADate changes only on acceptance. SetControl comes last because the size it places depends on
// which widget SetOnlyYear has shown.
bool ShowCalendarWindow(QGraphicsItem* AControl, QDate& ADate, bool AOnlyYear) {
  auto window = std::make_unique<TCalendarForm>(FormOfControl(AControl));
  window->SetOnlyYear(AOnlyYear);
  window->SetMainDate(ADate);
  window->SetControl(ItemScreenRect(AControl), FormOfControl(AControl));
  if (window->exec() != QDialog::Accepted)
    return false;
  ADate = window->MainDate();
  return true;
}

}  // namespace blankor::docview
