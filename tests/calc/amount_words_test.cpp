/*
 * Checks the Polish words for amounts of money against complete expected strings, so word endings,
 * the sign and the double space before the hundredths all count. A table of cases runs with the
 * currency PLN and no name given for the hundredths. Separate tests cover other currencies and
 * amounts too large for words.
 */
#include "calc/texts/amount_words.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

struct WordsCase {
  platform::Extended amount;
  // With 2 the hundredths are written even when they are zero; with 0 that part is left out.
  uint8_t dec;
  QString words;
};

class AmountWords : public testing::TestWithParam<WordsCase> {};

TEST_P(AmountWords, WritesThePolishWords) {
  EXPECT_EQ(KwotaSlownie(GetParam().amount, GetParam().dec, u"PLN"_s, QString()), GetParam().words);
}

// A thousands group of exactly one takes "tysiąc"; 101 ends in one but takes "tysięcy". 22 takes
// "tysiące" for its final 2, while 12 takes "tysięcy" as a teen.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountWords,
    testing::Values(
        WordsCase{1234.56L, 2,
                  u"jeden tysiąc dwieście trzydzieści cztery zł  pięćdziesiąt sześć gr"_s},
        WordsCase{100, 2, u"sto zł  zero gr"_s}, WordsCase{-5, 0, u"minus pięć zł"_s},
        WordsCase{0, 0, u"zero zł"_s}, WordsCase{13, 0, u"trzynaście zł"_s},
        WordsCase{19.05L, 2, u"dziewiętnaście zł  pięć gr"_s},
        WordsCase{12000000, 0, u"dwanaście milionów zł"_s},
        WordsCase{22000, 0, u"dwadzieścia dwa tysiące zł"_s},
        WordsCase{1000, 0, u"jeden tysiąc zł"_s}, WordsCase{101000, 0, u"sto jeden tysięcy zł"_s},
        WordsCase{12000, 0, u"dwanaście tysięcy zł"_s},
        WordsCase{15000, 0, u"piętnaście tysięcy zł"_s}, WordsCase{5000, 0, u"pięć tysięcy zł"_s},
        // The plural follows the tens and units also after hundreds.
        WordsCase{234000, 0, u"dwieście trzydzieści cztery tysiące zł"_s},
        WordsCase{102000, 0, u"sto dwa tysiące zł"_s},
        WordsCase{212000, 0, u"dwieście dwanaście tysięcy zł"_s},
        WordsCase{1001000, 0, u"jeden milion jeden tysiąc zł"_s},
        WordsCase{2000000, 0, u"dwa miliony zł"_s},
        WordsCase{3000000000.0L, 0, u"trzy miliardy zł"_s},
        WordsCase{
            922337203685477.5807L, 2,
            u"dziewięćset dwadzieścia dwa biliony trzysta trzydzieści siedem miliardów dwieście "
            u"trzy miliony sześćset osiemdziesiąt pięć tysięcy czterysta siedemdziesiąt siedem zł  "
            u"pięćdziesiąt osiem gr"_s}),
    ::blankor::test::TCaseNumber());

TEST(AmountWordsCurrency, OtherCurrenciesUseTheGivenWords) {
  EXPECT_EQ(KwotaSlownie(2.5L, 2, u"EUR"_s, u"ct"_s), u"dwa EUR  pięćdziesiąt ct"_s);
  // A full stop as the currency is attached without the space a name gets, and an empty currency
  // falls back to "zł".
  EXPECT_EQ(KwotaSlownie(3, 0, u"."_s, QString()), u"trzy."_s);
  EXPECT_EQ(KwotaSlownie(7, 0, QString(), QString()), u"siedem zł"_s);
}

// An amount out of range, of either sign, gives an empty string and no partial words.
TEST(AmountWordsCurrency, HugeAmountsGiveNoWords) {
  EXPECT_EQ(KwotaSlownie(1e100L, 2, u"PLN"_s, QString()), QString());
  EXPECT_EQ(KwotaSlownie(-1e120L, 2, u"PLN"_s, QString()), QString());
}

}  // namespace
}  // namespace blankor::calc
