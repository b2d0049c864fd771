// The sample form's contributions (21), split into the pension (22) and the
// disability share (23), edited in the frame of sub-fields under its editor:
// where the frame opens, how Tab moves into it, through it and out of it,
// what reaches the field set, and the frame's drawings replaced and freed.
#include "docview/view/ramka_podpol.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QTest>

#include "docview/editors/field_editor_classes.h"
#include "docview/editors/main_text_editor.h"
#include "docview/editors/number_editors.h"
#include "docview/editors/typing.h"
#include "docview/editors/typing_editor.h"
#include "docview/sample_viewer.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TTypingEditor;

class FrameOnTheSample : public testing_support::SampleViewerTest {
 protected:
  void SetUp() override {
    SampleViewerTest::SetUp();
    // Set before any test starts an editor, so that the page and the page inside the frame both
    // make the typing editor that Typing() casts to.
    SetFieldEditorFactory(
        [](TFMRysownik& page, TFieldRectangle& field, const TFieldFormatChars& chars) {
          return CreateFieldEditor<TTypingEditor>(MakeFieldEditorArgs(page, field, chars));
        });
    viewer->activateWindow();
    viewer->setFocus();
    QApplication::processEvents();
  }

  TFMRysownik* Page2() { return viewer->GetRysownik(1); }
  TFieldRectangle* Contributions() { return FieldOnPage(1, u"21"_s); }
  TRamkaPodpol* Frame() { return Page2()->RamkaPodpol(); }
  // Null while there is no frame or the frame shows no drawing. Tests use the result unchecked
  // only after they have opened the frame.
  TFMRysownik* FramePage() { return Frame() != nullptr ? Frame()->MainRysownik() : nullptr; }

  TFieldRectangle* InFrame(const QString& symbol) {
    TFMRysownik* page = FramePage();
    for (int32_t i = 0; page != nullptr && i < page->FieldRectangleCount(); ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == symbol)
        return page->GetFieldRectangle(i);
    return nullptr;
  }

  // The field whose editor takes the keys: inside the frame when it edits.
  QString Edited() {
    // The frame's page is asked first, because the outer editor stays on field 21 while a
    // sub-field is edited and would otherwise be reported instead. An empty string means that
    // nothing is edited.
    TFMRysownik* inner = FramePage();
    IMainFieldEditor* editor =
        inner != nullptr && inner->IsEditing() ? inner->GetFieldEditor() : viewer->GetFieldEditor();
    return editor != nullptr ? AsFieldRectangle(editor->Fieldrectangle())->FieldSymbol()
                             : QString();
  }

  TTypingEditor* Typing() {
    return FramePage() != nullptr ? dynamic_cast<TTypingEditor*>(FramePage()->GetFieldEditor())
                                  : nullptr;
  }

  // Qt reports Shift+Tab as the separate key Key_Backtab. The key is sent to the viewer and not to
  // an editor, so the viewer's own passing on of keys is tested too.
  void Tab(bool back = false) {
    QTest::keyClick(viewer.get(), back ? Qt::Key_Backtab : Qt::Key_Tab);
  }
};

TEST_F(FrameOnTheSample, AFieldWithoutSubFieldsShowsNoFrame) {
  ASSERT_TRUE(viewer->StartEditor(FieldOnPage(1, u"27"_s), true, false));
  ASSERT_NE(Frame(), nullptr) << "made hidden by the page's build";
  EXPECT_FALSE(Frame()->isVisible());
  EXPECT_EQ(FramePage(), nullptr);
  EXPECT_FALSE(Page2()->RamkaPodpolStepPending());
  EXPECT_FALSE(viewer->IsEditingInRamka());
}

TEST_F(FrameOnTheSample, AClickOpensTheFrameUnderTheFieldAndEntersItsFirstSubField) {
  TFieldRectangle* field = Contributions();
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(viewer->StartEditor(field, true, true));
  ASSERT_TRUE(Frame()->isVisible());
  IMainFieldEditor* main = Page2()->GetFieldEditor();
  ASSERT_NE(main, nullptr);
  // The editor and the frame point at each other while the frame is open.
  EXPECT_EQ(main->RamkaPodpol(), Frame());
  EXPECT_EQ(Frame()->FieldEditor(), main);

  // Just under the field, its drawing within the margins, on top of the page.
  const QRectF box = Frame()->ParentedRectwithPodrysownicy();
  // The frame starts 5 units below the field. Its drawing sits 10 units in from each side, which
  // is why the box is 20 wider and 20 higher than the drawing and the drawing's position is (10,
  // 10).
  EXPECT_DOUBLE_EQ(box.top(), field->pos().y() + field->boundingRect().height() + 5);
  EXPECT_LE(box.right(), Page2()->OriginalWidth());
  EXPECT_GE(box.left(), 0);
  EXPECT_DOUBLE_EQ(box.width(), FramePage()->OriginalWidth() + 20);
  EXPECT_DOUBLE_EQ(box.height(), FramePage()->OriginalHeight() + 20);
  EXPECT_EQ(FramePage()->pos(), QPointF(10, 10));
  EXPECT_GT(Frame()->zValue(), field->zValue());
  EXPECT_GE(Page2()->OriginalHeight(), box.bottom()) << "the page grew over the frame";

  // The sub-fields shown and bound; the first one edited, the field behind it
  // saved and inactive.
  ASSERT_NE(InFrame(u"22"_s), nullptr);
  ASSERT_NE(InFrame(u"23"_s), nullptr);
  // The pointers are compared, not the values: the sub-field in the frame is bound to the very
  // field of the field set, so what is typed there needs no copying back.
  EXPECT_EQ(InFrame(u"22"_s)->DataField(), Field(u"22"_s).get());
  EXPECT_EQ(Edited(), u"22"_s);
  EXPECT_TRUE(main->HideMode());
  EXPECT_TRUE(viewer->IsEditingInRamka());
}

TEST_F(FrameOnTheSample, TabRunsThroughTheSubFieldsTheirSumReachesTheFieldAndOut) {
  ASSERT_TRUE(viewer->StartEditor(Contributions(), true, false));
  ASSERT_EQ(Edited(), u"22"_s);
  // Each Tab stores the sub-field it leaves, and only then can the sum change: 1000 + 500 gives
  // the 1500,00 of field 21. The tax base follows as 83600 - 1500 = 82100.
  Typing()->Type(u"1000"_s);
  Tab();
  EXPECT_EQ(Edited(), u"23"_s);
  EXPECT_EQ(Field(u"22"_s)->GetInputText(), u"1000"_s) << "stored on leaving";
  Typing()->Type(u"500"_s);
  Tab();
  EXPECT_EQ(Field(u"23"_s)->GetInputText(), u"500"_s);
  EXPECT_EQ(Field(u"21"_s)->GetFieldValue()->GetTextValue(), u"1500,00"_s) << "recalculated";
  EXPECT_TRUE(Field(u"21"_s)->GetInputText().isEmpty()) << "the field itself stays calculated";
  EXPECT_EQ(Edited(), u"26_1"_s) << "the calculated 24 and 25 are passed over";
  EXPECT_FALSE(Frame()->isVisible()) << "the frame closes with its field's editor";
  EXPECT_FALSE(viewer->IsEditingInRamka());
  EXPECT_EQ(Contributions()->Text(), u"1500,00"_s);
  EXPECT_EQ(FieldOnPage(1, u"24"_s)->Text(), u"82100"_s)
      << "the tax base follows: 83600 of income less the contributions";
  // Back over the calculated fields to the field of the frame itself.
  Tab(true);
  EXPECT_EQ(Edited(), u"21"_s);
}

TEST_F(FrameOnTheSample, ShiftTabFromTheFirstSubFieldGoesBackToTheFieldItself) {
  ASSERT_TRUE(viewer->StartEditor(Contributions(), true, false));
  ASSERT_EQ(Edited(), u"22"_s);
  Tab(true);
  EXPECT_EQ(Edited(), u"21"_s);
  // The frame's page is still there but has stopped editing, and the outer editor has left its
  // hide mode, so the keys go to field 21 again.
  EXPECT_FALSE(FramePage()->IsEditing());
  EXPECT_FALSE(Page2()->GetFieldEditor()->HideMode());
  EXPECT_TRUE(Frame()->isVisible()) << "the field's frame stays while it is edited";
  // Tab enters the frame again.
  Tab();
  EXPECT_EQ(Edited(), u"22"_s);
}

TEST_F(FrameOnTheSample, ASubFieldIsReachedByAClickOrThroughTheViewer) {
  ASSERT_TRUE(viewer->StartEditor(Contributions(), true, false));
  ASSERT_EQ(Edited(), u"22"_s);
  Typing()->Type(u"40"_s);
  // The click is the only thing that ends the editing of 22, so the 40 found in the field set
  // below was stored by the change of sub-field.
  QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, Centre(InFrame(u"23"_s)));
  EXPECT_EQ(Edited(), u"23"_s);
  EXPECT_EQ(Field(u"22"_s)->GetInputText(), u"40"_s);
  // Asking the viewer for a field that lies inside the frame changes the frame's editor only. The
  // page's own editor stays on field 21, as the last check shows.
  EXPECT_TRUE(viewer->StartEditor(InFrame(u"22"_s), false, false));
  EXPECT_EQ(Edited(), u"22"_s);
  EXPECT_EQ(Page2()->GetFieldEditor()->Fieldrectangle(), Contributions());
}

TEST_F(FrameOnTheSample, FromTheKeyboardTheFrameFollowsAMomentLaterOrAtTheFirstKey) {
  ASSERT_TRUE(viewer->StartEditor(FieldOnPage(0, u"14"_s), false, false));
  // Field 14 is on the first page and 21 on the second. Reached by the keyboard, 21 is edited
  // itself at first, and the step into the frame stays pending until its delay runs out.
  Tab();
  ASSERT_EQ(Edited(), u"21"_s);
  EXPECT_TRUE(Page2()->RamkaPodpolStepPending());
  EXPECT_FALSE(Frame()->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Frame()->isVisible(); }, 1000));
  EXPECT_EQ(Edited(), u"22"_s);

  // A key typed before the frame shows goes into its first sub-field.
  Tab(true);
  Tab(true);
  ASSERT_EQ(Edited(), u"14"_s) << "out of the frame and back over 20";
  Tab();
  ASSERT_TRUE(Page2()->RamkaPodpolStepPending());
  // No wait comes between Tab and this key, so the step is still pending. The key has to carry it
  // out at once, opening 22, and must then be typed there and not be lost. Only the end of the
  // text is compared, whatever stands before it.
  QTest::keyClick(viewer.get(), Qt::Key_7);
  EXPECT_FALSE(Page2()->RamkaPodpolStepPending());
  EXPECT_EQ(Edited(), u"22"_s);
  EXPECT_TRUE(InFrame(u"22"_s)->Text().endsWith(u'7')) << InFrame(u"22"_s)->Text().toStdString();
}

TEST_F(FrameOnTheSample, ReplacedDrawingsAreFreedASecondLater) {
  TRamkaPodpol* frame = nullptr;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(viewer->StartEditor(Contributions(), true, false));
    frame = Frame();
    // Moving to a field without sub-fields takes the drawing out of the frame, but the drawing is
    // only set aside for now. The same frame serves both rounds, so it collects two of them.
    ASSERT_TRUE(viewer->StartEditor(FieldOnPage(1, u"27"_s), true, false));
    EXPECT_EQ(FramePage(), nullptr);
  }
  // The rounds run without waiting, so neither drawing's second is over and both are still held.
  // The timers then need the event loop, which qWaitFor runs.
  EXPECT_EQ(frame->PendingDrawings(), 2u);
  // The field's sub-field definitions of each drawing live as long as it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->PendingDrawings() == 0; }, 3000));
}

TEST_F(FrameOnTheSample, ADestroyedFrameLeavesThePagesSubDrawings) {
  TFMRysownik* page = Page2();
  ASSERT_TRUE(viewer->StartEditor(Contributions(), true, false));
  ASSERT_EQ(page->Podrysownicy().size(), 1u);
  // A sub-drawing enters itself in its page's list when it is made and takes itself out when it is
  // deleted. Deleting this one must leave the frame's own entry alone.
  auto* extra = new TPodrysownik(*page);
  ASSERT_EQ(page->Podrysownicy().size(), 2u);
  delete extra;
  ASSERT_EQ(page->Podrysownicy().size(), 1u);
  EXPECT_EQ(page->Podrysownicy().front(), Frame());
  // The page frees its frame while the frame still shows an editor's field.
  viewer.reset();
}

TEST_F(FrameOnTheSample, OpeningASubFieldByItsSymbolOpensItInTheFrame) {
  TFMDokument* document = viewer->GetDokument(0);
  // Field 23 has to be reached through its parent: the editor of 21 opens first, then the frame,
  // and the editing must end in 23 and not in 22, the sub-field a frame enters by default.
  ASSERT_TRUE(document->OpenEditor(u"23"_s, false));
  EXPECT_EQ(Page2()->GetFieldEditor()->Fieldrectangle(), Contributions());
  EXPECT_EQ(Edited(), u"23"_s);
}

// The real editors, as the user sees them: the frame grabbed at both zooms.
class FrameWithTheEditors : public testing_support::SampleViewerTest {
 protected:
  void SetUp() override {
    SampleViewerTest::SetUp();
    // These tests cast the editors to TMainTextEditor and type into its memo, so the real editors
    // are needed here.
    InstallFieldEditors();
    viewer->resize(700, 900);
    QApplication::setActiveWindow(viewer.get());
    // Typing into real text widgets depends on the keyboard focus, which a window has only once it
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer.get()));
  }

  // The chains of 1 ms timers of the field's editor and of the frame's
  // editor have run.
  void Settle() {
    // Waits until neither the viewer's editor nor the one in the frame has typing pending. A
    // missing editor or one of another class fails the cast and counts as idle. The frame is
    // looked up anew on each poll, since a timer may have opened, changed or closed it meanwhile.
    QApplication::processEvents();
    const auto typing = [](IMainFieldEditor* editor) {
      const auto* text = dynamic_cast<TMainTextEditor*>(editor);
      return text != nullptr && text->TypingPending();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const TRamkaPodpol* frame = viewer->GetRysownik(1)->RamkaPodpol();
      TFMRysownik* inner = frame != nullptr ? frame->MainRysownik() : nullptr;
      return !typing(viewer->GetFieldEditor()) &&
             !(inner != nullptr && typing(inner->GetFieldEditor()));
    }));
  }

  // Each character settles before the next is sent, so the timers started by one key have run out
  // before another key arrives.
  void TypeKeys(const QString& text) {
    for (const QChar c : text) {
      testing_support::Type(viewer.get(), QString(c));
      Settle();
    }
  }

  void GrabFrame(const QString& name) {
    TRamkaPodpol* frame = viewer->GetRysownik(1)->RamkaPodpol();
    TFieldRectangle* field = FieldOnPage(1, u"21"_s);
    const QRectF shown = field->sceneBoundingRect().united(frame->sceneBoundingRect());
    // Saving a pixmap doesn't create missing directories, so the directory is made first.
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    // The picture gets 12 pixels of surroundings on each side. The check below takes them off
    // again, because only the field and its frame have to lie within the viewport, not the margin.
    const QRect around = viewer->mapFromScene(shown).boundingRect().adjusted(-12, -12, 12, 12);
    EXPECT_TRUE(viewer->viewport()->rect().contains(around.adjusted(12, 12, -12, -12)))
        << "scrolled into view with its field";
    viewer->viewport()->grab(around).save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
    viewer->viewport()->grab().save(QStringLiteral(GRAB_DIR "/") + name + u"_view.png"_s);
  }
};

TEST_F(FrameWithTheEditors, TheSubFieldsAreTypedAndTabbedThroughAtBothZooms) {
  // Both rounds use the same viewer and field set, so the second finds the values of the first.
  // That is why the text is selected before typing, and why 22 gets another amount: 1200 + 300
  // gives 1500,00, then 2400 + 300 gives 2700,00, which a stale sum would miss.
  for (const qreal zoom : {1.0, 2.0}) {
    viewer->SetPageScale({zoom, 1});
    viewer->Realign();
    QApplication::processEvents();
    TFieldRectangle* field = FieldOnPage(1, u"21"_s);
    ASSERT_TRUE(viewer->StartEditor(field, true, false));
    Settle();
    // This pointer holds while the editing moves from 22 to 23, as both are on one drawing. It
    // isn't used after the last Tab, which closes the frame and lets its drawing go.
    TFMRysownik* inner = viewer->GetRysownik(1)->RamkaPodpol()->MainRysownik();
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->IsEditing());
    ASSERT_EQ(inner->GetFieldEditor()->DataField()->Symbol(), u"22"_s);
    auto* pension = dynamic_cast<TMainTextEditor*>(inner->GetFieldEditor());
    ASSERT_NE(pension, nullptr);
    pension->Memo()->selectAll();
    TypeKeys(zoom == 1 ? u"1200"_s : u"2400"_s);
    QTest::keyClick(viewer.get(), Qt::Key_Tab);
    Settle();
    ASSERT_EQ(inner->GetFieldEditor()->DataField()->Symbol(), u"23"_s);
    auto* disability = dynamic_cast<TMainTextEditor*>(inner->GetFieldEditor());
    ASSERT_NE(disability, nullptr);
    disability->Memo()->selectAll();
    TypeKeys(u"300"_s);
    Settle();
    // The frame fades in, so a grab taken earlier would show it half transparent.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !viewer->GetRysownik(1)->RamkaPodpol()->Fading(); }));
    viewer->viewport()->repaint();
    GrabFrame(u"sub_field_frame_"_s + QString::number(qRound(zoom * 100)));

    QTest::keyClick(viewer.get(), Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(viewer->GetRysownik(1)->RamkaPodpol()->isVisible());
    EXPECT_EQ(field->Text(), zoom == 1 ? u"1500,00"_s : u"2700,00"_s);
    EXPECT_TRUE(Field(u"21"_s)->GetInputText().isEmpty());
    // Tab has left an editor open on the field after the frame. It is stopped here so that the
    // next round changes the zoom with nothing being edited.
    viewer->StopEditor(true);
  }
}

}  // namespace
}  // namespace blankor::docview
