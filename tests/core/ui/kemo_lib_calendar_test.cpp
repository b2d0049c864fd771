/*
 * Exercises the calendar through its day grid, its month and year pickers and its date properties,
 * and checks which day ends up selected. Three rules run through the tests: a day missing from the
 * target month becomes that month's last day, a cell of a neighbouring month can be clicked
 * without changing the value, and the time of day is lost once the selected cell moves. The
 * fixture counts OnDayChange calls, which tells user clicks from writes made by code.
 */
#include "core/ui/kemo_lib_calendar.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "core/ui/grab.h"

namespace blankor::core {
namespace {

using platform::DateTimeToDateTime;
using platform::DateTimeToQDate;
using platform::DateTimeToQTime;
using platform::DateToDateTime;

class KemoLibCalendarTest : public testing::Test {
 protected:
  void SetUp() override {
    // The default locale belongs to the whole process, so TearDown sets it back to the system's
    // after the calendar is gone.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    calendar_ = std::make_unique<TKemoLibFMXCalendar>();
    calendar_->SetFirstDayOfWeek(TFirstDayOfWeek::dowMonday);
    calendar_->OnDayChange = [this](QObject*) { ++dayChanges_; };
  }
  void TearDown() override {
    calendar_.reset();
    QLocale::setDefault(QLocale::system());
  }

  QDate Shown() const { return DateTimeToQDate(calendar_->DateTime()); }
  // Writes the date first and the same date with its time second, so the second write finds the
  // day already selected and brings only the time.
  void SetAt(QDate date, QTime time) {
    calendar_->SetDateTime(DateToDateTime(date));
    calendar_->SetDateTime(DateTimeToDateTime(QDateTime(date, time)));
  }
  // Cells are numbered row by row from 0, seven to a row: cell 40 is row 5, column 5. The click
  // goes to the viewport because the item rectangles are in its coordinates.
  void ClickCell(int cell) {
    QTableWidget* days = calendar_->FDays;
    const QRect rect = days->visualItemRect(days->item(cell / 7, cell % 7));
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, rect.center());
  }

  std::unique_ptr<TKemoLibFMXCalendar> calendar_;
  int dayChanges_ = 0;
};

TEST_F(KemoLibCalendarTest, PageKeysMoveByMonthsAndYearsTakingTheLastDayWhenTheDayIsMissing) {
  calendar_->SetDate(DateToDateTime(QDate(2013, 3, 15)));
  QTest::keyClick(calendar_->FDays, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(Shown(), QDate(2014, 3, 15));
  calendar_->SetDate(DateToDateTime(QDate(2013, 3, 31)));
  QTest::keyClick(calendar_->FDays, Qt::Key_PageUp);
  EXPECT_EQ(Shown(), QDate(2013, 2, 28));
  // The lost 31st is not remembered: from 28 February the next month gives 28 March.
  calendar_->FNext->click();
  EXPECT_EQ(Shown(), QDate(2013, 3, 28));
}

TEST_F(KemoLibCalendarTest, PickersKeepTheDayOrTakeTheMonthsLast) {
  calendar_->SetDate(DateToDateTime(QDate(2024, 1, 31)));
  calendar_->FMonths->setCurrentIndex(1);
  EXPECT_EQ(Shown(), QDate(2024, 2, 29));
  calendar_->SetDate(DateToDateTime(QDate(2024, 2, 29)));
  const int index = calendar_->FYears->findText(QStringLiteral("2023"));
  calendar_->FYears->setCurrentIndex(index);
  // Qt emits activated when a user picks an entry, not on setCurrentIndex, so the test emits it by
  // hand to act as the user.
  Q_EMIT calendar_->FYears->activated(index);
  EXPECT_EQ(Shown(), QDate(2023, 2, 28));
  EXPECT_EQ(calendar_->FYears->currentText(), QStringLiteral("2023"));
  EXPECT_EQ(calendar_->FYears->count(), 21);
}

TEST_F(KemoLibCalendarTest, ClickOnAnotherMonthsCellReportsTheDayButKeepsTheValue) {
  calendar_->SetDate(DateToDateTime(QDate(2024, 2, 10)));
  // SetDate above is preparation; resetting the counter leaves just the clicks to be counted.
  dayChanges_ = 0;
  ClickCell(40);  // 9 March, greyed
  EXPECT_EQ(Shown(), QDate(2024, 2, 10));
  EXPECT_EQ(dayChanges_, 1);
  ClickCell(3 + 19);  // 20 February: the 1st sits in cell 3
  EXPECT_EQ(Shown(), QDate(2024, 2, 20));
  EXPECT_EQ(dayChanges_, 2);
  // 1 February 2024 is a Thursday, so the Monday-first grid opens with 29, 30 and 31 January.
  // Counting 40 days on from 29 January gives the 9 March clicked above.
  EXPECT_EQ(calendar_->FDays->item(0, 0)->text(), QStringLiteral("29"));
}

TEST_F(KemoLibCalendarTest, DateKeepsTheTimeOnlyWhileNeitherCellNorMonthMoves) {
  SetAt(QDate(2013, 3, 15), QTime(12, 0));
  EXPECT_EQ(DateTimeToQTime(calendar_->DateTime()), QTime(12, 0));
  // 1 March is a Friday in both 2013 and 2019, so the 15th lies in the same cell and noon survives
  // the change of year. The 16th is one cell further, and there the time falls back to midnight.
  calendar_->SetDate(DateToDateTime(QDate(2019, 3, 15)));  // the same cell of the same month
  EXPECT_EQ(DateTimeToQDate(calendar_->DateTime()), QDate(2019, 3, 15));
  EXPECT_EQ(DateTimeToQTime(calendar_->DateTime()), QTime(12, 0));
  calendar_->SetDate(DateToDateTime(QDate(2019, 3, 16)));
  EXPECT_EQ(DateTimeToQTime(calendar_->DateTime()), QTime(0, 0));
  EXPECT_EQ(dayChanges_, 0) << "writing Date reports no day change";

  TKemoLibFMXCalendar fresh;
  EXPECT_EQ(DateTimeToQDate(fresh.DateTime()), QDate::currentDate());
  EXPECT_EQ(DateTimeToQTime(fresh.DateTime()), QTime(0, 0));
}

TEST_F(KemoLibCalendarTest, DataBindingTakesDatesAndIgnoresOtherTexts) {
  calendar_->SetData(QDate(2020, 5, 4));
  EXPECT_EQ(Shown(), QDate(2020, 5, 4));
  // A text that is no date must leave the earlier value standing instead of clearing it.
  calendar_->SetData(QStringLiteral("nie data"));
  EXPECT_EQ(Shown(), QDate(2020, 5, 4));
  EXPECT_EQ(calendar_->Data().toDate(), QDate(2020, 5, 4));
}

TEST_F(KemoLibCalendarTest, LooksRight) {
  calendar_->SetWeekNumbers(true);
  calendar_->SetDate(DateToDateTime(QDate(2021, 1, 20)));
  calendar_->show();
  SaveGrab(*calendar_, "calendar");
  EXPECT_EQ(calendar_->FMonths->currentText(), QStringLiteral("styczeń"));
  for (QWidget* child : calendar_->findChildren<QWidget*>()) {
    // Only direct children are measured, since the geometry of deeper ones is relative to their
    // own parent and cannot be compared with the calendar's width.
    if (child->isVisible() && child->parentWidget() == calendar_.get()) {
      EXPECT_LE(child->geometry().right(), calendar_->width());
    }
  }
}

TEST_F(KemoLibCalendarTest, SpeaksPolishAndStartsTheWeekOnMondayWhateverTheSystemLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Built after the locale change and without SetFirstDayOfWeek, so both the Polish names and the
  // Monday start must come from the calendar's own defaults.
  TKemoLibFMXCalendar calendar;
  calendar.resize(260, 220);
  calendar.show();
  ASSERT_EQ(calendar.FMonths->count(), 12);
  EXPECT_EQ(calendar.FMonths->itemText(0), QStringLiteral("styczeń"));
  EXPECT_EQ(calendar.FMonths->itemText(8), QStringLiteral("wrzesień"));
  const QStringList weekdays = {QStringLiteral("pon."),  QStringLiteral("wt."),
                                QStringLiteral("śr."),   QStringLiteral("czw."),
                                QStringLiteral("pt."),   QStringLiteral("sob."),
                                QStringLiteral("niedz.")};
  std::vector<QLabel*> header;
  for (QLabel* label : calendar.findChildren<QLabel*>())
    if (weekdays.contains(label->text()))
      header.push_back(label);
  ASSERT_EQ(header.size(), 7u) << "each weekday once, by its Polish name";
  // findChildren does not list labels by their place on screen, so they are sorted by x before the
  // first and last weekday are compared.
  std::sort(header.begin(), header.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  EXPECT_EQ(header.front()->text(), weekdays.front());
  EXPECT_EQ(header.back()->text(), weekdays.back());
  SaveGrab(calendar, "calendar_english_system");
}

}  // namespace
}  // namespace blankor::core
