/*
 * Types into a grid with a read-only numbering column, a text column that takes the spare width
 * and an amount column that groups thousands. The fixture opens a cell's editor with EditCell and
 * reaches it through the focus; typed text goes from the editor into the grid's item at each
 * change, while grouping follows after a delay. The tests therefore wait for regrouped text but
 * check plain text directly. Further tests follow Tab through the cells and measure the column
 * widths.
 */
#include "core/ui/string_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/ui/grab.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

// What Qt prints while one lives.
class TQtMessages {
 public:
  // Qt has one message handler for the whole process, so the previous one is kept and put back by
  // the destructor. The log is emptied so that it holds just this object's lifetime.
  TQtMessages() : FPrevious(qInstallMessageHandler(&Keep)) { Log().clear(); }
  ~TQtMessages() { qInstallMessageHandler(FPrevious); }
  // Static because the handler is a plain function with no object to write to.
  static QStringList& Log() {
    static QStringList log;
    return log;
  }

 private:
  static void Keep(QtMsgType, const QMessageLogContext&, const QString& text) { Log() << text; }
  QtMessageHandler FPrevious;
};

// The adder window's grid: numbering, description and amount.
class StringGridTest : public testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    grid_ = new TFMXStringGrid(&window_);
    auto* numbers = new TFMXStringColumn(QStringLiteral("Lp."));
    numbers->SetWidth(30);
    numbers->SetReadOnly(true);
    auto* description = new TFMXStringColumn(QStringLiteral("Opis pozycji"));
    description->SetWidthAutoSize(true);
    amounts_ = new TFMXFloatColumn(QStringLiteral("Kwota"));
    amounts_->SetWidth(90);
    // Both separators are set here, so the expected texts do not depend on the system's locale.
    amounts_->SetDecimalSeparator(u',');
    amounts_->SetThousandSeparator(u' ');
    amounts_->SetAutoThousand(true);
    // The cast gives the list one common pointer type. The order fixes the column numbers used in
    // the tests: 0 numbering, 1 description, 2 amount.
    for (TFMXStringColumn* column :
         {numbers, description, static_cast<TFMXStringColumn*>(amounts_)})
      grid_->AddColumn(column);
    grid_->setRowCount(2);
    // Gives Tab somewhere to go when it leaves the grid.
    after_ = new QLineEdit(&window_);
    layout->addWidget(grid_);
    layout->addWidget(after_);
    window_.resize(360, 200);
    window_.show();
    window_.activateWindow();
    // The editor is found through the focus widget, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // Returns whichever line edit has the focus, or null. That could also be after_, so EditCell
  // checks for the cell's own type.
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
  bool WaitForText(const QString& text, int ms) const {
    return QTest::qWaitFor([&] { return Editor() != nullptr && Editor()->text() == text; }, ms);
  }
  void EditCell(int row, int column) {
    grid_->setFocus();
    grid_->setCurrentCell(row, column);  // opens the editor of a cell not current before
    // A cell that was already current may have no editor yet, so it is opened here, but not a
    // second time.
    if (grid_->indexWidget(grid_->currentIndex()) == nullptr)
      grid_->edit(grid_->currentIndex());
    ASSERT_NE(dynamic_cast<TFMXTextCell*>(Editor()), nullptr);
  }

  QWidget window_;
  TFMXStringGrid* grid_ = nullptr;
  TFMXFloatColumn* amounts_ = nullptr;
  QLineEdit* after_ = nullptr;
};

TEST_F(StringGridTest, AmountsAreGroupedRightAfterTypingAndASecondAfterADeletion) {
  EditCell(0, 2);
  QTest::keyClicks(Editor(), QStringLiteral("1234567"));
  EXPECT_TRUE(WaitForText(QStringLiteral("1 234 567"), 200)) << Editor()->text().toStdString();
  // Seven digits and two spaces: the caret has to stay at the end, although grouping made the text
  // longer.
  EXPECT_EQ(Editor()->cursorPosition(), 9);
  QElapsedTimer sinceDeletion;
  // Started before the key is sent, so the measured time cannot come out shorter than the delay.
  sinceDeletion.start();
  QTest::keyClick(Editor(), Qt::Key_Backspace);
  // Right after the deletion the old grouping is still there; about a second later the same digits
  // read "123 456".
  EXPECT_EQ(Editor()->text(), QStringLiteral("1 234 56"));
  EXPECT_TRUE(WaitForText(QStringLiteral("123 456"), 5000)) << Editor()->text().toStdString();
  // A coarse timer may run up to 5 % early.
  EXPECT_GE(sinceDeletion.elapsed(), 950) << "a deletion waits a second";
}

TEST_F(StringGridTest, TheCellWritesTheGridAtEveryChangeAndKeepsItsCaret) {
  EditCell(0, 1);
  TypeText(Editor(), QStringLiteral("Opłata"));
  ASSERT_NE(grid_->item(0, 1), nullptr);
  EXPECT_EQ(grid_->item(0, 1)->text(), QStringLiteral("Opłata")) << "while still editing";
  // Puts the caret after "Op". A caret at 3 after typing one letter shows that writing to the grid
  // did not move it to the end.
  Editor()->setCursorPosition(2);
  TypeText(Editor(), QStringLiteral("ż"));
  EXPECT_EQ(grid_->item(0, 1)->text(), QStringLiteral("Opżłata"));
  EXPECT_EQ(Editor()->cursorPosition(), 3);

  EditCell(0, 2);
  QTest::keyClicks(Editor(), QStringLiteral("1234"));
  EXPECT_TRUE(QTest::qWaitFor(
      [this] { return grid_->item(0, 2) != nullptr && grid_->item(0, 2)->text() == u"1 234"; },
      200))
      << "the grouped amount reaches the grid too";
}

TEST_F(StringGridTest, FullStopBecomesTheDecimalSeparatorOnlyWhenThatIsAnother) {
  EditCell(0, 2);
  QTest::keyClicks(Editor(), QStringLiteral("12.5"));
  EXPECT_TRUE(WaitForText(QStringLiteral("12,5"), 500)) << Editor()->text().toStdString();
  // The full stop is now the separator itself, so it must stay as typed.
  amounts_->SetDecimalSeparator(u'.');
  EditCell(1, 2);
  QTest::keyClicks(Editor(), QStringLiteral("7.25"));
  EXPECT_TRUE(WaitForText(QStringLiteral("7.25"), 500)) << Editor()->text().toStdString();
}

TEST_F(StringGridTest, TabSkipsReadOnlyColumnsWrapsRowsAndLeavesAtTheEnd) {
  // Collects Qt's messages from here on; the empty log at the end shows that moving between
  // editors raised no warning.
  const TQtMessages messages;
  EditCell(0, 1);
  TypeText(Editor(), QStringLiteral("Opłata skarbowa – zażółć"));
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid_->currentColumn(), 2);
  // Column 2 is the last, so Tab goes on to the next row, and past its read-only column 0 to
  // column 1.
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid_->currentRow(), 1);
  EXPECT_EQ(grid_->currentColumn(), 1) << "the numbering column is passed over";
  EXPECT_EQ(grid_->item(0, 1)->text(), QStringLiteral("Opłata skarbowa – zażółć"));
  QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid_->currentRow(), 0);
  EXPECT_EQ(grid_->currentColumn(), 2);

  // From the last cell of the last row there is nowhere left to go, so the focus must move to the
  // next widget.
  EditCell(1, 2);
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after_);
  EXPECT_TRUE(messages.Log().isEmpty()) << messages.Log().join(u'\n').toStdString();
}

TEST_F(StringGridTest, AutoWidthColumnsShareTheRestButKeepTwenty) {
  grid_->setFixedWidth(300);
  QApplication::processEvents();
  // A visible scroll bar takes its width from the columns, so it is subtracted too.
  const int scrollBar =
      grid_->verticalScrollBar()->isVisible() ? grid_->verticalScrollBar()->width() : 0;
  // The 120 is the two fixed columns, 30 + 90. Without a scroll bar the description gets 300 - 2 -
  // 120 = 178.
  EXPECT_EQ(grid_->columnWidth(1), 300 - scrollBar - 2 - 120);
  SaveGrab(*grid_, "string_grid");
  // The fixed columns alone need more than 100, so nothing is left over and the lower limit of 20
  // applies.
  grid_->setFixedWidth(100);
  QApplication::processEvents();
  EXPECT_EQ(grid_->columnWidth(1), 20);
}

}  // namespace
}  // namespace blankor::core
