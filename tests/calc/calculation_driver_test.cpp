// The calculation driver over a module whose calculation procedure the test
// writes: commands the module queues and failures of the module.
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "modules/fixture_modules.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

// What the module does for each field it is asked to calculate.
std::function<void(uint16_t, IPolaFormulInt&)> calculation;

void ScriptedCalculation(uint16_t nrPola, uint16_t, IInterface* services) {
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

  TKwotaField& Add(uint16_t number) {
    IntfPtr<TKwotaField> field(core::New<TKwotaField>(doc.get()));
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
  EXPECT_EQ(calculated, (std::vector<uint16_t>{1, 2, 3, 2, 3, 2}));
}

}  // namespace
}  // namespace blankor::calc
