// Start-up and shut-down of the core library's units, in the order the
// program needs them: called once each by the program's start and end.
#pragma once

namespace blankor::core {

void StartCoreLibrary();
// Never throws: a unit that finds something wrong at the end (INI files
// still open, say) reports it and the rest still shut down.
void ShutDownCoreLibrary();

}  // namespace blankor::core
