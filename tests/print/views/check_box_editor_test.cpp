/*
 * Checks the state list of a check box and the editor widget that steps through it.
 * TCheckBoxStates is driven alone first; the fixture then builds an editor on a page panel, hands
 * it the two elements that draw one switch, and lets the editor derive its states from them.
 * Clicks, keys and direct ClickState calls all move the same state, and OnChange appends the
 * resulting text to a shared list that a test clears before it counts steps.
 */
#include "print/views/check_box_editor.h"

#include <gtest/gtest.h>

#include <QTest>

#include "formdef/figures/figure_definition.h"
#include "formdef/figures/figure_elements.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// The repeated "T" adds nothing, so three entries remain. Next wraps from the last state to the
// first, sends an unknown key to the first, and hands the key back unchanged when the list is
// empty.
TEST(CheckBoxStatesTest, ClicksCycleThroughTheDistinctStates) {
  TCheckBoxStates states;
  states.Add(u"N"_s, u"nie"_s);
  states.Add(u"T"_s, u"tak"_s);
  states.Add(u"T"_s, u"tak"_s);
  states.Add(u"X"_s, u""_s);
  EXPECT_EQ(states.Entries(), (QStringList{u"N=nie"_s, u"T=tak"_s, u"X="_s}));
  EXPECT_EQ(states.Next(u"N"_s), u"T"_s);
  EXPECT_EQ(states.Next(u"T"_s), u"X"_s);
  EXPECT_EQ(states.Next(u"X"_s), u"N"_s);
  EXPECT_EQ(states.Next(u"?"_s), u"N"_s);
  EXPECT_EQ(TCheckBoxStates().Next(u"?"_s), u"?"_s);
}

// The first switch of the sample: a cross shown for "1" and a box always.
class CheckBoxEditorTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    panel = std::make_unique<TGorv2VCLPagePanel>();
    SetUpPanel(*panel);
    editor = new TGorv2VCLCheckBoxEdit(panel.get());
    editor->SetVisibleLayersSymbols(testing::kSampleLayers);
    editor->SetScaleX(400);
    editor->SetScaleY(400);
    for (const int32_t id : {7, 8})
      editor->AddDrawElement(
          static_cast<formdef::TGorv2Draw*>(panel->PageDefinition()->ElementByID(id)));
    editor->Update();
    editor->SetAutoSize(true);
    editor->AdjustPanelSize();
    editor->OnChange = [this](TGorv2VCLCustomEdit* sender) { texts.append(sender->Text()); };
    panel->resize(400, 400);
    panel->show();
    editor->show();
  }
  void TearDown() override {
    // The editor was constructed on the panel and goes with it, so the raw pointer needs no delete
    // but dangles from here on.
    panel.reset();
    ViewsTest::TearDown();
  }

  std::unique_ptr<TGorv2VCLPagePanel> panel;
  TGorv2VCLCheckBoxEdit* editor = nullptr;
  QStringList texts;
};

TEST_F(CheckBoxEditorTest, EveryReleaseAndKeyStepsTheState) {
  EXPECT_EQ(editor->States().Entries(), (QStringList{u"1="_s, u"="_s}));
  editor->SetText(u"1"_s);
  texts.clear();
  QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(editor, Qt::RightButton, {}, QPoint(5, 5));
  QTest::keyClick(editor, Qt::Key_Space);
  // As the system sends a double click: the second press comes as the
  // double click itself.
  QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseDClick(editor, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(editor, Qt::LeftButton, {}, QPoint(5, 5));
  // Starting from "1", the five steps are the left release, the right release, the space key,
  // another left release and the release that ends the double click. Tab, sent afterwards, is no
  // step.
  EXPECT_EQ(texts, (QStringList{u""_s, u"1"_s, u""_s, u"1"_s, u""_s}));
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_EQ(editor->Text(), u""_s);
}

TEST_F(CheckBoxEditorTest, ATextOfNoStateGoesToTheFirst) {
  editor->SetText(u"Z"_s);
  editor->ClickState();
  EXPECT_EQ(editor->Text(), u"1"_s);
}

TEST_F(CheckBoxEditorTest, TheMarkShowsOnlyInItsState) {
  editor->SetText(u""_s);
  const QImage empty = editor->grab().toImage();
  editor->SetText(u"1"_s);
  const QImage ticked = editor->grab().toImage();
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
    ticked.save(QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT")).filePath(u"switch.png"_s));
  // What both states draw counts in both images and cancels out, so the margin of 100 must come
  // from the mark.
  EXPECT_GT(formdef::testing::InkCount(ticked), formdef::testing::InkCount(empty) + 100);
}

}  // namespace
}  // namespace blankor::print
