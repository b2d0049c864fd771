/*
 * Checks TStringList through its public calls: edits, change events, sorting, name=value lines,
 * delimited and plain text, streams and files. Most tests fill a list with SetItems, act on it and
 * compare a UTF-8 copy taken by Items, so a failure prints readable strings. Table-driven tests
 * build a fresh list for each row, which keeps one row's settings out of the next. ExpectRaises
 * compares the whole message as well as the exception type, so changing the wording of a raised
 * error breaks these tests.
 */
#include "platform/string_list.h"

#include <cstdint>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QBuffer>
#include <QTemporaryDir>

namespace blankor::platform {
namespace {

using namespace Qt::StringLiterals;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

Lines Items(const TStringList& list) {
  Lines lines;
  for (qsizetype i = 0; i < list.Count(); ++i)
    lines.push_back(list.Strings(i).toStdString());
  return lines;
}

// Goes through Clear and Add instead of replacing the contents directly, so a sorted list places
// the lines itself and its duplicates rule applies: "c", "a", "b" become a, b, c in a sorted list.
void SetItems(TStringList& list, const Lines& lines) {
  list.Clear();
  for (const std::string& line : lines)
    list.Add(QString::fromStdString(line));
}

std::string Utf8(const QString& s) {
  return s.toStdString();
}

// The pointer is a mere label that no test dereferences. Use a nonzero value, because a string
// without an object answers nullptr and could not be told apart from Tag(0).
void* Tag(intptr_t value) {
  return reinterpret_cast<void*>(value);
}

// Expects `action` to raise `E` with exactly `message`.
template <class E>
void ExpectRaises(const std::function<void()>& action, const QString& message) {
  try {
    action();
    ADD_FAILURE() << "nothing raised, expected " << Utf8(message);
  } catch (const E& e) {
    // An exception of a type not derived from E passes through this handler and fails the test in
    // GoogleTest. A wrong message is a nonfatal failure, so the caller still goes on to check the
    // list's contents.
    EXPECT_EQ(Utf8(e.Message()), Utf8(message));
  }
}

const QString kSortedListError = u"Operation not allowed on sorted list"_s;

TEST(StringList, EditsMoveObjectsWithTheirStrings) {
  TStringList list;
  EXPECT_EQ(list.AddObject(u"a"_s, Tag(1)), 0);
  EXPECT_EQ(list.AddObject(u"b"_s, Tag(2)), 1);
  list.Add(u"c"_s);
  list.Insert(0, u"first"_s);
  list.Insert(list.Count(), u"last"_s);
  EXPECT_EQ(Items(list), (Lines{"first", "a", "b", "c", "last"}));

  // From first, a, b, c, last this gives first, c, b, a, last. The first Move then gives a, first,
  // c, b, last.
  list.Exchange(1, 3);  // a <-> c
  list.Move(3, 0);      // a to the front
  // The target of Move is the place in the finished list: "first" is taken from 1 and ends at 4,
  // the last index of five.
  list.Move(1, 4);      // first to the end
  EXPECT_EQ(Items(list), (Lines{"a", "c", "b", "last", "first"}));
  EXPECT_EQ(list.Objects(0), Tag(1));
  EXPECT_EQ(list.Objects(2), Tag(2));
  EXPECT_EQ(list.Objects(1), nullptr);
  EXPECT_EQ(list.IndexOfObject(Tag(2)), 2);
  EXPECT_EQ(list.IndexOfObject(Tag(7)), -1);

  // The object is set before the text, so the checks below also show that SetStrings leaves the
  // object in place. Both then slide from row 1 to row 0 when row 0 is deleted.
  list.SetObjects(1, Tag(3));
  list.SetStrings(1, u"C"_s);
  list.Delete(0);
  EXPECT_EQ(Items(list), (Lines{"C", "b", "last", "first"}));
  EXPECT_EQ(list.Objects(0), Tag(3));
  EXPECT_EQ(list.IndexOf(u"LAST"_s), 2);
  EXPECT_EQ(list.IndexOf(u"missing"_s), -1);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, AnIndexOutsideTheListRaisesAndChangesNothing) {
  struct Case {
    qsizetype index;
    std::function<void(TStringList&)> action;
  };
  // With three items the valid positions are 0 to 2, but Insert also takes 3, which appends; its
  // upper case therefore uses 4. ValueFromIndex has no -1 row because it answers an empty string
  // there, as NamesAndValues checks.
  const std::vector<Case> cases = {
      {-1, [](TStringList& l) { l.Strings(-1); }},
      {3, [](TStringList& l) { l.Strings(3); }},
      {3, [](TStringList& l) { l.SetStrings(3, u"x"_s); }},
      {-1, [](TStringList& l) { l.Objects(-1); }},
      {3, [](TStringList& l) { l.SetObjects(3, nullptr); }},
      {3, [](TStringList& l) { l.Delete(3); }},
      {4, [](TStringList& l) { l.Insert(4, u"x"_s); }},
      {-1, [](TStringList& l) { l.Insert(-1, u"x"_s); }},
      {3, [](TStringList& l) { l.Exchange(0, 3); }},
      {3, [](TStringList& l) { l.Move(0, 3); }},
      {-1, [](TStringList& l) { l.Move(-1, 0); }},
      {3, [](TStringList& l) { l.Names(3); }},
      {3, [](TStringList& l) { l.ValueFromIndex(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    TStringList list;
    SetItems(list, {"a", "b", "c"});
    // For the calls with two indexes the message has to name the one out of range: Exchange(0, 3)
    // reports 3, and Move(-1, 0) reports -1.
    ExpectRaises<EListError>([&] { c.action(list); },
                             u"List index out of bounds (%1)"_s.arg(c.index));
    EXPECT_EQ(Items(list), (Lines{"a", "b", "c"}));
  }
}

TEST(StringList, OnChangingAndOnChangeRunOncePerChangeOutsideUpdates) {
  TStringList list;
  int changing = 0;
  int changes = 0;
  // The two counters are equal whenever no change is in progress. A second OnChanging before the
  // matching OnChange would find changing one ahead and fail here.
  list.OnChanging = [&] {
    EXPECT_EQ(changing, changes) << "OnChanging twice before one OnChange";
    ++changing;
  };
  list.OnChange = [&] { ++changes; };
  // Resets both counters together, because the handler above compares them; resetting one alone
  // would make the next change fail. The result is the number of OnChange calls made by the
  // action.
  const auto changesOf = [&](const std::function<void()>& action) {
    changing = 0;
    changes = 0;
    action();
    EXPECT_EQ(changing, changes);
    return changes;
  };

  EXPECT_EQ(changesOf([&] { list.Add(u"a"_s); }), 1);
  EXPECT_EQ(changesOf([&] { list.SetObjects(0, Tag(1)); }), 1);
  EXPECT_EQ(changesOf([&] { list.Delete(0); }), 1);
  // The Delete above removed the sole item, so this Clear finds an empty list and must report
  // nothing.
  EXPECT_EQ(changesOf([&] { list.Clear(); }), 0);
  EXPECT_EQ(changesOf([&] { list.SetCommaText(u"a,b,c"_s); }), 1);
  EXPECT_EQ(changesOf([&] { list.SetText(u"x\r\ny\r\n"_s); }), 1);
  EXPECT_EQ(changesOf([&] { list.Move(0, 1); }), 1);
  // Update brackets nest. The inner EndUpdate leaves the outer bracket open, so the count is still
  // 0 there, and the outer EndUpdate reports the three edits as one change.
  EXPECT_EQ(changesOf([&] {
              list.BeginUpdate();
              list.Add(u"1"_s);
              list.BeginUpdate();
              list.Add(u"2"_s);
              list.EndUpdate();
              EXPECT_EQ(changes, 0);
              list.Delete(0);
              list.EndUpdate();
            }),
            1);

  // The list holds x, 1 and 2 here. No duplicates rule has been set yet, so "X" meets the default
  // one, which drops it as equal to "x" without raising either event.
  list.SetSorted(true);
  EXPECT_EQ(changesOf([&] { list.Add(u"X"_s); }), 0);  // ignored duplicate

  // A failing load still closes its update bracket.
  list.SetDuplicates(TDuplicates::dupError);
  // The second "p" raises halfway through the load. Had the bracket stayed open, the Add below
  // would count as nested and report 0 changes instead of 1.
  EXPECT_THROW(list.SetText(u"p\nq\np\n"_s), EStringListError);
  EXPECT_EQ(changesOf([&] { list.Add(u"r"_s); }), 1);
}

TEST(StringListSorted, KeepsTheOrderAndRefusesPositionalEdits) {
  TStringList list;
  SetItems(list, {"delta", "Bravo", "charlie"});
  // Turning sorting on reorders the lines already present. The Adds that follow return the place
  // found for each string: alpha goes to 0, Echo to 4 at the end, and Ca to 2, between Bravo and
  // charlie.
  list.SetSorted(true);
  EXPECT_EQ(Items(list), (Lines{"Bravo", "charlie", "delta"}));
  EXPECT_EQ(list.Add(u"alpha"_s), 0);
  EXPECT_EQ(list.Add(u"Echo"_s), 4);
  EXPECT_EQ(list.Add(u"Ca"_s), 2);

  const Lines before = Items(list);
  // The positions used here and below are valid, so the error comes from the sorted state and not
  // from a range check.
  ExpectRaises<EStringListError>([&] { list.Insert(0, u"zulu"_s); }, kSortedListError);
  ExpectRaises<EStringListError>([&] { list.SetStrings(1, u"zulu"_s); }, kSortedListError);
  ExpectRaises<EStringListError>([&] { list.Move(0, 1); }, kSortedListError);
  ExpectRaises<EStringListError>([&] { list.SetValues(u"n"_s, u"v"_s); }, kSortedListError);
  EXPECT_EQ(Items(list), before);
}

TEST(StringListSorted, DuplicatesRuleDecidesWhatAddDoes) {
  struct Case {
    TDuplicates rule;
    qsizetype expectedIndex;  // -1: raises
    Lines expected;
  };
  // SetItems leaves a, b, c, so "B" meets its equal at index 1. Ignoring it returns the index of
  // the string already there, while accepting it inserts "B" before "b" and returns the new index,
  // which is also 1.
  const std::vector<Case> cases = {
      {TDuplicates::dupIgnore, 1, {"a", "b", "c"}},
      {TDuplicates::dupAccept, 1, {"a", "B", "b", "c"}},
      {TDuplicates::dupError, -1, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule));
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.rule);
    SetItems(list, {"c", "a", "b"});
    // Sorting has put "b" at index 1, so that is the string that gets Tag(1).
    list.SetObjects(1, Tag(1));
    // "B" equals "b" under the default case-insensitive comparison.
    if (c.expectedIndex < 0)
      ExpectRaises<EStringListError>([&] { list.AddObject(u"B"_s, Tag(2)); },
                                     u"String list does not allow duplicates"_s);
    else
      EXPECT_EQ(list.AddObject(u"B"_s, Tag(2)), c.expectedIndex);
    EXPECT_EQ(Items(list), c.expected);
    // IndexOf answers the first of equal strings. With dupAccept that is the new "B" with Tag(2);
    // under the other rules "b" must still hold Tag(1), so a refused string does not leave its
    // object behind.
    EXPECT_EQ(list.Objects(list.IndexOf(u"b"_s)),
              c.rule == TDuplicates::dupAccept ? Tag(2) : Tag(1));
  }

  // The rule only guards sorted lists.
  TStringList unsorted;
  unsorted.SetDuplicates(TDuplicates::dupError);
  SetItems(unsorted, {"a", "a"});
  EXPECT_EQ(unsorted.Count(), 2);
}

TEST(StringListSorted, FindAnswersThePlaceOfAMissingString) {
  TStringList list;
  list.SetSorted(true);
  // Starts at a value Find cannot give as a place, so the 0 below proves that the index is written
  // even when the answer is false.
  qsizetype index = -1;
  EXPECT_FALSE(list.Find(u"a"_s, index));
  EXPECT_EQ(index, 0);

  SetItems(list, {"b", "d", "f"});
  // The index is where the string would have to be inserted: "c" and "bb" both fall between b and
  // d, giving 1, and "g" falls after the last item, giving 3, the count.
  const std::vector<std::pair<QString, qsizetype>> missing = {
      {u"a"_s, 0}, {u"c"_s, 1}, {u"e"_s, 2}, {u"g"_s, 3}, {u"bb"_s, 1}};
  for (const auto& [s, expected] : missing) {
    EXPECT_FALSE(list.Find(s, index)) << Utf8(s);
    EXPECT_EQ(index, expected) << Utf8(s);
  }
  EXPECT_TRUE(list.Find(u"F"_s, index));
  EXPECT_EQ(index, 2);

  // With accepted duplicates Find names the first of equal strings.
  list.SetDuplicates(TDuplicates::dupAccept);
  // Each new equal string goes before the older ones: b, D, d, f after this line, then b, d, D, f
  // after the next. Find must answer 1, not 2.
  list.Add(u"D"_s);
  list.Add(u"d"_s);
  EXPECT_TRUE(list.Find(u"d"_s, index));
  EXPECT_EQ(index, 1);
}

// The parameter is whether the list is sorted. Lookups by text and by name must give the same
// answers in both states; Find is called just for the sorted one.
class StringListCase : public testing::TestWithParam<bool> {};

TEST_P(StringListCase, LookupsIgnoreCaseUnlessCaseSensitive) {
  TStringList list;
  list.SetSorted(GetParam());
  SetItems(list, {"Zażółć=1", "beta=2", "ALFA=3"});

  // The string is read back through the index found, because its position differs between the two
  // runs: 0 in the unsorted list and 2 in the sorted one.
  EXPECT_EQ(Utf8(list.Strings(list.IndexOf(u"zAŻÓŁĆ=1"_s))), "Zażółć=1");
  EXPECT_EQ(Utf8(list.Strings(list.IndexOfName(u"alfa"_s))), "ALFA=3");
  EXPECT_EQ(Utf8(list.Values(u"ZAŻÓŁĆ"_s)), "1");
  qsizetype index = -1;
  if (list.Sorted()) {
    EXPECT_TRUE(list.Find(u"BETA=2"_s, index));
  }

  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(u"zAŻÓŁĆ=1"_s), -1);
  EXPECT_EQ(list.IndexOfName(u"alfa"_s), -1);
  EXPECT_EQ(Utf8(list.Values(u"ZAŻÓŁĆ"_s)), "");
  if (list.Sorted()) {
    EXPECT_FALSE(list.Find(u"BETA=2"_s, index));
  }
  EXPECT_EQ(Utf8(list.Strings(list.IndexOf(u"beta=2"_s))), "beta=2");
  EXPECT_EQ(Utf8(list.Values(u"ALFA"_s)), "3");
}

INSTANTIATE_TEST_SUITE_P(SortedAndUnsorted, StringListCase, testing::Bool());

TEST(StringListSorted, ChangingCaseSensitivitySortsAgain) {
  TStringList list;
  list.SetDuplicates(TDuplicates::dupAccept);
  // Each lower-case letter stands before its upper-case equal, so the first sort must be stable to
  // give a, A, b, B; an unstable one could swap a with A.
  SetItems(list, {"b", "a", "B", "A"});
  list.SetSorted(true);
  EXPECT_EQ(Items(list), (Lines{"a", "A", "b", "B"}));  // equal strings keep their order
  list.SetCaseSensitive(true);
  // Upper-case letters have the lower codes, A and B being 65 and 66 and a and b being 97 and 98.
  // The lookup below must follow this new order to find "a" at 2.
  EXPECT_EQ(Items(list), (Lines{"A", "B", "a", "b"}));  // by code unit
  EXPECT_EQ(list.IndexOf(u"a"_s), 2);
}

TEST(StringList, SortAndCustomSortCarryTheObjects) {
  TStringList list;
  list.AddObject(u"10"_s, Tag(10));
  list.AddObject(u"9"_s, Tag(9));
  list.AddObject(u"100"_s, Tag(100));

  // Orders as text, not as numbers: "10" is a prefix of "100", and both start with 1, which comes
  // before 9.
  list.Sort();
  EXPECT_EQ(Items(list), (Lines{"10", "100", "9"}));
  EXPECT_FALSE(list.Sorted());  // Sort orders once; it does not keep the list sorted

  // The callback gets positions, not strings, so the list has to keep its items in place while
  // comparisons run. A negative result puts the first one ahead: 9 - 10 = -1 places "9" before
  // "10".
  list.CustomSort([](const TStringList& l, qsizetype a, qsizetype b) {
    return l.Strings(a).toInt() - l.Strings(b).toInt();
  });
  EXPECT_EQ(Items(list), (Lines{"9", "10", "100"}));
  EXPECT_EQ(list.Objects(0), Tag(9));
  EXPECT_EQ(list.Objects(2), Tag(100));
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  SetItems(list, {"a=1", "b==2", "plain", "=x", "d="});
  // A line is split at its first separator, so "b==2" has the value "=2". Without a separator both
  // parts are empty, and "=x" has an empty name but still a value.
  const std::vector<std::pair<std::string, std::string>> nameAndValue = {
      {"a", "1"}, {"b", "=2"}, {"", ""}, {"", "x"}, {"d", ""}};
  for (qsizetype i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(Utf8(list.Names(i)), nameAndValue[i].first) << i;
    EXPECT_EQ(Utf8(list.ValueFromIndex(i)), nameAndValue[i].second) << i;
  }
  // Index -1 gives an empty string instead of an error, so the result of an unsuccessful
  // IndexOfName can be passed straight in.
  EXPECT_EQ(Utf8(list.ValueFromIndex(-1)), "");
  EXPECT_EQ(Utf8(list.Values(u"B"_s)), "=2");
  EXPECT_EQ(list.IndexOfName(u"plain"_s), -1);  // no separator, no name
  EXPECT_EQ(Utf8(list.Values(u"missing"_s)), "");

  // SetValues finds the line by name and rewrites it whole, so "a=1" becomes "A=5" with the new
  // spelling. An unknown name is appended. An empty value deletes the line, as for b, and adds
  // nothing for an unknown name; the existing "d=" stays because nobody set it.
  list.SetValues(u"A"_s, u"5"_s);
  list.SetValues(u"e"_s, u"9"_s);
  list.SetValues(u"b"_s, QString());
  list.SetValues(u"missing"_s, QString());
  EXPECT_EQ(Items(list), (Lines{"A=5", "plain", "=x", "d=", "e=9"}));

  // Lines are stored whole and split when asked, so the new separator also applies to old ones:
  // "A=5" has no colon and loses its name, while "k:v=w" splits at the colon and keeps "=" in its
  // value.
  list.SetNameValueSeparator(u':');
  list.Add(u"k:v=w"_s);
  EXPECT_EQ(Utf8(list.Values(u"k"_s)), "v=w");
  EXPECT_EQ(list.IndexOfName(u"A"_s), -1);
  list.SetValues(u"n"_s, u"1"_s);
  EXPECT_EQ(Utf8(list.Strings(list.Count() - 1)), "n:1");
}

TEST(StringListCommaText, QuotesWhatWouldNotReadBack) {
  // A single empty item is written as two quotes, because empty text already stands for an empty
  // list. Blanks, tabs, commas and quotes force quoting, and a quote inside is doubled; a
  // semicolon does not.
  const std::vector<std::pair<Lines, std::string>> cases = {
      {{}, ""},
      {{""}, "\"\""},
      {{"", ""}, ","},
      {{"a", "", "b"}, "a,,b"},
      {{"a", "b c", "d\"e", "f,g", ""}, "a,\"b c\",\"d\"\"e\",\"f,g\","},
      {{"tab\there", "x;y", "zażółć"}, "\"tab\there\",x;y,zażółć"},
  };
  for (const auto& [items, text] : cases) {
    TStringList list;
    SetItems(list, items);
    EXPECT_EQ(Utf8(list.CommaText()), text);
  }
}

TEST(StringListCommaText, ReadsItemsTheWayTheOriginalDid) {
  // A quote counts just at the start of an item: a"b keeps it as a plain character, while in "a"b
  // the closing quote ends the item and b starts another. An unclosed quote runs to the end of the
  // text. The length 7 is given explicitly because a std::string built from the literal alone
  // would stop at the NUL.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"a,b", {"a", "b"}},
      {"  a ,\tb  ", {"a", "b"}},
      {"a b", {"a", "b"}},  // a blank ends an unquoted item
      {"\"a b\",\"c\"\"d\"", {"a b", "c\"d"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {"a, ", {"a"}},  // only a delimiter at the very end adds an empty item
      {",", {"", ""}},
      {"\"\"", {""}},
      {"\"abc", {"abc"}},
      {"\"ab\"\"c", {"ab\"c"}},
      {"\"a\"b,c", {"a", "b", "c"}},
      {"a\"b,c", {"a\"b", "c"}},
      {std::string("a,b\0c,d", 7), {"a", "b"}},  // text ends at NUL
  };
  for (const auto& [text, items] : cases) {
    TStringList list;
    // The old line shows that the load replaces the contents, even when the text is empty.
    list.Add(u"old"_s);
    list.SetCommaText(QString::fromStdString(text));
    EXPECT_EQ(Items(list), items) << text;
  }
}

TEST(StringListCommaText, RoundTripsAnyItems) {
  // Empty items stand at both ends, where a delimiter is easily lost, and the line break inside an
  // item must not split it as it would in SetText.
  const Lines items = {"", " lead", "trail ", "q\"", "\"", "c,d", "plain", "a\r\nb", ""};
  TStringList list;
  SetItems(list, items);
  TStringList copy;
  copy.SetCommaText(list.CommaText());
  EXPECT_EQ(Items(copy), items);
}

TEST(StringListCommaText, AListMayTakeOneOfItsOwnStrings) {
  TStringList list;
  list.Add(QStringLiteral("a,\"b c\",d"));
  // The argument comes from the list being replaced, so SetCommaText must not lose the text when
  // it drops the old items. SetText is held to the same rule below.
  list.SetCommaText(list.Strings(0));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(1), QStringLiteral("b c"));
  list.SetText(list.Strings(2) + QStringLiteral("\r\ne"));
  list.SetText(list.Strings(0));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), QStringLiteral("d"));
}

TEST(StringListDelimitedText, FollowsDelimiterQuoteAndStrictness) {
  TStringList list;
  list.SetDelimiter(u';');
  list.SetQuoteChar(u'\'');
  SetItems(list, {"a b", "c;d", "e'f", "g,h"});
  // Without strictness a blank forces quoting, and so do the chosen delimiter and quote character.
  // The comma is an ordinary character here.
  EXPECT_EQ(Utf8(list.DelimitedText()), "'a b';'c;d';'e''f';g,h");
  // CommaText keeps to its own rules whatever the properties say.
  EXPECT_EQ(Utf8(list.CommaText()), "\"a b\",c;d,e'f,\"g,h\"");

  // With a strict delimiter blanks are plain text: they need no quotes when written and are kept
  // around items when read. The final semicolon still adds an empty item.
  list.SetStrictDelimiter(true);
  EXPECT_EQ(Utf8(list.DelimitedText()), "a b;'c;d';'e''f';g,h");
  list.SetDelimitedText(u" a b; c ;'x;y';"_s);
  EXPECT_EQ(Items(list), (Lines{" a b", " c ", "x;y", ""}));

  // Reading comma text also ignores the list's properties: the blank splits x from y although
  // strictness is on, and the single quotes stay part of the item.
  list.SetCommaText(u"x y,'z'"_s);
  EXPECT_EQ(Items(list), (Lines{"x", "y", "'z'"}));
}

TEST(StringListText, EveryLineEndsWithTheLineBreak) {
  TStringList list;
  EXPECT_EQ(Utf8(list.Text()), "");
  SetItems(list, {"a", "", "b"});
  EXPECT_EQ(Utf8(list.Text()), "a\r\n\r\nb\r\n");
  list.SetLineBreak(u"|"_s);
  EXPECT_EQ(Utf8(list.Text()), "a||b|");
  // Once a line break is set, it alone divides the text, so the CRLF stays inside the second line.
  list.SetText(u"p|q\r\nr|"_s);
  EXPECT_EQ(Items(list), (Lines{"p", "q\r\nr"}));
}

TEST(StringListText, SplitsAtAnyLineBreak) {
  // CR followed by LF is one end, but LF followed by CR is two, so "a\n\rb" has an empty line in
  // the middle. An end at the close of the text finishes the last line and adds no further one.
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb\n\n", {"a", "", "b", ""}},
      {"a\rb\r\rc\r", {"a", "b", "", "c"}},
      {"\r\r", {"", ""}},
      // Control characters other than CR and LF, and characters above 0x8000
      // whose low byte is CR, end no line.
      {"ab\tcdefg\rhi\x0b\x0cjklmn\nopq", {"ab\tcdefg", "hi\x0b\x0cjklmn", "opq"}},
      {"\xe8\x80\x8d\xe8\x80\x8d\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\r\n\xe8\x80\x8a",
       {"\xe8\x80\x8d\xe8\x80\x8d\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4", "\xe8\x80\x8a"}},
  };
  for (const auto& [text, lines] : cases) {
    TStringList list;
    list.SetText(QString::fromStdString(text));
    EXPECT_EQ(Items(list), lines) << text;
    // Text writes CRLF after each line whatever ended it in the source, so splitting that output
    // again must give the same lines.
    TStringList copy;
    copy.SetText(list.Text());
    EXPECT_EQ(Items(copy), lines) << text;
  }
}

// Builds the bytes by hand, so the expected data does not depend on the machine's byte order. No
// mark is added; callers put it in front themselves.
QByteArray Utf16(const QString& text, bool bigEndian) {
  QByteArray bytes;
  for (const QChar c : text) {
    const char high = static_cast<char>(c.unicode() >> 8);
    const char low = static_cast<char>(c.unicode() & 0xFF);
    bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
  }
  return bytes;
}

// Mixes CRLF with a lone LF, so a load has to accept both. kPolishAnsi has CRLF after both lines,
// which lets it serve as input for loading and as the expected result of saving.
const QString kPolishText = u"Zażółć\r\nb\n"_s;
const Lines kPolishLines = {"Zażółć", "b"};
const QByteArray kPolishAnsi("Za\xBF\xF3\xB3\xE6\r\nb\r\n");

TEST(StringListStream, LoadDetectsTheByteOrderMark) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TEncoding encoding;
    Lines lines;
  };
  // Bytes without a mark are read as windows-1250, even when they are UTF-8, which is why that row
  // expects garbled letters. A mark with nothing after it gives no lines but still sets the
  // encoding.
  const std::vector<Case> cases = {
      {"utf-8", "\xEF\xBB\xBF" + kPolishText.toUtf8(), TEncoding::UTF8, kPolishLines},
      {"utf-16le", "\xFF\xFE" + Utf16(kPolishText, false), TEncoding::Unicode, kPolishLines},
      {"utf-16be", "\xFE\xFF" + Utf16(kPolishText, true), TEncoding::BigEndianUnicode,
       kPolishLines},
      {"windows-1250", kPolishAnsi, TEncoding::Ansi, kPolishLines},
      {"utf-8 without mark", kPolishText.toUtf8(), TEncoding::Ansi, {"ZaĹĽĂłĹ‚Ä‡", "b"}},
      {"mark only", "\xEF\xBB\xBF", TEncoding::UTF8, {}},
      {"empty", {}, TEncoding::Ansi, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A Unicode load first, so that the second one has to replace the lines
    // and the encoding.
    TStringList list;
    QBuffer previous;
    // The data has to be set before the buffer is opened, because QBuffer ignores setData while
    // open.
    previous.setData("\xFF\xFE" + Utf16(u"old"_s, false));
    previous.open(QIODevice::ReadOnly);
    list.LoadFromStream(previous);
    ASSERT_EQ(Items(list), (Lines{"old"}));
    QBuffer buffer;
    buffer.setData(c.bytes);
    buffer.open(QIODevice::ReadOnly);
    list.LoadFromStream(buffer);
    EXPECT_EQ(Items(list), c.lines);
    EXPECT_EQ(list.Encoding(), c.encoding);
  }
}

TEST(StringListStream, SaveWritesTheEncodingAndItsMark) {
  struct Case {
    TEncoding encoding;
    bool writeBOM;
    QByteArray bytes;
  };
  const QString crlf = u"Zażółć\r\nb\r\n"_s;
  // Ansi has no mark, so writeBOM changes nothing in its row. The expected text ends both lines
  // with CRLF, as Text does.
  const std::vector<Case> cases = {
      {TEncoding::Ansi, true, kPolishAnsi},
      {TEncoding::UTF8, true, "\xEF\xBB\xBF" + crlf.toUtf8()},
      {TEncoding::UTF8, false, crlf.toUtf8()},
      {TEncoding::Unicode, true, "\xFF\xFE" + Utf16(crlf, false)},
      {TEncoding::BigEndianUnicode, true, "\xFE\xFF" + Utf16(crlf, true)},
      {TEncoding::BigEndianUnicode, false, Utf16(crlf, true)},
  };
  for (const Case& c : cases) {
    // Puts both settings into one number: the last digit is the mark flag and the digits before it
    // are the encoding.
    SCOPED_TRACE(static_cast<int>(c.encoding) * 10 + c.writeBOM);
    TStringList list;
    SetItems(list, kPolishLines);
    list.SetWriteBOM(c.writeBOM);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    list.SaveToStream(buffer, c.encoding);
    EXPECT_EQ(buffer.data(), c.bytes);
  }
}

TEST(StringListStream, LoadReadsFromTheCurrentPositionAndSaveKeepsTheEncoding) {
  QBuffer buffer;
  buffer.setData("skip\xFE\xFF" + Utf16(u"x\r\n"_s, true));
  buffer.open(QIODevice::ReadOnly);
  // Skips the four bytes of "skip", so the mark is found only if the load looks at the current
  // position and does not rewind.
  buffer.seek(4);
  TStringList list;
  list.LoadFromStream(buffer);
  EXPECT_EQ(Items(list), (Lines{"x"}));

  QBuffer out;
  out.open(QIODevice::WriteOnly);
  // No encoding is passed, so the one detected by the load is used, along with its mark.
  list.SaveToStream(out);
  EXPECT_EQ(out.data(), "\xFE\xFF" + Utf16(u"x\r\n"_s, true));
}

TEST(StringListFile, SavesAndLoadsAndNamesTheFileOnFailure) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(u"lista.txt"_s);

  TStringList list;
  SetItems(list, {"Zażółć=1", "b"});
  list.SaveToFile(path, TEncoding::Unicode);
  TStringList loaded;
  loaded.LoadFromFile(path);
  EXPECT_EQ(Items(loaded), Items(list));
  EXPECT_EQ(loaded.Encoding(), TEncoding::Unicode);

  const QString missing = dir.filePath(u"brak.txt"_s);
  try {
    loaded.LoadFromFile(missing);
    ADD_FAILURE() << "loading a missing file raised nothing";
  } catch (const Exception& e) {
    EXPECT_THAT(Utf8(e.Message()), HasSubstr("Cannot open file \"" + Utf8(missing) + "\""));
  }
  // The failed load must leave the earlier lines untouched.
  EXPECT_EQ(Items(loaded), Items(list));

  // SaveToFile is expected to fail here and not to create the missing folders.
  const QString unwritable = dir.filePath(u"no/such/folder.txt"_s);
  try {
    list.SaveToFile(unwritable);
    ADD_FAILURE() << "saving into a missing folder raised nothing";
  } catch (const Exception& e) {
    EXPECT_THAT(Utf8(e.Message()), HasSubstr("Cannot create file \"" + Utf8(unwritable) + "\""));
  }
}

}  // namespace
}  // namespace blankor::platform
