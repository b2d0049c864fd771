/*
 * Exercises the list of sheets to print: its text form, its handling of bad input and its change
 * tracking. The list holds counted references to sheets, so one sheet can stand at several places
 * or in several lists, and a change through one holder shows in the others. Each sheet carries
 * small pages that grow on demand. Reads outside the list give default values, and writes outside
 * it do nothing.
 */
#include "print/setup/pages_setup.h"

#include <gtest/gtest.h>

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

class PagesSetupTest : public testing::Test {
 protected:
  TPagesSetup setup;
  // Initialised after setup, so setup must stay declared first; New returns the index of the added
  // sheet, here 0.
  const qsizetype sheet = setup.New();
};

TEST_F(PagesSetupTest, WritesTheSheetAsItsStoredText) {
  setup.SetLargePageScale(sheet, {100, 87.5});
  setup.SetPagePos(sheet, 0, {1000, 1500});
  // SPC gives the number of small pages, and the numbered entries after it follow for each page
  // from 0.
  EXPECT_EQ(setup.GetPagesSetupData(sheet),
            u"PA=0,SM=0,SCX=100,SCY=87.5,FCID=,SPC=1,SPA_0=0,SPPX_0=1000,SPPY_0=1500,"
            "SPPCX_0=0,SPPCY_0=0"_s);
}

TEST_F(PagesSetupTest, ReadsBackWhatItWrote) {
  setup.SetLargePageAngle(sheet, 900);
  setup.SetPageScaleMethod(sheet, TPageScaleMethod::psm_scale);
  setup.SetLargePageScale(sheet, {87.5, 120});
  // The comma and the quotes would split the list, so the whole item is written in quotes with the
  // inner ones doubled.
  setup.GetLargePage(sheet)->FieldCorrectID = u"Moje poprawki, \"A\""_s;
  // Writing page 1 of an empty sheet also creates page 0 with default values.
  setup.SetPageAngle(sheet, 1, -450);
  setup.SetPagePosCorrect(sheet, 1, {-20, 35});
  const QString text = setup.GetPagesSetupData(sheet);
  EXPECT_TRUE(text.contains(u"\"FCID=Moje poprawki, \"\"A\"\"\""_s)) << text.toStdString();

  const qsizetype other = setup.New();
  ASSERT_TRUE(setup.SetPagesSetupData(other, text));
  EXPECT_EQ(setup.GetPagesSetupData(other), text);
  EXPECT_EQ(setup.GetLargePage(other)->FieldCorrectID, u"Moje poprawki, \"A\""_s);
  EXPECT_EQ(setup.GetLargePageScale(other), (TScaleXY{87.5, 120}));
  EXPECT_TRUE(setup.GetLargePage(other)->IsDataLoaded);
  EXPECT_FALSE(setup.GetLargePage(other)->LastModified());
}

TEST_F(PagesSetupTest, ReadingKeepsThePagesOfTheSheetAndItsLength) {
  setup.SetPageDefID(sheet, 0, 7);
  // Keys are read in either case and a space separates as well as a comma. The sheet grows from
  // one page to two; page 0 keeps its definition ID 7, which the text does not carry, and the
  // missing SPPY_1 reads as 0.
  ASSERT_TRUE(setup.SetPagesSetupData(sheet, u"spc=2 SPPX_1=300"_s));
  EXPECT_EQ(setup.PageCount(sheet), 2);
  EXPECT_EQ(setup.GetPageDefID(sheet, 0), 7);
  EXPECT_EQ(setup.GetPageDefID(sheet, 1), 0);
  EXPECT_EQ(setup.GetPagePos(sheet, 1), TPoint(300, 0));

  // Without SPC the count is 0, so the pages there were are dropped.
  ASSERT_TRUE(setup.SetPagesSetupData(sheet, u"PA=1"_s));
  EXPECT_EQ(setup.PageCount(sheet), 0);
}

// An empty or missing scale is natural size, never 0 %.
TEST_F(PagesSetupTest, MissingOrEmptyScaleIsNaturalSize) {
  // An unreadable angle falls back to 0, whereas an unreadable scale, as in the next test, refuses
  // the whole text.
  ASSERT_TRUE(setup.SetPagesSetupData(sheet, u"SM=2,SCX=,PA=x"_s));
  EXPECT_EQ(setup.GetLargePageScale(sheet), (TScaleXY{100, 100}));
  EXPECT_EQ(setup.GetLargePageAngle(sheet), 0);
  EXPECT_EQ(setup.GetPageScaleMethod(sheet), TPageScaleMethod::psm_scale);
}

TEST_F(PagesSetupTest, DamagedTextLeavesTheSheetAsItWas) {
  ASSERT_TRUE(
      setup.SetPagesSetupData(sheet, u"PA=900,SM=2,SCX=50,SCY=50,SPC=1,SPPX_0=10,SPPY_0=20"_s));
  const QString before = setup.GetPagesSetupData(sheet);
  for (const QString& damaged : {u"SPC=2000000000"_s, u"SPC=-1"_s, u"SPC=dwa"_s, u"SM=9"_s,
                                 u"SCX=abc"_s, u"SCY=0"_s, u"SCX=-5"_s, u"SCX=inf"_s}) {
    QString error;
    EXPECT_FALSE(setup.SetPagesSetupData(sheet, damaged, &error)) << damaged.toStdString();
    EXPECT_TRUE(error.startsWith(u"Uszkodzone ustawienia arkusza wydruku"_s))
        << error.toStdString();
    // Comparing the full text shows that nothing was applied before the fault was found, not even
    // values read earlier.
    EXPECT_EQ(setup.GetPagesSetupData(sheet), before);
  }
}

TEST_F(PagesSetupTest, SheetsAreSharedByTheirHolders) {
  TRLargePages* shared = setup.GetLargePage(sheet);
  ASSERT_EQ(setup.Add(shared), 1);
  EXPECT_EQ(shared->RefCount, 2);
  setup.SetLargePageAngle(0, 900);
  EXPECT_EQ(setup.GetLargePageAngle(1), 900);

  TPagesSetup copy;
  // Assign shares the sheets instead of copying them, so the count rises from 2 to 4, and the two
  // deletions bring it back to 2.
  copy.Assign(setup);
  setup.Delete(0);
  // Index 0 again, because the second entry moved down after the first deletion.
  setup.Delete(0);
  EXPECT_EQ(shared->RefCount, 2);
  shared->PageAngle = 1800;
  EXPECT_EQ(copy.GetLargePageAngle(0), 1800);
  EXPECT_EQ(copy.GetLargePageAngle(1), 1800);
  // A null sheet is not added; -1 says so.
  EXPECT_EQ(copy.Add(nullptr), -1);
}

TEST_F(PagesSetupTest, FieldCorrectionsGoByDocument) {
  setup.SetFormulDataID(sheet, u"A"_s);
  setup.SetFormulDataID(setup.Add(setup.GetLargePage(sheet)), u"A"_s);
  setup.SetFormulDataID(setup.New(), u"B"_s);
  // One call reaches each sheet of document A and leaves B's alone.
  setup.SetFieldCorrectID(u"A"_s, u"K1"_s);
  EXPECT_EQ(setup.GetFieldCorrectID(u"A"_s), u"K1"_s);
  // Document IDs are compared with regard to case.
  EXPECT_EQ(setup.GetFieldCorrectID(u"a"_s), QString());
  EXPECT_EQ(setup.GetFieldCorrectID(u"B"_s), QString());
}

TEST_F(PagesSetupTest, WritingPastTheLastSmallPageGrowsTheSheet) {
  setup.SetPagePos(sheet, 0, {1, 1});
  // Writing page 3 makes four pages; 1 and 2 in the gap get default values. A negative index,
  // tried below, adds nothing.
  setup.SetPagePos(sheet, 3, {5, 6});
  ASSERT_EQ(setup.PageCount(sheet), 4);
  EXPECT_EQ(setup.GetLargePage(sheet)->SmallPages[1], TRPageSetup_{});
  EXPECT_EQ(setup.GetLargePage(sheet)->SmallPages[2], TRPageSetup_{});
  setup.SetPageAngle(sheet, -1, 5);
  EXPECT_EQ(setup.PageCount(sheet), 4);
}

TEST_F(PagesSetupTest, ReadsOutsideTheListGiveNothing) {
  EXPECT_EQ(setup.PageCount(5), 0);
  EXPECT_EQ(setup.GetLargePage(-1), nullptr);
  EXPECT_EQ(setup.GetFormulDataID(5), QString());
  EXPECT_EQ(setup.GetLargePageScale(5), TScaleXY{});
  EXPECT_EQ(setup.GetPageScaleMethod(5), TPageScaleMethod::psm_auto);
  // The sheet exists here but has no small pages yet, so this is a page outside the sheet, not a
  // sheet outside the list.
  EXPECT_EQ(setup.GetPagePos(sheet, 0), TPoint());
  EXPECT_EQ(setup.GetPageDefID(sheet, -1), 0);
  EXPECT_EQ(setup.GetPagesSetupData(5), QString());
  setup.SetLargePageAngle(5, 1);
  setup.Delete(5);
  EXPECT_EQ(setup.Count(), 1);
}

TEST_F(PagesSetupTest, ModifiedComparesWithTheLastSnapshot) {
  setup.SetPagePos(sheet, 0, {10, 10});
  setup.ClearModified();
  EXPECT_FALSE(setup.Modified());
  setup.SetPagePosCorrect(sheet, 0, {0, 1});
  EXPECT_TRUE(setup.Modified());
  EXPECT_TRUE(setup.GetLargePage(sheet)->OrgModified());
  // Moves only the later of two snapshots. Modified compares with that one, while OrgModified
  // still sees the change against the earlier one set by ClearModified.
  setup.GetLargePage(sheet)->ClearLastModified();
  EXPECT_FALSE(setup.Modified());
  EXPECT_TRUE(setup.GetLargePage(sheet)->OrgModified());
}

}  // namespace
}  // namespace blankor::print
