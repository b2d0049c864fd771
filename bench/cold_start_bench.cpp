// The program's cold start to its first window shown, against a bare Qt main
// window started the same way: each iteration starts the bare window and the
// program in turn, each in a fresh process, and stops it once it has said
// that its window is shown and that its first paint is done, then lets the
// display finish with that window before the next start. The first
// start has an empty home folder every time; a later start finds the home
// folder as one earlier start left it. The iteration's time is the
// program's to the show; the bare window's time and the ratio are counters,
// and so are those of the bare window with one caption, which pays for the
// font database as every window with text does, and the same three to the
// first paint (the "paint_" counters). All of them run offscreen, and on
// the X display that DISPLAY names, as a user's start pays for it too.
// As in a user's session, each start has a runtime folder in memory and
// a session bus: without one, every Qt window on X would try to launch a
// bus of its own for its accessibility.
#include <benchmark/benchmark.h>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace {

using namespace Qt::StringLiterals;

// The display server goes on for a while with a window whose process has
// ended: a start right after it would wait for that, and the one after the
// largest window the most. Each start waits this long after the last.
constexpr unsigned long kDisplaySettleMs = 200;

// Ends the process and lets the display finish with its window.
void End(QProcess& process) {
  process.kill();
  process.waitForFinished();
  QThread::msleep(kDisplaySettleMs);
}

// Where a login session keeps its runtime folders: in memory.
constexpr auto kMemoryFolder = "/dev/shm";

// A session bus of the run's own, when the machine has none and can start
// one; its address, or nothing.
class TSessionBus {
 public:
  TSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
      return;
    FDaemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    if (FDaemon.waitForReadyRead(5'000))
      FAddress = QString::fromUtf8(FDaemon.readLine().trimmed());
  }
  ~TSessionBus() {
    FDaemon.kill();
    FDaemon.waitForFinished();
  }
  const QString& Address() const { return FAddress; }

 private:
  QProcess FDaemon;
  QString FAddress;
};

// The bus of the run, made in main.
const TSessionBus* gSessionBus = nullptr;

struct TSeconds {
  double Shown = 0;
  double Painted = 0;
};

// Seconds from the start until the process said its window is shown and
// painted, or nothing when it ended first.
std::optional<TSeconds> SecondsToWindow(const QString& platform, const QString& program,
                                        const QTemporaryDir& home,
                                        const QStringList& arguments = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"QT_QPA_PLATFORM"_s, platform);
  environment.insert(u"HOME"_s, home.path());
  environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
  environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
  environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
  // Its own single-instance folder: a program another user of the machine
  // runs would otherwise take this start for a second one.
  const QTemporaryDir runtime(QDir(QString::fromLatin1(kMemoryFolder)).exists()
                                  ? QString::fromLatin1(kMemoryFolder) + u"/cold-start-XXXXXX"_s
                                  : home.filePath(u"runtime-XXXXXX"_s));
  environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
  if (gSessionBus != nullptr && !gSessionBus->Address().isEmpty())
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, gSessionBus->Address());
  environment.insert(u"QT_LOGGING_RULES"_s, u"blankor.start.window.info=true"_s);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  QElapsedTimer clock;
  clock.start();
  process.start(program, arguments);
  QByteArray said;
  std::optional<double> shown;
  while (process.waitForReadyRead(30'000)) {
    said += process.readAll();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    if (!shown && said.contains("Okno pokazane"))
      shown = seconds;
    if (shown && said.contains("Okno narysowane")) {
      End(process);
      return TSeconds{*shown, seconds};
    }
  }
  End(process);
  return std::nullopt;
}

enum class THome { Empty, FromAnEarlierStart };

enum class TDisplay { Offscreen, X };

void BM_ColdStartToFirstWindow(benchmark::State& state) {
  const auto homeKind = static_cast<THome>(state.range(0));
  const auto display = static_cast<TDisplay>(state.range(1));
  if (display == TDisplay::X && qEnvironmentVariableIsEmpty("DISPLAY")) {
    state.SkipWithError("no X display (DISPLAY is not set)");
    return;
  }
  const QString platform = display == TDisplay::X ? u"xcb"_s : u"offscreen"_s;
  std::optional<QTemporaryDir> home;
  if (homeKind == THome::FromAnEarlierStart &&
      !SecondsToWindow(platform, QStringLiteral(BLANKOR_PROGRAM), home.emplace())) {
    state.SkipWithError("the earlier start showed no window");
    return;
  }
  TSeconds bare;
  TSeconds captioned;
  TSeconds program;
  const auto add = [](TSeconds& sum, const TSeconds& one) {
    sum.Shown += one.Shown;
    sum.Painted += one.Painted;
  };
  for (auto _ : state) {
    if (homeKind == THome::Empty)
      home.emplace();
    const std::optional<TSeconds> bareSeconds =
        SecondsToWindow(platform, QStringLiteral(BARE_QT_WINDOW), *home);
    const std::optional<TSeconds> captionedSeconds =
        SecondsToWindow(platform, QStringLiteral(BARE_QT_WINDOW), *home, {u"--caption"_s});
    const std::optional<TSeconds> programSeconds =
        SecondsToWindow(platform, QStringLiteral(BLANKOR_PROGRAM), *home);
    if (!bareSeconds || !captionedSeconds || !programSeconds) {
      state.SkipWithError("a window did not show or paint");
      return;
    }
    add(bare, *bareSeconds);
    add(captioned, *captionedSeconds);
    add(program, *programSeconds);
    state.SetIterationTime(programSeconds->Shown);
  }
  const auto milliseconds = [](double seconds) {
    return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
  };
  state.counters["bare_ms"] = milliseconds(bare.Shown);
  state.counters["ratio"] = program.Shown / bare.Shown;
  state.counters["captioned_ms"] = milliseconds(captioned.Shown);
  state.counters["ratio_captioned"] = program.Shown / captioned.Shown;
  state.counters["paint_ms"] = milliseconds(program.Painted);
  state.counters["paint_bare_ms"] = milliseconds(bare.Painted);
  state.counters["paint_captioned_ms"] = milliseconds(captioned.Painted);
  state.counters["paint_ratio_captioned"] = program.Painted / captioned.Painted;
}
BENCHMARK(BM_ColdStartToFirstWindow)
    ->ArgNames({"later_start", "x_display"})
    ->ArgsProduct({{static_cast<int>(THome::Empty), static_cast<int>(THome::FromAnEarlierStart)},
                   {static_cast<int>(TDisplay::Offscreen), static_cast<int>(TDisplay::X)}})
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TSessionBus bus;
  gSessionBus = &bus;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
