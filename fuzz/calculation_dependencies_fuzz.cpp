// The form module's dependency and linked-fields tables: whatever a module
// answers is read without harm, and every query names the following fields
// once each, in ascending order, or the single entry 0.
#include <algorithm>

#include "calc/doc/calculation_dependencies.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString alias = input.Text();
  const auto calling = static_cast<uint16_t>(input.Int32());
  const QString linked = input.Text();
  const QString dependencies = input.RestText();
  TZaleznosciObliczen table;
  QStringList errors;
  table.Load(
      dependencies, linked, [](uint16_t field) { return std::vector<uint16_t>{field}; }, errors);
  const std::vector<uint16_t> dependent = table.DajPolaZalezne(alias, calling);
  Require(!dependent.empty(), "a query names at least the entry 0", dependencies);
  Require(std::adjacent_find(dependent.begin(), dependent.end(),
                             [](uint16_t a, uint16_t b) { return a >= b; }) == dependent.end(),
          "the following fields come once each in ascending order", dependencies);
  return 0;
}
