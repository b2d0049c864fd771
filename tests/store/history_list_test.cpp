/*
 * Checks a bounded list of texts that keeps its entries in order of use, finds them in any letter
 * case and turns into one comma-separated line and back. Each test fills its own list and compares
 * the order from GetAsString with the answers of Exists, so the two must agree.
 */
#include "store/history_list.h"

#include <gtest/gtest.h>

namespace blankor::store {
namespace {

using namespace Qt::StringLiterals;

// A maxCount of 0 sets no limit: the quoting test below adds four entries and gets all four back.
IntfPtr<TPelvor_HistoryList> History(int32_t maxCount) {
  IntfPtr<TPelvor_HistoryList> list(core::New<TPelvor_HistoryList>());
  list->SetMaxCount(maxCount);
  return list;
}

TEST(HistoryListTest, TheOldestEntryGoesPastTheMaximum) {
  const IntfPtr<TPelvor_HistoryList> list = History(3);
  for (const QString& s : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
    list->Add(s);
  EXPECT_EQ(list->GetAsString(), u"B,C,D"_s);
  EXPECT_FALSE(list->Exists(u"A"_s));
  EXPECT_TRUE(list->Exists(u"b"_s));
}

TEST(HistoryListTest, AnEntryUsedAgainMovesToTheEndWithoutGrowingTheList) {
  const IntfPtr<TPelvor_HistoryList> list = History(3);
  // Adding "a" finds "A", moves it to the end in its first spelling and leaves three entries.
  for (const QString& s : {u"A"_s, u"B"_s, u"C"_s, u"a"_s})
    list->Add(s);
  EXPECT_EQ(list->GetAsString(), u"B,C,A"_s);
  list->Add(u"D"_s);
  EXPECT_EQ(list->GetAsString(), u"C,A,D"_s) << "B was the oldest";
  EXPECT_FALSE(list->Exists(u"B"_s));
}

TEST(HistoryListTest, RemovedEntriesAreGoneFromTheListAndItsLookUp) {
  const IntfPtr<TPelvor_HistoryList> list = History(0);
  list->SetAsString(u"A,B,C"_s);
  list->Remove(u"b"_s);
  list->Remove(u"missing"_s);
  EXPECT_EQ(list->GetAsString(), u"A,C"_s);
  EXPECT_FALSE(list->Exists(u"B"_s));
  EXPECT_TRUE(list->Exists(u"C"_s));
}

TEST(HistoryListTest, TheTextQuotesEntriesWithBlanksCommasOrQuotesAndReadsBack) {
  const IntfPtr<TPelvor_HistoryList> list = History(0);
  for (const QString& s : {u"Druk PIT"_s, u"X"_s, u"a,b"_s, u"\"c\""_s})
    list->Add(s);
  const QString text = list->GetAsString();
  EXPECT_EQ(text, uR"("Druk PIT",X,"a,b","""c""")"_s);
  const IntfPtr<TPelvor_HistoryList> again = History(2);
  again->SetAsString(text);
  EXPECT_EQ(again->GetAsString(), text) << "the maximum is not applied to a stored text";
  EXPECT_TRUE(again->Exists(u"druk pit"_s));
  // The quote before R is never closed, yet R is still read as an entry.
  again->SetAsString(u"P Q,\"R"_s);
  EXPECT_EQ(again->GetAsString(), u"P,Q,R"_s) << "blanks outside quotes separate";
}

}  // namespace
}  // namespace blankor::store
