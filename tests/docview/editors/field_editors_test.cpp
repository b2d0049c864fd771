// The text, number, date and check-box editors over the sample form on the
// pages viewer, driven by keys as a user types: the field shows the text as
// it is typed, amounts group their thousands live, dates go to the engine
// in its picture, a switch toggles and recalculates, and bad input is kept
// as typed while the engine reports it.
#include <gtest/gtest.h>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QMenu>
#include <QTest>
#include <QThread>

#include "calc/values/value_interfaces.h"
#include "core/text/date_pictures.h"
#include "core/ui/fmx_edit_control.h"
#include "core/xml/simple_xml.h"
#include "docview/data/document_data.h"
#include "docview/editors/check_box_editor.h"
#include "docview/editors/editor_hints.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_date_editor.h"
#include "docview/editors/number_editors.h"
#include "docview/editors/typing.h"
#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "docview/sample_document.h"
#include "docview/sample_viewer.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "docview/view/suggestion_words.h"
#include "formdef/drawing/selected_font.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::Type;

// The engine keeps typed numbers with its own separators, a no-break space and a middle dot,
// whatever the page shows. An amount typed as 1234,5 is therefore expected in GetInputText as 1,
// U+00A0, 234, U+00B7, 5.
constexpr QChar kEngineThousand(0x00A0);
constexpr QChar kEngineDecimal(0x00B7);

// Fixture for tests that work through the viewer as a user does: they find a field by its symbol,
// open its editor, send keys to the viewer and compare two texts. FieldRect(...)->Text() is what
// the page shows while typing; Field(...)->GetInputText() is what the engine holds once the editor
// has accepted the text.
class EditorsOnTheSample : public testing_support::SampleViewerTest {
 protected:
  // The base SetUp comes first because the lines after it already use the viewer. A fatal failure
  // in here keeps the test's body from running.
  void SetUp() override {
    SampleViewerTest::SetUp();
    // The flag is static, so it outlives a single test. Setting it here keeps the hint tests
    // independent of what ran before them.
    TMainTextEditor::AutoHintEnabled = true;
    InstallFieldEditors();
    viewer->resize(700, 900);
    QApplication::setActiveWindow(viewer.get());
    // Qt gives keyboard focus only inside the active window, and several tests check the focus or
    // the caret, so the test does not go on before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
    // Every page gets its drawing before a test looks for a field, since FieldRect searches all
    // the pages and not just the first.
    for (int32_t p = 0; p < viewer->RysownikCount(); ++p)
      viewer->GetRysownik(p)->TworzRysunek();
  }

  // Pages are searched in order and the first match wins. The result is null when no page has the
  // symbol, which Open turns into a null editor.
  TFieldRectangle* FieldRect(const QString& symbol) {
    for (int32_t p = 0; p < viewer->RysownikCount(); ++p)
      if (TFieldRectangle* field = FieldOnPage(p, symbol))
        return field;
    return nullptr;
  }

  // Opens the field's editor as a click on it does.
  template <class TEditor>
  TEditor* Open(const QString& symbol, bool byMouse = true) {
    // A missing field, a refusal to open and an editor of another class all come back as null, so
    // one ASSERT_TRUE in the test covers the three. The cast accepts derived classes too, which is
    // how field 10 can be opened both as TMainCurrencyEditor and as TMainTextEditor.
    TFieldRectangle* field = FieldRect(symbol);
    if (field == nullptr || !viewer->StartEditor(field, byMouse, false))
      return nullptr;
    // The editor is looked up only after its timers have run, so the caller gets one that is ready
    // for keys.
    Settle();
    return dynamic_cast<TEditor*>(viewer->GetFieldEditor());
  }

  // Typing replaces what the field held.
  template <class TEditor>
  TEditor* OpenEmptied(const QString& symbol) {
    TEditor* editor = Open<TEditor>(symbol);
    if (editor != nullptr) {
      // The selection is made directly on the memo, but Delete is sent to the viewer, so the
      // emptying takes the same path as typed keys. A null from Open is passed on for the caller
      // to assert.
      editor->Memo()->selectAll();
      QTest::keyClick(viewer.get(), Qt::Key_Delete);
      Settle();
    }
    return editor;
  }

  // The whole view and a close-up of the field, to look at.
  void Grab(TFieldRectangle* field, const QString& name) {
    // The images are for the eye only and nothing is asserted on them. QPixmap::save does not
    // create folders, so callers make GRAB_DIR first.
    viewer->grab().save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
    // The field's scene rectangle is turned into viewport pixels, and the 12 pixels added on each
    // side show the editor's edges against the page around it.
    const QRect around =
        viewer->mapFromScene(field->sceneBoundingRect()).boundingRect().adjusted(-12, -12, 12, 12);
    viewer->viewport()->grab(around).save(QStringLiteral(GRAB_DIR "/") + name + u"_field.png"_s);
  }

  // The open editor's chains of 1 ms timers have run, however long a
  // repaint takes.
  void Settle() {
    // Events already queued are handled first, since they may be what starts a timer; asking
    // TypingPending before that could end the wait too early.
    QApplication::processEvents();
    // No open editor, or one that is not a TMainTextEditor, counts as settled at once. The delayed
    // regrouping of a number is not waited for here: it has its own RegroupPending, which can
    // still be true after Settle.
    EXPECT_TRUE(QTest::qWaitFor([this] {
      const auto* editor = dynamic_cast<TMainTextEditor*>(viewer->GetFieldEditor());
      return editor == nullptr || !editor->TypingPending();
    }));
  }

  // Each key is settled before the next, so every character meets a field already fitted and
  // grouped for the one before it. Keys that must arrive without such pauses are posted instead,
  // as in KeysHandledWithTheTabThatLeavesTheFieldAreStored.
  void TypeKeys(const QString& text) {
    for (const QChar c : text) {
      Type(viewer.get(), QString(c));
      Settle();
    }
  }
};

// Each Open starts while the editor before it is still open, so the test also relies on the viewer
// moving from one editor to the next by itself.
TEST_F(EditorsOnTheSample, EachValueKindGetsItsEditor) {
  EXPECT_TRUE(Open<TMainTextEditor>(u"2"_s) != nullptr);
  EXPECT_TRUE(Open<TMainCurrencyEditor>(u"10"_s) != nullptr);
  EXPECT_TRUE(Open<TMainDateEditor>(u"4"_s) != nullptr);
  EXPECT_TRUE(Open<TMainIntEditor>(u"5"_s) != nullptr);
  EXPECT_TRUE(Open<TMainCheckBoxEditor>(u"26_1"_s) != nullptr);
}

TEST_F(EditorsOnTheSample, TypedPolishTextShowsOnTheFieldAndIsStoredOnLeaving) {
  TMainTextEditor* editor = OpenEmptied<TMainTextEditor>(u"2"_s);
  ASSERT_TRUE(editor);
  ASSERT_TRUE(editor->IsEditorFocused());
  TypeKeys(u"Żółć-Gęślą"_s);
  TFieldRectangle* field = FieldRect(u"2"_s);
  // The page follows each key while the editor is open; the engine's text is checked only after
  // StopEditor below.
  EXPECT_EQ(field->Text(), u"Żółć-Gęślą"_s);
  ASSERT_TRUE(editor->TextShape());
  EXPECT_EQ(editor->TextShape()->GetText(), u"Żółć-Gęślą"_s);
  EXPECT_TRUE(editor->Modified());
  EXPECT_FALSE(editor->CaretRect().isEmpty()) << "the caret shows over the field's text";

  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(Field(u"2"_s)->GetInputText(), u"Żółć-Gęślą"_s);
}

TEST_F(EditorsOnTheSample, EnterAcceptsASingleLineFieldAndUndoRestoresTheLoadedText) {
  TMainTextEditor* editor = OpenEmptied<TMainTextEditor>(u"3"_s);
  ASSERT_TRUE(editor);
  TypeKeys(u"Anna"_s);
  // Enter stores the text without closing the editor, so the same pointer is used for the typing
  // that follows.
  QTest::keyClick(viewer.get(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(Field(u"3"_s)->GetInputText(), u"Anna"_s) << "Enter accepts";
  EXPECT_EQ(editor->Memo()->Text(), u"Anna"_s) << "no line break in a one-line field";
  EXPECT_EQ(viewer->GetFieldEditor(), editor) << "the editor stays open";

  TypeKeys(u" Maria"_s);
  // The menu takes the typing's snapshot at once, so "Cofnij" can undo it.
  QMenu* menu = editor->GetContextMenu();
  ASSERT_TRUE(menu);
  QAction* undo = menu->findChild<QAction*>(u"undo"_s);
  ASSERT_TRUE(undo);
  EXPECT_EQ(undo->text(), u"Cofnij"_s);
  ASSERT_TRUE(undo->isEnabled());
  // The six characters of " Maria" go in one step, because the snapshots stand at "Anna" and at
  // "Anna Maria". Redo then brings the second one back.
  undo->trigger();
  Settle();
  EXPECT_EQ(FieldRect(u"3"_s)->Text(), u"Anna"_s);
  ASSERT_TRUE(editor->CanRedo());
  editor->Redo();
  Settle();
  EXPECT_EQ(FieldRect(u"3"_s)->Text(), u"Anna Maria"_s);
}

// Word lists kept as the viewer window's store would: by key, one word a line.
class WordLists {
 public:
  // The three callbacks look up, add and remove a word under a key, in that order.
  TSuggestionWordsEvents Events() {
    return {
        [this](QObject*, const QString& key, QString& words, bool& separate, bool& exists) {
          // Neither contains() nor value() inserts a missing key, so a mere lookup leaves the map
          // empty and the test can take isEmpty() as proof that nothing was saved.
          exists = lists.contains(key);
          words = lists.value(key).join(u'\n');
          separate = false;
        },
        [this](QObject*, const QString& key, const QString& word) { lists[key] << word; },
        [this](QObject*, const QString& key, const QString& word) { lists[key].removeAll(word); }};
  }
  // Open to the tests, which read what was saved and also put words in beforehand.
  QMap<QString, QStringList> lists;
};

TEST_F(EditorsOnTheSample, AcceptedTextsFeedTheWordListsAndAreSuggestedWhileTyping) {
  WordLists words;
  viewer->SetSuggestionWords(words.Events());
  // No list under the form's key yet: the field's data-link symbols take it.
  OpenEmptied<TMainTextEditor>(u"2"_s);
  // The limit is on keeping, not on looking up: "Kot" is too short to be stored, while "Kow"
  // further down is long enough to bring up a suggestion.
  TypeKeys(u"Kot"_s);
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_TRUE(words.lists.isEmpty()) << "three letters are not kept";
  OpenEmptied<TMainTextEditor>(u"2"_s);
  TypeKeys(u"Kowalczyk"_s);
  ASSERT_TRUE(viewer->StopEditor(false));
  // The word is stored under NAZWISKO and not under the field's symbol "2", so tests that fill or
  // read the list must use that key.
  EXPECT_EQ(words.lists.value(u"NAZWISKO"_s), QStringList{u"Kowalczyk"_s});

  auto* editor = OpenEmptied<TMainTextEditor>(u"2"_s);
  ASSERT_TRUE(editor && editor->DictionaryBox());
  TypeKeys(u"Kow"_s);
  // The box looks the word up a moment after the last key.
  ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->DictionaryBox()->Visible(); }))
      << "the suggestion shows under the field";
  // Visible() alone does not show that the list was built, so the list box is checked before its
  // strings.
  ASSERT_TRUE(editor->DictionaryBox()->ListBox());
  EXPECT_EQ(editor->DictionaryBox()->Strings(), QStringList{u"Kowalczyk"_s});
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  viewer->grab().save(QStringLiteral(GRAB_DIR "/word_suggestion.png"));
}

// The window's undo puts a document's field texts back as they were; the
// word a commit brought goes with it, a word listed before stays.
TEST_F(EditorsOnTheSample, AnUndoneCommitLeavesNoSuggestion) {
  WordLists words;
  viewer->SetSuggestionWords(words.Events());
  const IntfPtr<calc::IPelvor_DataField> field =
      viewer->GetDokument(0)->DaneDokumentu()->DataFieldBySymbol(u"2"_s);
  ASSERT_TRUE(field);
  // Puts a text in through the editor and returns what the field held before, which is what undo
  // needs later. The old value has to be read first, since leaving the editor replaces it.
  const auto commit = [&](const QString& text) {
    const QString before = field->GetAsString();
    OpenEmptied<TMainTextEditor>(u"2"_s);
    TypeKeys(text);
    EXPECT_TRUE(viewer->StopEditor(false));
    return before;
  };
  // The old text is written straight to the engine, past the editor, as an undo from outside would
  // do. The field is then opened and left without typing, and only after that is the word list
  // judged.
  const auto undo = [&](const QString& before) {
    field->SetAsString(before);
    Open<TMainTextEditor>(u"2"_s);
    EXPECT_TRUE(viewer->StopEditor(false));
  };

  // The store appends without looking for the word, so one saved again would stand there twice.
  // The test asks only which words are listed, hence the duplicates are dropped.
  const auto listed = [&] {
    QStringList names = words.lists.value(u"NAZWISKO"_s);
    names.removeDuplicates();
    return names;
  };

  // The commit runs first and its return value, the text from before, is what the undo puts back.
  undo(commit(u"Pomyłkowa"_s));
  EXPECT_EQ(listed(), QStringList()) << "typed into the wrong field";

  // The word is in the list before it is typed, so undoing the commit must not take it out, even
  // though the field's text goes back.
  words.lists[u"NAZWISKO"_s] = QStringList{u"Kowalczyk"_s};
  undo(commit(u"Kowalczyk"_s));
  EXPECT_EQ(listed(), QStringList{u"Kowalczyk"_s}) << "listed before the commit undone";

  // The first commit stays. The second returns "Nowakowska" as the earlier text, so the undo puts
  // that back and only "Wiśniewska" has to leave the list.
  commit(u"Nowakowska"_s);
  undo(commit(u"Wiśniewska"_s));
  EXPECT_EQ(listed(), (QStringList{u"Kowalczyk"_s, u"Nowakowska"_s}))
      << "only the undone commit's word goes";
}

TEST(SuggestionWords, SeveralLinksAreStoredOnlyWhenTheFirstNamesAPart) {
  QStringList stored;
  TSuggestionWordsEvents events;
  // Only the saving callback is set, since SaveDictionaryStrings is called here without a viewer
  // and needs no other.
  events.OnSaveNewDictionaryStrings = [&](QObject*, const QString& key, const QString&) {
    stored << key;
  };
  // Two links of which the first has no underscore store nothing. With "A_1" in front the word
  // goes under both links, and a single link is stored even without an underscore. The links may
  // be divided by a bare line feed or by CR LF.
  SaveDictionaryStrings(events, nullptr, u"A\nB"_s, u"słowo"_s);
  EXPECT_TRUE(stored.isEmpty());
  SaveDictionaryStrings(events, nullptr, u"A_1\r\nB"_s, u"słowo"_s);
  EXPECT_EQ(stored, (QStringList{u"A_1"_s, u"B"_s}));
  stored.clear();
  SaveDictionaryStrings(events, nullptr, u"A"_s, u"słowo"_s);
  EXPECT_EQ(stored, QStringList{u"A"_s});
  // Both flags start as true, so the false expected in exists must come from the call itself. With
  // no callbacks set there is no list and the result is empty.
  bool separate = true, exists = true;
  EXPECT_TRUE(GetDictionaryStrings({}, nullptr, u"A"_s, separate, exists).isEmpty());
  EXPECT_FALSE(exists);
}

TEST_F(EditorsOnTheSample, DraggingSelectsAndBackOnTheAnchorRaisesNoMove) {
  TMainTextEditor* editor = Open<TMainTextEditor>(u"2"_s);
  ASSERT_TRUE(editor);
  // The points below are taken from the characters of this very text, so the loaded value is
  // checked before any mouse event.
  ASSERT_EQ(editor->Memo()->Text(), u"KOWALSKA"_s);
  int moves = 0;
  editor->SetOnEditMouseMove([&](QObject*, Qt::KeyboardModifiers, float, float) { ++moves; });
  // Points on the text's characters, from the text shape's own layout.
  const auto onChar = [&](int32_t index) {
    // The layout counts characters from 1 while index counts from 0, hence the + 1: onChar(1) is
    // the middle of the "O" in KOWALSKA.
    const QRectF onPage = editor->TextShape()->GetCharRect(0, index + 1);
    // The rectangle is in page coordinates and mouse events need viewport pixels, so the point
    // goes through the scene on its way.
    const QPointF scene = editor->Rysownik()->mapToScene(onPage.center());
    return viewer->mapFromScene(scene);
  };
  // Two pixels left of the middle of "O" puts the caret before it, at position 1, which is the
  // anchor of the selection.
  QTest::mousePress(viewer->viewport(), Qt::LeftButton, {}, onChar(1) - QPoint(2, 0));
  QTest::mouseMove(viewer->viewport(), onChar(4) + QPoint(3, 0));
  Settle();
  EXPECT_EQ(editor->Memo()->SelStart(), 1);
  // The drag ends just right of the middle of "L", so roughly "OWAL" is selected. The check asks
  // only for more than two characters, which leaves room for where exactly the caret snaps.
  EXPECT_GT(editor->Memo()->SelLength(), 2);
  EXPECT_EQ(moves, 1);
  EXPECT_GT(editor->TextShape()->SelectLen(), 0) << "the field shows the selection";
  const int length = editor->Memo()->SelLength();
  // The pointer returns to the very point of the press. The handler must not be called again and
  // the selection must keep its length, so the length taken just before is compared instead of a
  // fixed number.
  QTest::mouseMove(viewer->viewport(), onChar(1) - QPoint(2, 0));
  Settle();
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(editor->Memo()->SelLength(), length);
  QTest::mouseRelease(viewer->viewport(), Qt::LeftButton, {}, onChar(1) - QPoint(2, 0));
  EXPECT_EQ(editor->CaretColor(), QColor(Qt::white)) << "the caret shows white over a selection";
}

// Field 7 laid out on two lines, as a multi-line field of a form is.
TEST_F(EditorsOnTheSample, AMultiLineFieldBreaksTypedAndPastedTextIntoItsLines) {
  TFieldRectangle* field = FieldRect(u"7"_s);
  ASSERT_TRUE(field);
  TMemoLabel* label = nullptr;
  // The cast's result is assigned in the condition, so label holds the first TMemoLabel when the
  // loop breaks and null when there is none; the assertion after the loop tells the two apart.
  for (const IntfPtr<IElementGraficzny>& element : field->GraphicElements())
    if ((label = dynamic_cast<TMemoLabel*>(element.get())))
      break;
  ASSERT_TRUE(label);
  // The count is set before the editor is opened, so that the editor already meets a two-line
  // field and lets Enter break the line.
  label->SetDefLinesCount(2);
  auto* editor = OpenEmptied<TMainTextEditor>(u"7"_s);
  ASSERT_TRUE(editor);
  EXPECT_FALSE(editor->Memo()->NoEnterBreak());
  QTest::keyClick(viewer.get(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(editor->Memo()->Text(), u"\n"_s) << "Enter breaks the line";
  // Removes the line break again, so that the paste starts from an empty memo and the field's text
  // can be compared with the pasted text as a whole.
  QTest::keyClick(viewer.get(), Qt::Key_Backspace);
  Settle();

  const QString words =
      u"Pierwszy Urząd Skarbowy Warszawa Śródmieście, ul. Lindleya 14, 00-013 Warszawa, "
      u"sala obsługi na parterze, okienka od pierwszego do dwunastego"_s;
  // Three times as long as one line holds.
  const QString pasted = words + u" "_s + words + u" "_s + words;
  QApplication::clipboard()->setText(pasted);
  QTest::keyClick(viewer.get(), Qt::Key_V, Qt::ControlModifier);
  Settle();
  const QString shown = field->Text();
  EXPECT_TRUE(shown.contains(u"\r\n"_s)) << "the paste is broken into lines";
  // A break takes the place of a space. Turning each CR LF back into a space must give exactly the
  // pasted text, which catches both lost characters and breaks inside a word.
  EXPECT_EQ(QString(shown).replace(u"\r\n"_s, u" "_s), pasted) << "no character is lost";
  // The field's text divides lines with CR LF and the memo's with a bare line feed, so the field's
  // text is converted before the two are compared.
  EXPECT_EQ(editor->Memo()->Text(), core::FromCrLf(shown)) << "the memo follows the field";
  // Fitting rewrites the memo's text, and the caret still has to end up behind the last pasted
  // character, where further typing would go on.
  EXPECT_EQ(editor->Memo()->SelStart(), editor->Memo()->Text().size());
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  Grab(field, u"multiline_paste"_s);
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_FALSE(Field(u"7"_s)->GetInputText().isEmpty());
}

TEST_F(EditorsOnTheSample, PastedClipboardTextReachesTheFieldAndAHugePasteIsKept) {
  TMainTextEditor* editor = OpenEmptied<TMainTextEditor>(u"2"_s);
  ASSERT_TRUE(editor);
  QApplication::clipboard()->setText(u"Nowak-Jeziorańska"_s);
  QTest::keyClick(viewer.get(), Qt::Key_V, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(FieldRect(u"2"_s)->Text(), u"Nowak-Jeziorańska"_s);

  // One word of 100000 letters offers no space to break at and is far wider than the field. It
  // must be neither cut nor refused, on the page or in the engine.
  const QString huge(100000, u'ą');
  editor->Memo()->selectAll();
  QApplication::clipboard()->setText(huge);
  QTest::keyClick(viewer.get(), Qt::Key_V, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(FieldRect(u"2"_s)->Text().size(), huge.size());
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(Field(u"2"_s)->GetInputText().size(), huge.size()) << "nothing typed is lost";
}

// Field 2 has one line: a line break pasted into it is a space, as a line
// break of its value is shown there.
TEST_F(EditorsOnTheSample, ALineBreakPastedIntoAOneLineFieldIsASpace) {
  // The three usual forms of a line break each become a single space; CR LF must not turn into
  // two.
  for (const QString& pasted : {u"ANNA\r\nMARIA"_s, u"ANNA\nMARIA"_s, u"ANNA\rMARIA"_s}) {
    TMainTextEditor* editor = OpenEmptied<TMainTextEditor>(u"2"_s);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->Memo()->NoEnterBreak());
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(viewer.get(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    ASSERT_TRUE(viewer->StopEditor(false));
    EXPECT_EQ(Field(u"2"_s)->GetInputText(), u"ANNA MARIA"_s) << pasted.toStdString();
  }
}

TEST_F(EditorsOnTheSample, AmountsGroupTheirThousandsWhileTypingWithTheCaretAfterTheLastDigit) {
  auto* editor = OpenEmptied<TMainCurrencyEditor>(u"10"_s);
  ASSERT_TRUE(editor);
  // The separators are read from the editor, so the expected texts hold for whatever the sample
  // sets. A null thousand separator would put a null character into them, hence the assertion.
  const QChar t = editor->MainThousandSeparator();
  const QChar d = editor->MainDecimalSeparator();
  ASSERT_FALSE(t.isNull());
  struct Step {
    QString keys;
    QString shown;
  };
  // The steps build on each other in one field: 1234 becomes 1t234, 567 makes it 1t234t567, the
  // dot adds the decimal character and 5 follows it. The dot key is used on purpose, since it must
  // type d even where d is a comma.
  const Step steps[] = {
      {u"1234"_s, u"1"_s + t + u"234"_s},
      {u"567"_s, u"1"_s + t + u"234"_s + t + u"567"_s},
      {u"."_s, u"1"_s + t + u"234"_s + t + u"567"_s + d},
      {u"5"_s, u"1"_s + t + u"234"_s + t + u"567"_s + d + u"5"_s},
  };
  for (const Step& step : steps) {
    TypeKeys(step.keys);
    EXPECT_EQ(FieldRect(u"10"_s)->Text(), step.shown) << step.keys.toStdString();
    // The caret has to move over the inserted separators as well. After 1234 it stands at 5 and
    // not at 4, and after 567 at 9; left behind, it would put the next digit in the wrong place.
    EXPECT_EQ(editor->Memo()->SelStart(), step.shown.size()) << step.keys.toStdString();
  }
  EXPECT_FALSE(editor->TextMode());
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(Field(u"10"_s)->GetInputText(), u"1"_s + kEngineThousand + u"234"_s + kEngineThousand +
                                                u"567"_s + kEngineDecimal + u"5"_s);
}

TEST_F(EditorsOnTheSample, TabFromAnAmountStoresItAndMovesOnShiftTabComesBack) {
  auto* editor = OpenEmptied<TMainCurrencyEditor>(u"10"_s);
  ASSERT_TRUE(editor);
  const QChar d = editor->MainDecimalSeparator();
  TypeKeys(u"1234"_s + d + u"5"_s);
  // Leaving by Tab has to store the amount just as StopEditor does, here without the test calling
  // it.
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  Settle();
  EXPECT_EQ(Field(u"10"_s)->GetInputText(),
            u"1"_s + kEngineThousand + u"234"_s + kEngineDecimal + u"5"_s);
  // Tab opens another editor, so the viewer is asked again. What counts is which field the editor
  // stands on, and that is why the field rectangles are compared.
  IMainFieldEditor* next = viewer->GetFieldEditor();
  ASSERT_TRUE(next);
  EXPECT_NE(next->Fieldrectangle(), FieldRect(u"10"_s));
  QTest::keyClick(viewer.get(), Qt::Key_Tab, Qt::ShiftModifier);
  Settle();
  ASSERT_TRUE(viewer->GetFieldEditor());
  EXPECT_EQ(viewer->GetFieldEditor()->Fieldrectangle(), FieldRect(u"10"_s));
}

// Keys handled in one pass of the event loop with the Tab that leaves the
// field are part of its value, whatever speed they came at: after a pause,
// all at once, or while the field before was being recalculated.
TEST_F(EditorsOnTheSample, KeysHandledWithTheTabThatLeavesTheFieldAreStored) {
  // Queues a press and a release for each character and then a Tab press, without handling any of
  // them. Nothing reaches the editor until sendPostedEvents, and Qt takes ownership of the posted
  // events.
  const auto post = [this](const QString& keys) {
    for (const QChar c : keys) {
      const int key = testing_support::KeyOf(c);
      QCoreApplication::postEvent(viewer.get(),
                                  new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
      QCoreApplication::postEvent(
          viewer.get(), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
    }
    QCoreApplication::postEvent(viewer.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  };
  struct Case {
    QString symbol;
    QString typedBefore;
    QString posted;
    QString stored;
  };
  // The second case types 12 at leisure and queues only the 3, so the text already fitted and the
  // key still unfitted must be joined to 123. The last one starts with a sign, which must not be
  // lost.
  const Case cases[] = {
      {u"2"_s, {}, u"NOWAK"_s, u"NOWAK"_s},
      {u"10"_s, u"12"_s, u"3"_s, u"123"_s},
      {u"10"_s, {}, u"500"_s, u"500"_s},
      {u"10"_s, {}, u"-500"_s, u"-500"_s},
  };
  for (const Case& c : cases) {
    // Opened by the base class, so the same loop serves the text field 2 and the amount field 10.
    ASSERT_TRUE(OpenEmptied<TMainTextEditor>(c.symbol)) << c.symbol.toStdString();
    TypeKeys(c.typedBefore);
    post(c.posted);
    // All the keys and the Tab are delivered one after another with no return to the event loop
    // between them, so the Tab finds the last keys not yet fitted into the field.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Field(c.symbol)->GetInputText(), c.stored) << c.posted.toStdString();
  }

  // The next field's keys come while the one left is being recalculated,
  // and that recalculation is slow: every timer of the editors is overdue
  // when the keys are handled.
  Field(u"11"_s)->SetInputText({});
  ASSERT_TRUE(OpenEmptied<TMainCurrencyEditor>(u"10"_s));
  bool posted = false;
  viewer->OnAfterCalculate = [&](TFMPagesViewer*, TFMDokument*, calc::IPelvor_DataField*) {
    // Only the first recalculation queues keys. Leaving field 11 recalculates too, and without
    // this guard it would send 777 and a Tab on to the next field.
    if (std::exchange(posted, true))
      return;
    post(u"777"_s);
    QThread::msleep(400);
  };
  // The 900 and its Tab leave field 10, whose recalculation queues 777 and a Tab for field 11. The
  // second sendPostedEvents handles whatever the first left in the queue.
  post(u"900"_s);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  // Without this check a recalculation that did not happen would show only as a wrong text in
  // field 11.
  ASSERT_TRUE(posted);
  EXPECT_EQ(Field(u"10"_s)->GetInputText(), u"900"_s);
  EXPECT_EQ(Field(u"11"_s)->GetInputText(), u"777"_s);
}

// The main road: a click on the income, typing, Tab; the page shows the
// stored amount, what follows from it and the check it fails; back on the
// field the memo's undo brings the amount back and leaving recalculates.
TEST_F(EditorsOnTheSample, TypingAnAmountRecalculatesThePageAndUndoComesBackToIt) {
  const auto shownOf = [this](const QString& symbol) { return FieldRect(symbol)->Text(); };
  // A real click and not StartEditor, so finding the field under the mouse is tested as well.
  QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, Centre(FieldRect(u"10"_s)));
  Settle();
  auto* editor = dynamic_cast<TMainCurrencyEditor*>(viewer->GetFieldEditor());
  ASSERT_TRUE(editor) << "the click opens the amount's editor";
  // The texts below are written with a comma, both typed and expected, so they hold only for this
  // separator.
  ASSERT_EQ(editor->MainDecimalSeparator(), u',') << "the sample's own separator";
  editor->Memo()->selectAll();
  QTest::keyClick(viewer.get(), Qt::Key_Delete);
  Settle();
  TypeKeys(u"1234,5"_s);
  EXPECT_EQ(shownOf(u"10"_s), u"1"_s + editor->MainThousandSeparator() + u"234,5"_s)
      << "grouped while typed";
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  Settle();
  ASSERT_NE(viewer->GetFieldEditor()->Fieldrectangle(), FieldRect(u"10"_s));
  // The sample's amounts are printed without grouping.
  EXPECT_EQ(shownOf(u"10"_s), u"1234,50"_s);
  // The sample's costs are 3000,00, and 1234,50 less 3000,00 is -1765,50. The other source adds
  // 1600,00, which gives the -165,50 in field 20.
  EXPECT_EQ(shownOf(u"12"_s), u"-1765,50"_s) << "income less costs";
  EXPECT_EQ(shownOf(u"20"_s), u"-165,50"_s) << "the sum of both sources";
  EXPECT_EQ(Field(u"24"_s)->GetOutputText(), QString()) << "no base below zero";
  // The costs of 3000,00 exceed the new income of 1234,50. The error belongs to field 11 although
  // only field 10 was edited, so its background has to change without field 11 being opened.
  ASSERT_GT(Field(u"11"_s)->ErrorCount(), 0) << "costs above the income";
  EXPECT_NE(FieldRect(u"11"_s)->BackgroundColor(), kIdleInputColor) << "the field shows it";

  QTest::keyClick(viewer.get(), Qt::Key_Tab, Qt::ShiftModifier);
  Settle();
  // Shift+Tab opened an editor anew, so the pointer from before the Tab is replaced and not used
  // again.
  editor = dynamic_cast<TMainCurrencyEditor*>(viewer->GetFieldEditor());
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->Fieldrectangle(), FieldRect(u"10"_s));
  const QString loaded = shownOf(u"10"_s);
  editor->Memo()->selectAll();
  TypeKeys(u"90000"_s);
  // Makes sure the typing changed the page; otherwise the loop below would end at once and the
  // undo would go untested.
  ASSERT_NE(shownOf(u"10"_s), loaded);
  // "Cofnij" of the editor's menu, which takes the typing's snapshot first.
  for (int step = 0; step < 10 && shownOf(u"10"_s) != loaded; ++step) {
    QAction* undo = editor->GetContextMenu()->findChild<QAction*>(u"undo"_s);
    ASSERT_TRUE(undo && undo->isEnabled()) << shownOf(u"10"_s).toStdString();
    undo->trigger();
    Settle();
  }
  EXPECT_EQ(shownOf(u"10"_s), loaded);
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  Settle();
  EXPECT_EQ(Field(u"10"_s)->GetInputText(),
            u"1"_s + kEngineThousand + u"234"_s + kEngineDecimal + u"5"_s);
  EXPECT_EQ(shownOf(u"12"_s), u"-1765,50"_s) << "recalculated from the amount undone to";
}

TEST_F(EditorsOnTheSample, AmountLabelsShowTheEditorsSeparatorsOnlyWhileEdited) {
  TFieldRectangle* field = FieldRect(u"10"_s);
  TMemoLabel* label = nullptr;
  for (const IntfPtr<IElementGraficzny>& element : field->GraphicElements())
    if ((label = dynamic_cast<TMemoLabel*>(element.get())))
      break;
  ASSERT_TRUE(label);
  // The label's own characters are remembered before the editor opens, because they are to be back
  // once it closes.
  const QChar decimal = label->DecimalChar();
  const QChar thousand = label->ThousandChar();
  auto* editor = Open<TMainCurrencyEditor>(u"10"_s);
  ASSERT_TRUE(editor);
  // The order is decimal, thousand, date picture, date separator. The two date values are passed
  // back unchanged, so only the number separators differ.
  editor->UpdateFormats(u'.', u'\'', editor->MainDateformat(), editor->MainDateSeparator());
  // The focus is dropped and taken again, so the label is checked after the editor has entered the
  // field with the new separators.
  editor->Memo()->clearFocus();
  editor->SetFocus(true);
  Settle();
  EXPECT_EQ(label->DecimalChar(), u'.');
  EXPECT_EQ(label->ThousandChar(), u'\'');
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(label->DecimalChar(), decimal);
  EXPECT_EQ(label->ThousandChar(), thousand);
}

TEST_F(EditorsOnTheSample, TypedAmountSurvivesTheFocusLeavingAndComingBack) {
  auto* editor = OpenEmptied<TMainCurrencyEditor>(u"10"_s);
  ASSERT_TRUE(editor);
  TypeKeys(u"123"_s);
  editor->Memo()->clearFocus();
  Settle();
  EXPECT_FALSE(editor->IsEditorFocused());
  editor->SetFocus(true);
  Settle();
  EXPECT_TRUE(editor->IsEditorFocused());
  // Three digits need no separator, so the text must come back exactly as typed, with nothing
  // added or lost by the change of focus.
  EXPECT_EQ(editor->Memo()->Text(), u"123"_s);
  EXPECT_EQ(FieldRect(u"10"_s)->Text(), u"123"_s);
}

// The year in its cells: not grouped while typed, nor in the document's data.
TEST_F(EditorsOnTheSample, NumbersInCellsAreNotGroupedWhileTypedNorStored) {
  auto* editor = OpenEmptied<TMainIntEditor>(u"5"_s);
  ASSERT_TRUE(editor);
  // The cells are what keeps the number ungrouped, so the test first makes sure the field really
  // is drawn in cells.
  ASSERT_TRUE(FieldRect(u"5"_s)->IsCellLabel());
  TypeKeys(u"2025"_s);
  EXPECT_EQ(FieldRect(u"5"_s)->Text(), u"2025"_s);
  ASSERT_TRUE(viewer->StopEditor(false));
  // The document's whole data is one text with CR LF between lines. The entry must match a full
  // line, so a separator inside 2025 would fail the check.
  const QStringList lines = doc->GetAsString({}, {}).split(u"\r\n"_s);
  EXPECT_TRUE(lines.contains(u"5=V=2025,IT"_s)) << lines.join(u' ').toStdString();
}

TEST_F(EditorsOnTheSample, ADeletedDigitIsRegroupedOnlyASecondAfterTheLastKey) {
  auto* editor = OpenEmptied<TMainCurrencyEditor>(u"10"_s);
  ASSERT_TRUE(editor);
  const QChar t = editor->MainThousandSeparator();
  TypeKeys(u"12345"_s);
  ASSERT_EQ(FieldRect(u"10"_s)->Text(), u"12"_s + t + u"345"_s);
  QTest::keyClick(viewer.get(), Qt::Key_Backspace);
  Settle();
  // Deleting the 5 from 12t345 leaves 12t34 with the separator where it was. It would be in the
  // wrong place for a finished number, but moving it at once would shift the text under a user
  // still deleting.
  EXPECT_EQ(FieldRect(u"10"_s)->Text(), u"12"_s + t + u"34"_s) << "not yet regrouped";
  ASSERT_TRUE(editor->RegroupPending());
  // Settle does not cover this delay, so it is waited for separately; then 12t34 becomes 1t234.
  ASSERT_TRUE(QTest::qWaitFor([editor] { return !editor->RegroupPending(); }));
  Settle();
  EXPECT_EQ(FieldRect(u"10"_s)->Text(), u"1"_s + t + u"234"_s);
}

TEST_F(EditorsOnTheSample, LettersSwitchTheAmountToTextModeAndTheEngineReportsThem) {
  auto* editor = OpenEmptied<TMainCurrencyEditor>(u"11"_s);
  ASSERT_TRUE(editor);
  // A lone x leaves the editor in number mode, so it is removed before the letters that do switch
  // the mode are typed.
  TypeKeys(u"x"_s);
  EXPECT_FALSE(editor->TextMode()) << "x crosses a field out";
  QTest::keyClick(viewer.get(), Qt::Key_Backspace);
  TypeKeys(u"abc"_s);
  EXPECT_TRUE(editor->TextMode());
  EXPECT_GT(editor->Memo()->width(), 0) << "the memo shows over the field";
  ASSERT_TRUE(viewer->StopEditor(false));
  const IntfPtr<calc::IPelvor_DataField> costs = Field(u"11"_s);
  // The text is stored exactly as typed, with no grouping and no engine separators, and the error
  // is reported beside it.
  EXPECT_EQ(costs->GetInputText(), u"abc"_s);
  EXPECT_GT(costs->ErrorCount(), 0) << "the engine reports the bad amount";

  editor = Open<TMainCurrencyEditor>(u"11"_s);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Memo()->Text(), u"abc"_s) << "what was typed comes back";
  // The mode follows from the loaded text, since nothing has been typed in this newly opened
  // editor.
  EXPECT_TRUE(editor->TextMode());
}

// Signs alone are no amount: the text is kept and reported, not taken as 0.
TEST_F(EditorsOnTheSample, SignsWithoutDigitsAreRefusedAsAnAmount) {
  // The field is opened and emptied again in each round, so an error or a text left by one case
  // cannot pass for the result of the next.
  for (const QString& typed : {u"--"_s, u"+"_s, u"-+-"_s}) {
    SCOPED_TRACE(typed.toStdString());
    ASSERT_TRUE(OpenEmptied<TMainCurrencyEditor>(u"11"_s));
    TypeKeys(typed);
    ASSERT_TRUE(viewer->StopEditor(false));
    const IntfPtr<calc::IPelvor_DataField> costs = Field(u"11"_s);
    EXPECT_EQ(costs->GetInputText(), typed);
    EXPECT_GT(costs->ErrorCount(), 0) << "the engine reports the bad amount";
  }
}

TEST_F(EditorsOnTheSample, TypedDateGoesToTheEngineInItsPictureAndAWrongDayIsKept) {
  auto* editor = OpenEmptied<TMainDateEditor>(u"4"_s);
  ASSERT_TRUE(editor);
  const QChar s = editor->MainDateSeparator();
  const QString picture = editor->MainDateformat();
  ASSERT_FALSE(picture.isEmpty());
  // Besides the hint being there, this shows that it is in words and names the day, as
  // DateHintText builds it.
  EXPECT_TRUE(editor->Layout()->Text().contains(u"dzień"_s))
      << editor->Layout()->Text().toStdString();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  Grab(FieldRect(u"4"_s), u"date_hint"_s);
  // The date is written as year, month, day and then rearranged into the editor's own picture, so
  // the test types it as a user would, whatever picture the sample has.
  const QString typed = core::ReformatDateText(u"1985"_s + s + u"01"_s + s + u"15"_s,
                                               u"yyyy-MM-dd"_s, picture, true, true, true);
  TypeKeys(typed);
  EXPECT_TRUE(editor->Layout()->Text().isEmpty()) << "the hint goes with the first key";
  ASSERT_TRUE(viewer->StopEditor(false));
  // A valid date reaches the engine as year~month~day, regardless of the order and separator it
  // was typed with.
  EXPECT_EQ(Field(u"4"_s)->GetInputText(), u"1985~01~15"_s);

  editor = Open<TMainDateEditor>(u"4"_s);
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Memo()->Text(), typed);
  editor->Memo()->selectAll();
  // The same rearranging with day 32, which no month has. As the text is no date, it is not turned
  // into the engine's form and is stored as typed, together with an error.
  const QString wrong = core::ReformatDateText(u"1985"_s + s + u"01"_s + s + u"32"_s,
                                               u"yyyy-MM-dd"_s, picture, true, true, true);
  TypeKeys(wrong);
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(Field(u"4"_s)->GetInputText(), wrong) << "a text that is no date is kept";
  EXPECT_GT(Field(u"4"_s)->ErrorCount(), 0);
}

TEST_F(EditorsOnTheSample, NewFormatsRewriteTheEditedText) {
  auto* amount = OpenEmptied<TMainCurrencyEditor>(u"10"_s);
  ASSERT_TRUE(amount);
  TypeKeys(u"1234"_s + amount->MainDecimalSeparator() + u"5"_s);
  // The separators are changed under a half-edited text: 1234,5 must become 1,234.5 on the page
  // and in the memo alike, with the comma now grouping and the dot as the decimal character.
  amount->UpdateFormats(u'.', u',', amount->MainDateformat(), amount->MainDateSeparator());
  EXPECT_EQ(FieldRect(u"10"_s)->Text(), u"1,234.5"_s);
  EXPECT_EQ(amount->Memo()->Text(), u"1,234.5"_s);

  auto* date = Open<TMainDateEditor>(u"4"_s);
  ASSERT_TRUE(date);
  // The date is the sample's own, opened without typing. The new picture changes only how it is
  // shown, 1985/01/15, while the engine still gets 1985~01~15.
  date->UpdateFormats(u',', u' ', u"yyyy/MM/dd"_s, u'/');
  EXPECT_EQ(FieldRect(u"4"_s)->Text(), u"1985/01/15"_s);
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(Field(u"4"_s)->GetInputText(), u"1985~01~15"_s);
}

TEST_F(EditorsOnTheSample, MenuItemsFollowTheSelectionAndTheClipboard) {
  TMainTextEditor* editor = Open<TMainTextEditor>(u"2"_s);
  ASSERT_TRUE(editor);
  QApplication::clipboard()->clear();
  // The menu is asked for on every call, so the items reflect the selection, clipboard and
  // read-only state of that moment. A missing menu or item counts as not enabled, which is why a
  // check for false does not tell a greyed item from an absent one.
  const auto enabled = [&](const char16_t* name) {
    QMenu* menu = editor->GetContextMenu();
    QAction* item = menu != nullptr ? menu->findChild<QAction*>(QString::fromUtf16(name)) : nullptr;
    return item != nullptr && item->isEnabled();
  };
  EXPECT_FALSE(enabled(u"copy"));
  EXPECT_FALSE(enabled(u"cut"));
  EXPECT_FALSE(enabled(u"paste"));
  EXPECT_TRUE(enabled(u"selectall"));
  EXPECT_TRUE(enabled(u"CloseField"));
  editor->Memo()->SetSelection(0, 3);
  QApplication::clipboard()->setText(u"tekst"_s);
  EXPECT_TRUE(enabled(u"copy"));
  EXPECT_TRUE(enabled(u"cut"));
  EXPECT_TRUE(enabled(u"delete"));
  EXPECT_TRUE(enabled(u"paste"));
  // The selection and the clipboard stay as they were, so the items that turn off do so because of
  // the read-only state alone. Copying changes nothing in the field and stays possible.
  editor->SetReadOnly(true);
  EXPECT_TRUE(enabled(u"copy"));
  EXPECT_FALSE(enabled(u"cut"));
  EXPECT_FALSE(enabled(u"paste"));
  EXPECT_FALSE(enabled(u"EditAdder")) << "only number fields have an adder";

  int asked = 0;
  viewer->OnLoadDaneStale = [&](TFMPagesViewer*, TFMDokument* document) {
    EXPECT_EQ(document, viewer->GetDokument(0));
    ++asked;
  };
  QAction* fixedData = editor->GetContextMenu()->findChild<QAction*>(u"LoadDaneStale"_s);
  ASSERT_TRUE(fixedData);
  EXPECT_EQ(fixedData->text(), u"Pobierz dane stałe"_s);
  fixedData->trigger();
  // trigger() returns before the handler is called, so the count is still 0 here and reaches 1
  // only once the event loop runs.
  EXPECT_EQ(asked, 0) << "the action waits for the menu to close";
  EXPECT_TRUE(QTest::qWaitFor([&asked] { return asked == 1; }));
}

TEST_F(EditorsOnTheSample, AnEmptyFieldHintsItsCaptionLedByItsNumber) {
  TMainTextEditor* editor = OpenEmptied<TMainTextEditor>(u"2"_s);
  ASSERT_TRUE(editor);
  const IntfPtr<calc::IPelvor_DataField> field = Field(u"2"_s);
  // The expected hint is built from the field's caption and symbol by the same function the other
  // tests check on fixed texts. The check after it rules out that both sides are merely empty.
  EXPECT_EQ(editor->Layout()->Text(), CaptionHintText(field->Caption(), field->UserSymbol()));
  EXPECT_FALSE(editor->Layout()->Text().isEmpty());
  TypeKeys(u"N"_s);
  EXPECT_TRUE(editor->Layout()->Text().isEmpty());
}

TEST_F(EditorsOnTheSample, TheSwitchMenuItemTogglesAfterTheMenuHasClosed) {
  auto* editor = Open<TMainCheckBoxEditor>(u"26_1"_s, false);
  ASSERT_TRUE(editor);
  // Reads the engine's value and not the page, so a switch that was only redrawn would not pass.
  const auto isOn = [this] {
    return Field(u"26_1"_s)->GetFieldValue().Query<calc::IPelvor_BoolValue>()->GetValue();
  };
  const bool before = isOn();
  QAction* checked = editor->GetContextMenu()->findChild<QAction*>(u"checked"_s);
  ASSERT_TRUE(checked);
  EXPECT_EQ(checked->text(), u"Zaznacz"_s);
  // The menu's check mark has to show the state before the click; the item then turns it round.
  EXPECT_EQ(checked->isChecked(), before);
  checked->trigger();
  EXPECT_EQ(isOn(), before) << "the action waits for the menu to close";
  EXPECT_TRUE(QTest::qWaitFor([&] { return isOn() != before; }));
}

TEST_F(EditorsOnTheSample, SpaceTogglesASwitchAndRecalculatesAndF1DoesNothing) {
  auto* editor = Open<TMainCheckBoxEditor>(u"26_1"_s, false);
  ASSERT_TRUE(editor);
  const auto isOn = [this] {
    return Field(u"26_1"_s)->GetFieldValue().Query<calc::IPelvor_BoolValue>()->GetValue();
  };
  const bool before = isOn();
  int accepted = 0;
  // Counts acceptances: Space brings the first, Return the second and F1 none, which is how the
  // last check shows that F1 was ignored and did not toggle twice.
  editor->OnAcceptValue = [&](IMainFieldEditor*) { ++accepted; };
  QTest::keyClick(viewer.get(), Qt::Key_Space);
  Settle();
  EXPECT_NE(isOn(), before);
  EXPECT_EQ(accepted, 1);
  // A toggle is accepted at once, so the editor has nothing left to store when it is closed.
  EXPECT_FALSE(editor->Modified());
  QTest::keyClick(viewer.get(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(isOn(), before);
  QTest::keyClick(viewer.get(), Qt::Key_F1);
  Settle();
  EXPECT_EQ(isOn(), before);
  EXPECT_EQ(accepted, 2);
}

// The editor sits exactly over its field at both zooms: the overlay and the
// caret follow the field's text, and the shown memo of a formula fills the
// field less its 2-unit margin.
TEST_F(EditorsOnTheSample, OpenEditorsSitOverTheirFieldsAtBothZooms) {
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  for (const double zoom : {1.0, 2.0}) {
    // The scale, the realigning and the pending events come before an editor is opened, so that
    // everything measured below is laid out at the new zoom.
    viewer->SetPageScale({zoom, zoom});
    viewer->Realign();
    QApplication::processEvents();
    const QString suffix = zoom == 1.0 ? u"100"_s : u"200"_s;

    auto* text = OpenEmptied<TMainTextEditor>(u"2"_s);
    ASSERT_TRUE(text);
    TypeKeys(u"Łęcka"_s);
    TFieldRectangle* field = FieldRect(u"2"_s);
    EXPECT_EQ(text->Layout()->sceneBoundingRect(), field->sceneBoundingRect());
    // The caret is given in the overlay's own coordinates and has to be mapped to the scene before
    // it can be compared with the field.
    const QRectF caret = text->Layout()->mapRectToScene(text->CaretRect());
    EXPECT_TRUE(field->sceneBoundingRect().contains(caret)) << "the caret stands in the field";
    Grab(field, u"text_editor_"_s + suffix);

    auto* amount = OpenEmptied<TMainCurrencyEditor>(u"13"_s);
    ASSERT_TRUE(amount);
    // The plus sign switches the amount to text mode, where the memo itself is shown over the
    // field. That is what makes its geometry worth measuring here, unlike for field 2.
    TypeKeys(u"2000+150"_s);
    ASSERT_TRUE(amount->TextMode());
    // The memo is a widget embedded in the scene, so its position there comes from its proxy and
    // not from the widget's own geometry.
    const QRectF memo = amount->Memo()->graphicsProxyWidget()->sceneBoundingRect();
    // The margin is taken off in the field's own units and the result mapped afterwards, so the
    // same 2 units hold at either zoom. The comparison allows 0.01 because the mapped values are
    // floating-point.
    const QRectF inset = FieldRect(u"13"_s)->mapRectToScene(
        FieldRect(u"13"_s)->boundingRect().adjusted(2, 2, -2, -2));
    EXPECT_NEAR(memo.left(), inset.left(), 0.01);
    EXPECT_NEAR(memo.top(), inset.top(), 0.01);
    EXPECT_NEAR(memo.width(), inset.width(), 0.01);
    EXPECT_NEAR(memo.height(), inset.height(), 0.01);
    Grab(FieldRect(u"13"_s), u"amount_formula_"_s + suffix);
    // The editor is closed before the next round, so the zoom does not change under an open one.
    ASSERT_TRUE(viewer->StopEditor(false));
  }
}

}  // namespace
}  // namespace blankor::docview
