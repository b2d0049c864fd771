// The process-wide table of named commands: message texts and pages carry
// links "cmd:<name>", and the window that shows them runs the command here.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

namespace blankor::core {

// Called with the link's parameters and the window that follows the link.
using TCommandProc = std::function<void(const QString& params, QObject* window)>;

// Names are the whole link target ("cmd:HideInfo") and compare without regard
// to letter case; a name registered before keeps its first procedure.
void RegisterCommand(TCommandProc proc, const QString& name);
bool CommandExists(const QString& name);
// True when the name is registered, whatever the procedure did.
bool RunCommand(const QString& name, const QString& params, QObject* window);

// Frees the table at the program's end; a registration after it starts anew.
void ShutDownNamedCommands();

}  // namespace blankor::core
