/*
 * Lets a benchmark program run one of its own functions in a fresh process: functions are
 * registered by name in one map, StartChildRun starts the same executable with a switch and that
 * name, and RunChildIfAsked in the child looks the function up and returns its exit code.
 */
#include "child_run.h"

#include <map>

#include <QCoreApplication>
#include <QProcess>

namespace blankor::bench {
namespace {

using namespace Qt::StringLiterals;

const QString kChildSwitch = u"--child-run"_s;

// Made at first use, so registrations during static initialisation find it built, whatever the
// order of the source files.
std::map<QString, TChildRun>& ChildRuns() {
  static std::map<QString, TChildRun> runs;
  return runs;
}

}  // namespace

bool RegisterChildRun(const QString& name, TChildRun run) {
  // A name already taken keeps its first function, and the result is false.
  return ChildRuns().emplace(name, std::move(run)).second;
}

std::optional<int> RunChildIfAsked(const QStringList& arguments) {
  if (arguments.size() < 3 || arguments[1] != kChildSwitch)
    return std::nullopt;
  const auto found = ChildRuns().find(arguments[2]);
  // An unknown name gives 2, which StartChildRun in the parent reports as nothing.
  return found == ChildRuns().end() ? 2 : found->second(arguments.mid(3));
}

std::optional<QByteArray> StartChildRun(const QString& name, const QStringList& args) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), QStringList{kChildSwitch, name} + args);
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0)
    return std::nullopt;
  return child.readAllStandardOutput();
}

}  // namespace blankor::bench
