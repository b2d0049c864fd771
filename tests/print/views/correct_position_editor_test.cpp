/*
 * Drives the editor that lets a field's printed place be corrected and watches the marker and
 * outlines it draws. The fixture shows page 1 of document D1 and gives the editor a counted set of
 * corrections bound to the document's design. A test opens a field, moves it through Correct, and
 * then reads the marker colour and the outline elements attached to the field. The editor works on
 * the set and the design together, so it is released before either of them.
 */
#include "print/views/correct_position_editor.h"

#include <gtest/gtest.h>

#include <QTest>

#include "formdef/drawing/geometry.h"
#include "formdef/fields/field_definition.h"
#include "formdef/painter/formul_design.h"
#include "print/views/custom_edit.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// The marker blinks between two shades: lime and green while the field stands at its own place,
// aqua and blue once it is moved. Tests read the first shade directly and wait for the second.
const QColor kLime(0, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kAqua(0, 255, 255);
const QColor kBlue(0, 0, 255);

class CorrectPositionEditorTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    editor = std::make_unique<TGorv2VCLFieldsCorrectPositionEditor>();
    editor->SetFormuls(formuls.get());
    editor->SetPagesSpecification(u"D1=1=1"_s);
    editor->resize(840, 1200);
    editor->show();
    set.Reset(new formdef::TGorv2FieldsCorrect(Design()));
    editor->SetFieldsCorrect(set.get());
    editor->UpdatePanels();
    editor->UpdatePanelsPosition();
  }
  void TearDown() override {
    editor.reset();
    set.Reset(nullptr);
    ViewsTest::TearDown();
  }

  formdef::TGorv2FormulDesign* Design() { return Document().FormulDefinition()->FormulDesign(); }
  // Gives null for an unknown symbol, and Outlines dereferences the result, so callers must name a
  // field the sample has.
  formdef::TGorv2FieldDefinition* Field(const QString& symbol) {
    formdef::TGorv2DataFieldsDefinitions& fields = *Design()->DataFieldsDefinitions();
    for (qsizetype i = 0; i < fields.Count(); ++i)
      if (fields.FieldDefinition(i)->Symbol() == symbol)
        return fields.FieldDefinition(i);
    return nullptr;
  }
  // The outlines the field carries.
  int Outlines(const QString& symbol) {
    // A field's list also holds its ordinary elements, so outlines are told apart by their type
    // and not by the length of the list.
    int count = 0;
    for (const formdef::TRGraphicElementsID& entry : Field(symbol)->GraphicElementsID())
      count +=
          dynamic_cast<TGorv2CorrectFieldRectangle*>(Design()->GetElementByID(entry.ID)) != nullptr;
    return count;
  }
  // Needs an open field. The set starts empty, so passing true has to yield an entry for a field
  // that has none yet. The rectangle is in units of 0.01 mm: a left edge of 3000 lies 30 mm from
  // the origin.
  void Correct(const formdef::TRect& rect) {
    editor->GetFieldCorrect(true)->SetRectNew(rect);
    editor->UpdateFieldsCorrect();
    editor->RepaintAll();
    editor->UpdateEditorPosition(nullptr);
  }

  formdef::TCountedRef<formdef::TGorv2FieldsCorrect> set;
  std::unique_ptr<TGorv2VCLFieldsCorrectPositionEditor> editor;
};

TEST_F(CorrectPositionEditorTest, TheMarkerIsLimeAtTheFieldsPlaceAndAquaOnceMoved) {
  ASSERT_TRUE(editor->OpenEdit(nullptr, Field(u"2"_s), false));
  EXPECT_EQ(editor->EditField(), Field(u"2"_s));
  EXPECT_EQ(editor->MarkerColor(), kLime);
  EXPECT_FALSE(editor->Editor()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->MarkerColor() == kGreen; }));

  Correct({3000, 7000, 11799, 7349});
  EXPECT_EQ(editor->MarkerColor(), kAqua);
  EXPECT_EQ(Outlines(u"2"_s), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->MarkerColor() == kBlue; }));
  testing::ExpectLikeViewReference(editor->viewport()->grab().toImage(), u"correction_editor"_s);

  // A correction equal to the field's own place shows lime again.
  formdef::TPoints points;
  // The field's own points are looked up and fed back as a correction. The colour therefore
  // depends on whether the place differs, not on whether a correction exists.
  bool rectExists = false;
  ASSERT_TRUE(
      editor->EditPanel()->FindPointsForDataField(Field(u"2"_s), points, false, rectExists));
  Correct(formdef::PointsBoundsRect(points));
  EXPECT_EQ(editor->MarkerColor(), kLime);
}

TEST_F(CorrectPositionEditorTest, OutlinesFollowTheSetAndAreNeverSaved) {
  ASSERT_TRUE(editor->OpenEdit(nullptr, Field(u"10"_s), false));
  Correct({10517, 13792, 19299, 14141});
  // Correct has already run this update once; a second run must not attach a second outline.
  editor->UpdateFieldsCorrect();
  EXPECT_EQ(Outlines(u"10"_s), 1);
  EXPECT_EQ(Outlines(u"2"_s), 0);

  platform::TStringList written;
  Document().FormulDefinition()->SaveToStrings(written, true, false);
  // 10517 is the left edge of the correction, so finding it in the written text would show that
  // the outline was saved with the form.
  EXPECT_FALSE(written.Text().contains(u"10517"_s));

  // GetFieldCorrect takes no field and answers for the one being edited, so the entry is removed
  // before CloseEdit.
  set->RemoveFieldCorect(editor->GetFieldCorrect(false));
  EXPECT_TRUE(editor->CloseEdit());
  EXPECT_EQ(editor->EditField(), nullptr);
  EXPECT_EQ(Outlines(u"10"_s), 0);
}

}  // namespace
}  // namespace blankor::print
