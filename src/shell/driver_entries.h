// The entries that driver libraries and the program itself offer: one
// database, card-file or import procedure each, with what names it.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>

namespace blankor::shell {

struct TRDLLsList {
  QString Caption;
  // The registry value's name, "FileN" in portable mode, "int" for the
  // program's own database entries, "DBManagerDLLName" for a loaded driver
  // found nowhere else; empty for card-file entries.
  QString KeyName;
  // Full path of the library; empty for the program itself.
  QString DLLName;
  QString ProcName;
  // For database drivers also the database symbol.
  QString ProcParams;
  // Product version of the library; empty for the program itself.
  QString Version;
  uint32_t Index = 0;

  friend bool operator==(const TRDLLsList&, const TRDLLsList&) = default;
};

using TDLLsList = std::vector<TRDLLsList>;

// One of the program's own entries: its procedure is at hand instead of
// being looked up among exports.
struct TBuiltInEntry {
  QString Kind;
  QString Caption;
  QString ProcName;
  QString ProcParams;
  void* Proc = nullptr;
};

// The program's own entries, in the order it offers them, and its other
// procedures that libraries may fall back on. The program fills them at
// start-up: nothing is looked up in its export table.
struct TBuiltInEntries {
  std::vector<TBuiltInEntry> DB;
  std::vector<TBuiltInEntry> Kart;
  std::vector<TBuiltInEntry> Procs;

  // The procedure of that name among all three; null when none.
  void* ProcByName(const QString& procName) const;
};

}  // namespace blankor::shell
