// The calculation unit's start and end around the shell's: its "@SUMATOR"
// function and the address library. Outside libraries that a form module or
// the address lookup names are looked for in the module's folder, then the
// program's, then the program's "DLLs" folder, where the program keeps the
// libraries it brings.
#pragma once

#include <QString>

namespace blankor::shell {

// Before the shell's start-up: the address library is loaded once here.
void StartCalculation(const QString& ProgramDir);
// After the shell's shut-down: every outside library goes.
void ShutDownCalculation();

}  // namespace blankor::shell
