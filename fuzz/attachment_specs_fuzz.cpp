// The module's alias table of attachments and its dependency table read as
// parent specifications: whatever a module answers is read without harm,
// every attachment has a form symbol line of its own behind it and a count
// that never falls, and the parents come sorted, each once.
#include <algorithm>

#include "calc/doc/doc_specs.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace blankor::calc;
using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QString dependencies = input.Text();
  const QString aliases = input.RestText();
  for (const IntfPtr<TChildDocSpec>& spec : ReadChildDocSpecs(aliases)) {
    Require(spec->GetMaxCount() >= 0, "a count never falls below 0", aliases);
    Require(spec->GetChoiceGroups(spec->ChoiceGroupCount()).isEmpty() &&
                spec->GetParentsAliases(-1).isEmpty(),
            "an index outside the lists gives an empty text", aliases);
  }
  const auto parents = ReadParentDocSpecs(dependencies);
  Require(std::adjacent_find(parents.begin(), parents.end(),
                             [](const auto& a, const auto& b) {
                               return a->GetSymbol() >= b->GetSymbol();
                             }) == parents.end(),
          "the parents come sorted, each once", dependencies);
  return 0;
}
