/*
 * Checks how CreateSectionFormsTree spreads a catalogue's forms over four groups under one root,
 * and over nested sections within a group. The fixture tests fill the catalogue through Add, build
 * the tree for a fixed day and compare form symbols and child names node by node. The build also
 * reports through onlineExists, which starts as true so that a false result shows the call has
 * written it.
 */
#include "docview/services/section_forms_tree.h"

#include <gtest/gtest.h>

#include <QDate>

#include "docview/catalogue_entries.h"

namespace blankor::docview::testing_support {
namespace {

using namespace Qt::StringLiterals;

const platform::TDateTime kToday = platform::DateToDateTime(QDate(2026, 3, 15));

// Lists the forms held by this node itself, in their stored order, without going down into its
// children.
QStringList Symbols(const TXJQSectionFormsTreeNode& node) {
  QStringList symbols;
  for (const auto& form : node.Value().FormsParam)
    symbols << form->GetSymbol();
  return symbols;
}

QStringList Children(const TXJQSectionFormsTreeNode& node) {
  QStringList names;
  for (qsizetype i = 0; i < node.NodeCount(); ++i)
    names << node.GetNodes(i)->Value().Section;
  return names;
}

class SectionFormsTreeTest : public ::testing::Test {
 protected:
  std::unique_ptr<TXJQSectionFormsTreeNode> Build() {
    return CreateSectionFormsTree(catalogue.get(), onlineExists, kToday);
  }
  // The list holds pointers to entries, so the returned reference stays usable for setting marks
  // even after more forms are added.
  TCatalogueEntry& Add(const QString& symbol, std::initializer_list<QString> sections = {}) {
    catalogue->forms << Entry(symbol, symbol, sections);
    return static_cast<TCatalogueEntry&>(*catalogue->forms.last());
  }

  IntfPtr<TCatalogueStandIn> catalogue{core::New<TCatalogueStandIn>()};
  bool onlineExists = true;
};

TEST_F(SectionFormsTreeTest, GroupsJudgeFormsByTheirMarksAndEndDates) {
  Add(u"BEZ"_s);
  Add(u"WCZORAJ"_s).dateEnd = kToday - 1;
  Add(u"DZIS"_s).dateEnd = kToday + 0.75;  // the time of day does not matter
  TCatalogueEntry& test = Add(u"TEST"_s);
  test.testVersion = true;
  Add(u"STARY"_s).current = false;

  const auto root = Build();
  EXPECT_EQ(root->Value().Section, u"Formularze"_s);
  ASSERT_EQ(Children(*root),
            (QStringList{u"Wszystkie"_s, u"Najaktualniejsze"_s, u"Nieaktualne"_s, u"Testowe"_s}));
  EXPECT_EQ(Symbols(*root->GetNodes(0)),
            (QStringList{u"BEZ"_s, u"WCZORAJ"_s, u"DZIS"_s, u"TEST"_s, u"STARY"_s}));
  EXPECT_EQ(Symbols(*root->GetNodes(1)), (QStringList{u"BEZ"_s, u"DZIS"_s, u"TEST"_s}));
  // Either reason is enough: WCZORAJ is here by its end date alone, STARY by its cleared mark
  // alone.
  EXPECT_EQ(Symbols(*root->GetNodes(2)), (QStringList{u"WCZORAJ"_s, u"STARY"_s}));
  EXPECT_EQ(Symbols(*root->GetNodes(3)), QStringList{u"TEST"_s});
  EXPECT_TRUE(root->GetNodes(3)->Value().TestVersion);
  EXPECT_FALSE(root->GetNodes(2)->Value().Current);
  // Forms without sections sit at the group nodes only.
  EXPECT_EQ(root->GetNodes(0)->NodeCount(), 0);
  // No form here has offLine switched off, so the flag is cleared; PIT-36 in the next test keeps
  // it true.
  EXPECT_FALSE(onlineExists);
}

TEST_F(SectionFormsTreeTest, SectionsAreSharedNestedAndKeepTheGroupsMarks) {
  Add(u"PIT-37"_s, {u"Podatki\\PIT"_s});
  // A backslash nests PIT under Podatki, while the second section puts the same form under Roczne
  // as well.
  Add(u"PIT-36"_s, {u"Podatki\\PIT"_s, u"Roczne"_s}).offLine = false;
  TCatalogueEntry& twice = Add(u"VAT-7"_s, {u"Podatki"_s, u"Podatki"_s});
  twice.testVersion = true;

  const auto root = Build();
  const TXJQSectionFormsTreeNode& all = *root->GetNodes(0);
  ASSERT_EQ(Children(all), (QStringList{u"Podatki"_s, u"Roczne"_s}));
  const TXJQSectionFormsTreeNode& taxes = *all.GetNodes(0);
  // A parent section also lists the forms of its nested ones, which is how PIT-37 gets here. VAT-7
  // names Podatki twice and is listed twice, as repeats are not merged.
  EXPECT_EQ(Symbols(taxes), (QStringList{u"PIT-37"_s, u"PIT-36"_s, u"VAT-7"_s, u"VAT-7"_s}));
  EXPECT_EQ(Symbols(*taxes.GetNodes(0)), (QStringList{u"PIT-37"_s, u"PIT-36"_s}));
  EXPECT_EQ(Symbols(*all.GetNodes(1)), QStringList{u"PIT-36"_s});
  // Section nodes carry the marks of their group, here Testowe, and not only the group node does.
  const TXJQSectionFormsTreeNode& testTaxes = *root->GetNodes(3)->GetNodes(0);
  EXPECT_TRUE(testTaxes.Value().TestVersion);
  EXPECT_FALSE(testTaxes.Value().Current);
  EXPECT_TRUE(onlineExists);
}

TEST_F(SectionFormsTreeTest, SectionsSortForAPolishReader) {
  const struct {
    std::initializer_list<QString> given;
    QStringList sorted;
  } cases[] = {
      {{u"b"_s, u"A"_s, u"D"_s, u"c"_s}, {u"A"_s, u"b"_s, u"c"_s, u"D"_s}},
      {{u"mak"_s, u"łódź"_s, u"lato"_s, u"Luty"_s}, {u"lato"_s, u"Luty"_s, u"łódź"_s, u"mak"_s}},
      {{u"śląsk"_s, u"sz"_s, u"Sa"_s, u"t"_s}, {u"Sa"_s, u"sz"_s, u"śląsk"_s, u"t"_s}},
      {{u"Żyto"_s, u"zboże"_s, u"źdźbło"_s}, {u"zboże"_s, u"źdźbło"_s, u"Żyto"_s}},
  };
  // One form carries all the sections of a case, so the order of the children comes from sorting
  // alone. Plain code point order would fail: it puts "łódź" after "mak" and "Luty" before "lato".
  for (const auto& c : cases) {
    catalogue->forms.clear();
    Add(u"F"_s, c.given);
    EXPECT_EQ(Children(*Build()->GetNodes(0)), c.sorted);
  }
}

TEST_F(SectionFormsTreeTest, NoCatalogueGivesTheEmptyGroups) {
  // A null catalogue is valid input: the four groups are still created, and the flag is cleared.
  const auto root = CreateSectionFormsTree(nullptr, onlineExists, kToday);
  EXPECT_EQ(root->NodeCount(), 4);
  EXPECT_FALSE(onlineExists);
}

}  // namespace
}  // namespace blankor::docview::testing_support
