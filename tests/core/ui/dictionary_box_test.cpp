/*
 * Types into a memo and checks the word list that opens under it and the completion written into
 * the text. Typing starts a short timer, and the list and the completed tail are ready only when
 * it has run out, so the tests wait for that before they look. The tail is kept selected, so that
 * further typing, Backspace or Escape can replace or remove it.
 */
#include "core/ui/dictionary_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include "core/ui/grab.h"
#include "core/ui/html_memo.h"
#include "core/ui/typing.h"

namespace blankor::core {
namespace {

// The page view's editor reports the page zoom in its matrix.
class TZoomedMemo : public THTMLMemo {
 public:
  using THTMLMemo::THTMLMemo;
  // QTransform applies the left factor first, so the zoom is applied before the memo's own matrix.
  // At a zoom of 1 the result is the plain matrix.
  QTransform EditAbsoluteMatrix() override {
    return QTransform::fromScale(zoom, zoom) * THTMLMemo::EditAbsoluteMatrix();
  }
  double zoom = 1;
};

class DictionaryBoxTest : public testing::Test {
 protected:
  // Focus needs an active window, hence the wait before setFocus. Attaching and focusing the edit
  // also start the timer, and waiting it out here keeps that first tick from mixing with a test's
  // own typing.
  void SetUp() override {
    window_.resize(300, 200);
    memo_ = new TZoomedMemo(&window_);
    memo_->setGeometry(10, 10, 200, 28);
    box_ = new TKemoLibDictionaryBox(&window_);
    const QStringList words{QStringLiteral("Wrocław"), QStringLiteral("wronki"),
                            QStringLiteral("Kraków")};
    box_->SetStrings(&words);
    box_->SetEditControl(memo_);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    memo_->setFocus();
    ASSERT_TRUE(Settled()) << "the edit's first word recorded";
  }

  // Runs the event loop until the timer is done, and returns false if the default time of qWaitFor
  // passes first.
  bool Settled() const {
    return QTest::qWaitFor([this] { return !box_->TickPending(); });
  }
  // Types and lets the change timer run out.
  void Type(const QString& text) {
    TypeText(memo_, text);
    EXPECT_TRUE(Settled());
  }
  QString Selected() const { return memo_->textCursor().selectedText(); }

  QWidget window_;
  TZoomedMemo* memo_ = nullptr;
  TKemoLibDictionaryBox* box_ = nullptr;
};

TEST_F(DictionaryBoxTest, OffUntilEnabled) {
  Type(QStringLiteral("wr"));
  EXPECT_FALSE(box_->Visible());
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wr"));
}

TEST_F(DictionaryBoxTest, CompletionIsOfferedWhileTypingAndEnterAcceptsIt) {
  box_->SetEnable(true);
  Type(QStringLiteral("wr"));
  ASSERT_TRUE(box_->Visible());
  EXPECT_EQ(box_->ListBox()->count(), 2);
  // The typed "wr" keeps its case, and only the tail comes from the list's "Wrocław".
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wrocław"));
  EXPECT_EQ(Selected(), QStringLiteral("ocław"));
  EXPECT_GE(box_->ListBox()->y(), memo_->geometry().bottom()) << "the list opens below the edit";
  SaveGrab(window_, "dictionary_box");

  QTest::keyClick(memo_, Qt::Key_Return);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wrocław"));
  EXPECT_EQ(memo_->textCursor().position(), 7);
  EXPECT_FALSE(box_->Visible());
}

// Backspace deletes the selected tail and nothing else. If the completion came back at once for
// "wr", the user could never get rid of it.
TEST_F(DictionaryBoxTest, BackspaceDropsTheTailAndNoCompletionReturnsUntilALetterIsAdded) {
  box_->SetEnable(true);
  Type(QStringLiteral("wr"));
  ASSERT_EQ(Selected(), QStringLiteral("ocław"));
  QTest::keyClick(memo_, Qt::Key_Backspace);
  EXPECT_TRUE(Settled());
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wr"));
  Type(QStringLiteral("o"));
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wrocław"));
  EXPECT_EQ(Selected(), QStringLiteral("cław"));
}

TEST_F(DictionaryBoxTest, DownMovesThroughTheListCompletingEachWord) {
  box_->SetEnable(true);
  Type(QStringLiteral("wr"));
  QTest::keyClick(memo_, Qt::Key_Down);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wronki"));
  EXPECT_EQ(Selected(), QStringLiteral("onki"));
  QTest::keyClick(memo_, Qt::Key_Escape);
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("wr"));
  EXPECT_FALSE(box_->Visible());
}

TEST_F(DictionaryBoxTest, TheListFollowsThePageZoomOfTheEdit) {
  QFont font = box_->ListBox()->Font();
  font.setPixelSize(10);
  box_->ListBox()->SetFont(font);
  box_->SetEnable(true);
  Type(QStringLiteral("wr"));
  ASSERT_TRUE(box_->Visible());
  EXPECT_EQ(box_->ListBox()->width(), 200);
  EXPECT_EQ(box_->ListBox()->sizeHintForRow(0), 12) << "1.2 times the font size";

  // Changing the field alone tells the box nothing, so UpdatePosition is called to make it read
  // the matrix again.
  memo_->zoom = 1.5;
  box_->UpdatePosition();
  EXPECT_EQ(box_->ListBox()->width(), 300);
  EXPECT_EQ(box_->ListBox()->font().pixelSize(), 15);
  EXPECT_EQ(box_->ListBox()->sizeHintForRow(0), 18);
  // Two rows of 18 plus 1.5 each make 39.
  EXPECT_EQ(box_->ListBox()->height(), qRound(2 * (18 + 1.5)));
  EXPECT_EQ(box_->ListBox()->y(), memo_->geometry().y() + memo_->height());
  SaveGrab(window_, "dictionary_box_zoomed");
}

TEST_F(DictionaryBoxTest, DeletedWordIsReportedOnceAndRefusedControlsStayDetached) {
  box_->SetEnable(true);
  Type(QStringLiteral("kr"));
  QStringList deleted;
  box_->OnDelete = [&](TKemoLibDictionaryBox*, const QString& word) { deleted << word; };
  // The index counts the rows on offer, not the whole dictionary: "kr" leaves only "Kraków" as row
  // 0, while "Wrocław" was given first in the full list.
  box_->DeleteItem(0);
  EXPECT_EQ(deleted, QStringList{QStringLiteral("Kraków")});
  EXPECT_FALSE(box_->Strings().contains(QStringLiteral("Kraków")));

  QObject plain;
  // A bare QObject is no edit control. It is refused, and the memo attached before is let go as
  // well.
  box_->SetEditControl(&plain);
  EXPECT_EQ(box_->EditControl(), nullptr);
}

}  // namespace
}  // namespace blankor::core
