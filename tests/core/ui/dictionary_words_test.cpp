/*
 * Checks the plain functions behind word completion: finding the word at the caret, matching it,
 * writing the completion into the text and placing the list. They work on values only, so no
 * widget is needed here. Positions count a line break as two characters.
 */
#include "core/ui/dictionary_words.h"

#include <gtest/gtest.h>

namespace blankor::core {
namespace {

// The flag chooses between the whole line and a single word. With false the delimiters play no
// part, so "ul. Wrocławska" comes back whole despite its space.
const TWordContext kWholeLine{false, platform::CharSet(u" ")};
const TWordContext kWords{true, platform::CharSet(u" ")};

TEST(CurrentWord, IsTheLineOrTheRunBeforeTheCaret) {
  const struct {
    QString text;
    // In "pierwszy\r\ndrugi" the break takes positions 8 and 9, so 10 is the start of the second
    // line, with nothing before the caret, and 13 lies inside "drugi".
    int32_t selStart;
    int32_t selLength;
    const TWordContext& context;
    QString word;
  } cases[] = {
      {QStringLiteral("ul. Wrocławska"), 14, 0, kWholeLine, QStringLiteral("ul. Wrocławska")},
      {QStringLiteral("pierwszy\r\ndrugi"), 10, 0, kWholeLine, QString()},  // start of line 2
      {QStringLiteral("pierwszy\r\ndrugi"), 13, 0, kWholeLine, QStringLiteral("drugi")},
      {QStringLiteral("ul. Wro"), 7, 0, kWords, QStringLiteral("Wro")},
      {QStringLiteral("ul. Wro"), 5, 0, kWords, QStringLiteral("Wro")},  // inside: to the word end
      {QStringLiteral("ul.  "), 5, 0, kWords, QStringLiteral("  ")},     // behind a delimiter
      {QStringLiteral("ul. Wrocław"), 6, 5, kWords, QStringLiteral("Wrocław")},
      {QStringLiteral("Wrocław"), 2, 5, kWords, QStringLiteral("Wrocław")},
      {QStringLiteral("Wro"), 0, 0, kWords, QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CurrentWord(c.text, c.selStart, c.selLength, c.context), c.word)
        << c.text.toStdString() << " at " << c.selStart;
}

// The result is sorted, not in list order: "wronki" comes first in the list but second in the
// answer. An empty prefix matches nothing, although every word starts with it.
TEST(MatchingWords, CaseInsensitivePrefixesInOrder) {
  const QStringList words{QStringLiteral("wronki"), QStringLiteral("Wrocław"),
                          QStringLiteral("Kraków")};
  EXPECT_EQ(MatchingWords(words, QStringLiteral("WRO")),
            (QStringList{QStringLiteral("Wrocław"), QStringLiteral("wronki")}));
  EXPECT_EQ(MatchingWords(words, QStringLiteral("wrocław")),
            QStringList{QStringLiteral("Wrocław")});
  EXPECT_TRUE(MatchingWords(words, QString()).isEmpty());
  EXPECT_TRUE(MatchingWords(words, QStringLiteral("Wrocławek")).isEmpty());
}

TEST(CompleteWord, KeepsTheTypedLettersAndSelectsOrAcceptsTheTail) {
  const TCompletedText offered = CompleteWord(QStringLiteral("wr"), 2, 0, QStringLiteral("wr"),
                                              QStringLiteral("Wrocław"), kWholeLine, false);
  EXPECT_EQ(offered.text, QStringLiteral("wrocław"));
  EXPECT_EQ(offered.selStart, 2);
  EXPECT_EQ(offered.selLength, 5);
  const TCompletedText accepted = CompleteWord(offered.text, 2, 5, QStringLiteral("wr"),
                                               QStringLiteral("Wrocław"), kWholeLine, true);
  EXPECT_EQ(accepted.text, QStringLiteral("wrocław"));
  EXPECT_EQ(accepted.selStart, 7);
  EXPECT_EQ(accepted.selLength, 0);

  // "Jan" and its break take 5 positions and "ul. " 4 more, so the caret behind "wr" is at 11. The
  // tail "ocławska" has 8 letters.
  const TCompletedText second =
      CompleteWord(QStringLiteral("Jan\r\nul. wr\r\n"), 11, 0, QStringLiteral("wr"),
                   QStringLiteral("Wrocławska"), kWords, false);
  EXPECT_EQ(second.text, QStringLiteral("Jan\r\nul. wrocławska\r\n")) << "the final break stays";
  EXPECT_EQ(second.selStart, 11);
  EXPECT_EQ(second.selLength, 8);
}

TEST(PlaceList, BelowAboveOrClippedToTheLargerSide) {
  const struct {
    double top, bottom, height, y, placedHeight;
  } cases[] = {
      {100, 120, 20, 120, 20},  // room below
      {400, 420, 90, 310, 90},  // none below: above
      {60, 80, 90, 80, 70},     // too little both ways, more below
      {90, 110, 100, 0, 88},    // more above: 2 short of the edge
  };
  for (const auto& c : cases) {
    // The space runs from 0 to 150, or to 450 for the case at 400. There only 30 are left below,
    // so the list of 90 goes up to 400 - 90 = 310. At 60 to 80 neither side holds 90, and the 70
    // below beat the 60 above.
    const TListPlace place = PlaceList(c.top, c.bottom, 0, 150 + (c.top > 300 ? 300 : 0), c.height);
    EXPECT_DOUBLE_EQ(place.y, c.y) << c.top;
    EXPECT_DOUBLE_EQ(place.height, c.placedHeight) << c.top;
  }
}

}  // namespace
}  // namespace blankor::core
