/*
 * Keeps one process-wide table from name to function, built on first use, so a registration during
 * static initialisation finds it ready; registering a name again replaces its function.
 */
#include "modules/field_function_registry.h"

#include <QHash>

namespace blankor::modules {

namespace {

QHash<QString, TFunkcjaPola>& Registry() {
  static QHash<QString, TFunkcjaPola> registry;
  return registry;
}

}  // namespace

void RegisterFieldFunction(const QString& name, TFunkcjaPola function) {
  Registry().insert(name, function);
}

void UnregisterFieldFunction(const QString& name) {
  Registry().remove(name);
}

TFunkcjaPola FindFieldFunction(const QString& name) {
  return Registry().value(name, nullptr);
}

}  // namespace blankor::modules
