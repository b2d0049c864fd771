/*
 * Searches the three built-in lists in a fixed order; the first exact name match wins.
 */
#include "shell/driver_entries.h"

namespace blankor::shell {

void* TBuiltInEntries::ProcByName(const QString& procName) const {
  for (const auto* list : {&DB, &Kart, &Procs})
    for (const TBuiltInEntry& entry : *list)
      if (entry.ProcName == procName)
        return entry.Proc;
  return nullptr;
}

}  // namespace blankor::shell
