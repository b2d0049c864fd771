// The editors' memo: its typing undo takes one snapshot of the whole text
// when typing pauses, an undo before the pause keeps what was typed for
// redo, and a read-only memo still copies but neither cuts nor pastes.
#include "docview/editors/main_memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "docview/editors/typing.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::Type;

// A shown and focused memo loaded with the six letters of Kraków, the first three selected. The
// tests send it real key events and then either let the typing pause run out with PauseTyping() or
// act before it does.
class MemoTyping : public ::testing::Test {
 protected:
  void SetUp() override {
    memo.resize(200, 40);
    memo.show();
    memo.setFocus();
    // As an editor loads a field: a fresh history, the text, the caret.
    memo.ClearUndo();
    memo.SetText(u"Kraków"_s);
    // The selection is set before the flush so that it becomes part of the first snapshot. Undoing
    // back to the loaded text must restore it, start 0 and length 3.
    memo.SetSelection(0, 3);
    memo.FlushUndoSnapshot();
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [this] { ++changes; });
    // Hooked up only after the loading, so that the counter starts with the test's own typing.
    memo.OnChangeTimer = [this](QObject*) { ++snapshotEvents; };
  }

  // The pause after typing: its snapshot, if one was due, has been taken.
  void PauseTyping() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !memo.SnapshotPending(); }));
  }

  TMainMemo memo;
  int changes = 0;
  int snapshotEvents = 0;
};

TEST_F(MemoTyping, ThreeQuickKeysMakeOneSnapshotAndUndoGivesTheLoadedTextBack) {
  // Position 6 is the end of the word. Moving the caret there also drops the selection, which the
  // first typed letter would otherwise replace.
  memo.SetCaretPosition(6);
  Type(&memo, u"ąęś"_s);
  EXPECT_EQ(memo.UndoPosition(), 0) << "no snapshot before the pause";
  PauseTyping();
  EXPECT_EQ(memo.Text(), u"Krakówąęś"_s);
  EXPECT_EQ(memo.UndoPosition(), 1);
  EXPECT_EQ(snapshotEvents, 1);

  memo.DoUndo();
  EXPECT_EQ(memo.Text(), u"Kraków"_s);
  EXPECT_EQ(memo.SelStart(), 0);
  EXPECT_EQ(memo.SelLength(), 3);
  EXPECT_FALSE(memo.CanUndo());
  memo.DoUndo();
  EXPECT_EQ(memo.Text(), u"Kraków"_s) << "nothing before the loaded text";
}

TEST_F(MemoTyping, UndoBeforeThePauseKeepsTheTypedTextForRedo) {
  memo.SetCaretPosition(6);
  Type(&memo, u" 12"_s);
  memo.DoUndo();
  EXPECT_EQ(memo.Text(), u"Kraków"_s);
  ASSERT_TRUE(memo.CanRedo());
  memo.DoRedo();
  EXPECT_EQ(memo.Text(), u"Kraków 12"_s);
  // The caret returns to where typing ended: 6 loaded letters and 3 typed characters make 9.
  EXPECT_EQ(memo.SelStart(), 9);
}

TEST_F(MemoTyping, UndoAndRedoTakeNoSnapshotOfTheirOwn) {
  memo.SetCaretPosition(6);
  QTest::keyClick(&memo, Qt::Key_A);
  PauseTyping();
  QTest::keyClick(&memo, Qt::Key_B);
  PauseTyping();
  ASSERT_EQ(memo.UndoPosition(), 2);
  memo.DoUndo();
  memo.DoUndo();
  // If undo had scheduled a snapshot, this wait would let it be taken, and the position and the
  // redo tail checked next would show it.
  PauseTyping();
  EXPECT_EQ(memo.UndoPosition(), 0);
  EXPECT_TRUE(memo.CanRedo());
  memo.DoRedo();
  PauseTyping();
  EXPECT_EQ(memo.UndoPosition(), 1);
  EXPECT_EQ(memo.Text(), u"Krakówa"_s);
  EXPECT_TRUE(memo.CanRedo()) << "the redo tail was kept";
}

TEST_F(MemoTyping, CtrlZAndCtrlYStepThroughTheSnapshots) {
  memo.SetCaretPosition(6);
  Type(&memo, u"!"_s);
  QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), u"Kraków"_s);
  QTest::keyClick(&memo, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), u"Kraków!"_s);
}

TEST_F(MemoTyping, ReadOnlyMemoCopiesButNeitherCutsNorPastes) {
  memo.SetReadOnly(true);
  // Text that is not in the memo, so a paste that wrongly went through would be seen.
  QApplication::clipboard()->setText(u"wklejone"_s);
  memo.SetSelection(0, 3);
  QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), u"Kraków"_s);
  QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), u"Kra"_s);

  memo.SetReadOnly(false);
  memo.SetSelection(0, 3);
  QTest::keyClick(&memo, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), u"ków"_s);
  // The cut left the caret at the start and Kra on the clipboard, so pasting puts the word
  // together again.
  QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo.Text(), u"Kraków"_s);
}

TEST_F(MemoTyping, AltGrLettersAreTypedEvenWhenTheyComeAsCtrlAlt) {
  memo.SetCaretPosition(6);
  // AltGr may arrive as its own modifier or as Ctrl and Alt together. The second form with the C
  // key must not be taken for Ctrl+C, so each pass has to add one letter.
  for (const auto modifiers : {Qt::KeyboardModifiers(Qt::GroupSwitchModifier),
                               Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, modifiers, u"ć"_s);
    QApplication::sendEvent(&memo, &press);
  }
  EXPECT_EQ(memo.Text(), u"Krakówćć"_s);
}

TEST_F(MemoTyping, EscapeIsRaisedAndAKeyHandlerCanSwallowOrChangeKeys) {
  int escapes = 0;
  memo.OnEscape = [&](QObject*) { ++escapes; };
  // Key and character come by reference, so the handler's changes decide what the memo does. A
  // comma in place of the dot gives 1,5, while key 0 with a null character swallows Return and no
  // line break is added.
  memo.OnKeyDown = [](QObject*, int& key, QChar& keyChar, Qt::KeyboardModifiers) {
    if (keyChar == u'.')
      keyChar = u',';
    if (key == Qt::Key_Return) {
      key = 0;
      keyChar = QChar();
    }
  };
  memo.SetCaretPosition(6);
  Type(&memo, u"1.5"_s);
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClick(&memo, Qt::Key_Escape);
  EXPECT_EQ(memo.Text(), u"Kraków1,5"_s);
  EXPECT_EQ(escapes, 1);
}

}  // namespace
}  // namespace blankor::docview
