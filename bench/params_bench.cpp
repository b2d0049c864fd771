// The application parameters loaded from the registry as a start loads
// them: the hives and the machine-setting answers dropped first, then the
// parameters made and freed. The first start stores every key; a later
// start finds them stored. The anchor reads and parses the user's hive file
// that a later start reads, which no start can skip.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "core/ini/registry.h"
#include "platform/registry_hives.h"
#include "shell/params/application_params.h"

namespace {

using namespace Qt::StringLiterals;
namespace platform = blankor::platform;

struct Hives {
  QTemporaryDir dir;
  platform::TRegistryLocations saved = platform::RegistryLocations();
  platform::TRegistryLocations locations{dir.filePath(u"machine"_s), dir.filePath(u"user"_s),
                                         false};
  // No BLANKOR32Params.ini beside it: the registry is the store.
  QString program = dir.filePath(u"bin/Blankor32Pro"_s);

  Hives() { Restart(); }
  ~Hives() {
    blankor::core::ShutDownRegistry();
    platform::SetRegistryLocations(saved);
  }
  // What a new process starts with.
  void Restart() const {
    blankor::core::ShutDownRegistry();
    platform::SetRegistryLocations(locations);
  }
  void Load() const {
    Restart();
    const blankor::shell::TParametryAplikacji params(false, program);
  }
};

void BM_ParametersFirstStart(benchmark::State& state) {
  const Hives hives;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(platform::UserHiveFile(hives.locations));
    state.ResumeTiming();
    hives.Load();
  }
}

void BM_ParametersLaterStart(benchmark::State& state) {
  const Hives hives;
  hives.Load();
  for (auto _ : state)
    hives.Load();
}

void BM_AnchorParseTheUsersHive(benchmark::State& state) {
  const Hives hives;
  hives.Load();
  const QString file = platform::UserHiveFile(hives.locations);
  for (auto _ : state) {
    QFile hive(file);
    if (!hive.open(QIODevice::ReadOnly))
      state.SkipWithError("no user hive");
    benchmark::DoNotOptimize(QJsonDocument::fromJson(hive.readAll()));
  }
}

BENCHMARK(BM_ParametersFirstStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParametersLaterStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnchorParseTheUsersHive)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
