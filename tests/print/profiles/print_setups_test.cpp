/*
 * Drives saving, loading and deleting of print setups against a fake host store that outlives the
 * object model. A typical test builds the model with Restart, changes sheets in basic_, saves,
 * restarts and loads, so that whatever comes back can only have come from the store. Load and Save
 * each wrap event_ in a fresh TDataTransfer, which is how the calls reach store_. Texts are kept
 * per profile and form, not per document, so documents A and C, both on form F, share one.
 */
#include "print/profiles/print_setups.h"

#include <gtest/gtest.h>
#include <memory>

#include "../model_test_fixture.h"
#include "fake_store.h"
#include "formdef/forms/formul_definition.h"
#include "print/preview/preview_sheets.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;
using testing::FakeStore;
constexpr auto kSetup = TDataTransferType::dtt_FormulPrintSetup;

// Form F of two pages placed at (5, 7) and (6, 8) mm alone; form G of one.
QString Forms(int32_t firstLeft = 500) {
  // firstLeft fills %1, the left place of F's first page. The default 500 is 5 mm, so a unit is
  // 0.01 mm; another value stands for a form whose default placement has changed since the setup
  // was stored.
  return uR"(<FDEF SYMBOL="F" VERSION="1"><DP>"1,1","2,2"</DP><DPL>"1=1,2"</DPL><GRAPH>
  <PD ID="1"><M>%1,700</M><MDM>2000,3000</MDM><PG><XY>0,0,100,0,100,50</XY></PG></PD>
  <PD ID="2"><M>600,800</M><MDM>4000,5000</MDM><PG><XY>0,0,100,0,100,50</XY></PG></PD>
  </GRAPH></FDEF>
  <FDEF SYMBOL="G" VERSION="1"><DP>"1,1"</DP><GRAPH>
  <PD ID="1"><M>1000,1100</M><PG><XY>0,0,100,0,100,50</XY></PG></PD></GRAPH></FDEF>)"_s.arg(
      firstLeft);
}

QString Documents() {
  return uR"(<DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>
  <DOCDATA ID="B"><FDS>G</FDS><FDV>1</FDV></DOCDATA>
  <DOCDATA ID="C"><FDS>F</FDS><FDV>1</FDV></DOCDATA>)"_s;
}

class PrintSetupsTest : public testing::ModelTest {
 protected:
  void TearDown() override {
    basic_.reset();
    formuls_.reset();
    ModelTest::TearDown();
  }

  // A new object model over the same store: the set of forms and the
  // basic setup built from the definitions.
  void Restart(int32_t firstLeft = 500) {
    // The old basic setup goes before the forms it was built from; the old forms are freed only
    // when the new set replaces them.
    basic_.reset();
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    // ASSERT leaves only the function it stands in and needs that function to return void, which
    // is why Restart returns nothing.
    ASSERT_TRUE(
        formuls_->LoadFromStrings(testing::Lines(testing::Rooted(Forms(firstLeft) + Documents()))));
    basic_ = std::make_unique<TPagesSetup>();
    ASSERT_NE(CreateOrgPagesSetup(*basic_, formuls_.get(), false, -1, {}), nullptr);
  }
  QStringList Load(bool noDataLoad = false) {
    const TDataTransfer transfer(event_, nullptr);
    // The third member, false, gives the plain key "HP#F"; true would give the one with DM in it.
    return LoadPrintSetups(*basic_, {*formuls_, u"HP"_s, false, transfer}, noDataLoad);
  }
  // -1 saves the forms of all documents; another value is a document's index, so 2 means C and
  // therefore form F.
  void Save(int32_t selected = -1) {
    const TDataTransfer transfer(event_, nullptr);
    SavePrintSetups(*basic_, {*formuls_, u"HP"_s, false, transfer}, selected);
  }
  // The reference belongs to the current formuls_ and dies at the next Restart, so call F() again
  // after one.
  formdef::TGorv2FormulDefinition& F() {
    return *formuls_->FormulDefinitionBySymbol(u"F"_s, u"1"_s);
  }

  // store_ must be declared before event_, which is initialised from it.
  FakeStore store_;
  TDataTransferEvent event_ = store_.Event();
  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  std::unique_ptr<TPagesSetup> basic_;
};

TEST_F(PrintSetupsTest, KeysNameTheProfileTheModeAndTheForm) {
  EXPECT_EQ(PrintSetupKey(u"HP"_s, u"PIT-37"_s, false), u"HP#PIT-37"_s);
  EXPECT_EQ(PrintSetupKey(u"HP"_s, u"PIT-37"_s, true), u"HP#DM#PIT-37"_s);
}

TEST_F(PrintSetupsTest, EverySettingIsFoundAgainAfterARestart) {
  Restart();
  // Sheets 0 and 1 are pages 1 and 2 of F. Angles are in tenths of a degree, so 900 is a quarter
  // turn.
  basic_->SetLargePageAngle(1, 900);
  basic_->SetPageScaleMethod(1, TPageScaleMethod::psm_scale);
  basic_->SetLargePageScale(1, {80, 90});
  basic_->SetPagePosCorrect(1, 0, TPoint(15, -25));
  basic_->SetFieldCorrectID(u"A"_s, u"K1"_s);
  F().SetPagesToPrint(false, u"2"_s);
  Save();
  // One text for form F, none for G, which did not change.
  EXPECT_EQ(store_.Saves(kSetup, u"HP#F"_s), 1);
  EXPECT_EQ(store_.Saves(kSetup, u"HP#G"_s), 0);
  const platform::TStringList lines = HexTextToLines(store_.Text(kSetup, u"HP#F"_s));
  EXPECT_EQ(lines.Names(3), u"PTP"_s);
  EXPECT_EQ(lines.Strings(0), u"FS=F"_s);

  Restart();
  EXPECT_TRUE(Load().isEmpty());
  EXPECT_EQ(basic_->GetLargePageAngle(1), 900);
  EXPECT_EQ(basic_->GetPageScaleMethod(1), TPageScaleMethod::psm_scale);
  EXPECT_EQ(basic_->GetLargePageScale(1), (TScaleXY{80, 90}));
  // The default place and the user's correction stay apart: loading brings back the correction and
  // leaves the form's own 600, 800.
  EXPECT_EQ(basic_->GetPagePos(1, 0), TPoint(600, 800));
  EXPECT_EQ(basic_->GetPagePosCorrect(1, 0), TPoint(15, -25));
  // Set on document A and read on C: both use F, so F's single text serves both.
  EXPECT_EQ(basic_->GetFieldCorrectID(u"C"_s), u"K1"_s);
  EXPECT_EQ(F().PagesToPrint(false), u"2"_s);
  EXPECT_EQ(F().PagesToPrintOld(false), u"2"_s);
  // Loading ends with a new snapshot, so a sheet just read does not count as changed.
  EXPECT_FALSE(basic_->GetLargePage(1)->LastModified());
}

TEST_F(PrintSetupsTest, AFormPrintedTwiceIsLoadedAndStoredOncePerCall) {
  Restart();
  basic_->SetPagePosCorrect(0, 0, TPoint(1, 1));
  Save();
  // The first call covers A and C with one text, the second names C alone and writes F once more,
  // which makes two.
  Save(2);
  EXPECT_EQ(store_.Saves(kSetup, u"HP#F"_s), 2);
  Restart();
  Load();
  EXPECT_EQ(store_.Loads(kSetup, u"HP#F"_s), 1);
  // F's sheets are loaded: a second call does not read it again; G has
  // nothing stored and is asked again.
  Load();
  EXPECT_EQ(store_.Loads(kSetup, u"HP#F"_s), 1);
  EXPECT_EQ(store_.Loads(kSetup, u"HP#G"_s), 2);
}

TEST_F(PrintSetupsTest, ANewerDefaultPlacementKeepsThePrintedPlace) {
  Restart();
  basic_->SetPagePosCorrect(0, 0, TPoint(30, 40));
  Save();
  Restart(900);
  Load();
  EXPECT_EQ(basic_->GetPagePos(0, 0), TPoint(900, 700));
  // The printed place was 500 + 30 = 530. With the default now at 900 the correction must be 530 -
  // 900 = -370 to keep it; the top stayed at 700, so 40 is unchanged.
  EXPECT_EQ(basic_->GetPagePosCorrect(0, 0), TPoint(500 + 30 - 900, 40));
}

TEST_F(PrintSetupsTest, ADamagedSheetIsSkippedWithAMessageNamingTheForm) {
  Restart();
  basic_->SetPagePosCorrect(0, 0, TPoint(30, 40));
  basic_->SetPagePosCorrect(1, 0, TPoint(5, 5));
  basic_->SetPagePosCorrect(2, 0, TPoint(7, 7));
  Save();
  platform::TStringList lines = HexTextToLines(store_.Text(kSetup, u"HP#F"_s));
  // The entry named 1 holds F's first sheet; a negative count of small pages makes that entry
  // unreadable and leaves the others whole.
  lines.SetValues(u"1"_s, u"SPC=-3"_s);
  store_.Text(kSetup, u"HP#F"_s) = LinesToHexText(lines);

  Restart();
  const QStringList problems = Load();
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].contains(u"Formularz F"_s));
  // The refused sheet keeps its default place, with no correction.
  EXPECT_EQ(basic_->GetPagePosCorrect(0, 0), TPoint());
  EXPECT_EQ(basic_->GetPagePosCorrect(1, 0), TPoint(5, 5));
  EXPECT_EQ(basic_->GetPagePosCorrect(2, 0), TPoint(7, 7));
}

TEST_F(PrintSetupsTest, ResetDeletesTheStoredSetupAndThePagesText) {
  Restart();
  F().SetPagesToPrint(false, u"1"_s);
  Save(0);
  const TDataTransfer transfer(event_, nullptr);
  // Besides the stored text, the call clears the page list in the live definition, which the next
  // lines check.
  DeletePrintSetups({*formuls_, u"HP"_s, false, transfer}, 0);
  EXPECT_EQ(store_.texts.count({kSetup, u"HP#F"_s}), 0u);
  EXPECT_TRUE(F().PagesToPrint(false).isEmpty());
  Restart();
  Load(true);
  // The fake store counts requests even when it holds nothing, so zero shows that noDataLoad kept
  // the call from asking at all.
  EXPECT_EQ(store_.Loads(kSetup, u"HP#F"_s), 0);
}

}  // namespace
}  // namespace blankor::print
