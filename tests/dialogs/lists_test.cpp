/*
 * Checks the filtering, order and marking behind the lists of forms and documents, without opening
 * a window. A search text becomes a key of capitals and digits, and that key narrows the entries
 * together with the section, the off-line flag and the recent history. The forms filter answers
 * with indexes into the offered entries, which the fixture turns back into symbols; the documents
 * filter answers with texts and marks. The fixture builds its catalogue first, then the section
 * tree over it, then the offered entries.
 */
#include <gtest/gtest.h>

#include "core/objects/string_list_intf.h"
#include "dialogs/docs_list.h"
#include "dialogs/forms_list.h"
#include "dialogs/search_key.h"
#include "docview/catalogue_entries.h"
#include "platform/date_time.h"
#include "store/history_list.h"

namespace blankor::dialogs {
namespace {

using namespace Qt::StringLiterals;
using docview::testing_support::Entry;
using docview::testing_support::TCatalogueEntry;

// The key keeps letters and digits, raises them to capitals and drops the rest, so "pit-11 a" and
// "PIT 11A" give the same PIT11A.
TEST(SearchKeyTest, KeepsDigitsLatinAndPolishCapitals) {
  EXPECT_EQ(MakeSearchKey(u"pit-11 a"_s), u"PIT11A"_s);
  EXPECT_EQ(MakeSearchKey(u"Zeznanie łączne (ŻÓŁW)"_s), u"ZEZNANIEŁĄCZNEŻÓŁW"_s);
  EXPECT_EQ(MakeSearchKey(u"-"_s), QString());
  EXPECT_TRUE(MatchesSearchKey(MakeSearchKey(u"pit 11"_s), u"PIT-11 (25)"_s));
  EXPECT_TRUE(MatchesSearchKey(MakeSearchKey(u"łącz"_s), u"Zeznanie ŁĄCZNE"_s));
  // Polish letters are not folded into Latin ones: LACZ is not found in ŁĄCZNE.
  EXPECT_FALSE(MatchesSearchKey(MakeSearchKey(u"lacz"_s), u"Zeznanie ŁĄCZNE"_s));
}

IntfPtr<store::IPelvor_HistoryList> History(const QString& commaText) {
  IntfPtr<store::IPelvor_HistoryList> history(core::New<store::TPelvor_HistoryList>());
  history->SetAsString(commaText);
  return history;
}

class FormsListTest : public ::testing::Test {
 protected:
  FormsListTest() {
    // The positions matter: the entry at 3 is made hidden and the one at 4 not off-line below, and
    // the one at 5 is left out of the offered forms.
    catalogue->forms << Entry(u"PIT-11"_s, u"PIT-11 (25) Informacja"_s, {u"Podatki\\PIT"_s})
                     << Entry(u"PIT-37"_s, u"Zeznanie roczne PIT-37"_s, {u"Podatki\\PIT"_s})
                     << Entry(u"ZL"_s, u"Zeznanie ŁĄCZNE"_s, {u"Podatki"_s})
                     << Entry(u"UKRYTY"_s, u"Moduł ukryty"_s, {u"Podatki"_s})
                     << Entry(u"SIEC"_s, u"Arkusz z sieci"_s, {u"Podatki"_s})
                     << Entry(u"POZA"_s, u"Poza spisem"_s, {u"Podatki"_s});
    static_cast<TCatalogueEntry&>(*catalogue->forms[3]).hidden = true;
    static_cast<TCatalogueEntry&>(*catalogue->forms[4]).offLine = false;
    bool online = false;
    tree = docview::CreateSectionFormsTree(catalogue.get(), online, 46000);
    // The chooser is offered every form but the one outside its list.
    for (int i = 0; i < 5; ++i)
      forms.push_back({catalogue->forms[i], false});
  }

  // An item's index points into forms and is not its row in the result, so the symbols come out in
  // the order of the filtered list.
  QStringList Shown(const docview::TXJQSectionFormsTreeNode* section, TFormsListFilter filter) {
    QStringList symbols;
    for (const TFormsListItem& item : FilterFormsList(forms, section, filter))
      symbols << forms[static_cast<std::size_t>(item.Index)].FParam->GetSymbol();
    return symbols;
  }
  // The path runs from the root to the group "Wszystkie" and on to "Podatki", whose first child is
  // "PIT".
  const docview::TXJQSectionFormsTreeNode* Taxes() const { return tree->GetNodes(0)->GetNodes(0); }

  IntfPtr<docview::testing_support::TCatalogueStandIn> catalogue{
      core::New<docview::testing_support::TCatalogueStandIn>()};
  std::unique_ptr<docview::TXJQSectionFormsTreeNode> tree;
  std::vector<TRFormsList> forms;
};

// A section also lists the forms of its subsections, which is why "Podatki" shows both PIT forms.
// Titles are ordered by language rules, not by character codes: "Zeznanie ŁĄCZNE" comes before
// "Zeznanie roczne", although the code of Ł is higher than that of r.
TEST_F(FormsListTest, SectionSearchOffLineAndRecentNarrowTheList) {
  const IntfPtr<store::IPelvor_HistoryList> recent = History(u"pit-37,ZL"_s);
  // The filter's fields are the search text, the off-line flag and the history, in this order;
  // fields left out do not narrow the list.
  const struct {
    const char* name;
    TFormsListFilter filter;
    QStringList expected;
  } cases[] = {
      {"section, sorted by title, hidden and unlisted left out",
       {},
       {u"SIEC"_s, u"PIT-11"_s, u"ZL"_s, u"PIT-37"_s}},
      {"search by key", {u" pit 11 "_s}, {u"PIT-11"_s}},
      {"Polish letters", {u"łącz"_s}, {u"ZL"_s}},
      {"no key characters shows all", {u"-"_s}, {u"SIEC"_s, u"PIT-11"_s, u"ZL"_s, u"PIT-37"_s}},
      {"off-line only", {{}, true}, {u"PIT-11"_s, u"ZL"_s, u"PIT-37"_s}},
      {"recently opened, letter case aside", {{}, false, recent.get()}, {u"ZL"_s, u"PIT-37"_s}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(Taxes(), c.filter), c.expected) << c.name;
  EXPECT_EQ(Shown(Taxes()->GetNodes(0), {}), (QStringList{u"PIT-11"_s, u"PIT-37"_s}));
}

// Hiding takes effect through the section tree. With no section given the hidden form is listed
// too, at its place by title, while the search and the off-line flag still apply.
TEST_F(FormsListTest, WithoutSectionEveryEntryIsOfferedHiddenIncluded) {
  EXPECT_EQ(Shown(nullptr, {}),
            (QStringList{u"SIEC"_s, u"UKRYTY"_s, u"PIT-11"_s, u"ZL"_s, u"PIT-37"_s}));
  EXPECT_EQ(Shown(nullptr, {u"zeznanie"_s, true}), (QStringList{u"ZL"_s, u"PIT-37"_s}));
}

TEST_F(FormsListTest, RepeatedSymbolKeepsItsFirstEntry) {
  // The repeat lands at index 5 and is marked. The unmarked first entry at index 0 wins all the
  // same, so the mark on a repeat does not count.
  forms.push_back({catalogue->forms[0], true});
  const std::vector<TFormsListItem> items = FilterFormsList(forms, Taxes()->GetNodes(0), {});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Index, 0);
}

// No node gives an empty path. The group names itself, but below it the path starts at the
// section.
TEST_F(FormsListTest, NodePathLeavesTheGroupOut) {
  const docview::TXJQSectionFormsTreeNode* all = tree->GetNodes(0);
  EXPECT_EQ(GetNodePath(nullptr), QString());
  EXPECT_EQ(GetNodePath(all), u"Wszystkie"_s);
  EXPECT_EQ(GetNodePath(Taxes()), u"Podatki"_s);
  EXPECT_EQ(GetNodePath(Taxes()->GetNodes(0)), u"Podatki / PIT"_s);
}

IntfPtr<IStringList> Lines(const QStringList& lines) {
  IntfPtr<core::TStringList_> list(core::New<core::TStringList_>());
  for (const QString& line : lines)
    list->List().Add(line);
  return IntfPtr<IStringList>(list.get());
}

TEST(DocsListTest, SearchRecentAndSelectionShapeTheLists) {
  // The part before the equals sign is the identifier and the rest the caption. D4 has no sign, so
  // it still counts as a document but has an empty caption.
  const TDocLines lines(
      Lines({u"D1=PIT-37 Kowalski 2025"_s, u"D2=VAT-7 styczeń"_s, u"D3=PIT-37 Nowak"_s, u"D4"_s})
          .get());
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines.Caption(3), QString());
  TSelectedDataIDs selection;
  selection.Add(u"D3"_s);
  // Identifiers are compared without regard to letter case, so this adds nothing and the count
  // stays at 2.
  selection.Add(u"d3"_s);
  selection.Add(u"D2"_s);
  EXPECT_EQ(selection.Count(), 2);

  const auto texts = [](const std::vector<TDocsListItem>& items) {
    QStringList shown;
    for (const TDocsListItem& item : items)
      shown << item.Text + (item.Checked ? u" [x]"_s : QString());
    return shown;
  };
  EXPECT_EQ(texts(FilterDocsList(lines, u"pit37"_s, nullptr, selection)),
            (QStringList{u"PIT-37 Kowalski 2025"_s, u"PIT-37 Nowak [x]"_s}));
  const IntfPtr<store::IPelvor_HistoryList> recent = History(u"D2,D4"_s);
  // D4 is in the history and passes with its empty caption, which comes first.
  EXPECT_EQ(texts(FilterDocsList(lines, QString(), recent.get(), selection)),
            (QStringList{QString(), u"VAT-7 styczeń [x]"_s}));
  // The bottom list keeps every checked document whatever the search.
  EXPECT_EQ(texts(CheckedDocsList(lines, selection)),
            (QStringList{u"VAT-7 styczeń [x]"_s, u"PIT-37 Nowak [x]"_s}));
  selection.Remove(u"D2"_s);
  EXPECT_EQ(texts(CheckedDocsList(lines, selection)), QStringList{u"PIT-37 Nowak [x]"_s});
}

TEST(DocsListTest, TitleLineNamesSearchFormsPeriodAndContext) {
  const auto day = [](int y, int m, int d) { return platform::DateToDateTime(QDate(y, m, d)); };
  // The parts join with their own blanks and commas, which the expected texts keep. The number
  // after the period chooses the wording, 1 for creation and 2 for modification. An empty period
  // and the one from FileDocsPeriod print no dates, and a search of blanks counts as none.
  const struct {
    TDocsTitle title;
    QString expected;
  } cases[] = {
      {{u"pit"_s, {u"PIT-37"_s, u"PIT-36"_s}, {day(2025, 3, 1), day(2026, 3, 1)}, 1},
       u"\"pit\" , PIT-37, PIT-36, daty utworzenia od: 01.03.2025 do: 01.03.2026"_s},
      {{{}, {}, {day(2020, 1, 1), day(2021, 1, 1)}, 2},
       u" daty modyfikacji od: 01.01.2020 do: 01.01.2021"_s},
      {{{}, {u"VAT-7"_s}, FileDocsPeriod(), 1}, u"VAT-7,"_s},
      {{u"  "_s, {}, {}, 1, u"Firma A"_s, true}, u" dla: \"Firma A\""_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DocsTitleLine(c.title), c.expected);
}

}  // namespace
}  // namespace blankor::dialogs
