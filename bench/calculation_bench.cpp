// One typed amount and the full recalculation that follows it, as every
// keystroke in a field runs it: the generated form module of 100 to 10,000
// fields, each tenth summing nine, each hundredth summing ten of those.
// Every recalculation runs the module's calculation, formatting and test
// step of every field in the queue.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <QString>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"
#include "modules/formul3_dll.h"

namespace {

using namespace blankor;
using namespace Qt::StringLiterals;

// The module is told its field count before it is loaded by the program.
IntfPtr<modules::TFormul3DLL> LoadModule(int fields) {
  void* library = dlopen(GENERATED_FORM_MODULE, RTLD_NOW);
  auto* setCount = reinterpret_cast<void (*)(int)>(dlsym(library, "BenchSetFieldCount"));
  setCount(fields);
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(GENERATED_FORM_MODULE));
  module->SetActive(true);
  dlclose(library);  // the module object holds it now
  return module;
}

void BM_EditAndRecalculate(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  IntfPtr<modules::TFormul3DLL> module = LoadModule(fields);
  IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
  doc->SetFormul3DLL(module.get());
  IntfPtr<calc::IPelvor_DataField> typed = doc->DataFieldBySymbol(u"5"_s);
  doc->Calculate(nullptr, false, false, false, false);
  int value = 0;
  for (auto _ : state) {
    typed->SetInputText(QString::number(++value % 1000));
    doc->Calculate(typed.get(), false, false, false, false);
  }
  state.counters["fields"] = doc->DataFieldCount();
  doc = nullptr;
  module->SetActive(false);
}
BENCHMARK(BM_EditAndRecalculate)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
