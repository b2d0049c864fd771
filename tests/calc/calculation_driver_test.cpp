// The calculation driver over a module whose calculation procedure the test
// writes: commands the module queues and failures of the module.
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <QFileInfo>

#include <blankor/global_block.h>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/number_field.h"
#include "modules/fixture_modules.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

// What the module does for each field it is asked to calculate, and the
// number of the changed field it was given with it.
std::function<void(uint16_t, IPolaFormulInt&)> calculation;
uint16_t changedField = 0;

void ScriptedCalculation(uint16_t nrPola, uint16_t nrPolaZmienianego, IInterface* services) {
  changedField = nrPolaZmienianego;
  calculation(nrPola, *static_cast<IPolaFormulInt*>(static_cast<IPolaFormul*>(services)));
}

class CalculationDriver : public ::testing::Test {
 protected:
  CalculationDriver() {
    log.Answer(211, reinterpret_cast<intptr_t>(&ScriptedCalculation));
    module->SetLibFileName(QString::fromUtf8(FIXTURE_MODULE_WIDE));
    module->SetActive(true);
    doc->SetFormul3DLL(module.get());
    for (uint16_t number : {1, 2, 3})
      Add(number);
  }
  ~CalculationDriver() override {
    doc = nullptr;
    module->SetActive(false);
    calculation = nullptr;
  }

  template <class Kind = TKwotaField>
  Kind& Add(uint16_t number) {
    IntfPtr<Kind> field(core::New<Kind>(doc.get()));
    field->SetnrPola(number);
    doc->AddField(field.get());
    return *field;
  }
  TFormul3Field& Field(uint16_t number) {
    return *doc->PolaFormul().FieldBySymbol(QString::number(number));
  }

  modules::fixtures::FixtureLog log{FIXTURE_MODULE_WIDE};
  IntfPtr<modules::TFormul3DLL> module{core::New<modules::TFormul3DLL>()};
  IntfPtr<TFormul3Fields> doc{core::New<TFormul3Fields>()};
};

TEST_F(CalculationDriver, ResultsFollowTheQueueAndChecksReachTheirFields) {
  calculation = [](uint16_t nrPola, IPolaFormulInt& s) {
    if (nrPola == 2)
      s.Set_WynikKwota(s.GetKwota(1) * 2);
    if (nrPola == 3)
      s.Set_WynikKwota(s.GetKwota(2) + 1);
    if (nrPola == 1 && s.Get_CzyTest() && s.GetKwota(1) > 10)
      s.Set_Blad1(u"Za dużo.");
  };
  Field(1).SetAsKwota(20);
  doc->Calculate(&Field(1), false, false, false, false);
  EXPECT_EQ(Field(2).AsKwota(), 40);
  EXPECT_EQ(Field(3).AsKwota(), 41);
  ASSERT_EQ(Field(1).ErrorCount(), 1);
  EXPECT_EQ(Field(1).GetErrors(0)->Text(), u"Za dużo."_s);

  Field(1).SetAsKwota(5);
  doc->Calculate(&Field(1), false, false, false, false);
  EXPECT_EQ(Field(3).AsKwota(), 11);
  EXPECT_EQ(Field(1).ErrorCount(), 0) << "the next run clears what the last one found";
}

// Whatever level the module had set, its failure leaves an error and no run
// is left marked as running.
TEST_F(CalculationDriver, AModuleFailureAlwaysLeavesAnError) {
  int runs = 0;
  calculation = [&](uint16_t nrPola, IPolaFormulInt&) {
    if (nrPola == 2 && runs++ == 0)
      throw std::runtime_error("module fault");
  };
  doc->Calculate(nullptr, false, false, false, false);
  ASSERT_GE(doc->ErrorCount(), 1);
  EXPECT_EQ(doc->GetErrors(0)->Text(), u"Wystąpił nieznany błąd w obliczeniach!"_s);
  EXPECT_EQ(doc->GetErrors(0)->Range(), TPelvor_ErrorRange::er_High);
  EXPECT_FALSE(doc->TrwajaObliczenia());

  doc->Calculate(nullptr, false, false, false, false);
  EXPECT_EQ(doc->ErrorCount(), 0) << "a sound run afterwards leaves none";
}

// A field to be calculated as if typed is taken off the list once handled,
// so the command after it still runs.
TEST_F(CalculationDriver, ACommandAsSenderDoesNotBlockTheCommandsAfterIt) {
  int secondRuns = 0;
  bool queued = false;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) {
    if (nrPola == 2 && !s.Get_CzyTest())
      ++secondRuns;
    if (nrPola == 3 && !s.Get_CzyTest() && !queued) {
      queued = true;
      s.ObliczajPolaJakoSender(3, 3);
      s.ObliczajPola(1, 2);
    }
  };
  doc->Calculate(nullptr, false, true, false, false);
  EXPECT_EQ(secondRuns, 2) << "once in the queue, once for the range after 1 up to 2";
  EXPECT_TRUE(doc->PolaFormul().ListaRozkazow().empty());
}

TEST_F(CalculationDriver, ARangeCommandRecalculatesAfterItsFirstFieldUpToItsLast) {
  std::vector<uint16_t> calculated;
  bool queued = false;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) {
    if (s.Get_CzyTest() || nrPola == 0)
      return;
    calculated.push_back(nrPola);
    if (nrPola == 3 && !queued) {
      queued = true;
      s.ObliczajPola(1, 3);
      s.ObliczajPola(2, 2);
    }
  };
  doc->Calculate(nullptr, false, false, false, false);
  EXPECT_EQ(calculated, (std::vector<uint16_t>{1, 2, 3, 2, 3})) << "the two ranges run together";
}

// A block of the module's wide text, which the program frees.
intptr_t WideBlock(std::u16string_view text) {
  const HGLOBAL block = GlobalAlloc((text.size() + 1) * sizeof(char16_t));
  std::copy(text.begin(), text.end(), static_cast<char16_t*>(GlobalLock(block)));
  return reinterpret_cast<intptr_t>(block);
}

// Fields 2 and 3 follow field 7 of the related document "ZAL"; without
// strict dependencies the run goes on from the first of them to the end.
TEST_F(CalculationDriver, AChangeInARelatedDocumentRecalculatesTheFieldsThatFollowIt) {
  Add(4);
  log.Answer(84, WideBlock(u"2-3=ZAL.7\r\n5=.7\r\n6=ZAL7"));
  log.Answer(115, 0);  // not strict
  std::vector<uint16_t> calculated;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) {
    if (!s.Get_CzyTest() && nrPola != 0)
      calculated.push_back(nrPola);
  };
  doc->Calculate(nullptr, false, false, false, false);
  calculated.clear();

  doc->RememberDependentFields(u"zal"_s, false, false, false, 7);
  EXPECT_EQ(doc->PolaDoPrzeliczenia(), (std::set<uint16_t>{0, 2, 3}));
  doc->RecalculatePending(false, 0);
  EXPECT_EQ(calculated, (std::vector<uint16_t>{2, 3, 4}));
  EXPECT_TRUE(doc->PolaDoPrzeliczenia().empty());

  doc->RememberDependentFields(doc->GetAlias(), false, false, false, 7);
  doc->RememberDependentFields(u"ZAL"_s, false, false, false, 8);
  EXPECT_EQ(doc->PolaDoPrzeliczenia(), (std::set<uint16_t>{0})) << "nothing follows field 8";
}

void ScriptedFormatting(uint16_t nrPola, uint16_t, IInterface* services) {
  if (nrPola == 1 || nrPola == 2)
    static_cast<IPolaFormul*>(services)->Set_WynikTekst(u"1 234,56");
}

// A field printed digit by digit in cells drops the separators the module
// formatted into its shown text; the others keep them.
TEST_F(CalculationDriver, AFieldInCellsDropsTheSeparatorsOfItsShownText) {
  calculation = [](uint16_t, IPolaFormulInt&) {};
  log.Answer(212, reinterpret_cast<intptr_t>(&ScriptedFormatting));
  doc->SetDecimalSeparator(u',');
  doc->SetThousandSeparator(u' ');
  doc->SetUseThousandsSeparator(true);
  Field(1).FRemoveSeparatorsInOutputText = true;
  doc->Calculate(nullptr, false, false, false, false);
  EXPECT_EQ(Field(1).TekstWyswietlany(), u"123456"_s);
  EXPECT_EQ(Field(2).TekstWyswietlany(), u"1 234,56"_s);
}

// After a full calculation a field waiting for a related document's
// change is recalculated before its value is read; otherwise it waits.
TEST_F(CalculationDriver, AfterAFullCalculationReadingAWaitingFieldRecalculatesIt) {
  log.Answer(84, WideBlock(u"2=ZAL.7"));
  log.Answer(115, 1);  // strict
  int calculated = 0;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) {
    if (nrPola == 2 && !s.Get_CzyTest())
      ++calculated;
  };
  for (bool fullCalc : {false, true}) {
    doc->Calculate(nullptr, false, false, false, fullCalc);
    calculated = 0;
    doc->RememberDependentFields(u"ZAL"_s, false, false, false, 7);
    (void)Field(2).AsKwota();
    EXPECT_EQ(calculated, fullCalc ? 1 : 0) << "full calculation: " << fullCalc;
    EXPECT_EQ(doc->PolaDoPrzeliczenia().empty(), fullCalc);
  }
}

// Every read of a value (its text included) brings a waiting field up to
// date first. That recalculation is not a full one, so each read follows a
// full calculation of its own.
TEST_F(CalculationDriver, EveryReadOfAWaitingFieldRecalculatesItFirst) {
  Add<TNumerField>(4);
  Add<TDataField>(5);
  log.Answer(84, WideBlock(u"2,4,5=ZAL.7"));
  log.Answer(115, 1);  // strict
  std::map<uint16_t, int> calculated;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) {
    if (!s.Get_CzyTest())
      ++calculated[nrPola];
  };
  const struct {
    uint16_t number;
    std::function<void(TFormul3Field&)> read;
    const char* what;
  } reads[] = {
      {2, [](TFormul3Field& f) { (void)f.AsTekst(); }, "amount text"},
      {4, [](TFormul3Field& f) { (void)f.AsTekst(); }, "number text"},
      {5, [](TFormul3Field& f) { (void)f.AsTekst(); }, "date text"},
      {5, [](TFormul3Field& f) { (void)f.AsData(); }, "date"},
  };
  for (const auto& read : reads) {
    doc->Calculate(nullptr, false, false, false, true);
    doc->RememberDependentFields(u"ZAL"_s, false, false, false, 7);
    calculated.clear();
    read.read(Field(read.number));
    EXPECT_EQ(calculated[read.number], 1) << read.what;
  }
}

// A test-only calculation tests every field and calculates none, in the
// module's mode 1 and in the usual one; mode 1 always counts as a full
// calculation, so a waiting field is recalculated when it is read.
TEST_F(CalculationDriver, ATestOnlyCalculationTestsEveryFieldInEitherMode) {
  log.Answer(115, 1);
  std::map<bool, std::set<uint16_t>> steps;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) { steps[s.Get_CzyTest()].insert(nrPola); };
  for (intptr_t mode : {0, 1}) {
    log.Answer(224, mode);
    log.Answer(84, WideBlock(u"2=ZAL.7"));  // a block the program takes and frees
    doc = core::New<TFormul3Fields>();
    doc->SetFormul3DLL(module.get());
    for (uint16_t number : {1, 2, 3})
      Add(number);
    steps.clear();
    doc->Calculate(nullptr, true, false, false, false);
    EXPECT_TRUE(steps[false].empty()) << "mode " << mode;
    EXPECT_EQ(steps[true], (std::set<uint16_t>{0, 1, 2, 3})) << "mode " << mode;
  }
  steps.clear();
  doc->RememberDependentFields(u"ZAL"_s, false, false, false, 7);
  (void)Field(2).AsKwota();
  EXPECT_TRUE(steps[false].contains(2)) << "mode 1 calculated in full";
}

// The module's moving queue 2, 6, 1: field 3 is visited without being a
// tab stop, field 4 is a tab stop through its sub-field 6 and is numbered
// just before it.
TEST_F(CalculationDriver, TheMovingQueueDecidesTabStopsAndOrder) {
  Add(4);
  TKwotaField& sub = Add(6);
  sub.SetPoleGlowne(&Field(4));
  Field(4).AddSubField(&sub);
  log.Answer(65, WideBlock(u"2\r\n6\r\n1"));
  doc->UpdatePolaFormul();
  const std::map<uint16_t, int32_t> order{{2, 1}, {4, 2}, {6, 3}, {1, 4}, {3, 5}};
  for (const auto& [number, index] : order) {
    EXPECT_EQ(Field(number).KolPorIndex(), index) << number;
    EXPECT_EQ(Field(number).TabStop(), number != 3) << number;
  }
}

TEST_F(CalculationDriver, TheHelpTableReachesTheFormAndItsFields) {
  log.Answer(75, WideBlock(u"nPl=pomoc.htm\r\n1,3=kwota"));
  const QString folder = QFileInfo(QString::fromUtf8(FIXTURE_MODULE_WIDE)).path();
  EXPECT_EQ(doc->GetHelpURL(), folder + u"/pomoc.htm"_s);
  EXPECT_EQ(Field(3).GetHelpURL(), folder + u"/pomoc.htm#kwota"_s);
  EXPECT_TRUE(Field(2).GetHelpURL().isEmpty());
}

// Fields 1 to 9 and 11 to 19 are typed, 10 and 20 sum them, 30 adds the
// two sums; a typed amount over 100 is an error.
class Recalculation : public CalculationDriver {
 protected:
  Recalculation() {
    for (uint16_t number = 4; number <= 30; ++number)
      Add(number);
    calculation = [this](uint16_t nrPola, IPolaFormulInt& s) {
      ++(s.Get_CzyTest() ? tests : calculations)[nrPola];
      if (nrPola == 10 || nrPola == 20) {
        std::vector<uint16_t> summed;
        for (uint16_t number = nrPola - 9; number < nrPola; ++number)
          summed.push_back(number);
        s.Set_WynikKwota(s.Suma(summed.data(), static_cast<int32_t>(summed.size())));
      } else if (nrPola == 30) {
        s.Set_WynikKwota(s.GetKwota(10) + s.GetKwota(20));
      } else if (s.Get_CzyTest() && s.GetKwota(nrPola) > 100) {
        s.Set_Blad1(u"Za dużo.");
      }
    };
  }

  void Type(uint16_t number, Extended amount) {
    calculations.clear();
    tests.clear();
    Field(number).SetAsKwota(amount);
    doc->Calculate(&Field(number), false, false, false, false);
  }

  std::map<uint16_t, int> calculations;
  std::map<uint16_t, int> tests;
};

TEST_F(Recalculation, AnEditRunsEveryStepOfTheQueue) {
  Type(5, 1);
  Type(5, 2);
  std::map<uint16_t, int> everyField;
  for (uint16_t number = 0; number <= 30; ++number)
    everyField[number] = 1;
  EXPECT_EQ(calculations, everyField);
  EXPECT_EQ(tests, everyField);
  EXPECT_EQ(Field(30).AsKwota(), 2);

  Type(15, 500);
  EXPECT_EQ(Field(30).AsKwota(), 502);
  ASSERT_EQ(Field(15).ErrorCount(), 1);
  Type(5, 200);
  EXPECT_EQ(Field(15).ErrorCount(), 1);
  EXPECT_EQ(Field(5).ErrorCount(), 1);
  Type(15, 5);
  EXPECT_EQ(Field(15).ErrorCount(), 0);
  EXPECT_EQ(Field(30).AsKwota(), 205);
}

// A step may read the number of the changed field it is given, or what the
// module itself kept from an earlier step; neither goes through the fields.
TEST_F(Recalculation, AStepSeesTheChangedFieldAndTheModulesOwnState) {
  int keptInStepZero = 0;
  int nextForStepZero = 0;
  calculation = [&](uint16_t nrPola, IPolaFormulInt& s) {
    if (s.Get_CzyTest())
      return;
    if (nrPola == 0)
      keptInStepZero = nextForStepZero;
    if (nrPola == 3)
      s.Set_WynikKwota(changedField);
    if (nrPola == 4)
      s.Set_WynikKwota(keptInStepZero);
  };
  Type(5, 1);
  Type(8, 1);
  EXPECT_EQ(Field(3).AsKwota(), 8);
  nextForStepZero = 42;
  Type(8, 2);
  EXPECT_EQ(Field(4).AsKwota(), 42);
}

// A field that reads one after it in the queue reads the value from before
// the run, as when every step runs: it follows in the next recalculation.
TEST_F(Recalculation, AFieldReadingALaterOneFollowsItOneRecalculationLater) {
  calculation = [](uint16_t nrPola, IPolaFormulInt& s) {
    if ((nrPola == 2 || nrPola == 3) && !s.Get_CzyTest())
      s.Set_WynikKwota(s.GetKwota(nrPola + 1));
  };
  Type(4, 1);
  Type(4, 7);
  EXPECT_EQ(Field(3).AsKwota(), 7);
  EXPECT_EQ(Field(2).AsKwota(), 1);
  Type(9, 1);
  EXPECT_EQ(Field(2).AsKwota(), 7);
}

// Writing a field's value, even the value it has, takes its errors away;
// its test gives them back, as when every step runs.
TEST_F(Recalculation, AFieldWrittenByAnotherStepIsTestedAgain) {
  calculation = [](uint16_t nrPola, IPolaFormulInt& s) {
    if (nrPola == 2 && !s.Get_CzyTest()) {
      s.SetKwota(3, 500);
      s.Set_WynikKwota(s.GetKwota(4));
    }
    if (nrPola == 3 && s.Get_CzyTest() && s.GetKwota(3) > 100)
      s.Set_Blad1(u"Za dużo.");
  };
  Type(4, 1);
  ASSERT_EQ(Field(3).ErrorCount(), 1);
  Type(4, 2);
  EXPECT_EQ(Field(3).ErrorCount(), 1);
}

}  // namespace
}  // namespace blankor::calc
