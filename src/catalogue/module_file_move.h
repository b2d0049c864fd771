// A module file put in its place in the forms folder: whole or not at all,
// so that the module it replaces stays as it was whatever fails.
#pragma once

#include <QString>

namespace blankor::modules {

// Moves a file onto another, replacing it; false with the Polish text of the
// failure in `error`, the file at `to` then left as it was.
bool MoveModuleFile(const QString& from, const QString& to, QString& error);

}  // namespace blankor::modules
