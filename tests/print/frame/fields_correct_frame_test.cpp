/*
 * Tests the frame that edits field corrections, using a sample form loaded into a real dialog. The
 * fixture loads the document, builds a correction set on its design and hands that set to the
 * frame; tests then work the controls and read the results from the set, the frame and the dialog.
 * Questions to the user are answered by ScriptedMessageBoxes, so an answer has to be queued before
 * the action that asks.
 */
#include "print/frame/fields_correct_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "../views/views_fixture.h"
#include "formdef/fields/field_definition.h"
#include "platform/message_box.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class FieldsCorrectFrameTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    frame = new TGorv2VCLCustomFieldsCorrectFrame(&window);
    TGorv2VCLFormuls& formuls = *frame->Formuls();
    // Must be set before LoadFromStrings, because the load gets the form's definition through this
    // callback.
    formuls.OnGetFormulDefinition = [](TGorv2VCLFormuls*, const QString&, const QString&,
                                       formdef::TGorv2FormulDefinition*& definition) {
      definition = new formdef::TGorv2FormulDefinition;
      definition->LoadFromStrings(testing::Lines(testing::SampleDefinition()));
    };
    ASSERT_TRUE(
        formuls.LoadFromStrings(testing::Lines(testing::Rooted(testing::SampleDocument()))));
    design = formuls.GetFormulDef(0)->FormulDesign();
    set.Reset(new formdef::TGorv2FieldsCorrect(design));
    set->SetTitle(u"Moja"_s);
    frame->SetFieldsCorrect(set.get());
    frame->FieldsCorrectPositionEditor->SetPagesSpecification(u"D1=1=1"_s);
    window.resize(900, 700);
    window.show();
    frame->resize(900, 700);
    frame->Init();
  }
  // The frame goes first, while its parent window is alive, so the window does not delete it a
  // second time. The reference to the set is dropped after the frame that uses it.
  void TearDown() override {
    delete frame;
    set.Reset(nullptr);
    ModelTest::TearDown();
  }
  int IndexOf(const QString& caption) { return frame->cb_FieldCaption->findText(caption); }
  // Setting the index in code does not emit activated, which Qt keeps for a user's choice, so it
  // is emitted by hand.
  void Choose(const QString& caption) {
    frame->cb_FieldCaption->setCurrentIndex(IndexOf(caption));
    Q_EMIT frame->cb_FieldCaption->activated(IndexOf(caption));
  }

  QDialog window;
  TGorv2VCLCustomFieldsCorrectFrame* frame = nullptr;
  formdef::TGorv2FormulDesign* design = nullptr;
  formdef::TCountedRef<formdef::TGorv2FieldsCorrect> set;
};

TEST_F(FieldsCorrectFrameTest, ListsFieldsWithElementsByTheirDisplaySymbol) {
  EXPECT_GE(IndexOf(u"6.1 (6_1)"_s), 0);
  EXPECT_GE(IndexOf(u"2"_s), 0);
  EXPECT_LT(IndexOf(u"6"_s), 0);
  EXPECT_EQ(frame->e_CorrectName->text(), u"Moja"_s);
  EXPECT_TRUE(frame->l_FormulName->text().startsWith(u"Korekta pól formularza:\n"_s));
  EXPECT_FALSE(frame->e_Width->isEnabled());
}

TEST_F(FieldsCorrectFrameTest, ShowsAndSetsTheRectangleInTenthsOfAMillimetre) {
  auto* correct = new formdef::TGorv2FieldCorrect;
  correct->SetFieldSymbol(u"2"_s);
  // The rectangle is in hundredths of a millimetre, so left 100 shows as 10. The span from 100 to
  // 190 shows as 10, one step more than 90 / 10.
  correct->SetRectNew({100, 200, 190, 290});
  set->Add(correct);
  Choose(u"2"_s);
  EXPECT_TRUE(frame->e_Width->isEnabled());
  EXPECT_EQ(frame->e_LeftPosition->value(), 10);
  EXPECT_EQ(frame->e_TopPosition->value(), 20);
  EXPECT_EQ(frame->e_Width->value(), 10);
  EXPECT_EQ(frame->e_Height->value(), 10);

  // Changing the left position moves the field without resizing it: the left edge becomes 300 * 10
  // = 3000 and the right one 3090, still 90 apart.
  frame->e_LeftPosition->setValue(300);
  EXPECT_EQ(correct->RectNew(), (formdef::TRect{3000, 200, 3090, 290}));
  EXPECT_TRUE(frame->Modified);

  // Restoring removes the correction; the field shows its own place.
  frame->b_Restore->click();
  EXPECT_EQ(set->Count(), 0);
  EXPECT_NE(frame->e_LeftPosition->value(), 300);
}

TEST_F(FieldsCorrectFrameTest, RenamingAloneClosesWithoutAQuestion) {
  frame->e_CorrectName->setText(u"Nowa"_s);
  EXPECT_EQ(set->Title(), u"Nowa"_s);
  EXPECT_FALSE(frame->Modified);
  // Starts as false, so the check below proves that CloseQueryProc gave its consent.
  bool canClose = false;
  frame->CloseQueryProc(canClose);
  EXPECT_TRUE(canClose);
}

TEST_F(FieldsCorrectFrameTest, UnsavedChangesCloseOnlyOnYes) {
  platform::ScriptedMessageBoxes boxes;
  frame->Modified = true;
  boxes.Answer(platform::IDNO);
  frame->b_Cancel->click();
  EXPECT_TRUE(window.isVisible());
  // Asserted, not expected, because the next line reads element 0.
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, u"Czy anulować naniesione zmiany?"_s);
  int saved = 0;
  frame->OnSaveCorrect = [&](auto*) { ++saved; };
  // Saving goes through OnSaveCorrect, clears Modified and accepts the dialog, so closing has
  // nothing left to ask about.
  frame->b_ok->click();
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(frame->Modified);
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Escape rejects the dialog without a close event; it is asked like
// "Anuluj" and closing the window.
TEST_F(FieldsCorrectFrameTest, EscapeAsksBeforeDroppingUnsavedChanges) {
  platform::ScriptedMessageBoxes boxes;
  frame->Modified = true;
  boxes.Answer(platform::IDNO);
  // The key goes to the edit field, which leaves Escape unhandled, and so it reaches the dialog as
  // it would for a user.
  QTest::keyClick(frame->e_CorrectName, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, u"Czy anulować naniesione zmiany?"_s);
  // The refusal left Modified set, so the second Escape has to ask again, which makes two
  // questions in all.
  boxes.Answer(platform::IDYES);
  QTest::keyClick(frame->e_CorrectName, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(boxes.shown().size(), 2);
}

// The right panel keeps its width: every caption on it must still show
// whole. BLANKOR_RENDER_OUT names a folder to keep the grab in for a look.
TEST_F(FieldsCorrectFrameTest, EveryCaptionOfTheRightPanelShowsWhole) {
  Choose(u"2"_s);
  window.resize(702, 478);
  frame->resize(702, 478);
  // Lets pending layout and resize events run before widths are measured.
  QApplication::processEvents();
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
    frame->grab().save(
        QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT")).filePath(u"fields_correct_frame.png"_s));
  EXPECT_EQ(frame->p_Right->width(), 185);
  for (QWidget* control : frame->p_Right->findChildren<QWidget*>()) {
    const auto* label = qobject_cast<QLabel*>(control);
    const auto* button = qobject_cast<QPushButton*>(control);
    // Labels that wrap are skipped, since they can show whole at less than their hinted width.
    // Buttons and single-line labels have to be at least as wide as their size hint.
    if ((label == nullptr || label->wordWrap()) && button == nullptr)
      continue;
    EXPECT_GE(control->width(), control->sizeHint().width())
        << (label != nullptr ? label->text() : button->text()).toStdString();
  }
}

}  // namespace
}  // namespace blankor::print
