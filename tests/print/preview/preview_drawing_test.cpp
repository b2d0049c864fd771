// The sample form in the print preview, against the reference images in
// tests/print/reference: a sheet alone with every layer, and in two-page
// mode the data alone for pre-printed paper with a correction set that
// moves the taxpayer's name and the amount.
#include <gtest/gtest.h>

#include <QTest>

#include "../views/views_fixture.h"
#include "formdef/corrections/field_corrections.h"
#include "print/preview/print_preview.h"
#include "print/printers/pdf_printer.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class PreviewDrawingTest : public testing::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    preview = std::make_unique<TGorv2VCLPrintDocumentViewer>();
    preview->resize(420, 560);
    preview->SetPrinter(new TKEMOLIBPDFPrinter);
    preview->SetVCLFormuls(formuls.get());
    preview->OnGetPageToPrint = [](auto*, int32_t& num, int32_t& index) {
      num = 1;
      index = 0;
    };
    // Shown first: a resize hides the pages until the preview lays them
    // out again.
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
  }
  void TearDown() override {
    preview.reset();
    ViewsTest::TearDown();
  }

  void Show(bool dual, const QString& layers) {
    preview->SetDualPagesMode(dual);
    preview->SetVisibleLayersSymbols(layers);
    ASSERT_NE(preview->CreateOrgPagesSetup({1}), nullptr);
    preview->UpdateAndRepaint(true);
  }

  // A user set of the sample's design moving fields 2 and 10.
  void MoveTwoFields() {
    auto* set = new formdef::TGorv2FieldsCorrect(Document().FormulDefinition()->FormulDesign());
    set->SetIDText(u"K1"_s);
    for (const auto& [symbol, rect] :
         {std::pair{u"2"_s, formdef::TRect{3000, 7000, 11799, 7349}},
          std::pair{u"10"_s, formdef::TRect{10500, 13792, 19299, 14141}}}) {
      auto* correct = new formdef::TGorv2FieldCorrect;
      correct->SetFieldSymbol(symbol);
      correct->SetRectNew(rect);
      set->Add(correct);
    }
    formdef::GlobalFieldsCorrectList().Add(set);
    preview->BasicPagesSetup().SetFieldCorrectID(testing::kSampleDocumentID, u"K1"_s);
  }

  std::unique_ptr<TGorv2VCLPrintDocumentViewer> preview;
};

TEST_F(PreviewDrawingTest, TheSampleSheetAloneAndInTwoPageModeWithMovedFields) {
  Show(false, testing::kSampleLayers);
  testing::ExpectLikeViewReference(preview->grab().toImage(), u"preview_single"_s);
  Show(true, u"dt"_s);
  MoveTwoFields();
  preview->UpdateAndRepaint(true);
  testing::ExpectLikeViewReference(preview->grab().toImage(), u"preview_dual_corrected"_s);
}

}  // namespace
}  // namespace blankor::print
