/*
 * Checks a plain text memo both as a widget and through its edit interface. The widget stores a
 * line break as one character while the interface speaks of CR LF, so texts and positions are
 * converted on the way in and out. The remaining tests cover undo, the key handler, pasting, the
 * caret's blinking and scrolling to the caret.
 */
#include "core/ui/html_memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include "core/ui/grab.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

TEST(CrLfPositions, CountEachLineBreakAsTwo) {
  const QString plain = QStringLiteral("ab\ncd\n");
  // One break lies before position 4, so it becomes 5; two lie before 6, which gives 8.
  EXPECT_EQ(CrLfPosition(plain, 4), 5);
  EXPECT_EQ(CrLfPosition(plain, 6), 8);
  EXPECT_EQ(PlainPosition(plain, 5), 4);
  EXPECT_EQ(PlainPosition(plain, 3), 2) << "inside a line break: before it";
  EXPECT_EQ(ToCrLf(plain), QStringLiteral("ab\r\ncd\r\n"));
  // A lone CR also counts as a line break and becomes a single LF.
  EXPECT_EQ(FromCrLf(QStringLiteral("ab\r\ncd\re")), QStringLiteral("ab\ncd\ne"));
}

class HTMLMemoTest : public testing::Test {
 protected:
  void SetUp() override {
    memo_ = new THTMLMemo(&window_);
    memo_->resize(200, 80);
    window_.resize(220, 100);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    void* found = nullptr;
    // ASSERT ends the setup here on failure, before the cast. The pointer comes back as void*, so
    // it may be cast only to the interface that was asked for.
    ASSERT_EQ(memo_->QueryInterface(IFMXEditControl::IID, &found), S_OK);
    edit_ = static_cast<IFMXEditControl*>(found);
  }

  QWidget window_;
  THTMLMemo* memo_ = nullptr;
  IFMXEditControl* edit_ = nullptr;
};

TEST_F(HTMLMemoTest, InterfaceSpeaksCrLfAndDoubleLineBreaks) {
  edit_->SetEditText(QStringLiteral("Kraków\r\nŁódź"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("Kraków\nŁódź"));
  EXPECT_EQ(edit_->GetEditText(), QStringLiteral("Kraków\r\nŁódź"));
  // "Kraków" is 6 letters and the break 2, so 8 is the start of "Łódź".
  edit_->SetEditSelStart(8);
  edit_->SetEditSelLength(2);
  EXPECT_EQ(edit_->GetEditSelText(), QStringLiteral("Łó"));
  EXPECT_EQ(edit_->GetEditSelStart(), 8);
  EXPECT_TRUE(edit_->GetEditModified());
}

TEST_F(HTMLMemoTest, SelectedTextReplacedInOneUndoableStep) {
  edit_->SetEditText(QStringLiteral("zażółć gęślą jaźń"));
  edit_->SetEditSelStart(7);
  edit_->SetEditSelLength(5);
  edit_->SetEditSelText(QStringLiteral("XYZ"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("zażółć XYZ jaźń"));
  // A single undo has to bring the old word back. If the removal and the insertion were separate
  // steps, it would leave a gap instead.
  memo_->undo();
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("zażółć gęślą jaźń"));
}

TEST_F(HTMLMemoTest, KeyHandlerRunsFirstAndMayKeepTheKey) {
  QStringList seen;
  // Key and character come by reference, and clearing both swallows the key. The "x" is still in
  // `seen`, as the handler records it first.
  edit_->SetOnEditKeyDown([&](QObject*, int& key, QChar& keyChar, Qt::KeyboardModifiers) {
    seen << QString(keyChar);
    if (keyChar == u'x') {
      key = 0;
      keyChar = QChar();
    }
  });
  TypeText(memo_, QStringLiteral("ąxę"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("ąę"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("ą"), QStringLiteral("x"), QStringLiteral("ę")}));
  int key = Qt::Key_A;
  QChar keyChar(u'ż');
  // The character decides what is inserted, not the key code: Key_A comes with "ż", and "ż" is
  // what appears.
  edit_->EditKeyDown(key, keyChar, Qt::NoModifier);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("ąęż"));
}

TEST_F(HTMLMemoTest, PastedPolishTextIsKeptWhole) {
  const QString longText = QStringLiteral("Źdźbło ").repeated(40);
  QApplication::clipboard()->setText(longText);
  memo_->paste();
  EXPECT_EQ(memo_->toPlainText(), longText);
}

TEST_F(HTMLMemoTest, CaretBlinksOnlyWhileFocusedAndSized) {
  memo_->setFocus();
  EXPECT_TRUE(memo_->CaretBlinking());
  EXPECT_TRUE(memo_->CaretVisible());
  // Calls the timer's handler directly, so the test sees one blink without waiting for it.
  memo_->OnCaretTimerTimer();
  EXPECT_FALSE(memo_->CaretVisible());
  auto* other = new THTMLMemo(&window_);
  other->show();
  other->setFocus();
  EXPECT_FALSE(memo_->CaretBlinking());

  auto* flat = new THTMLMemo(&window_);
  flat->resize(100, 0);
  flat->show();
  flat->setFocus();
  EXPECT_FALSE(flat->CaretBlinking()) << "a memo of no height shows no caret";
}

TEST_F(HTMLMemoTest, TypingAtTheRightEdgeScrollsToTheCaret) {
  // With wrapping on, the long line would be broken to fit and the horizontal bar would have
  // nothing to scroll.
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setFocus();
  TypeText(memo_, QStringLiteral("Bardzo długi wiersz tekstu bez zawijania, ciągle dalej"));
  EXPECT_GT(memo_->horizontalScrollBar()->value(), 0);
  EXPECT_LE(memo_->cursorRect().right(), memo_->viewport()->width());
  SaveGrab(window_, "html_memo");
}

}  // namespace
}  // namespace blankor::core
