// Searching folders for files by wildcard masks.
#pragma once

#include <functional>

#include <QString>

#include "platform/string_list.h"

namespace blankor::core {

// Called with the entry being looked at; true ends the search.
using TFindFilesStop = std::function<bool(const QString& path)>;

// For each folder and, within it, for each mask of the two comma texts
// (split at commas only, empty items skipped): appends to `list` the files
// matching the mask, as folder + name, without those whose name begins with
// "."; with `recurse`, then the matches of the same mask in every subfolder.
// Masks match as they did on Windows: without regard to letter case, "*"
// and "?" the only wildcards, "*.*" every name and "name." names without a
// dot;
// symbolic links to folders are not followed, so that no loop can form.
// `stop` sees every matching entry and, when recursing, every subfolder,
// and the folder itself for every other entry; when it answers true the
// search ends by platform::EAbort, leaving in `list` what was found by then.
void FindFilesRecursive(const QString& masks, const QString& folders, platform::TStringList& list,
                        bool recurse, const TFindFilesStop& stop = {});

}  // namespace blankor::core
