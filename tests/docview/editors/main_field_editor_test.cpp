// The editor base on the sample form: the value it shows in the form's
// characters and stores in the engine's, its background and selection, and
// the field actions of its context menu.
#include "docview/editors/main_field_editor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QTest>

#include "calc/values/engine_types.h"
#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_layout.h"
#include "docview/editors/typing_editor.h"
#include "docview/sample_viewer.h"
#include "docview/view/graphic_shapes.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TTypingEditor;

// Fixture with two ways to an editor. SetUp gives the viewer a factory that makes TTypingEditor
// objects, so Open() runs the viewer's real start and stop path, with the neighbouring fields
// recalculated. EditorWith() builds an editor the viewer does not know about, for tests that
// choose the form's characters and call Load and Save themselves.
class EditorOnTheSample : public testing_support::SampleViewerTest {
 protected:
  void SetUp() override {
    SampleViewerTest::SetUp();
    SetFieldEditorFactory(
        [](TFMRysownik& page, TFieldRectangle& field, const TFieldFormatChars& chars) {
          return CreateFieldEditor<TTypingEditor>(MakeFieldEditorArgs(page, field, chars));
        });
  }
  void TearDown() override {
    // One test installs a callback that captures its local counter by reference. That local is
    // gone by the time TearDown runs, so the windows are replaced before the base class tears the
    // viewer down.
    SetFieldWindows({});
    SampleViewerTest::TearDown();
  }

  // Returns null when the page has no such field, when the viewer does not start the editor, or
  // when the editor is not a TTypingEditor, hence the ASSERT after each call. The pointer is the
  // viewer's: after StopEditor call Open() again rather than use the old one.
  TTypingEditor* Open(const QString& symbol, int32_t page = 0) {
    TFieldRectangle* field = FieldOnPage(page, symbol);
    if (field == nullptr || !viewer->StartEditor(field, false, false))
      return nullptr;
    return dynamic_cast<TTypingEditor*>(viewer->GetFieldEditor());
  }

  // An editor of its own, with the characters a form may choose.
  std::unique_ptr<IMainFieldEditor> EditorWith(const QString& symbol, QChar decimal, QChar thousand,
                                               const QString& dateFormat, QChar dateSeparator) {
    TFieldRectangle* field = FieldOnFirstPage(symbol);
    return CreateFieldEditor<TTypingEditor>(
        {viewer->GetRysownik(0), field, decimal, thousand, dateFormat, dateSeparator});
  }
};

TEST_F(EditorOnTheSample, ShowsTheTypedTextInTheFormsCharactersAndStoresItInTheEngines) {
  // Built from the engine's own separator constants, so the expected text stays right if those
  // characters change.
  const QString engineAmount =
      u"1"_s + calc::EngineThousandSeparator + u"234"_s + calc::EngineDecimalSeparator + u"5"_s;
  // One round trip: input is put into the data field, shown is what Load makes of it, typed
  // replaces the shown text, and stored is what Save must leave in the data field. Input, typed
  // and stored differ wherever the form and the engine write a value differently.
  struct Case {
    QString symbol;
    QString input;
    QString shown;
    QString typed;
    QString stored;
  };
  const Case cases[] = {
      {u"10"_s, engineAmount, u"1 234,5"_s, u"1 234,5"_s, engineAmount},
      {u"4"_s, u"1985~01~15"_s, u"15-01-1985"_s, u"15.01.1985"_s, u"1985~01~15"_s},
      // The parts move to the engine's order as typed; the engine places a short year.
      {u"4"_s, u"1985~01~15"_s, u"15-01-1985"_s, u"15/1/85"_s, u"85~1~15"_s},
      // Neither the full picture nor the reduced one reads it: the engine
      // gets it as typed and reports it.
      {u"4"_s, u"1985~01~15"_s, u"15-01-1985"_s, u"15-zz-1985"_s, u"15-zz-1985"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    Field(c.symbol)->SetInputText(c.input);
    auto editor = EditorWith(c.symbol, u',', u' ', u"dd-mm-yyyy"_s, u'-');
    editor->Load(false);
    TFieldRectangle* field = AsFieldRectangle(editor->Fieldrectangle());
    EXPECT_EQ(field->Text(), c.shown);
    // Checked before any typing: turning the shown text back must give exactly the loaded input,
    // so 15-01-1985 becomes 1985~01~15 again. Otherwise opening and saving an untouched field
    // would alter its data.
    EXPECT_EQ(static_cast<TMainFieldEditor*>(editor.get())->MakeInputText(), c.input);
    static_cast<TTypingEditor*>(editor.get())->Type(c.typed);
    editor->Save(true, false);
    EXPECT_EQ(Field(c.symbol)->GetInputText(), c.stored);
  }
}

TEST_F(EditorOnTheSample, AnAdderShowsItsSumReadOnlyAndAFaultyAdderSaysSo) {
  // The number before the equals sign is the result and SUM(...) holds the labelled terms. The
  // editor shows only the result, 60 + 40 = 100, behind the word suma.
  Field(u"10"_s)->SetInputText(u"100=SUM(60=a,40=b)"_s);
  {
    // The inner block ends this editor's life before the input changes, so the faulty adder is
    // loaded by a new editor.
    auto editor = EditorWith(u"10"_s, u',', u' ', u"dd-mm-yyyy"_s, u'-');
    editor->Load(false);
    EXPECT_EQ(AsFieldRectangle(editor->Fieldrectangle())->Text(), u"suma=100"_s);
    EXPECT_TRUE(static_cast<TMainFieldEditor*>(editor.get())->ReadOnly());
  }
  Field(u"10"_s)->SetInputText(u"ERROR=SUM(1+=a)"_s);
  // A broken sum must still count as an adder. If it did not, the field would take the path of
  // ordinary typed text and the message expected below would not be tested.
  ASSERT_TRUE(Field(u"10"_s)->IsAdder());
  auto editor = EditorWith(u"10"_s, u',', u' ', u"dd-mm-yyyy"_s, u'-');
  editor->Load(false);
  EXPECT_EQ(AsFieldRectangle(editor->Fieldrectangle())->Text(), u"BŁĄD w sumatorze"_s);
  EXPECT_TRUE(static_cast<TMainFieldEditor*>(editor.get())->ReadOnly());
}

TEST_F(EditorOnTheSample, AnUntypedFieldShowsItsOutputAndALongTextIsFitted) {
  // The engine's upper-cased output of a value keeps the value's own letters.
  IntfPtr<calc::IPelvor_DataField> name = Field(u"2"_s);
  // With no input text the editor has to pick between the value and the output text. They are
  // given different letter case here so that the shown text tells which one was used.
  name->SetInputText(QString());
  name->GetFieldValue()->SetTextValue(u"Kowalska"_s);
  name->SetOutputText(u"KOWALSKA"_s);
  data->GetPelvor_Doc()->SetUpperCaseOutputText(true);
  {
    auto editor = EditorWith(u"2"_s, u',', u' ', u"dd-mm-yyyy"_s, u'-');
    editor->Load(false);
    EXPECT_EQ(AsFieldRectangle(editor->Fieldrectangle())->Text(), u"Kowalska"_s);
  }
  // With upper-casing off, the output text is taken as it stands, capitals included. The same
  // field now shows KOWALSKA where it showed Kowalska before.
  data->GetPelvor_Doc()->SetUpperCaseOutputText(false);
  auto editor = EditorWith(u"2"_s, u',', u' ', u"dd-mm-yyyy"_s, u'-');
  editor->Load(false);
  EXPECT_EQ(AsFieldRectangle(editor->Fieldrectangle())->Text(), u"KOWALSKA"_s);
}

// Typing "85000,00" once gave 0.00: the form's comma reached the engine.
TEST_F(EditorOnTheSample, AnAmountTypedWithTheFormsCommaIsStoredAndRecalculated) {
  TTypingEditor* editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  editor->Type(u"90 000,50"_s);
  // Closing through the viewer both saves and recalculates, which calling Save on a separate
  // editor would not show.
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_EQ(Field(u"10"_s)->GetOutputText(), u"90000,50"_s);
  // Field 12 depends on field 10: 90000,50 here gives 87000,50 there, 3000 less. The next check
  // reads the shape on the page, which must be refreshed along with the data.
  EXPECT_EQ(Field(u"12"_s)->GetOutputText(), u"87000,50"_s);
  EXPECT_EQ(FieldOnFirstPage(u"12"_s)->Text(), u"87000,50"_s);
}

TEST_F(EditorOnTheSample, BadInputKeepsWhatWasTypedAndShowsTheEnginesError) {
  TTypingEditor* editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  editor->Type(u"12a"_s);
  // Bad input does not keep the editor open: StopEditor still succeeds, and the fault is recorded
  // on the data field instead.
  ASSERT_TRUE(viewer->StopEditor(false));
  IntfPtr<calc::IPelvor_DataField> income = Field(u"10"_s);
  EXPECT_EQ(income->GetInputText(), u"12a"_s);
  EXPECT_GT(income->ErrorCount(), 0);
  // A second editor starts from the stored data, so seeing 12a again proves that the text was kept
  // in the data and not just in the first editor.
  editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  EXPECT_EQ(AsFieldRectangle(editor->Fieldrectangle())->Text(), u"12a"_s);
}

TEST_F(EditorOnTheSample, HoldsItsFieldSelectedWithABackgroundUnderItsTexts) {
  TFieldRectangle* field = FieldOnFirstPage(u"10"_s);
  TFMRysownik* page = viewer->GetRysownik(0);
  TTypingEditor* editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  EXPECT_TRUE(field->Selected());
  TRectangles* background = editor->BackgroundRect();
  ASSERT_TRUE(background);
  const int32_t under = page->IndexOfShape(background);
  // A shape that is not on the page has index -1, which would pass every less-than check below, so
  // its presence is asserted first.
  ASSERT_GE(under, 0);
  EXPECT_LT(under, page->IndexOfShape(AsRectangles(field->FillRect())));
  for (const IntfPtr<IElementGraficzny>& text : field->GraphicElements())
    EXPECT_LT(under, page->IndexOfShape(dynamic_cast<TMainShape*>(text.get())));
  // It takes the field's colour, a little see-through, when the page recolours.
  editor->UpdateFillRect();
  // The mask leaves red, green and blue alone and limits the alpha byte: a fully opaque 0xFF
  // becomes 0xD0, that is 208 of 255.
  EXPECT_EQ(background->Fill().Color(), field->BackgroundColor() & 0xD0FFFFFFu);
  EXPECT_EQ(editor->BoundsRect(), QRectF(field->pos(), field->boundingRect().size()));

  // This reference keeps the rectangle alive after the editor has gone, so the page can still be
  // asked about it. An index of -1 then means it was taken off the page.
  const IntfPtr<TRectangles> kept(background);
  ASSERT_TRUE(viewer->StopEditor(false));
  EXPECT_FALSE(field->Selected());
  EXPECT_EQ(page->IndexOfShape(kept.get()), -1);
}

TEST_F(EditorOnTheSample, MenuActionsRunOneAtATimeOnceTheMenuHasClosed) {
  int notes = 0;
  // Only the first callback is set, the one EditNote runs. The two null ones leave Calendar and
  // FieldHelp with nothing to open, and both must come out disabled.
  SetFieldWindows({[&notes](TFieldRectangle&) { ++notes; }, nullptr, nullptr});
  TTypingEditor* editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  QMenu menu;
  for (const char* name : {"CalcLock", "EditNote", "Calendar", "FieldHelp", "CloseField"})
    menu.addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
  editor->UseMenu(&menu);
  int menuUpdates = 0;
  editor->OnMenuUpdate = [&menuUpdates](IMainFieldEditor*) { ++menuUpdates; };
  ASSERT_EQ(editor->GetContextMenu(), &menu);
  // Asking for the menu raises OnMenuUpdate once, so the owner can adjust the items just before
  // they are shown.
  EXPECT_EQ(menuUpdates, 1);
  const auto item = [&menu](const char* name) {
    return menu.findChild<QAction*>(QString::fromLatin1(name));
  };
  EXPECT_TRUE(item("EditNote")->isEnabled());
  EXPECT_FALSE(item("Calendar")->isEnabled()) << "not a date, and no calendar";
  EXPECT_FALSE(item("FieldHelp")->isEnabled());
  EXPECT_FALSE(item("CalcLock")->isChecked());

  item("EditNote")->trigger();
  EXPECT_EQ(notes, 0) << "runs after the menu closed";
  EXPECT_TRUE(editor->ActionPending());
  // While one action waits, a second is refused with false instead of being queued behind it.
  EXPECT_FALSE(editor->PostEditorAction(nullptr, [](QObject*) {}));
  ASSERT_TRUE(QTest::qWaitFor([&notes] { return notes == 1; }));
  EXPECT_EQ(editor->GetContextMenu(), nullptr) << "the next opening builds a fresh menu";

  // The finished action has detached the menu from the editor, so it is handed over again and its
  // items are brought up to date before the next trigger.
  editor->UseMenu(&menu);
  editor->UpdateMenu();
  item("CalcLock")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Field(u"10"_s)->GetCalcLock(); }));

  item("CloseField")->trigger();
  // Right after the trigger the editor must still exist, since the call is still inside the menu.
  // It closes from the event loop, and from then on the editor pointer must not be used.
  EXPECT_TRUE(viewer->IsEditing());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer->IsEditing(); }));
}

// A buttons panel that records the keys it is given.
class TKeyPanel : public IFieldPanel {
 public:
  explicit TKeyPanel(std::vector<int>& keys) : FKeys(keys) {}
  void Open(bool) override { FOpen = true; }
  void Close() override { FOpen = false; }
  bool IsOpen() override { return FOpen; }
  void SetPanelScale(QPointF) override {}
  void UpdatePositionByControl() override {}
  void ShowHints(const std::vector<TFieldInfoEntry>&) override {}
  void KeyDown(int& Key, QChar&, Qt::KeyboardModifiers) override { FKeys.push_back(Key); }

 private:
  // A reference to the caller's vector, so the test can read the keys without reaching the panel.
  // The vector has to outlive the last KeyDown.
  std::vector<int>& FKeys;
  bool FOpen = false;
};

TEST_F(EditorOnTheSample, AKeyOpensTheButtonsPanelAtOnceAndReachesIt) {
  std::vector<int> keys;
  SetFieldPanelFactory(
      {nullptr, [&keys](TFieldRectangle&) { return std::make_unique<TKeyPanel>(keys); }});
  TTypingEditor* editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  TFieldRectangle* field = AsFieldRectangle(editor->Fieldrectangle());
  editor->Layout()->setFocus();
  // The key goes to the viewer as a real key press would. The view passes it on to the scene item
  // with the focus, which is why the overlay is focused first.
  QTest::keyClick(viewer.get(), Qt::Key_F2);
  ASSERT_NE(field->ButtonsPanel(), nullptr) << "made without the panels' delay";
  // Exactly one entry: the key that causes the panel to be made must be neither lost nor delivered
  // twice.
  EXPECT_EQ(keys, std::vector<int>{Qt::Key_F2});
}

TEST(MainLayout, AHintWiderThanTheFieldScrollsBackAndForthAndAShortOneStands) {
  QGraphicsScene scene;
  auto* field = scene.addRect(0, 0, 80, 20);
  // Declared after the scene so that it is destroyed first and leaves its parent item before the
  // scene deletes that item.
  TMainLayout layout(field);
  EXPECT_EQ(layout.boundingRect(), field->boundingRect());
  layout.SetText(u"krótko"_s);
  EXPECT_FALSE(layout.Animating());
  EXPECT_EQ(layout.TextX(), 0);
  layout.SetText(u"dzień-miesiąc-rok, a po nim jeszcze długi opis pola"_s);
  EXPECT_FALSE(layout.Animating()) << "it waits two seconds first";
  EXPECT_TRUE(
      QTest::qWaitFor([&layout] { return layout.Animating() && layout.TextX() < 0; }, 10000))
      << "the text moves left";
  // Replacing the text in mid-scroll has to stop the animation and return the offset to 0, or the
  // short hint would stand partly outside the field.
  layout.SetText(u"krótko"_s);
  EXPECT_FALSE(layout.Animating());
  EXPECT_EQ(layout.TextX(), 0);
}

// The overlay is a child of the field, so it stays over it at every zoom
// and scroll; the grabs are kept for looking at.
TEST_F(EditorOnTheSample, TheOverlaySitsOverItsFieldAtEveryZoom) {
  TTypingEditor* editor = Open(u"10"_s);
  ASSERT_TRUE(editor);
  editor->Layout()->setFocus();
  for (const double zoom : {1.0, 2.0}) {
    viewer->SetPageScale({zoom, 1});
    viewer->Realign();
    viewer->ScrollToFieldEditor(editor);
    const TFieldRectangle* field = AsFieldRectangle(editor->Fieldrectangle());
    // Worked out anew on each poll, because the field's place in the viewport changes while the
    // view scrolls.
    const auto onScreen = [&] {
      return viewer->mapFromScene(field->sceneBoundingRect()).boundingRect();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->viewport()->rect().contains(onScreen()); }))
        << "scrolled into view";
    EXPECT_EQ(editor->Layout()->sceneBoundingRect(), field->sceneBoundingRect());
    // Saving a pixmap does not create missing directories. The two passes write
    // open_editor_100.png and open_editor_200.png.
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    viewer->grab().save(QStringLiteral(GRAB_DIR "/open_editor_%1.png").arg(zoom * 100));
  }
}

}  // namespace
}  // namespace blankor::docview
