// Starting other programs. Each parameter reaches the program as one
// argument, as given: no text is ever read as a command line.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

namespace blankor::core {

// Starts the program (a path, or a name sought in PATH) and leaves it
// running on its own, without our standard input and output. Answers its
// process id, or 0 when it cannot be started.
qint64 RunProgram(const QString& program, const QStringList& parameters);

// Starts the program as RunProgram does and waits without time limit until it
// ends. Answers its exit code; -1 when it cannot be started or does not end
// normally (killed by a signal).
int32_t RunProgramAndWait(const QString& program, const QStringList& parameters);

}  // namespace blankor::core
