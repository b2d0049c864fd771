/*
 * Checks the text and number editors that draw their content through a form's text element while a
 * hidden memo takes the input. The fixture loads its own small form, puts a page panel into a
 * plain view and logs the keys that get as far as that view. EditorOver then creates a focused
 * editor on the panel for one element and counts its changes. Tests type, click and select, and
 * compare text and caret; positions count a line break as two characters. An empty key log means
 * the editor consumed the keys itself, a filled one that it passed them on.
 */
#include "print/views/text_editors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include "formdef/engine/form_definition_model.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/texts/text_element.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// A two-line memo (5) and a one-line memo limited to one line (6).
const QString kDefinition =
    uR"(<FDEF SYMBOL="E" VERSION="1"><GRAPHICS><PAGEDEF ID="1">
<FONT ID="2"><NAME>"Arial"</NAME><COLOR>0</COLOR></FONT>
<ML ID="5"><R>0,0,6000,1200</R><LC>2</LC></ML>
<ML ID="6"><R>0,2000,6000,2600</R><LC>1</LC><MXL>1</MXL></ML>
</PAGEDEF></GRAPHICS></FDEF>)"_s;

// Keys that reach the view which holds the page panel.
class KeyLog : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      keys.append(static_cast<QKeyEvent*>(event)->key());
    // Returning false lets the event continue to the view, so the log observes without changing
    // the handling.
    return false;
  }
  QList<int> keys;
};

class TextEditorsTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Pinned before the form is loaded and text is laid out, since character widths depend on the
    // font.
    formdef::testing::PinLiberationFonts();
    formuls = std::make_unique<TGorv2VCLFormuls>();
    ASSERT_TRUE(formuls->LoadFromStrings(testing::Lines(testing::Rooted(kDefinition))));
    view = std::make_unique<QWidget>();
    view->installEventFilter(&log);
    panel = new TGorv2VCLPagePanel(view.get());
    panel->SetVCLFormuls(formuls.get());
    panel->SetFormulDefSymbol(u"E"_s);
    panel->SetFormulDefVersion(u"1"_s);
    panel->SetPageDefID(1);
    view->resize(600, 400);
    view->show();
  }
  void TearDown() override {
    // The view takes the panel and its editors with it. It goes before the forms, to which the
    // panel holds a pointer, and the model's own tear-down comes last.
    view.reset();
    formuls.reset();
    ModelTest::TearDown();
  }

  template <class Editor = TGorv2VCLPrecisionEdit>
  Editor& EditorOver(int32_t elementID) {
    auto* editor = new Editor(panel);
    editor->SetScaleX(200);
    editor->SetScaleY(200);
    editor->SetTextElement(
        static_cast<formdef::TGorv2TextElement*>(panel->PageDefinition()->ElementByID(elementID)));
    editor->SetAutoSize(true);
    editor->AdjustPanelSize();
    editor->show();
    editor->setFocus();
    // Attached last, so changes made while the editor is set up are not counted. The panel the
    // editor was constructed on owns it; the caller gets only a reference.
    editor->OnChange = [this](TGorv2VCLCustomEdit*) { ++changes; };
    return *editor;
  }

  std::unique_ptr<TGorv2VCLFormuls> formuls;
  std::unique_ptr<QWidget> view;
  TGorv2VCLPagePanel* panel = nullptr;
  KeyLog log;
  int changes = 0;
};

TEST_F(TextEditorsTest, TypingGoesThroughTheHiddenMemo) {
  TGorv2VCLPrecisionEdit& editor = EditorOver(5);
  QTest::keyClicks(&editor, u"abc"_s);
  EXPECT_EQ(editor.Text(), u"abc"_s);
  EXPECT_EQ(editor.SelStart(), 3);
  EXPECT_GE(changes, 3);
  QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(editor.SelStart(), 2);
  EXPECT_EQ(editor.SelLength(), 1);
  EXPECT_EQ(editor.SelText(), u"c"_s);
  // Return replaces the selected "c", leaving "ab" and a break. After "d" the caret stands at 2 +
  // 2 + 1 = 5, and one undo takes back only the "d".
  QTest::keyClick(&editor, Qt::Key_Return);
  QTest::keyClicks(&editor, u"d"_s);
  EXPECT_EQ(editor.Text(), u"ab\r\nd"_s);
  EXPECT_EQ(editor.SelStart(), 5);
  editor.UndoEdit();
  EXPECT_EQ(editor.Text(), u"ab\r\n"_s);
  EXPECT_TRUE(log.keys.isEmpty());
}

TEST_F(TextEditorsTest, WithoutAnElementTheEditorMakesItsOwnOfTheGivenClass) {
  using formdef::TGorv2Margins;
  using formdef::TGorv2TextAlign;
  auto* editor = new TGorv2VCLPrecisionEdit(panel);
  editor->resize(300, 60);
  const formdef::TGorv2BasicClass memo = formdef::GraphicsRegister().ClassByKeyName(u"ML"_s);
  editor->SetGorv2TextElementClass(memo);
  // These settings are made before the element exists and have to be applied when it is created.
  editor->SetDefLineCount(2);
  editor->SetTextAlign(TGorv2TextAlign::ata_Right);
  editor->SetTextMargin(40);
  editor->SetTextRect({100, 100, 6100, 1300});
  formdef::TGorv2TextElement* made = editor->TextElement();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), memo);
  // The loaded form uses the IDs 1, 2, 5 and 6, which makes 3 the lowest free one.
  EXPECT_EQ(made->ID(), 3);
  EXPECT_EQ(made->XY(), (formdef::TPoints{{0, 0}, {6000, 1200}})) << "the rectangle's size at 0,0";
  EXPECT_EQ(made->DefLineCount(), 2);
  EXPECT_EQ(made->Align(), TGorv2TextAlign::ata_Right);
  EXPECT_EQ(made->GetMargin(TGorv2Margins::mRight), 40) << "a right alignment's margin";
  EXPECT_EQ(made->GetMargin(TGorv2Margins::mLeft), 0);
  EXPECT_EQ(made->FontName(), editor->font().family());
  EXPECT_GT(made->FontHeight(), 0);

  editor->show();
  editor->setFocus();
  QTest::keyClicks(editor, u"ab"_s);
  EXPECT_EQ(made->Text(), u"ab"_s) << "the typed text reaches the made element";

  // Without a rectangle the element fills the editor; another class makes
  // another element.
  editor->SetTextRect({});
  editor->SetGorv2TextElementClass(formdef::GraphicsRegister().ClassByKeyName(u"LL"_s));
  // The changed class takes effect here: a new element replaces the old one and must take over the
  // text "ab".
  editor->Update();
  ASSERT_NE(editor->TextElement(), nullptr);
  EXPECT_NE(editor->TextElement()->ClassName(), memo);
  EXPECT_EQ(editor->TextElement()->Text(), u"ab"_s);
  // The second point is the far corner. It is compared with the size of the 300 by 60 pixel editor
  // in logical units; subtracting the converted origin cancels any offset.
  const formdef::TPoint corner = editor->TextElement()->XY().value(1);
  EXPECT_EQ(corner,
            editor->DPToLP(formdef::TPoint(300, 60)) - editor->DPToLP(formdef::TPoint(0, 0)));
}

TEST_F(TextEditorsTest, EnterAtTheLineLimitBeepsAndChangesNothing) {
  TGorv2VCLPrecisionEdit& editor = EditorOver(6);
  QTest::keyClicks(&editor, u"x"_s);
  // Element 6 already has its one permitted line, so the break is refused and neither the text nor
  // the line count changes.
  QTest::keyClick(&editor, Qt::Key_Return);
  EXPECT_EQ(editor.Text(), u"x"_s);
  EXPECT_EQ(editor.Lines().size(), 1);
}

TEST_F(TextEditorsTest, NavigationKeysGoToTheView) {
  TGorv2VCLPrecisionEdit& oneLine = EditorOver(6);
  QTest::keyClicks(&oneLine, u"ab"_s);
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_PageDown})
    QTest::keyClick(&oneLine, key);
  // With a single line there is nowhere for Up and Down to go, so they travel on to the view like
  // Tab and Page Down, in the order typed, and the caret stays at 2.
  EXPECT_EQ(log.keys, (QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_PageDown}));
  EXPECT_EQ(oneLine.SelStart(), 2);

  log.keys.clear();
  TGorv2VCLPrecisionEdit& twoLines = EditorOver(5);
  twoLines.SetText(u"ab\r\ncd"_s);
  // The second line starts at 4, so 6 is its column 2. Up finds a line above, moves to column 2
  // there, which is position 2, and the view sees no key.
  twoLines.SetSelStart(6);
  QTest::keyClick(&twoLines, Qt::Key_Up);
  EXPECT_TRUE(log.keys.isEmpty());
  EXPECT_EQ(twoLines.SelStart(), 2);
}

TEST_F(TextEditorsTest, ClicksPlaceTheCaretOnTheLineUnderThem) {
  TGorv2VCLPrecisionEdit& editor = EditorOver(5);
  editor.SetText(u"ab\r\n"_s);
  // The text ends in a break and so has an empty second line. A quarter and three quarters of the
  // height then point at the first and second line.
  ASSERT_EQ(editor.Lines(), (QStringList{u"ab"_s, u""_s}));
  // Beyond the end of the first line: after its last character.
  QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(editor.width() - 3, editor.height() / 4));
  EXPECT_EQ(editor.SelStart(), 2);
  // On the empty second line: its start, after the first line's break.
  QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(5, editor.height() * 3 / 4));
  EXPECT_EQ(editor.SelStart(), 4);
  // Left of the first character.
  QTest::mouseClick(&editor, Qt::LeftButton, {}, QPoint(2, editor.height() / 4));
  EXPECT_EQ(editor.SelStart(), 0);
}

TEST_F(TextEditorsTest, DoubleClickAtTheStartSelectsTheFirstWord) {
  TGorv2VCLPrecisionEdit& editor = EditorOver(5);
  editor.SetText(u"abc def"_s);
  QTest::mouseDClick(&editor, Qt::LeftButton, {}, QPoint(2, editor.height() / 4));
  // The point lies left of the first letter, so the caret is at 0; the word to its right is
  // selected without the space behind it.
  EXPECT_EQ(editor.SelStart(), 0);
  EXPECT_EQ(editor.SelText(), u"abc"_s);
}

TEST_F(TextEditorsTest, TheMenuOffersWhatCanBeDone) {
  // Content left on the clipboard would enable the paste entry and spoil the exact lists below.
  QApplication::clipboard()->clear();
  TGorv2VCLPrecisionEdit& editor = EditorOver(5);
  editor.SetText(u"abc"_s);
  // Fetches the menu anew at each call, because the enabled entries depend on the selection, the
  // undo state and the clipboard at that moment.
  const auto enabled = [&] {
    QStringList captions;
    for (const QAction* action : editor.PreparedMenu()->actions())
      if (action->isEnabled() && !action->isSeparator())
        captions.append(action->text());
    return captions;
  };
  // A text set by the program cannot be undone and nothing is selected, so only selecting
  // everything is offered. The typed "d" then adds undo, and the selection adds delete, copy and
  // cut.
  EXPECT_EQ(enabled(), QStringList{u"Zaznacz wszystko"_s});
  QTest::keyClicks(&editor, u"d"_s);
  QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(enabled(),
            (QStringList{u"Cofnij"_s, u"Usun"_s, u"Kopiuj"_s, u"Wytnij"_s, u"Zaznacz wszystko"_s}));
  editor.CopySelection();
  editor.SetSelLength(0);
  EXPECT_TRUE(enabled().contains(u"Wklej"_s));
}

TEST_F(TextEditorsTest, TheFloatEditorLeavesNumberModeForAnythingButANumber) {
  TGorv2VCLFloatEdit& editor = EditorOver<TGorv2VCLFloatEdit>(6);
  editor.SetText(u"-12\u00A0345,50"_s);
  // The change to the plain box may come only from the event loop, so pending events run before
  // the test concludes that it did not happen.
  QApplication::processEvents();
  EXPECT_FALSE(editor.StdEdit());
  editor.SetText(u"12-3"_s);
  // The second hyphen-like sign is not a leading one: "12-3" is a calculation, so the editor
  // changes to the visible memo and keeps the text.
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.StdEdit(); }));
  EXPECT_TRUE(editor.HideMemo()->isVisible());
  EXPECT_EQ(editor.Text(), u"12-3"_s);
}

TEST_F(TextEditorsTest, EqualsSignOpensThePlainBoxAndIsNotEntered) {
  TGorv2VCLFloatEdit& editor = EditorOver<TGorv2VCLFloatEdit>(6);
  QTest::keyClicks(&editor, u"12"_s);
  QTest::keyClicks(&editor, u"="_s);
  EXPECT_TRUE(editor.StdEdit());
  EXPECT_EQ(editor.Text(), u"12"_s);
  // Once the plain box is open it receives the keys, and the editor's Text must still reflect
  // them.
  QTest::keyClicks(editor.HideMemo(), u"+3"_s);
  EXPECT_EQ(editor.Text(), u"12+3"_s);
}

}  // namespace
}  // namespace blankor::print
