/*
 * Checks what the document index lists and when opening it rebuilds it from the data files. The
 * fixture saves four documents through data files and opens the index once, so a current index is
 * on disk before a test body runs. Tests that alter index rows do so through a database object and
 * write them with UpdateFiles before an index is opened on them.
 */
#include "store/data_file_index.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/objects/string_list_intf.h"
#include "store/data_file.h"
#include "store_fixture.h"

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;
using test::StoreTest;

QStringList Lines(const IntfPtr<IStringList>& list) {
  QStringList lines;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const OwnedBSTR line(list->GetStrings(i));
    // fromUtf16 copies the characters, so the text outlives `line`.
    lines.append(QString::fromUtf16(line.data(), line.size()));
  }
  return lines;
}

struct TDoc {
  QString form;
  QString id;
  QString area;
  bool child = false;
};

// Documents of two forms saved through their data files: the index as the
// store writes it.
class DataFileIndexTest : public StoreTest {
 protected:
  void SetUp() override {
    const IntfPtr<core::TINIDataBase> db = Open();
    // D4's area "AB" contains the letters of A and B but is neither of them, which shows up a
    // filter that matches parts of a text.
    for (const TDoc& given :
         {TDoc{u"PIT-37"_s, u"D1"_s, u"A"_s}, TDoc{u"VAT-7"_s, u"D2"_s, u"A,B"_s},
          TDoc{u"PIT-37"_s, u"D3"_s, QString(), true}, TDoc{u"VAT-7"_s, u"D4"_s, u"AB"_s}}) {
      // Each pass opens a data file of its own, so D3 and D4 are added to tables that earlier
      // passes wrote.
      IntfPtr<TPelvor_DataFile> file(
          core::New<TPelvor_DataFile>(nullptr, given.form, QString(), db));
      file->SetTitle(u"Tytuł "_s + given.form);
      IntfPtr<IPelvor_DataDoc> doc = file->NewDataDoc(given.id, given.form);
      doc->SetUserCaption(u"Nazwa "_s + given.id);
      doc->SetDataAreaID(given.area);
      doc->SetData(u"dane"_s);
      if (given.child)
        doc->SetParentDataDocsID(u"D1"_s);
      file->Post(false);
    }
    Index(u"*"_s);  // the first opening finds no version and rebuilds
  }

  // An area of "*" lists all documents, a null one those that have no area.
  IntfPtr<TPelvor_DataFileIndex> Index(const QString& area) const {
    return IntfPtr<TPelvor_DataFileIndex>(
        core::New<TPelvor_DataFileIndex>(QString(), area, Open()));
  }
};

TEST_F(DataFileIndexTest, ListsFormsTitlesAndDocumentSymbols) {
  const IntfPtr<TPelvor_DataFileIndex> index = Index(u"*"_s);
  EXPECT_EQ(Lines(index->GetAllFormSymbols()), (QStringList{u"PIT-37"_s, u"VAT-7"_s}));
  EXPECT_EQ(Lines(index->GetAllFormShortTitles()),
            (QStringList{u"PIT-37=Tytuł PIT-37"_s, u"VAT-7=Tytuł VAT-7"_s}));
  EXPECT_EQ(index->GetFormSymbol(u"D4"_s), u"VAT-7"_s);
  EXPECT_EQ(index->GetFormDataArea(u"D2"_s), u"A,B"_s);
  EXPECT_EQ(index->GetFormSymbol(u"brak"_s), QString());
  // Asks whether the document has a parent, not whether it is one: D1 is the parent of D3 and
  // still answers false.
  EXPECT_TRUE(index->ParentsExists(u"D3"_s));
  EXPECT_FALSE(index->ParentsExists(u"D1"_s));
}

struct TListing {
  const char* name;
  QString area;
  QStringList symbols;
  bool skipChildren;
  QStringList expected;
};

class DocsNamesTest : public DataFileIndexTest, public testing::WithParamInterface<TListing> {};

TEST_P(DocsNamesTest, ListsTheDocumentsOfTheAreaAndForms) {
  const TListing& listing = GetParam();
  EXPECT_EQ(
      Lines(Index(listing.area)->GetDocsNames(listing.symbols, 0, 0, 0, listing.skipChildren)),
      listing.expected);
}

// An empty list of symbols means any form. Area A finds D1 and D2, whose list "A,B" holds it, but
// not D4. The names keep to letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Listings, DocsNamesTest,
    testing::Values(
        TListing{"every_area",
                 u"*"_s,
                 {},
                 false,
                 {u"D1=Nazwa D1"_s, u"D2=Nazwa D2"_s, u"D3=Nazwa D3"_s, u"D4=Nazwa D4"_s}},
        TListing{"area_item_of_a_list", u"B"_s, {}, false, {u"D2=Nazwa D2"_s}},
        TListing{
            "area_not_a_part_of_an_item", u"A"_s, {}, false, {u"D1=Nazwa D1"_s, u"D2=Nazwa D2"_s}},
        TListing{"no_area", QString(), {}, false, {u"D3=Nazwa D3"_s}},
        TListing{"forms_in_any_case",
                 u"*"_s,
                 {u"pit-37"_s},
                 false,
                 {u"D1=Nazwa D1"_s, u"D3=Nazwa D3"_s}},
        TListing{"top_level_only", u"*"_s, {u"PIT-37"_s}, true, {u"D1=Nazwa D1"_s}}),
    [](const testing::TestParamInfo<TListing>& info) { return info.param.name; });

TEST_F(DataFileIndexTest, DatesSelectByTheirKind) {
  const IntfPtr<core::TINIDataBase> db = Open();
  db->DeleteKey(kDataFileIndexTable, u"ModificationDates"_s, u"D2"_s);
  db->WriteDateTime(kDataFileIndexTable, u"CreationDates"_s, u"D4"_s, 40000);
  ASSERT_TRUE(db->UpdateFiles());
  const IntfPtr<TPelvor_DataFileIndex> index = Index(u"*"_s);
  // After the forms come the lower bound, the upper bound and the kind of date. Kind 2 reads the
  // modification dates; the upper bound 0 leaves that end open.
  EXPECT_EQ(Lines(index->GetDocsNames({}, 1, 0, 2, false)),
            (QStringList{u"D1=Nazwa D1"_s, u"D3=Nazwa D3"_s, u"D4=Nazwa D4"_s}))
      << "a document without a modification date goes";
  // Kind 1 reads the creation dates: D4 at 40000 lies below 40001, while the others were created
  // when SetUp ran.
  EXPECT_EQ(Lines(index->GetDocsNames({}, 0, 40001, 1, false)), QStringList{u"D4=Nazwa D4"_s});
  EXPECT_EQ(Lines(index->GetDocsNames({u"VAT-7"_s}, 40001, 0, 1, false)),
            QStringList{u"D2=Nazwa D2"_s});
}

TEST_F(DataFileIndexTest, AnOlderIndexIsRebuiltAndRepairDropsDocumentsThatAreGone) {
  {
    const IntfPtr<core::TINIDataBase> db = Open();
    // The table still holds "Nazwa D1", so this name survives an opening only if the index was not
    // rebuilt.
    db->WriteString(kDataFileIndexTable, u"Names"_s, u"D1"_s, u"ręcznie zmieniona"_s);
    ASSERT_TRUE(db->UpdateFiles());
  }
  EXPECT_EQ(Index(u"*"_s)->GetDocsNames({}, 0, 0, 0, false)->Count(), 4);
  EXPECT_EQ(Lines(Index(u"A"_s)->GetDocsNames({}, 0, 0, 0, false)).first(),
            u"D1=ręcznie zmieniona"_s)
      << "an index of the current version is not rebuilt";

  ASSERT_TRUE(QFile::remove(Path(u"D_VAT-7.dta"_s)));
  {
    const IntfPtr<core::TINIDataBase> db = Open();
    // A version other than the current 6 makes the next opening rebuild. With the table of VAT-7
    // gone, D2 and D4 drop out, and D1 gets its name back from its own table.
    db->WriteInteger(kDataFileIndexTable, u"Params"_s, u"Version"_s, 5);
    ASSERT_TRUE(db->UpdateFiles());
  }
  const IntfPtr<TPelvor_DataFileIndex> index = Index(u"*"_s);
  EXPECT_EQ(Lines(index->GetDocsNames({}, 0, 0, 0, false)),
            (QStringList{u"D1=Nazwa D1"_s, u"D3=Nazwa D3"_s}));
  EXPECT_EQ(Lines(index->GetAllFormSymbols()), QStringList{u"PIT-37"_s});
  EXPECT_EQ(index->GetFormSymbol(u"D2"_s), QString());
  EXPECT_EQ(Open()->ReadInteger(kDataFileIndexTable, u"Params"_s, u"Version"_s, 0), 6);
}

// Runs on StoreTest itself, so the fixture's SetUp has not already made an index.
TEST_F(StoreTest, AMissingIndexListsNothingAndIsMadeAtOpening) {
  const IntfPtr<TPelvor_DataFileIndex> index(
      core::New<TPelvor_DataFileIndex>(QString(), u"*"_s, Open()));
  EXPECT_EQ(index->GetDocsNames({}, 0, 0, 0, false)->Count(), 0);
  EXPECT_TRUE(QFile::exists(Path(kDataFileIndexTable)));
}

}  // namespace
}  // namespace blankor::store
