// The income-tax scale and its tax, the contribution rates with their date
// choice, and the PESEL check, alone and as the services give them to a
// module from the document's data streams.
#include <gtest/gtest.h>

#include <QDate>

#include <blankor/pola_formul.h>

#include "calc/fields/date_field.h"
#include "calc/fields/text_field.h"
#include "calc/services/pesel.h"
#include "calc/services/tax_scale.h"
#include "calc/services/zus_rates.h"
#include "document_fixture.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;
using testing_support::TestDocument;
using Status = TPelvor_DataStreamStatus;

// The brackets as published, the tax-reducing amount of the lowest bracket
// laid into the fixed taxes where the year had a fixed one.
const QString kScale2019 =  // 18 % up to 85,528 zł, 32 % above
    u"DOKWOTY_1=85528\r\nKWOTA_1=0\r\nPROC_1=18\r\n"
    u"DOKWOTY_2=0\r\nKWOTA_2=15395.04\r\nPROC_2=32\r\n"_s;
// DOKWOTY is a bracket's upper limit, 0 meaning no limit, KWOTA its fixed tax and PROC its rate on
// the part above the bracket before. The second fixed tax is the tax at the limit: 120000 × 12 % -
// 3600 = 10800.
const QString kScale2022FromJuly =  // 12 % up to 120,000 zł less 3,600 zł, 32 % above
    u"DOKWOTY_1=120000\r\nKWOTA_1=-3600\r\nPROC_1=12\r\n"
    u"DOKWOTY_2=0\r\nKWOTA_2=10800\r\nPROC_2=32\r\n"_s;
// 2014: less 556.02 zł in every bracket; 2020: 17 % up to 85,528 zł, 32 % above.
const QString kScales2014And2020 =
    u"DOKWOTY_1_2014=85528,KWOTA_1_2014=-556.02,PROC_1_2014=18,"
    u"DOKWOTY_2_2014=0,KWOTA_2_2014=14839.02,PROC_2_2014=32,"
    u"DOKWOTY_1_2020=85528,KWOTA_1_2020=0,PROC_1_2020=17,"
    u"DOKWOTY_2_2020=0,KWOTA_2_2020=14539.76,PROC_2_2020=32"_s;

long double Tax(TFormul3TaxScale& scale, uint16_t year, long double base) {
  return scale.Calculate(year, base);
}

TEST(TaxScale, TheBracketsOfTheExampleInLinesAndAsCommaText) {
  // The second text gives the same brackets in reverse order, so neither the order nor the
  // separator matters. For 1500 the tax is 100 + 500 × 20 % = 200; for -500 the first bracket
  // gives -50, which is raised to 0.
  for (const QString& text :
       {u"DOKWOTY_1=1000\r\nKWOTA_1=0\r\nPROC_1=10\r\nDOKWOTY_2=0\r\nKWOTA_2=100\r\nPROC_2=20"_s,
        u"PROC_2=20,KWOTA_2=100,DOKWOTY_2=0,PROC_1=10,KWOTA_1=0,DOKWOTY_1=1000"_s}) {
    IntfPtr<TFormul3TaxScale> scale = core::New<TFormul3TaxScale>();
    scale->SetFormul3TaxScale(2024, text);
    EXPECT_DOUBLE_EQ(Tax(*scale, 2024, 1000), 100) << "a base on a limit is in the next bracket";
    EXPECT_DOUBLE_EQ(Tax(*scale, 2024, 1500), 200);
    EXPECT_DOUBLE_EQ(Tax(*scale, 2024, 500), 50);
    EXPECT_EQ(scale->Status(), Status::tds_ok);
    EXPECT_EQ(Tax(*scale, 2024, -500), 0) << "a negative tax is none";
  }
}

TEST(TaxScale, PublishedScalesOfSeveralYears) {
  IntfPtr<TFormul3TaxScale> scale = core::New<TFormul3TaxScale>();
  scale->SetFormul3TaxScale(2019, kScale2019);
  scale->SetFormul3TaxScale(2022, kScale2022FromJuly);
  // Year 0 goes with a text whose names end in their own year. The years add up in one scale, and
  // only one that was never given, such as 2021, has no data.
  scale->SetFormul3TaxScale(0, kScales2014And2020);
  struct Case {
    uint16_t year;
    long double base;
    long double tax;
  };
  // For 2019, 100000 gives 15395.04 + 14472 × 32 % = 20026.08. For 2022, 20000 gives 2400 - 3600,
  // a negative tax and so 0. The comparison has a tolerance because such decimals have no exact
  // binary form.
  for (const Case& c :
       {Case{2019, 50000, 9000}, Case{2019, 85528, 15395.04L}, Case{2019, 100000, 20026.08L},
        Case{2022, 30000, 0}, Case{2022, 20000, 0}, Case{2022, 60000, 3600},
        Case{2022, 150000, 20400}, Case{2014, 50000, 8443.98L}, Case{2014, 100000, 19470.06L},
        Case{2020, 85528, 14539.76L}, Case{2020, 100000, 19170.80L}}) {
    EXPECT_NEAR(static_cast<double>(Tax(*scale, c.year, c.base)), static_cast<double>(c.tax),
                0.00005)
        << c.year << " " << static_cast<double>(c.base);
    EXPECT_EQ(scale->Status(), Status::tds_ok);
  }
  EXPECT_EQ(Tax(*scale, 2021, 50000), 0);
  EXPECT_EQ(scale->Status(), Status::tds_NoDataForDate);
}

TEST(TaxScale, BracketsThatEndBeforeTheBase) {
  IntfPtr<TFormul3TaxScale> scale = core::New<TFormul3TaxScale>();
  scale->SetFormul3TaxScale(2024, u"DOKWOTY_1=1000,PROC_1=10,DOKWOTY_2=5000,PROC_2=20"_s);
  EXPECT_EQ(Tax(*scale, 2024, 6000), 0);
  EXPECT_EQ(scale->Status(), Status::tds_calculateError) << "no bracket holds the base";

  // Bracket 2 is skipped: a zeroed bracket with no limit and no rate.
  scale->SetFormul3TaxScale(2025, u"DOKWOTY_1=1000,PROC_1=10,DOKWOTY_3=0,PROC_3=50"_s);
  // The 0 comes from bracket 2, not from bracket 3 with its 50 %: with limit 0 it has no upper end
  // and takes every base from 1000 on, at rate 0. That is a result, hence tds_ok.
  EXPECT_EQ(Tax(*scale, 2025, 3000), 0);
  EXPECT_EQ(scale->Status(), Status::tds_ok);

  // Items that name no bracket, a year or a kind of their own set nothing.
  scale->SetFormul3TaxScale(2026, u"PROC=5,PROC_X=5,PROC_0=5,INNE_1=7,PROC_1=x"_s);
  // The year counts as known although no rate was set, so the status tells this 0 apart from the 0
  // of a year without data.
  EXPECT_EQ(Tax(*scale, 2026, 3000), 0);
  EXPECT_EQ(scale->Status(), Status::tds_ok);
}

TEST(TaxScale, ANegativeBracketStopsTheReadingAndKeepsWhatCameBefore) {
  IntfPtr<TFormul3TaxScale> scale = core::New<TFormul3TaxScale>();
  try {
    // The items are read in order, so PROC_1=10 is already stored when PROC_-1 throws.
    scale->SetFormul3TaxScale(2024, u"PROC_1=10,PROC_-1=30,PROC_2=99"_s);
    FAIL() << "a negative bracket is refused";
  } catch (const platform::Exception& error) {
    EXPECT_EQ(error.Message(), u"Przekroczenie zakresu progów podatkowych"_s);
  }
  // Bracket 1 was given no limit, so it holds every base: 1000 × 10 % = 100.
  EXPECT_DOUBLE_EQ(Tax(*scale, 2024, 1000), 100);

  // A later text changes only what it names.
  scale->SetFormul3TaxScale(2024, u"PROC_1=20"_s);
  EXPECT_DOUBLE_EQ(Tax(*scale, 2024, 1000), 200);
}

TEST(ZusRates, TheRateOfTheLatestMonthNotAfterTheRequestedOne) {
  // Each name ends in the year and month from which its rate holds, and 12/ in front limits it to
  // employee 12. StEmer is the whole rate in percent, EmerU the insured person's share of it, also
  // in percent.
  const TZusRates rates(
      u"StEmer_2013_01=19.52,StEmer_2014_07=20.00,EmerU_2013_01=50,"
      u"12/StEmer_2014_07=21,12/EmerU_2013_01=abc"_s);
  const auto rate = [&](uint16_t year, uint16_t month, uint16_t employee = 0) {
    return static_cast<double>(rates.OblSkladkeZUS(0, year, month, TRodzUbezpZUS::uEmerytalne,
                                                   TWynikZUS::procSkl, employee));
  };
  EXPECT_DOUBLE_EQ(rate(2014, 3), 19.52);
  EXPECT_DOUBLE_EQ(rate(2014, 7), 20.00);
  EXPECT_DOUBLE_EQ(rate(2020, 1), 20.00);
  EXPECT_DOUBLE_EQ(rate(2012, 12), 0);
  EXPECT_DOUBLE_EQ(rate(2014, 8, 12), 21) << "the employee's own rate";
  // The employee's own rate begins only in July 2014, so the general one holds in March.
  EXPECT_DOUBLE_EQ(rate(2014, 3, 12), 19.52);
  EXPECT_DOUBLE_EQ(rate(2014, 8, 7), 20.00) << "another employee has the general rate";

  const auto employee = [&](TWynikZUS result, uint16_t lp) {
    return static_cast<double>(
        rates.OblSkladkeZUS(1000, 2013, 5, TRodzUbezpZUS::uEmerytalne, result, lp));
  };
  EXPECT_DOUBLE_EQ(employee(TWynikZUS::procUbezpieczony, 0), 50);
  // 1000 × 19.52 % = 195.20, of which 50 % is 97.60.
  EXPECT_DOUBLE_EQ(employee(TWynikZUS::sklUbezpieczony, 0), 97.6);
  EXPECT_DOUBLE_EQ(employee(TWynikZUS::sklUbezpieczony, 12), 97.6)
      << "an employee's share that is no number gives way to the general one";
  EXPECT_DOUBLE_EQ(employee(TWynikZUS::sklPlatnik, 0), 0) << "no payer's share is listed";
}

TEST(Pesel, NumbersTheirCheckDigitAndBirthDate) {
  struct Case {
    const char16_t* pesel;
    bool valid;
    // Where the digits form no real date the table has an invalid QDate, and the loop expects 1
    // January of year 1 in its place.
    QDate birth;  // invalid: 1 January of year 1
  };
  const Case cases[] = {
      {u"44051401359", true, QDate(1944, 5, 14)},  // weighted sum 101: ends with 9
      {u"44051401358", false, QDate(1944, 5, 14)},
      {u" 75010100006 ", true, QDate(1975, 1, 1)},
      {u"02270803624", true, QDate(2002, 7, 8)},   // month 27: July of the 2000s
      {u"85871200018", true, QDate(1885, 7, 12)},  // month 87: July of the 1800s
      {u"02412900442", true, QDate(2102, 1, 29)},  // month 41: the 2100s
      {u"99133100059", true, QDate()},             // month 13: the 1900s, no such date
      {u"01222900000", false, QDate()},            // 29 February 2001
      {u"4405140135", false, QDate(1944, 5, 14)},
      {u"4405140135a", false, QDate()},
  };
  for (const Case& c : cases) {
    const QString pesel = QString::fromUtf16(c.pesel);
    // The check digit and the date are judged separately: 44051401358 fails the check but still
    // gives its birth date, as does the number that is one digit short.
    EXPECT_EQ(PoprawnyPESEL(pesel), c.valid) << pesel.toStdString();
    const bool digits = !pesel.contains(u'a');
    const platform::TDateTime birth = DataUrodzeniaZPESEL(pesel);
    // Two kinds of failure: a character that is no digit gives 0, while digits that name no
    // calendar day give the first day of year 1.
    if (!digits)
      EXPECT_EQ(birth, 0) << pesel.toStdString();
    else
      EXPECT_EQ(platform::DateTimeToQDate(birth), c.birth.isValid() ? c.birth : QDate(1, 1, 1))
          << pesel.toStdString();
  }
  // The date needs the first six digits, so five are too few and six are enough; more than eleven
  // characters are refused.
  EXPECT_EQ(DataUrodzeniaZPESEL(u"44051"_s), 0);
  EXPECT_EQ(DataUrodzeniaZPESEL(u"440514013591"_s), 0);
  EXPECT_NE(DataUrodzeniaZPESEL(u"440514"_s), 0);

  const platform::TDateTime born = platform::DateToDateTime(QDate(1944, 5, 14));
  // TDateTime counts days, so 0.75 is 18:00 on the birthday itself and still matches, while 1 is
  // the next day. An invalid number matches whatever the date, which leaves one error to report
  // instead of two.
  EXPECT_TRUE(PESELZgodnyZData(u"44051401359"_s, born + 0.75)) << "the time of day does not count";
  EXPECT_FALSE(PESELZgodnyZData(u"44051401359"_s, born + 1));
  EXPECT_TRUE(PESELZgodnyZData(u"44051401358"_s, born + 1))
      << "an invalid number is reported alone";
}

// Each test starts with a fresh document and calls the services through the interface a module
// gets. A tax call leaves its outcome in the settings, 0 for a result and 1 for none, so Result()
// has to be read before the next call. The errors pile up in the document until ErrClear().
class TaxServices : public ::testing::Test {
 protected:
  IPolaFormul& Module() { return d.Doc().PolaFormul(); }
  uint8_t Result() { return d.Settings().resultOblPodDoch; }
  double Tax(long double base, uint16_t year) {
    return static_cast<double>(Module().OblPodDoch(base, year));
  }
  QStringList Errors() {
    QStringList texts;
    for (const TRListaBledow& error : d.Doc().PolaFormul().Errors())
      texts.append(error.text);
    return texts;
  }

  TestDocument d;
};

TEST_F(TaxServices, TheTaxComesFromTheYearsStreamOrFromTheStreamOfAllYears) {
  EXPECT_EQ(Tax(0, 2014), 0);
  EXPECT_EQ(Result(), 0) << "no base, no tax: a result";
  EXPECT_EQ(Tax(50000, 2014), 0);
  EXPECT_EQ(Result(), 1) << "no scale at all";
  EXPECT_EQ(Errors(),
            QStringList{u"Brak skali podatku dochodowego na rok 2014: podatku nie obliczono."_s})
      << "and said, naming the year";

  d.Doc().AddDataStream(u"PL_PITScaleFrom1992"_s, kScales2014And2020);
  d.Doc().AddDataStream(u"PL_PITScale2019"_s, kScale2019);
  EXPECT_NEAR(Tax(50000, 2014), 8443.98, 0.00005);
  EXPECT_EQ(Result(), 0);
  EXPECT_NEAR(Tax(100000, 2019), 20026.08, 0.00005);

  // Years once read are not read again.
  d.Doc().AddDataStream(u"PL_PITScaleFrom1992"_s, u"PROC_1_2014=50"_s);
  // Still 50000 × 18 % - 556.02, although the stream added last names 50 % for 2014.
  EXPECT_NEAR(Tax(50000, 2014), 8443.98, 0.00005);
  EXPECT_EQ(Tax(50000, 2030), 0);
  EXPECT_EQ(Result(), 1) << "neither stream names 2030";
  EXPECT_TRUE(
      Errors().contains(u"Brak skali podatku dochodowego na rok 2030: podatku nie obliczono."_s));
  // A year found missing is looked for again at the next call, so the stream added now is used: 10
  // % of 50000.
  d.Doc().AddDataStream(u"PL_PITScale2030"_s, u"PROC_1=10"_s);
  EXPECT_DOUBLE_EQ(Tax(50000, 2030), 5000);
  EXPECT_EQ(Result(), 0);
}

TEST_F(TaxServices, AScaleStreamLongerThanAHundredThousandCharactersIsReadWhole) {
  QString text = u"PROC_1=10\r\n"_s;
  // UWAGA is no kind the scale knows, so these lines only push the limit and the second rate past
  // 120000 characters. Read whole, 1500 is taxed as 1000 × 10 %, less because bracket 2 gives no
  // fixed tax: only 500 × 20 % = 100 remains.
  while (text.size() < 120000)
    text += u"UWAGA_1=tekst tylko do przeczytania\r\n"_s;
  text += u"DOKWOTY_1=1000\r\nPROC_2=20\r\n"_s;
  d.Doc().AddDataStream(u"PL_PITScale2024"_s, text);
  EXPECT_DOUBLE_EQ(Tax(1500, 2024), 100) << "cut short, the first bracket would hold 1500: 150";
}

// A damaged scale gives no tax, also when valid brackets come before the
// damage.
TEST_F(TaxServices, ANegativeBracketGivesNoTaxAndNoException) {
  // The second scale has a good first bracket that alone would give 100. The scale class keeps
  // such a bracket after its exception; the service must give 0 and result 1 instead. A document
  // for each scale keeps the year from being already read.
  for (const QString& scale : {u"PROC_-1=10"_s, u"PROC_1=10\r\nPROC_-1=20"_s}) {
    TestDocument damaged;
    damaged.Doc().AddDataStream(u"PL_PITScale2024"_s, scale);
    EXPECT_EQ(damaged.Doc().PolaFormul().OblPodDoch(1000, 2024), 0) << scale.toStdString();
    EXPECT_EQ(damaged.Settings().resultOblPodDoch, 1) << scale.toStdString();
  }
}

TEST_F(TaxServices, ContributionsFromTheRatesStream) {
  // Without a stream of rates the contribution is 0, and that finding is not kept for the next
  // call.
  EXPECT_EQ(Module().OblSkladkeZUS(1000, 2014, 3, TRodzUbezpZUS::uEmerytalne,
                                   TWynikZUS::sklUbezpieczony, 0),
            0);
  d.Doc().AddDataStream(u"PL_ZUS"_s, u"StEmer_2013_01=19.52,EmerU_2013_01=50"_s);
  EXPECT_DOUBLE_EQ(static_cast<double>(Module().OblSkladkeZUS(
                       1000, 2014, 3, TRodzUbezpZUS::uEmerytalne, TWynikZUS::sklUbezpieczony, 0)),
                   97.6)
      << "a stream missing at the last call is read at the next";
}

TEST_F(TaxServices, PeselChecksReportThroughTheGivenInterface) {
  IntfPtr<TTekstField> pesel = d.Add<TTekstField>(4);
  IntfPtr<TDataField> birth = d.Add<TDataField>(5);
  d.Doc().PolaFormul().FsprawdzanieBledow = true;
  const auto check = [&](const QString& number, const QString& who, bool required) {
    // Clears the errors of the call before, so that the list returned holds only this one's.
    d.Doc().PolaFormul().ErrClear();
    pesel->SetAsTekst(number);
    Module().SprPESEL(&Module(), 4, 5, reinterpret_cast<const char16_t*>(who.utf16()), required);
    return Errors();
  };
  EXPECT_EQ(check(u"44051401358"_s, u"podatnika"_s, true),
            QStringList{u"W poz.4 numer PESEL podatnika jest nieprawidłowy."_s});
  // The blank at the end of the name does not show in the message, and a missing number is an
  // error only when it is required.
  EXPECT_EQ(check(u""_s, u"małżonka "_s, true),
            QStringList{u"Nie wpisano numeru PESEL małżonka w poz.4."_s});
  EXPECT_TRUE(check(u""_s, u"podatnika"_s, false).isEmpty());
  EXPECT_TRUE(check(u"44051401359"_s, QString(), true).isEmpty()) << "no birth date to compare";

  // One day off the date in the number. Before this the birth date was empty and nothing was
  // compared.
  birth->SetAsData(platform::DateToDateTime(QDate(1944, 5, 15)));
  EXPECT_EQ(check(u"44051401359"_s, QString(), true),
            QStringList{u"Data urodzenia (poz.5) i numer PESEL (poz.4) są niezgodne."_s});
  birth->SetAsData(platform::DateToDateTime(QDate(1944, 5, 14)));
  EXPECT_TRUE(check(u"44051401359"_s, u"podatnika"_s, true).isEmpty());
}

// QueryInterface() returns a counted reference. It is given back at once because the caller gets a
// plain reference, which is valid only while the document lives.
IPolaFormulA& AnsiServices(TestDocument& doc) {
  void* ansi = nullptr;
  doc.Doc().PolaFormul().QueryInterface(IPolaFormulA::IID, &ansi);
  auto* services = static_cast<IPolaFormulA*>(ansi);
  services->_Release();  // the document holds it
  return *services;
}

// The single-byte check reads and reports through the interface it is
// given, in single-byte texts of at most 255 characters.
TEST_F(TaxServices, TheSingleBytePeselCheckReportsThroughTheGivenInterface) {
  // Only this document has the invalid number; d has a valid one. An error among its errors
  // therefore shows that the fields were read through the interface passed in, not through the
  // services the check was called on.
  TestDocument other;
  other.Add<TTekstField>(4)->SetAsTekst(u"44051401358"_s);
  other.Add<TDataField>(5);
  d.Add<TTekstField>(4)->SetAsTekst(u"44051401359"_s);
  const std::string who(300, 'x');
  AnsiServices(d).SprPESEL(&AnsiServices(other), 4, 5, TShortString::From(who), true);
  EXPECT_TRUE(Errors().isEmpty()) << "nothing reaches the services it was called on";
  const std::vector<TRListaBledow>& reported = other.Doc().PolaFormul().Errors();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].text.startsWith(u"W poz.4 numer PESEL xxx"_s));
  // The 300 characters are cut to 255 for the parameter, and the message built around them is cut
  // to 255 again, so its end is lost and only the beginning can be compared.
  EXPECT_EQ(reported[0].text.size(), 255);
}

}  // namespace
}  // namespace blankor::calc
