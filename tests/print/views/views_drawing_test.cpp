// The sample form as the user sees it in the print module's views, against
// the reference images in tests/print/reference (a quarter of the grab in
// each direction). BLANKOR_RENDER_OUT keeps the images for a look;
// BLANKOR_UPDATE_REFERENCES makes them the new references.
#include <gtest/gtest.h>

#include <QTest>

#include "formdef/figures/figure_definition.h"
#include "formdef/graphics/paint_params.h"
#include "print/views/check_box_editor.h"
#include "print/views/document_editor.h"
#include "views_fixture.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class ViewsDrawingTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    editor = std::make_unique<TGorv2VCLCustomDocumentsEditor>();
    editor->SetFormuls(formuls.get());
    editor->SetPagesSpecification(u"D1=1=1"_s);
    editor->resize(840, 1200);
    editor->show();
  }
  void TearDown() override {
    editor.reset();
    ViewsTest::TearDown();
  }

  void ShowAt(double scale, int32_t angle = 0) {
    editor->SetScale(scale);
    editor->SetAnglePages(angle);
    editor->UpdatePanels();
    editor->UpdatePanelsPosition();
  }
  QImage Grab() { return editor->viewport()->grab().toImage(); }

  TGorv2VCLCustomPagePanel& Page() { return *editor->PagePanels(0); }
  void ClickOn(int32_t elementID) {
    const formdef::TRect rect =
        Page().PageDefinition()->ElementByID(elementID)->GetRect(formdef::TPaintParams(), true);
    QTest::mouseClick(
        &Page(), Qt::LeftButton, {},
        Page().LPToDP(formdef::TPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2)));
  }
  void TypeInto(int32_t elementID, const QString& text) {
    ClickOn(elementID);
    ASSERT_NE(editor->Editor(), nullptr);
    QTest::keyClick(editor->Editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->Editor(), text);
    editor->CloseEdit();
  }

  std::unique_ptr<TGorv2VCLCustomDocumentsEditor> editor;
};

TEST_F(ViewsDrawingTest, TheSampleAtNaturalSizeTwiceAsLargeAndTurned) {
  ShowAt(100);
  testing::ExpectLikeViewReference(Grab(), u"viewer_100"_s);
  ShowAt(200);
  testing::ExpectLikeViewReference(Grab(), u"viewer_200"_s);
  ShowAt(100, 900);
  testing::ExpectLikeViewReference(Grab(), u"viewer_turned"_s);
}

// The edits make some 290 pixels differ at full size.
constexpr int kAllowed = 60;

TEST_F(ViewsDrawingTest, AnAmountASwitchAndADateEditedInPlace) {
  ShowAt(100);
  QApplication::processEvents();
  const QImage before = Grab();
  TypeInto(54, u"1200+34,5"_s);
  EXPECT_EQ(Value(u"10"_s).GetValueVisible(0).replace(QChar(0xA0), u' '), u"1 234,50"_s);
  EXPECT_EQ(Value(u"10"_s).GetFormula(0), u"1200+34,5"_s);
  // The second switch, off at first, through its states and back on.
  ClickOn(11);
  auto* box = dynamic_cast<TGorv2VCLCheckBoxEdit*>(editor->Editor());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Value(u"6"_s).GetValue(2).toString(), u"1"_s);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(Value(u"6"_s).GetValue(2).toString(), u"0"_s);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(Value(u"6"_s).GetValue(2).toString(), u"1"_s);
  TypeInto(40, u"31-12-2020"_s);
  EXPECT_EQ(Value(u"4"_s).GetValue(0).toDate(), QDate(2020, 12, 31));
  EXPECT_TRUE(Value(u"4"_s).ErrTx().isEmpty());
  QApplication::processEvents();
  // At full size: smaller, the typed values fade into the grey of the page.
  testing::ExpectViewReferenceTellsApart(Grab(), before, u"editor_filled"_s, 1, kAllowed);
}

}  // namespace
}  // namespace blankor::print
