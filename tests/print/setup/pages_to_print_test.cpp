/*
 * Checks how the list of pages to print is built, arranged, written as text and read back. A frame
 * works on two documents of one three-page form and either lists all of them or, with
 * FormulDataIndex set, the pages of one. For a selected document the list lives as text in the
 * form's definition, so arranging or setting pages writes that text and reading the list parses it
 * again. Text that cannot be read gives the default list and a message.
 */
#include "print/setup/pages_to_print.h"

#include <gtest/gtest.h>

#include "../model_test_fixture.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "print/objects/engine_components.h"
#include "support/case_names.h"

namespace blankor::print {
namespace {

using namespace Qt::StringLiterals;

// Three pages; two sheets in two-page mode, the second holding page 3 alone.
const QString kDefinition =
    uR"(<FDEF SYMBOL="F" VERSION="1"><GRAPH><PD ID="1"/><PD ID="2"/><PD ID="3"/></GRAPH>
  <DPL>"1=1,2","2=3,0"</DPL></FDEF>)"_s;

QString Document(const QString& id) {
  return u"<DOCDATA ID=\"%1\"><FDS>F</FDS><FDV>1</FDV></DOCDATA>"_s.arg(id);
}

// Page numbers, with "s" before those that stop and "e" for empty ones.
QString Listed(const TPagesToPrint& pages) {
  QStringList items;
  for (const TRPagesToPrint& page : pages)
    items.append((page.StopBeforePrint ? u"s"_s : QString()) + QString::number(page.PageNo) +
                 (page.EmptyPage ? u"e"_s : QString()));
  return items.join(u' ');
}

TPagesToPrint Numbered(const QList<int32_t>& numbers) {
  TPagesToPrint pages;
  // The members are the page number from 1, its index from 0, a place in the page setup, the stop
  // mark and the blank mark. The place is filled in below.
  for (const int32_t n : numbers)
    pages.append({n, n - 1, 0, false, false});
  // Counts the places from 0 in list order and gives -1 to blank pages.
  NumberPageSetupIndexes(pages);
  return pages;
}

class PagesToPrintTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    formuls_ = std::make_unique<TGorv2VCLFormuls>();
    ASSERT_TRUE(formuls_->LoadFromStrings(
        testing::Lines(testing::Rooted(kDefinition + Document(u"A"_s) + Document(u"B"_s)))));
    // The frame gets a plain pointer; formuls_ remains the owner.
    frame.Formuls = formuls_.get();
  }
  void TearDown() override {
    formuls_.reset();
    ModelTest::TearDown();
  }

  // Documents A and B share this one definition, so a change here affects both.
  formdef::TGorv2FormulDefinition& Definition() { return *formuls_->GetFormulDef(0); }

  std::unique_ptr<TGorv2VCLFormuls> formuls_;
  TPrinterFramePages frame;
};

TEST_F(PagesToPrintTest, DefaultListRunsOverAllDocuments) {
  frame.StopAllPages = true;
  // -1 takes all documents, two of three pages each. The flag true lets a page list stored in the
  // definition replace the default; none is stored yet.
  const TPagesToPrint pages = frame.MakePagesToPrint(-1, true);
  EXPECT_EQ(Listed(pages), u"s1 s2 s3 s4 s5 s6"_s);
  EXPECT_EQ(pages[5].PageIndex, 5);
  EXPECT_EQ(pages[5].PageSetupIndex, 5);
  EXPECT_EQ(frame.MaxPageNum(), 6);
  frame.DualPageMode = true;
  // Two-page mode counts sheets: pages 1 and 2 share one and page 3 has its own, so two documents
  // make four.
  EXPECT_EQ(frame.MaxPageNum(), 4);
  frame.Formuls = nullptr;
  EXPECT_TRUE(frame.MakePagesToPrint(-1, true).isEmpty());
  EXPECT_EQ(frame.MaxPageNum(), 0);
}

// A form that fills an odd page count with a blank page keeps the blank in
// the list, out of the page setup.
TEST_F(PagesToPrintTest, BlankPlaceholderPagesStayOutOfThePageSetup) {
  // Three pages are filled up to four. The blank takes a page number, so the second document
  // starts at 5.
  Definition().SetUzupelnijNieparzysteStrony(true);
  const TPagesToPrint pages = frame.MakePagesToPrint(-1, false);
  EXPECT_EQ(Listed(pages), u"1 2 3 4e 5 6 7 8e"_s);
  EXPECT_EQ(pages[3].PageIndex, -1);
  EXPECT_EQ(pages[3].PageSetupIndex, -1);
  // Pages 1 to 3 have the places 0 to 2 and the blank has none, so page 5 gets place 3.
  EXPECT_EQ(pages[4].PageSetupIndex, 3);

  frame.FormulDataIndex = 1;
  // With one document selected its pages count from 1, and 4 is accepted because the blank is
  // there, though the form itself has three pages.
  const TPagesToPrint read = frame.TextToPages(u"1..4"_s);
  EXPECT_EQ(Listed(read), u"1 2 3 4e"_s);
  EXPECT_EQ(read[3].PageSetupIndex, -1);
}

struct ArrangeCase {
  QList<int32_t> pages;
  bool evenReversed;
  QString expected;
};

class ArrangePagesTest : public PagesToPrintTest,
                         public ::testing::WithParamInterface<ArrangeCase> {};

TEST_P(ArrangePagesTest, OddPagesGoFirstAndPrintingStopsToTurnTheStack) {
  // The order of the input does not matter: 5, 3, 1, 4, 2 gives the odd pages rising, then the
  // even ones, with the stop on the first even page. evenReversed turns only the even part around.
  const TPagesToPrint arranged =
      frame.ArrangePages(Numbered(GetParam().pages), true, true, GetParam().evenReversed, false);
  EXPECT_EQ(Listed(arranged), GetParam().expected);
  // The places are numbered again in the new order, as the page setup follows the order of
  // printing.
  for (qsizetype i = 0; i < arranged.size(); ++i)
    EXPECT_EQ(arranged[i].PageSetupIndex, i);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrangePagesTest,
                         ::testing::Values(ArrangeCase{{1, 2, 3, 4, 5}, true, u"1 3 5 s4 2"_s},
                                           ArrangeCase{{5, 3, 1, 4, 2}, false, u"1 3 5 s2 4"_s},
                                           ArrangeCase{{2, 4}, false, u"s2 s4"_s},
                                           ArrangeCase{{2, 4}, true, u"s4 s2"_s}),
                         ::blankor::test::TCaseNumber());

struct TextCase {
  QString text;
  bool dualPageMode;
  QString pages;
  QString written;
};

class PagesTextTest : public PagesToPrintTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PagesTextTest, ReadsAndWritesBack) {
  // Must be set before reading, because the numbers then mean sheets and not pages.
  frame.DualPageMode = GetParam().dualPageMode;
  QString error;
  const TPagesToPrint pages = frame.TextToPages(GetParam().text, &error);
  // Also empty for the case with a broken bracket part, which is dropped without counting as
  // damage.
  EXPECT_EQ(error, QString());
  EXPECT_EQ(Listed(pages), GetParam().pages);
  // The written text is a normal form and need not equal the one read.
  EXPECT_EQ(frame.PagesToText(pages), GetParam().written);
}

// Spaces are skipped and a hyphen reads like two dots. A stop belongs to the page after it, is
// dropped on the first page and breaks a range, so s1,s2,s3 is written as 1,s,2,s,3. A repeated
// page starts a new range, so 1,1,2,3,4 becomes 1,1..4. In two-page mode a whole bracket part is
// written back with a comma after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagesTextTest,
    ::testing::Values(TextCase{u"1..3, s 5"_s, false, u"1 2 3 s5"_s, u"1..3,s,5"_s},
                      TextCase{u"1,1,2,3,4"_s, false, u"1 1 2 3 4"_s, u"1,1..4"_s},
                      TextCase{u"1-3,5"_s, false, u"1 2 3 5"_s, u"1..3,5"_s},
                      TextCase{u"s1,s2,s3"_s, false, u"1 s2 s3"_s, u"1,s,2,s,3"_s},
                      TextCase{u"5..3"_s, false, u"5 4 3"_s, u"5..3"_s},
                      TextCase{u"[(1,2)(3)]2,1"_s, true, u"2 1"_s, u"[(1,2)(3)],2,1"_s},
                      TextCase{u"[(1,2]1"_s, true, u"1"_s, u"1"_s}),
    ::blankor::test::TCaseNumber());

TEST_F(PagesToPrintTest, PagesTextOfASelectedDocumentIsStoredWithItsDefinition) {
  frame.FormulDataIndex = 0;
  // Three pages become 1 and 3, then 2 after the paper is turned, which is written as 1,3,s,2.
  frame.OddFirstPrint = true;
  int refreshed = 0;
  frame.OnRefreshVisiblePages = [&] { ++refreshed; };
  frame.ArrangeOrderPages(false);
  EXPECT_EQ(Definition().PagesToPrint(false), u"1,3,s,2"_s);
  EXPECT_EQ(Listed(frame.PagesToPrint()), u"1 3 s2"_s);

  frame.OddFirstPrint = false;
  frame.ArrangeOrderPages(false);  // the user's list stays
  EXPECT_EQ(Definition().PagesToPrint(false), u"1,3,s,2"_s);
  // true builds the list anew over the stored one; as odd pages no longer go first, it is the
  // plain range.
  frame.ArrangeOrderPages(true);
  EXPECT_EQ(Definition().PagesToPrint(false), u"1..3"_s);
  // Each of the three calls refreshes the view, even the one that kept the list as it was.
  EXPECT_EQ(refreshed, 3);

  Definition().SetPagesToPrint(false, u"3,1"_s);
  EXPECT_EQ(Listed(frame.MakePagesToPrint(0, true)), u"3 1"_s);
  // With false the stored text is passed over and the default comes back.
  EXPECT_EQ(Listed(frame.MakePagesToPrint(0, false)), u"1 2 3"_s);
}

TEST_F(PagesToPrintTest, WrittenListKeepsOnlyPagesThatExist) {
  frame.FormulDataIndex = 1;
  // Pages 5 and 4 are beyond the form's three and are left out. The rest are numbered again, so
  // page 3, which came in with place 2, now has place 1.
  frame.SetPagesToPrint(Numbered({5, 1, 3, 4}));
  const TPagesToPrint pages = frame.PagesToPrint();
  EXPECT_EQ(Listed(pages), u"1 3"_s);
  EXPECT_EQ(pages[1].PageSetupIndex, 1);
  EXPECT_TRUE(frame.IsPageToPrint(pages[1]));
  // A page belongs to the list by its own number; page 2 exists in the form but was not chosen.
  EXPECT_FALSE(frame.IsPageToPrint(Numbered({2})[0]));
}

TEST_F(PagesToPrintTest, DamagedPagesTextGivesTheDefaultListAndAMessage) {
  frame.FormulDataIndex = 0;
  // The message quotes the text and names the part of it that is wrong.
  const struct {
    QString damaged;
    QString fault;
  } cases[] = {
      {u"1..2000000000"_s, u"Zakres obejmuje zbyt wiele liczb (najwyżej 65535)."_s},
      {u"-5"_s, u"zakres \"-5\" nie ma pierwszej strony"_s},
      {u"--5"_s, u"zakres \"--5\" nie ma pierwszej strony"_s},
      {u"0,1"_s, u"w \"0\" jest strona 0, a strony liczy się od 1"_s},
      {u"2..00"_s, u"w \"2..00\" jest strona 0, a strony liczy się od 1"_s},
      {u"2,s,-3"_s, u"zakres \"-3\" nie ma pierwszej strony"_s},
      {u"3-"_s, u"zakres \"3-\" nie ma ostatniej strony"_s},
      {u"1,2..,3"_s, u"zakres \"2..\" nie ma ostatniej strony"_s},
      {u"99"_s, u"w \"99\" jest strona 99, a stron jest 3"_s},
      {u"2..5"_s, u"w \"2..5\" jest strona 4, a stron jest 3"_s},
      {u"a"_s, u"w \"a\" są znaki, które nie są numerami stron"_s},
      {u"1,S,2"_s, u"w \"S\" są znaki, które nie są numerami stron"_s},
      {u"1.3"_s, u"w \"1.3\" są znaki, które nie są numerami stron"_s},
      {u"1....3"_s, u"w \"1....3\" są znaki, które nie są numerami stron"_s},
  };
  // One bad part discards the whole text: "2,s,-3" begins with a valid page 2 and still gives 1 2
  // 3. In "2..5" the message names 4, the first page past the end, and the huge range is refused
  // for its size.
  for (const auto& c : cases) {
    QString error;
    const TPagesToPrint pages = frame.TextToPages(c.damaged, &error);
    EXPECT_EQ(Listed(pages), u"1 2 3"_s) << c.damaged.toStdString();
    EXPECT_EQ(error,
              u"Uszkodzony opis stron do wydruku \"%1\" (%2); drukowane są strony "
              "domyślne."_s.arg(c.damaged, c.fault))
        << error.toStdString();
  }
  // This number does not fit in 32 bits; it must end in the same default list and not wrap round
  // to some valid page.
  QString tooLarge;
  EXPECT_EQ(Listed(frame.TextToPages(u"1,99999999999"_s, &tooLarge)), u"1 2 3"_s);
  EXPECT_TRUE(tooLarge.startsWith(u"Uszkodzony opis stron do wydruku \"1,99999999999\""_s))
      << tooLarge.toStdString();
  // The same fault in a stored text has to reach the caller through MakePagesToPrint, not only
  // through TextToPages.
  Definition().SetPagesToPrint(false, u"1..2000000000"_s);
  QString error;
  EXPECT_EQ(Listed(frame.MakePagesToPrint(0, true, &error)), u"1 2 3"_s);
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace blankor::print
