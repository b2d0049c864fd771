// Measurements that need a fresh process: the benchmark starts its own
// program again as a named child run, which prints its figure on its
// standard output.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace blankor::bench {

// What a child run prints is its answer; its result is the exit code.
using TChildRun = std::function<int(const QStringList& args)>;

// For a namespace-scope registration next to the BENCHMARK that starts it.
bool RegisterChildRun(const QString& name, TChildRun run);

// In main, after the application exists: the exit code when this process was
// started as a child run, nothing otherwise.
std::optional<int> RunChildIfAsked(const QStringList& arguments);

// Starts this program as the child run `name` and waits for it; what it
// printed, or nothing when it failed.
std::optional<QByteArray> StartChildRun(const QString& name, const QStringList& args);

}  // namespace blankor::bench
