// The program's command line: its parameters (the program's name left
// out) kept for the documents that read their switches, and the file names
// among them, which are opened or handed to the running instance.
#pragma once

#include <QStringList>

namespace blankor::shell {

// Every parameter but the switches.
QStringList FileNamesAmong(const QStringList& params);

}  // namespace blankor::shell
