// The program's own field functions: the only functions of the program that a
// form module may name for a field. Nothing is offered unless something
// registers it; no other symbol of the program is ever looked up.
#pragma once

#include <QString>

#include <blankor/form_module.h>

namespace blankor::modules {

void RegisterFieldFunction(const QString& name, TFunkcjaPola function);
void UnregisterFieldFunction(const QString& name);
// Null when no function of that name (exact comparison) is registered.
TFunkcjaPola FindFieldFunction(const QString& name);

}  // namespace blankor::modules
