/*
 * Checks the functions that work out the states of the print window's order boxes, stop box and
 * tab icons, without opening a window. The box tests turn a written page list into pages through
 * TPrinterFramePages and compare the list with the standard arrangements; a list that fits none
 * shows as partially checked. The icon test works on a pages setup alone.
 */
#include "print/frame/printer_frame_states.h"

#include <gtest/gtest.h>

#include "../model_test_fixture.h"
#include "print/objects/engine_components.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Two documents of a two-page form: pages 1 to 4 with "Wszystkie".
const QString kTwoForms =
    uR"(<FDEF SYMBOL="F" VERSION="1"><GRAPH><PD ID="1"/><PD ID="2"/></GRAPH>
  </FDEF><DOCDATA ID="A"><FDS>F</FDS><FDV>1</FDV></DOCDATA>
  <DOCDATA ID="B"><FDS>F</FDS><FDV>1</FDV></DOCDATA>)"_s;

// Gives the page descriptions a real object model, since the numbers in a list are read against
// the loaded documents: two documents of two pages make pages 1 to 4.
class OrderBoxesTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    ASSERT_TRUE(formuls_->LoadFromStrings(testing::Lines(testing::Rooted(kTwoForms))));
    // A bare pointer; the fixture owns the object model and keeps it until TearDown.
    pages_.Formuls = formuls_.get();
  }
  void TearDown() override {
    formuls_.reset();
    ModelTest::TearDown();
  }

  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  TPrinterFramePages pages_;
};

constexpr Qt::CheckState kOff = Qt::Unchecked;
constexpr Qt::CheckState kOn = Qt::Checked;
constexpr Qt::CheckState kGray = Qt::PartiallyChecked;

TEST_F(OrderBoxesTest, TheListIsMatchedWithTheStandardOrders) {
  struct Case {
    const char16_t* list;
    bool dual;
    Qt::CheckState oddFirst, evenReversed;
  } cases[] = {
      {u"1..4", false, kOff, kOff},      // plain
      {u"1,3,s,2,4", false, kOn, kOff},  // odd first
      {u"1,3,4,2", false, kOn, kOn},     // odd first, even reversed; stops do not count
      {u"4,1", false, kGray, kGray},     // the user's own order
      {u"1..2", true, kGray, kGray},     // two-page mode has no odd and even
  };
  // Both boxes are judged from one list. In 1,3,4,2 the even pages run backwards after the odd
  // ones, so both are on, while 4,1 fits no standard order and greys both.
  for (const Case& c : cases) {
    pages_.DualPageMode = c.dual;
    const TOrderBoxes boxes = OrderBoxesOf(pages_, pages_.TextToPages(QString::fromUtf16(c.list)));
    EXPECT_EQ(boxes.OddFirst, c.oddFirst) << QString::fromUtf16(c.list).toStdString();
    EXPECT_EQ(boxes.EvenReversed, c.evenReversed) << QString::fromUtf16(c.list).toStdString();
  }
}

// Two pages are in every order at once: the options decide.
TEST_F(OrderBoxesTest, AListInBothKindsOfOrderShowsTheOptions) {
  // With one document in view only pages 1 and 2 are left. The list 1,2 is then plain, odd first
  // and even reversed alike, so it cannot decide.
  pages_.FormulDataIndex = 0;
  const TPagesToPrint list = pages_.TextToPages(u"1,2"_s);
  for (const bool on : {true, false}) {
    pages_.OddFirstPrint = on;
    pages_.EvenInReverseOrderPrint = on;
    const TOrderBoxes boxes = OrderBoxesOf(pages_, list);
    EXPECT_EQ(boxes.OddFirst, on ? kOn : kOff);
    EXPECT_EQ(boxes.EvenReversed, on ? kOn : kOff);
  }
}

TEST_F(OrderBoxesTest, TheStopBoxFollowsTheStopsOrTheirArrangement) {
  struct Case {
    const char16_t* list;
    Qt::CheckState stop;
  } cases[] = {
      {u"", kOn},  // an empty list stops everywhere
      {u"1..4", kOff},
      {u"1,s,2,s,3,s,4", kOn},
      {u"1,3,s,2,4", kOff},   // odd first: the stop to turn the paper over only
      {u"1,s,2,3,4", kGray},  // a stop of the user's own
  };
  for (const Case& c : cases) {
    const QString list = QString::fromUtf16(c.list);
    // The empty list is built directly and not read from text, so the case tests a list without
    // pages.
    const TPagesToPrint pages = list.isEmpty() ? TPagesToPrint() : pages_.TextToPages(list);
    // For 1,3,s,2,4 the single stop belongs to the odd first order, so the box stays off; in
    // 1,s,2,3,4 it belongs to no arrangement and the box turns grey.
    EXPECT_EQ(StopBoxOf(pages_, pages), c.stop) << list.toStdString();
  }
}

TEST(TabIcon, AChangedSheetWinsAStoredOneShowsAndAllNeedsEverySheetStored) {
  TPagesSetup basic;
  // Three sheets: 0 and 1 of form F, 2 of form G. An empty symbol below asks for the tab of all
  // documents.
  for (const QString& symbol : {u"F"_s, u"F"_s, u"G"_s})
    basic.SetFormulDefSymbol(basic.New(), symbol);
  EXPECT_EQ(TabIconOf(basic, u"F"_s, false), TTabIcon::None);
  EXPECT_EQ(TabIconOf(basic, u"F"_s, true), TTabIcon::Changed);  // its pages text
  // One stored sheet of F is enough for the tab of F. The tab of all documents shows Changed while
  // stored and unstored sheets are mixed, although no sheet was altered.
  basic.GetLargePage(0)->IsDataLoaded = true;
  EXPECT_EQ(TabIconOf(basic, u"F"_s, false), TTabIcon::Stored);
  EXPECT_EQ(TabIconOf(basic, QString(), false), TTabIcon::Changed);  // G not stored
  EXPECT_EQ(TabIconOf(basic, u"G"_s, false), TTabIcon::None);
  basic.GetLargePage(1)->IsDataLoaded = true;
  basic.GetLargePage(2)->IsDataLoaded = true;
  EXPECT_EQ(TabIconOf(basic, QString(), false), TTabIcon::Stored);
  // Sheet 2 is still marked as loaded, but the change outweighs that. It reaches the tabs of G and
  // of all documents and leaves F alone.
  basic.SetLargePageAngle(2, 900);
  EXPECT_EQ(TabIconOf(basic, u"G"_s, false), TTabIcon::Changed);
  EXPECT_EQ(TabIconOf(basic, u"F"_s, false), TTabIcon::Stored);
  EXPECT_EQ(TabIconOf(basic, QString(), false), TTabIcon::Changed);
}

}  // namespace
}  // namespace blankor::print
