#include "core/app/named_commands.h"

#include <map>
#include <memory>

namespace blankor::core {
namespace {

struct CaseInsensitiveLess {
  bool operator()(const QString& a, const QString& b) const {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  }
};

using TCommandTable = std::map<QString, TCommandProc, CaseInsensitiveLess>;

// Created by the first registration, so that lookups before it find nothing.
std::unique_ptr<TCommandTable>& CommandTable() {
  static std::unique_ptr<TCommandTable> table;
  return table;
}

}  // namespace

void RegisterCommand(TCommandProc proc, const QString& name) {
  std::unique_ptr<TCommandTable>& table = CommandTable();
  if (!table)
    table = std::make_unique<TCommandTable>();
  table->try_emplace(name, std::move(proc));
}

bool CommandExists(const QString& name) {
  const std::unique_ptr<TCommandTable>& table = CommandTable();
  return table && table->contains(name);
}

bool RunCommand(const QString& name, const QString& params, QObject* window) {
  const std::unique_ptr<TCommandTable>& table = CommandTable();
  if (!table)
    return false;
  const auto found = table->find(name);
  if (found == table->end())
    return false;
  // A copy: the command may register others or shut the table down.
  const TCommandProc proc = found->second;
  if (proc)
    proc(params, window);
  return true;
}

void ShutDownNamedCommands() {
  CommandTable().reset();
}

}  // namespace blankor::core
