// Opening a big form: the first opening converts every page of the
// generated form module (6 pages, 500 fields with their descriptions) into
// its form-definition text; a later opening by another module object takes
// the pages from the page cache.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

#include <QString>

#include "modules/formul3_dll.h"

namespace {

using namespace blankor;

constexpr int kFields = 500;
constexpr int kPages = 6;

// The module is shaped before the program loads it; it stays loaded, and
// shaped, while the benchmark holds this handle.
class GeneratedModule {
 public:
  GeneratedModule() : library_(dlopen(GENERATED_FORM_MODULE, RTLD_NOW)) {
    reinterpret_cast<void (*)(int)>(dlsym(library_, "BenchSetFieldCount"))(kFields);
    reinterpret_cast<void (*)(int)>(dlsym(library_, "BenchSetPageCount"))(kPages);
  }
  ~GeneratedModule() { dlclose(library_); }
  // A symbol of its own for every call: a form version whose pages no
  // cache holds, also in repeated runs of the benchmark.
  void Rename() {
    static int renamed = 0;
    const std::u16string name = u"BENCH-CONV-" + QString::number(++renamed).toStdU16String();
    reinterpret_cast<void (*)(const char16_t*)>(dlsym(library_, "BenchSetSymbol"))(name.c_str());
  }

 private:
  void* library_;
};

int64_t OpenForm() {
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(QString::fromUtf8(GENERATED_FORM_MODULE));
  module->SetMode(modules::TMode::f3m_Gorv5);
  module->SetActive(true);
  const int64_t length = module->GetXML().size();
  module->SetActive(false);
  return length;
}

void BM_FirstOpening(benchmark::State& state) {
  GeneratedModule generated;
  for (auto _ : state) {
    generated.Rename();
    benchmark::DoNotOptimize(OpenForm());
  }
  state.counters["chars"] = double(OpenForm());
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond);

void BM_CachedOpening(benchmark::State& state) {
  GeneratedModule generated;
  generated.Rename();
  OpenForm();
  for (auto _ : state)
    benchmark::DoNotOptimize(OpenForm());
  state.counters["chars"] = double(OpenForm());
}
BENCHMARK(BM_CachedOpening)->Unit(benchmark::kMillisecond);

}  // namespace
