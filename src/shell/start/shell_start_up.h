// The shell's start-up and shut-down steps, in the order the rest of the
// program relies on: the module record, the named command "cmd:HideInfo",
// the application parameters with their defaults and the procedure
// variables, then the application's title and symbol.
#pragma once

#include <QObject>
#include <QString>

#include "shell/driver_entries.h"

namespace blankor::shell {

class TParametryAplikacji;

inline constexpr char16_t kApplicationSymbol[] = u"KVT";
inline constexpr char16_t kApplicationTitle[] = u"Blankor32Pro";

// The program's own entries of the driver protocol: its store, and its
// import wizard for import modules that name it.
TBuiltInEntries ProgramBuiltInEntries();

// The values the parameters answer while the configuration holds none.
void WriteParameterDefaults(TParametryAplikacji& params);

// The forms server's address and the maker's key, as the configuration
// file holds them, for the catalogue; read once at the start.
void HandFormsServerToCatalogue(TParametryAplikacji& params);

// Runs the steps once; the core library's start-up must have run.
void StartShell();
// The steps' clean-up in the reverse order.
void ShutDownShell();

// "cmd:HideInfo": the application message `Param` goes, every window
// refills its error box.
bool HideInfoCommand(const QString& Param, QObject* window);

}  // namespace blankor::shell
