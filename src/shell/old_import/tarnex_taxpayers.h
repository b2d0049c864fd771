// The old data folder kept for the current user, and the card-file driver's
// import of that folder's taxpayers as contexts, to which the folder travels
// through the same registry value.
#pragma once

#include <cstdint>

#include <QString>

namespace blankor::shell {

QString TarnexDataPath();
void SetTarnexDataPath(const QString& Value);

// Hands `Dir` (when not empty) to the loaded card-file driver's
// ImportPodmiotowTarnex and reads the contexts again afterwards. False when
// the card file cannot be reached: no card-file manager, no driver library
// or no such export in it.
bool ImportPodmiotowTarnex(uintptr_t OwnerWindow, const QString& Dir);

}  // namespace blankor::shell
