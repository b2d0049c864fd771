/*
 * Checks how a document's values are edited in place, from the typed text to the stored field
 * data. The first tests call StoreTypedText directly and look at the value, the formula flag and
 * the error text. The others click on page elements, which makes the editor open a widget suited
 * to the field, and then follow when its content reaches the document. The fixture's view shows a
 * single page, and the helpers address fields by the ID of an element that draws them, while Value
 * takes the field's symbol.
 */
#include "print/views/document_editor.h"

#include <gtest/gtest.h>

#include <QTest>

#include "formdef/fields/field_definition.h"
#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"
#include "print/views/check_box_editor.h"
#include "print/views/text_editors.h"
#include "print/views/typed_values.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using formdef::TDataState;

// The sample's amount (field 10, shown by element 54), date of birth (4,
// element 40), name (2, element 22) and first switch (6_1, element 7).
class DocumentEditorTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    editor = std::make_unique<TGorv2VCLCustomDocumentsEditor>();
    editor->SetFormuls(formuls.get());
    editor->SetScale(100);
    // Asks for page definition 1 of document D1 as page number 1 only, so panel 0 is the page that
    // the helpers use.
    editor->SetPagesSpecification(u"D1=1=1"_s);
    editor->resize(840, 1200);
    editor->show();
    editor->UpdatePanels();
    editor->UpdatePanelsPosition();
  }
  void TearDown() override {
    editor.reset();
    ViewsTest::TearDown();
  }

  // Valid only after UpdatePanels has made the panels.
  TGorv2VCLCustomPagePanel& Page() { return *editor->PagePanels(0); }
  // Dereferences the lookup, so the element must belong to a data field.
  formdef::TGorv2FieldDefinition& Field(int32_t elementID) {
    return *Page().DataFieldsDefinitions()->GetFieldByElementID(elementID);
  }
  // A click on the middle of an element, as the user makes it.
  void ClickOn(int32_t elementID) {
    // The rectangle is in logical units. Its middle is taken there and converted to panel pixels
    // in one step, so the click follows the page's scale and margins.
    const formdef::TRect rect =
        Page().PageDefinition()->ElementByID(elementID)->GetRect(formdef::TPaintParams(), true);
    const QPoint at =
        Page().LPToDP(formdef::TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2));
    QTest::mouseClick(&Page(), Qt::LeftButton, {}, at);
  }
  // Ctrl+A selects the present content so that the new text replaces it. A failed assertion here
  // leaves only this helper; the calling test runs on.
  void Type(const QString& text) {
    ASSERT_NE(editor->Editor(), nullptr);
    QTest::keyClick(editor->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->Editor(), text);
  }

  std::unique_ptr<TGorv2VCLCustomDocumentsEditor> editor;
};

// Amounts are kept as currency; their visible text shows the value.
QString Shown(const formdef::TGorv2CustomFieldData& data) {
  // The visible text groups thousands with no-break spaces; turning them into plain spaces lets
  // expected values be written as "1 234,50".
  return data.GetValueVisible(0).replace(QChar(0xA0), u' ');
}

TEST_F(DocumentEditorTest, TypedNumbersAreExpressionsAndKeepTheirFormula) {
  formdef::TGorv2CustomFieldData& amount = Value(u"10"_s);
  // As the editor does before it stores: the form's separators.
  Field(54).UpdateDefaultParams(testing::kSampleDocumentID);
  struct Case {
    QString typed, shown;
    bool formula;
  };
  // A single number, grouped with either kind of space, leaves the formula flag off. A calculation
  // sets it and stores the result: 100+23 shows as 123,00 and (2+3)*4,5 as 22,50.
  for (const Case& c :
       {Case{u"1 234,50"_s, u"1 234,50"_s, false}, Case{u"1\u00A0234,50"_s, u"1 234,50"_s, false},
        Case{u"100+23"_s, u"123,00"_s, true}, Case{u"(2+3)*4,5"_s, u"22,50"_s, true}}) {
    StoreTypedText(Field(54), amount, c.typed, {});
    EXPECT_EQ(Shown(amount), c.shown) << c.typed.toStdString();
    EXPECT_EQ(amount.State().testFlag(TDataState::ds_SetFormula), c.formula)
        << c.typed.toStdString();
    EXPECT_TRUE(amount.ErrTx().isEmpty()) << amount.ErrTx().toStdString();
  }
  // The formula is kept as it was typed, with the form's decimal comma.
  EXPECT_EQ(amount.GetFormula(0), u"(2+3)*4,5"_s);
  StoreTypedText(Field(54), amount, u"abc"_s, {});
  EXPECT_EQ(amount.ErrTx(), u"Nieprawidłowy tekst: abc."_s);
  // An empty text clears the value and also takes away the formula flag left by the earlier
  // calculation.
  StoreTypedText(Field(54), amount, QString(), {});
  EXPECT_EQ(Shown(amount), QString());
  EXPECT_FALSE(amount.State().testFlag(TDataState::ds_SetFormula));
  // Typed with the system's point instead of the form's comma.
  StoreTypedText(Field(54), amount, u"12.5"_s, {true, u'.', false});
  EXPECT_EQ(Shown(amount), u"12,50"_s);
}

TEST_F(DocumentEditorTest, DatesAreReadByTheFieldsPicture) {
  formdef::TGorv2CustomFieldData& birth = Value(u"4"_s);
  StoreTypedText(Field(40), birth, u"31-12-2020"_s, {});
  EXPECT_EQ(birth.GetValue(0).toDate(), QDate(2020, 12, 31));
  EXPECT_TRUE(birth.ErrTx().isEmpty());
  StoreTypedText(Field(40), birth, u"grudzień"_s, {});
  // A month name alone is no date. Only the start of the message and its final full stop are
  // compared, leaving the part between them open.
  EXPECT_TRUE(birth.ErrTx().startsWith(
      u"Program nie potrafi rozpoznać wprowadzonej daty. Datę należy wprowadzić jako: "_s))
      << birth.ErrTx().toStdString();
  EXPECT_TRUE(birth.ErrTx().endsWith(u'.'));
}

TEST_F(DocumentEditorTest, AClickOpensTheRightEditorOverTheField) {
  ClickOn(54);
  auto* number = dynamic_cast<TGorv2VCLFloatEdit*>(editor->Editor());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Text(), u"100,00"_s);
  // Over the field's own rectangle on the page.
  const formdef::TRect field =
      Page().PageDefinition()->ElementByID(54)->GetRect(formdef::TPaintParams(), true);
  const QRect expected(Page().LPToDP(formdef::TPoint(field.Left, field.Top)),
                       Page().LPToDP(formdef::TPoint(field.Right, field.Bottom)));
  // Comparing centres within 3 pixels leaves room for rounding and for an editor slightly larger
  // or smaller than the field.
  EXPECT_NEAR(number->geometry().center().x(), expected.center().x(), 3);
  EXPECT_NEAR(number->geometry().center().y(), expected.center().y(), 3);
  ClickOn(22);
  // A cast to a base class also succeeds for a derived editor, so the second cast is what rules
  // out the number editor for a name.
  EXPECT_NE(dynamic_cast<TGorv2VCLPrecisionEdit*>(editor->Editor()), nullptr);
  EXPECT_EQ(dynamic_cast<TGorv2VCLFloatEdit*>(editor->Editor()), nullptr);
  EXPECT_EQ(editor->Editor()->Text(), u"KOWALSKA"_s);
}

TEST_F(DocumentEditorTest, AnAmountTypedInPlaceIsStoredWhenTheEditorCloses) {
  ClickOn(54);
  Type(u"1200+34,5"_s);
  EXPECT_EQ(Shown(Value(u"10"_s)), u"100,00"_s);  // not before closing
  // Closing is what stores the text: 1200+34,5 is evaluated to 1234,5, and the typed form stays
  // behind as the formula.
  editor->CloseEdit();
  EXPECT_EQ(editor->Editor(), nullptr);
  EXPECT_EQ(Shown(Value(u"10"_s)), u"1 234,50"_s);
  EXPECT_TRUE(Value(u"10"_s).ErrTx().isEmpty());
  EXPECT_EQ(Value(u"10"_s).GetFormula(0), u"1200+34,5"_s);
}

TEST_F(DocumentEditorTest, ASwitchIsStoredAtEveryStep) {
  ClickOn(7);
  auto* box = dynamic_cast<TGorv2VCLCheckBoxEdit*>(editor->Editor());
  ASSERT_NE(box, nullptr);
  // The opening click already stepped the first switch off.
  EXPECT_EQ(box->Text(), u""_s);
  // The switch 6_1 is read at index 1 of field 6. An empty state text in the editor is stored as
  // "0", and the state "1" as "1", without the editor being closed.
  EXPECT_EQ(Value(u"6"_s).GetValue(1).toString(), u"0"_s);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(Value(u"6"_s).GetValue(1).toString(), u"1"_s);
}

TEST_F(DocumentEditorTest, ARefusedOpeningOpensNothing) {
  // The query answers through its last argument. Both ways in, the direct OpenEdit call and the
  // click, must respect the refusal.
  editor->OnEditOpenQuery = [](TGorv2VCLCustomDocumentsEditor*, TGorv2VCLCustomPagePanel*,
                               formdef::TGorv2CustomFieldData*, bool& canOpen) { canOpen = false; };
  EXPECT_FALSE(editor->OpenEdit(nullptr, &Field(54), false));
  EXPECT_EQ(editor->Editor(), nullptr);
  ClickOn(54);
  EXPECT_EQ(editor->Editor(), nullptr);
}

TEST_F(DocumentEditorTest, ARefusedClosingKeepsTheEditor) {
  ClickOn(54);
  TGorv2VCLCustomEdit* open = editor->Editor();
  editor->OnEditCloseQuery = [](TGorv2VCLCustomDocumentsEditor*, TGorv2VCLCustomPagePanel*,
                                formdef::TGorv2FieldDefinition*,
                                bool& canClose) { canClose = false; };
  // Opening another field first has to close the current editor; since the query refuses, the same
  // widget stays open.
  ClickOn(22);
  EXPECT_EQ(editor->Editor(), open);
  // Disabling editing closes the editor even though the refusing query is still installed, and
  // later openings fail.
  editor->SetEditorEnable(false);
  EXPECT_EQ(editor->Editor(), nullptr);
  EXPECT_FALSE(editor->OpenEdit(nullptr, &Field(22), false));
}

TEST_F(DocumentEditorTest, TheFieldUnderThePointerIsFramedUntilThePointerLeaves) {
  const formdef::TRect rect =
      Page().PageDefinition()->ElementByID(9)->GetRect(formdef::TPaintParams(), true);
  const QPoint at =
      Page().LPToDP(formdef::TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2));
  QMouseEvent move(QEvent::MouseMove, at, Page().mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&Page(), &move);
  formdef::TGorv2FormulDesign& design = *Page().GraphicsDefs();
  // The frame is kept in the design as a temporary text, looked up by element, document and
  // painter. Reading it there shows the hover state without comparing pixels.
  const auto mark = [&] {
    QString text;
    design.GetTempTextForElement(*design.GetElementByID(9), testing::kSampleDocumentID,
                                 Page().PagePainter()->ID(), text);
    return text;
  };
  EXPECT_EQ(mark(), u"mf"_s);
  // The leave event goes to the whole view, not to the page that received the move.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(editor.get(), &leave);
  EXPECT_EQ(mark(), u""_s);
}

}  // namespace
}  // namespace blankor::print
