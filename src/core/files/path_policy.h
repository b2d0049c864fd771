// How this program writes paths on Linux, and how the Windows-style paths
// that stored data of the original still holds (backslashes, drive letters)
// become local ones. Stored path texts pass through LocalPath where they are
// read; every other routine works on local paths.
#pragma once

#include <QString>

namespace blankor::core {

inline constexpr QChar PathDelimiter = u'/';

// Backslashes become "/"; a leading drive ("C:") gives way to the root of the
// one file tree, so "C:\Dane\a.txt" is "/Dane/a.txt" and "C:" alone is "/".
// A path without either comes back unchanged, so a local path reads as itself.
QString LocalPath(QStringView stored);

// An empty path stays empty and one that ends with "/" stays as it is; any
// other gets "/" appended.
QString AddPathDelimiter(const QString& path);

// Removes the characters Windows allows in no path (control characters and
// `"<>|`) from the folder part, and those and `*/:?\` from the file-name part,
// so that the names this program makes can travel to Windows as well.
QString CleanFileName(QStringView name);

}  // namespace blankor::core
