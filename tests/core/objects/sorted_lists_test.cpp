/*
 * Exercises an integer list, a pointer list whose order comes from a replaceable comparison, and a
 * set of 16-bit values. The lists keep their order by choosing the place at insertion, and Find
 * relies on that order. Switching the sorted flag moves nothing that is already stored; Sort has
 * to be called for that. The pointer list holds bare addresses, so the tests declare the
 * pointed-to objects before the list and keep them alive as long as it.
 */
#include "core/objects/sorted_lists.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include <blankor/intf_ptr.h>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

// Copies the list out by index, so that a comparison shows the stored order as it is, even while
// the list is out of order.
QList<int32_t> ItemsOf(const TIntegerList& list) {
  QList<int32_t> items;
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Items(i));
  return items;
}

// The indices are what the array form of Add returns, one per offered value, and the items are
// what the list holds afterwards.
struct DuplicatesCase {
  TDuplicates duplicates;
  QList<qsizetype> indices;
  QList<int32_t> items;
};

TEST(IntegerList, DuplicateRulesDecideAboutAnEqualItem) {
  // Offering 5, 3, 5 puts 5 at 0, then 3 before it at 0, which moves the 5 to 1. The second 5 is
  // then inserted at 1 or, when ignored, reported as -1. An index is thus the place at the moment
  // of that insertion and can be out of date once later values go in.
  const DuplicatesCase cases[] = {
      {TDuplicates::dupAccept, {0, 0, 1}, {3, 5, 5}},
      {TDuplicates::dupIgnore, {0, 0, -1}, {3, 5}},
  };
  for (const DuplicatesCase& c : cases) {
    TIntegerList list;
    list.SetDuplicates(c.duplicates);
    EXPECT_EQ(list.Add(std::array{5, 3, 5}), c.indices);
    EXPECT_EQ(ItemsOf(list), c.items);
    qsizetype index = -1;
    EXPECT_TRUE(list.Find(5, index));
    // Holds under both rules: in 3, 5, 5 it is the first of the equal items, in 3, 5 the only one.
    EXPECT_EQ(index, 1);
  }
}

TEST(IntegerList, DupErrorRefusesAnEqualItemAndKeepsTheList) {
  TIntegerList list;
  list.SetDuplicates(TDuplicates::dupError);
  list.Add(std::array{5, 3});
  try {
    list.Add(5);
    // FAIL returns from the test, so a missing exception cannot slip past the catch unnoticed.
    FAIL() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Powtórzony element listy."));
  }
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{3, 5}));
}

TEST(IntegerList, FindGivesTheFirstOfEqualItemsOrTheInsertionPoint) {
  TIntegerList list;
  // Stored as -4, 1, 7, 7, 7, 9. The first 7 is at 2, an 8 would go in before the 9 at 5, -10
  // before everything at 0, and 100 at 6, which equals Count() and so is a place to insert but not
  // a readable index.
  list.Add(std::array{7, 1, 7, 7, -4, 9});
  qsizetype index = -1;
  EXPECT_TRUE(list.Find(7, index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(list.Find(8, index));
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(list.Find(-10, index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(list.Find(100, index));
  EXPECT_EQ(index, 6);
}

TEST(IntegerList, UnsortedListAppendsAndFindMayMissUntilSorted) {
  TIntegerList list;
  list.SetSorted(false);
  list.Add(std::array{5, 3, 4});
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{5, 3, 4}));
  qsizetype index = -1;
  EXPECT_TRUE(list.Find(4, index));
  EXPECT_EQ(index, 2);

  // The flag alone leaves 5, 3, 4 in place. A search that trusts the order meets 3 in the middle,
  // turns right and never sees the 5 at index 0, so Find misses until Sort has run.
  list.SetSorted(true);
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{5, 3, 4}));
  EXPECT_FALSE(list.Find(5));
  list.Sort();
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{3, 4, 5}));
  EXPECT_TRUE(list.Find(5, index));
  EXPECT_EQ(index, 2);
}

TEST(IntegerList, SortOrdersSignedValuesWithManyRepeats) {
  std::vector<int32_t> values(5000);
  // The fixed seed repeats the same input on every run. Only 601 different values are possible for
  // 5000 draws, which forces long runs of equal items.
  std::mt19937 random(17);
  std::uniform_int_distribution<int32_t> pick(-300, 300);
  std::generate(values.begin(), values.end(), [&] { return pick(random); });
  // With both extremes present, a comparison by 32-bit subtraction would overflow and misplace
  // them.
  values.push_back(INT32_MIN);
  values.push_back(INT32_MAX);
  TIntegerList list;
  // Sorting is off so that Add only appends and the work is left to Sort.
  list.SetSorted(false);
  list.Add(values);
  list.Sort();
  std::sort(values.begin(), values.end());
  EXPECT_EQ(ItemsOf(list), QList<int32_t>(values.begin(), values.end()));
}

TEST(IntegerList, ItemsAreOverwrittenInPlaceAndCheckTheirIndex) {
  TIntegerList list;
  list.Add(std::array{1, 2, 3});
  // Overwriting neither moves the item nor sorts again, so the list now reads 9, 2, 3 although its
  // sorted flag is on. A caller who needs Find afterwards has to call Sort.
  list.SetItems(0, 9);
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{9, 2, 3}));
  list.SetItems(2, -1);
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{9, 2, -1}));
  EXPECT_THROW(list.Items(3), platform::EListError);
  EXPECT_THROW(list.SetItems(-1, 0), platform::EListError);
  EXPECT_THROW(list.SetItems(3, 0), platform::EListError);
  EXPECT_EQ(list.Count(), 3);
}

TEST(IntegerList, CommaText) {
  TIntegerList list;
  EXPECT_EQ(list.CommaText(), QString());
  list.SetCommaText(QStringLiteral("7"));
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{7}));
  // Setting the text replaces the old content, so the 7 is gone. Quotes and a leading space are
  // accepted around a number, and the text read back is in list order without them.
  list.SetCommaText(QStringLiteral("12,-3,\"5\", 0"));
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{-3, 0, 5, 12}));
  EXPECT_EQ(list.CommaText(), QStringLiteral("-3,0,5,12"));
  list.SetCommaText(QString());
  EXPECT_EQ(list.Count(), 0);
}

TEST(IntegerList, CommaTextStopsAtAPartThatIsNotAnInteger) {
  TIntegerList list;
  list.Add(40);
  // The old content is dropped first and the parts then go in one by one: 40 is gone, 2 and 1 are
  // in when x raises, and 3 is not reached. Nothing is rolled back, so a caller who catches the
  // error holds a partly filled list.
  EXPECT_THROW(list.SetCommaText(QStringLiteral("2,1,x,3")), platform::EConvertError);
  EXPECT_EQ(ItemsOf(list), (QList<int32_t>{1, 2}));
  EXPECT_THROW(list.SetCommaText(QStringLiteral("1.5")), platform::EConvertError);
}

// Items whose order is their key alone, so that equal items can be told apart.
struct Keyed {
  int key;
};

// Returns the difference of the keys, so they must lie close enough for it to fit an int; the keys
// here run from 1 to 5.
int32_t CompareKeys(const void* a, const void* b) {
  return static_cast<const Keyed*>(a)->key - static_cast<const Keyed*>(b)->key;
}

TEST(SortedList, EqualItemGoesBeforeItsEqualsAndRemoveTakesTheFirst) {
  Keyed first{1}, second{1}, other{2}, probe{1}, missing{5};
  TSortedList list;
  list.SetCompareProc(CompareKeys);
  list.Add(&other);
  list.Add(&first);
  EXPECT_EQ(list.Add(&second), 0);
  EXPECT_EQ(list.Items(0), &second);
  EXPECT_EQ(list.Items(1), &first);

  // The probe was never added. It matches through CompareKeys by its key 1 and takes out the
  // second item at 0, leaving the first.
  EXPECT_EQ(list.Remove(&probe), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0), &first);
  EXPECT_EQ(list.Remove(&missing), -1);
}

TEST(SortedList, UnsortedListLooksForTheSamePointer) {
  Keyed first{1}, twin{1};
  TSortedList list;
  list.SetCompareProc(CompareKeys);
  // With sorting off, items are matched by address and not through CompareKeys, so the twin with
  // the same key is not found. The same pointer may be held twice, and Remove takes out one of the
  // two.
  list.SetSorted(false);
  list.Add(&first);
  list.Add(&first);
  EXPECT_FALSE(list.Find(&twin));
  EXPECT_EQ(list.Remove(&twin), -1);
  EXPECT_EQ(list.Remove(&first), 0);
  EXPECT_EQ(list.Count(), 1);
}

TEST(SortedList, WithoutCompareFunctionPointerValuesAreCompared) {
  // Addresses within one array rise with the index, so the expected order is known without knowing
  // the addresses.
  std::array<int, 3> slots{};
  TSortedList list;
  list.Add(&slots[2]);
  list.Add(&slots[0]);
  list.Add(&slots[1]);
  EXPECT_EQ(list.Items(0), &slots[0]);
  EXPECT_EQ(list.Items(2), &slots[2]);
  EXPECT_EQ(list.Compare(&slots[1], &slots[1]), 0);
}

// A derived list whose Compare contradicts itself must still sort in bounds.
class ContradictingList : public TSortedList {
 public:
  int32_t Compare(const void*, const void*) const override { return -1; }
};

TEST(SortedList, SortWithContradictingCompareKeepsEveryItem) {
  std::array<int, 50> slots{};
  ContradictingList list;
  list.SetSorted(false);
  for (int& slot : slots)
    list.Add(&slot);
  list.Sort();
  // No particular order can be expected here. A count of 50 together with every slot being found
  // shows that no pointer was lost or doubled.
  ASSERT_EQ(list.Count(), 50);
  for (const int& slot : slots)
    EXPECT_GE(list.IndexOf(&slot), 0);
}

TEST(SetOfWord, AddsEachValueOnceAndListsThemInOrder) {
  TSetOfWord* set = New<TSetOfWord>();
  // The smart pointer keeps the object alive; the raw pointer beside it reaches the class's own
  // methods and may be used only while this one lives.
  IntfPtr<ISetOfWord> held(set);
  held->SetTo(3);
  held->SetTo(3);
  EXPECT_EQ(set->Count(), 1u);
  EXPECT_TRUE(held->InSet(3));
  EXPECT_FALSE(held->InSet(4));
  EXPECT_FALSE(held->InSet(200));

  // SetTo adds to the members and does not replace them: the 3 stays, and the repeated 9 counts
  // once, giving four.
  set->SetTo(std::array<uint16_t, 4>{20, 9, 65535, 9});
  EXPECT_EQ(set->Count(), 4u);
  EXPECT_EQ(set->AsWordArray(), (QList<uint16_t>{3, 9, 20, 65535}));

  held->Clear();
  EXPECT_EQ(set->Count(), 0u);
  EXPECT_TRUE(set->AsWordArray().isEmpty());
  EXPECT_FALSE(held->InSet(3));
  set->SetTo(uint16_t{200});
  EXPECT_EQ(set->AsWordArray(), (QList<uint16_t>{200}));
}

TEST(SetOfWord, InSetOfSeveralValuesByMode) {
  IntfPtr<TSetOfWord> set(New<TSetOfWord>());
  set->SetTo(std::array<uint16_t, 2>{3, 500});
  struct Case {
    std::vector<uint16_t> values;
    uint8_t mode;
    bool expected;
  };
  // The set is 3 and 500. Of no values, all are members but not any one, hence true and false for
  // the empty lists. A mode that is neither constant gives false even for a member.
  const Case cases[] = {
      {{}, TSetOfWord::AllInSet, true},
      {{}, TSetOfWord::AnyInSet, false},
      {{3, 500}, TSetOfWord::AllInSet, true},
      {{3, 4}, TSetOfWord::AllInSet, false},
      {{4, 500}, TSetOfWord::AnyInSet, true},
      {{4, 9000}, TSetOfWord::AnyInSet, false},
      {{3}, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(set->InSet(c.values, c.mode), c.expected) << int(c.mode) << " " << c.values.size();
}

TEST(SetOfWord, HoldsEveryWordValue) {
  IntfPtr<TSetOfWord> set(New<TSetOfWord>());
  // The counter is tested before it is lowered, so the body sees 65535 down to 0 and values arrive
  // in reverse order. It needs more than 16 bits, as does Count(), because 65536 does not fit in a
  // word.
  for (uint32_t i = 65536; i-- > 0;)
    set->SetTo(static_cast<uint16_t>(i));
  EXPECT_EQ(set->Count(), 65536u);
  const QList<uint16_t> members = set->AsWordArray();
  ASSERT_EQ(members.size(), 65536);
  EXPECT_EQ(members.front(), 0);
  EXPECT_EQ(members.back(), 65535);
}

}  // namespace
}  // namespace blankor::core
