// Editing on the sample form's pages: starting and stopping the one editor,
// Tab and Shift+Tab over the document's fields across its two pages.
#include "docview/view/page_navigation.h"

#include <gtest/gtest.h>

#include <QTest>

#include "docview/editors/field_editor_classes.h"
#include "docview/editors/typing_editor.h"
#include "docview/sample_viewer.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TTypingEditor;

// The base class supplies the viewer with the sample form; this fixture adds an editor the tests
// can type into. Tests open a field with Open, send keys or clicks to the viewer, and ask Edited
// and EditedPage where the editor is now. Both look the editor up in the viewer on every call, so
// they stay right after it has moved to another field.
class NavigationOnTheSample : public testing_support::SampleViewerTest {
 protected:
  void SetUp() override {
    SampleViewerTest::SetUp();
    // Every editor the viewer opens from here on is a TTypingEditor, which is what the cast in
    // Typing relies on.
    SetFieldEditorFactory(
        [](TFMRysownik& page, TFieldRectangle& field, const TFieldFormatChars& chars) {
          return CreateFieldEditor<TTypingEditor>(MakeFieldEditorArgs(page, field, chars));
        });
    // Key handling depends on the focus, so the window is activated and focused, and the events
    // this causes are run, before a test sends its first key.
    viewer->activateWindow();
    viewer->setFocus();
    QApplication::processEvents();
  }

  // False both when the page has no field of that symbol and when the viewer does not start the
  // editor, so tests wrap it in ASSERT_TRUE.
  bool Open(const QString& symbol, int32_t page = 0) {
    TFieldRectangle* field = FieldOnPage(page, symbol);
    return field != nullptr && viewer->StartEditor(field, false, false);
  }

  // The result is an empty string when no editor is open, so comparing it with a symbol then fails
  // without touching a null pointer.
  QString Edited() {
    IMainFieldEditor* editor = viewer->GetFieldEditor();
    return editor != nullptr ? AsFieldRectangle(editor->Fieldrectangle())->FieldSymbol()
                             : QString();
  }

  // Gives -1 when no editor is open. Anything that is not on page 0 counts as page 1, which holds
  // only because the sample has two pages.
  int32_t EditedPage() {
    IMainFieldEditor* editor = viewer->GetFieldEditor();
    return editor != nullptr
               ? viewer->GetRysownik(0) == AsFieldRectangle(editor->Fieldrectangle())->Rysownik()
                     ? 0
                     : 1
               : -1;
  }

  // The viewer owns the editor. Ask again after each switch of field rather than keep the pointer;
  // it is null when nothing is being edited.
  TTypingEditor* Typing() { return dynamic_cast<TTypingEditor*>(viewer->GetFieldEditor()); }
};

TEST_F(NavigationOnTheSample, TabAndShiftTabStepOverCalculatedFieldsAndAcrossPages) {
  ASSERT_TRUE(Open(u"10"_s));
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  EXPECT_EQ(Edited(), u"11"_s);
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  EXPECT_EQ(Edited(), u"13"_s) << "the calculated 12 is passed over";
  // The way back is tried in both forms a keyboard may send: Tab with the Shift modifier here, and
  // Key_Backtab further down.
  QTest::keyClick(viewer.get(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(Edited(), u"11"_s);

  // Every switch of a group is reached, in its order, both ways, though the
  // group and its switches share one order index.
  ASSERT_TRUE(Open(u"5"_s));
  for (const QString& next : {u"6_1"_s, u"6_2"_s, u"7"_s}) {
    QTest::keyClick(viewer.get(), Qt::Key_Tab);
    EXPECT_EQ(Edited(), next);
  }
  for (const QString& previous : {u"6_2"_s, u"6_1"_s, u"5"_s}) {
    QTest::keyClick(viewer.get(), Qt::Key_Backtab);
    EXPECT_EQ(Edited(), previous);
  }

  // 15, 16 and the first fields of page 2 are calculated; 21 has sub-fields.
  ASSERT_TRUE(Open(u"14"_s));
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  EXPECT_EQ(Edited(), u"21"_s);
  EXPECT_EQ(EditedPage(), 1);
  QTest::keyClick(viewer.get(), Qt::Key_Backtab);
  EXPECT_EQ(Edited(), u"14"_s);
  EXPECT_EQ(EditedPage(), 0);
}

TEST_F(NavigationOnTheSample, TabLeavesATypedValueStoredAndRecalculated) {
  ASSERT_TRUE(Open(u"10"_s));
  for (const QChar c : u"1234,5"_s) {
    // A fresh text replaces the shown one on the first key.
    if (c == u'1')
      Typing()->Type({});
    QTest::keyClick(viewer.get(), c.toLatin1());
  }
  // While typing goes on the field shows the text as typed; only leaving it stores the value and
  // formats it to two decimals, 1234,50.
  EXPECT_EQ(FieldOnFirstPage(u"10"_s)->Text(), u"1234,5"_s);
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  EXPECT_EQ(Edited(), u"11"_s);
  EXPECT_EQ(FieldOnFirstPage(u"10"_s)->Text(), u"1234,50"_s);
  // The calculated field follows at once: 1234,50 less the 3000 of field 11 gives -1765,50, and
  // the negative result puts an error on 11.
  EXPECT_EQ(FieldOnFirstPage(u"12"_s)->Text(), u"-1765,50"_s);
  EXPECT_GT(Field(u"11"_s)->ErrorCount(), 0) << "costs above the income";
}

TEST_F(NavigationOnTheSample, TabFromTheLastFieldStartsAgainAtTheFirst) {
  // The signature is the document's last field.
  const QString last = u"31"_s;
  ASSERT_TRUE(Open(last, 1));
  IntfPtr<calc::IPelvor_DataField> found;
  // A page alone closes its editor at its end and does not take the key.
  TFMRysownik* page = viewer->GetRysownik(1);
  // Without its parent control the page cannot hand the search on to the viewer, so GoToNextEdit
  // ends at the page's last field. The parent is put back before the viewer is used again.
  page->SetParentControl(nullptr);
  EXPECT_FALSE(page->GoToNextEdit(FieldOnPage(1, last), false, true, found));
  page->SetParentControl(viewer.get());
  EXPECT_FALSE(viewer->IsEditing());
  EXPECT_FALSE(found);

  // The call on the page alone closed the editor, so the last field has to be opened again before
  // Tab is tried through the viewer.
  ASSERT_TRUE(Open(last, 1));
  QTest::keyClick(viewer.get(), Qt::Key_Tab);
  EXPECT_EQ(EditedPage(), 0);
  EXPECT_TRUE(IsEditableForNavigation(*viewer->GetFieldEditor()->DataField()));
  // The first field is recognised by its order index, not by a fixed symbol: no field of the page
  // open to navigation may have a smaller one. Equal ones are allowed, since a group and its
  // switches share an index.
  const int32_t first = viewer->GetFieldEditor()->DataField()->OrderIndex();
  for (int32_t i = 0; i < viewer->GetRysownik(0)->FieldRectangleCount(); ++i) {
    calc::IPelvor_DataField* field = viewer->GetRysownik(0)->GetFieldRectangle(i)->DataField();
    // Overlays without a data field, and fields that navigation passes over, say nothing about the
    // order and are left out.
    if (field != nullptr && IsEditableForNavigation(*field)) {
      EXPECT_GE(field->OrderIndex(), first) << field->Symbol().toStdString();
    }
  }
}

TEST_F(NavigationOnTheSample, AVetoKeepsTheEditorWhereItIs) {
  ASSERT_TRUE(Open(u"10"_s));
  // The veto is asked on both roads away from a field, starting another editor and stepping to the
  // next field. Each must return false and leave 10 in edit; with the handler removed, the same
  // start succeeds.
  viewer->OnCanStopEditor = [](TFMPagesViewer*) { return false; };
  EXPECT_FALSE(viewer->StartEditor(FieldOnFirstPage(u"13"_s), false, false));
  IntfPtr<calc::IPelvor_DataField> found;
  EXPECT_FALSE(viewer->GoToNextEdit(nullptr, false, true, found));
  EXPECT_EQ(Edited(), u"10"_s);
  viewer->OnCanStopEditor = nullptr;
  EXPECT_TRUE(viewer->StartEditor(FieldOnFirstPage(u"13"_s), false, false));
  EXPECT_EQ(Edited(), u"13"_s);
}

TEST_F(NavigationOnTheSample, StartingTheEditedFieldAgainKeepsItsEditor) {
  ASSERT_TRUE(Open(u"10"_s));
  // Kept only to compare addresses: the same pointer afterwards means the editor was neither
  // closed nor made again, and the typed 5 would be lost if it were.
  IMainFieldEditor* editor = viewer->GetFieldEditor();
  Typing()->Type(u"5"_s);
  EXPECT_TRUE(viewer->StartEditor(FieldOnFirstPage(u"10"_s), true, false));
  EXPECT_EQ(viewer->GetFieldEditor(), editor);
  EXPECT_EQ(FieldOnFirstPage(u"10"_s)->Text(), u"5"_s);
}

TEST_F(NavigationOnTheSample, LeavingEditingDropsTheTypedValue) {
  const QString before = Field(u"10"_s)->GetInputText();
  ASSERT_TRUE(Open(u"10"_s));
  Typing()->Type(u"777"_s);
  // Turning editing off closes the editor without storing, unlike Tab, which stores the value as
  // it leaves. The input text must therefore equal the one read before typing.
  viewer->SetEditing(false);
  EXPECT_FALSE(viewer->IsEditing());
  EXPECT_EQ(Field(u"10"_s)->GetInputText(), before);
}

TEST_F(NavigationOnTheSample, EscapeClosesAndARightClickOpensWithTheMenu) {
  ASSERT_TRUE(Open(u"10"_s));
  QTest::keyClick(viewer.get(), Qt::Key_Escape);
  EXPECT_FALSE(viewer->IsEditing());

  int menuUpdates = 0;
  viewer->OnEditorMenuUpdate = [&menuUpdates](TFMPagesViewer*) { ++menuUpdates; };
  QTest::mouseClick(viewer->viewport(), Qt::RightButton, {}, Centre(FieldOnFirstPage(u"13"_s)));
  EXPECT_EQ(Edited(), u"13"_s);
  // Opening the editor may already have called the handler, so the wait is for a call beyond this
  // count, one that can only come from the menu.
  const int afterLoad = menuUpdates;
  EXPECT_TRUE(QTest::qWaitFor([&] { return menuUpdates > afterLoad; }))
      << "the menu is brought up to date as it opens";
}

TEST_F(NavigationOnTheSample, AClickOnThePageOutsideItsFieldsLeavesTheField) {
  ASSERT_TRUE(Open(u"10"_s));
  const QRectF field = FieldOnFirstPage(u"10"_s)->sceneBoundingRect();
  // Four scene units left of the field at half its height: outside the field but still on the
  // paper. The check that follows makes sure of the page, so that a click into the empty space
  // around it cannot pass for this case.
  const QPoint besides = viewer->mapFromScene(QPointF(field.left() - 4, field.center().y()));
  ASSERT_TRUE(viewer->FindRysownikByPoint(besides));
  QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, besides);
  EXPECT_FALSE(viewer->IsEditing());
}

TEST_F(NavigationOnTheSample, TheDocumentOpensTheEditorOnAFieldBySymbol) {
  TFMDokument* document = viewer->GetDokument(0);
  // An empty or unknown symbol is refused with false, not an error.
  EXPECT_FALSE(document->OpenEditor({}, false));
  EXPECT_FALSE(document->OpenEditor(u"no such field"_s, false));
  EXPECT_TRUE(document->OpenEditor(u"13"_s, false));
  EXPECT_EQ(Edited(), u"13"_s);
  // A sub-field opens through its parent field.
  EXPECT_TRUE(document->OpenEditor(u"22"_s, false));
  EXPECT_EQ(Edited(), u"21"_s);
  EXPECT_TRUE(viewer->DataFieldExists(Field(u"30"_s).get()));
  // A switch group opens at its first switch, or stays on the edited one.
  EXPECT_TRUE(document->OpenEditor(u"6"_s, false));
  EXPECT_EQ(Edited(), u"6_1"_s);
  ASSERT_TRUE(Open(u"6_2"_s));
  EXPECT_TRUE(document->OpenEditor(u"6"_s, true));
  EXPECT_EQ(Edited(), u"6_2"_s);
}

TEST(BaseSymbol, IsThePartBeforeTheFirstTilde) {
  EXPECT_EQ(BaseSymbol(u"P_10~1"_s), u"P_10"_s);
  // The cut is at the first tilde, not the last, so "~2~a" goes as a whole; a symbol without a
  // tilde comes back unchanged.
  EXPECT_EQ(BaseSymbol(u"P_10~2~a"_s), u"P_10"_s);
  EXPECT_EQ(BaseSymbol(u"P_10"_s), u"P_10"_s);
}

}  // namespace
}  // namespace blankor::docview
