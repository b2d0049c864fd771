// The tax-scale and contribution-rate texts of the data streams: whatever a
// stream holds is read without harm, a scale fault is the one exception its
// contract names, and every tax or contribution is a number, a tax never
// below 0.
#include <cmath>

#include <blankor/intf_ptr.h>

#include "calc/services/tax_scale.h"
#include "calc/services/zus_rates.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const bool oneYear = input.Flag();
  const auto year = static_cast<uint16_t>(input.Int32());
  const long double base = input.Int32() / 100.0L;
  const auto month = static_cast<uint16_t>(input.Byte() % 13);
  const auto kind = static_cast<TRodzUbezpZUS>(input.Byte() % 7);
  const auto result = static_cast<TWynikZUS>(input.Byte() % 11);
  const auto employee = static_cast<uint16_t>(input.Byte());
  const QString text = input.RestText();

  IntfPtr<TFormul3TaxScale> scale = core::New<TFormul3TaxScale>();
  fuzz::CompletesOr<platform::Exception>(
      [&] { scale->SetFormul3TaxScale(oneYear ? year : 0, text); });
  const long double tax = scale->Calculate(year, base);
  Require(std::isfinite(tax) && tax >= 0, "a tax is a number not below 0", text);
  if (scale->Status() != TPelvor_DataStreamStatus::tds_ok)
    Require(tax == 0, "a failed calculation gives 0", text);

  const TZusRates rates(text);
  const long double contribution = rates.OblSkladkeZUS(base, year, month, kind, result, employee);
  Require(!std::isnan(contribution), "a contribution is a number", text);
  return 0;
}
