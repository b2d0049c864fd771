// The program's and the user's folders. The shell folders of the original
// are the XDG folders of the user (QStandardPaths); Linux has no folders
// shared by all users that a user may write, so the common folders are the
// user's as well. Every folder comes with a trailing "/".
#pragma once

#include <QString>

namespace blankor::core {

// Where a shell folder is looked up: the user's own folders, or the machine's,
// which hold only the common ("Common ...") folders.
enum class TShellFolderRoot { CurrentUser, LocalMachine };

// Cached: the folder of the running executable.
QString GetProgramDir();

// The folder of a shell-folder value name ("Personal", "AppData",
// "Common Documents", ...); `defaultDir` for a name that has none.
QString GetShellFolder(const QString& valueName, TShellFolderRoot root, const QString& defaultDir);
// The environment variable of the upper-cased name; `defaultDir` when it is
// not set or empty.
QString GetEnvFolder(const QString& name, const QString& defaultDir);

// Cached; an empty result is sought again on the next call.
QString GetMyDocumentsDir();
QString GetCommonDocumentsDir();
QString GetAppDataDir();

// Forgets the cached folders; called by the utility unit's shut-down.
void ClearFolderCache();

}  // namespace blankor::core
