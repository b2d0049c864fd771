/*
 * Maps Windows shell folder names and environment variables to directories on this system, each
 * passed through AddPathDelimiter. The public getters for four common folders go through one
 * cache, which runs a search function on a miss and keeps its answer. Those searches try several
 * sources in turn and may call another getter, so they run without the mutex. Clearing the cache
 * makes the next request search again.
 */
#include "core/files/folder_utils.h"

#include <array>
#include <mutex>
#include <optional>

#include <QCoreApplication>
#include <QStandardPaths>

#include "core/files/path_policy.h"

namespace blankor::core {
namespace {

struct TShellFolder {
  QStringView valueName;
  QStandardPaths::StandardLocation location;
  bool common;
};

// The value names of the original's "Shell Folders" key with an XDG
// counterpart. Windows "AppData" holds both data and settings of programs.
constexpr std::array kShellFolders = {
    TShellFolder{u"Personal", QStandardPaths::DocumentsLocation, false},
    TShellFolder{u"Desktop", QStandardPaths::DesktopLocation, false},
    TShellFolder{u"AppData", QStandardPaths::GenericDataLocation, false},
    TShellFolder{u"Local AppData", QStandardPaths::GenericDataLocation, false},
    TShellFolder{u"Cache", QStandardPaths::GenericCacheLocation, false},
    TShellFolder{u"Fonts", QStandardPaths::FontsLocation, false},
    TShellFolder{u"My Music", QStandardPaths::MusicLocation, false},
    TShellFolder{u"My Pictures", QStandardPaths::PicturesLocation, false},
    TShellFolder{u"My Video", QStandardPaths::MoviesLocation, false},
    TShellFolder{u"Common AppData", QStandardPaths::GenericDataLocation, true},
    TShellFolder{u"Common Documents", QStandardPaths::GenericDataLocation, true},
    TShellFolder{u"Common Desktop", QStandardPaths::DesktopLocation, true},
};

std::optional<QStandardPaths::StandardLocation> ShellFolderLocation(const QString& valueName,
                                                                    TShellFolderRoot root) {
  for (const TShellFolder& folder : kShellFolders) {
    // The machine root sees only the common entries, so "Personal" is not found there; the other
    // root sees the whole table, common entries included.
    if (root == TShellFolderRoot::LocalMachine && !folder.common)
      continue;
    if (valueName.compare(folder.valueName, Qt::CaseInsensitive) == 0)
      return folder.location;
  }
  return std::nullopt;
}

enum class TCachedFolder { Program, MyDocuments, CommonDocuments, AppData };

std::mutex cacheMutex;
// Indexed by TCachedFolder, so its size must follow the number of enumerators. An empty string
// means not found yet.
std::array<QString, 4> cachedFolders;

// The search runs outside the lock, since one folder's search may ask for
// another; two threads searching at once find the same folder.
QString Cached(TCachedFolder which, QString (*find)()) {
  QString& cached = cachedFolders[static_cast<std::size_t>(which)];
  {
    const std::lock_guard lock(cacheMutex);
    // An empty answer is never kept as a result: the program folder asked for before the
    // application object exists is searched again at the next call.
    if (!cached.isEmpty())
      return cached;
  }
  // The mutex is not recursive: FindMyDocumentsDir calls GetProgramDir, which comes back into this
  // function and would deadlock if the lock were still held.
  const QString found = find();
  const std::lock_guard lock(cacheMutex);
  // Checked again because another thread may have stored its answer meanwhile; the first one
  // stored stays.
  if (cached.isEmpty())
    cached = found;
  return cached;
}

QString FindProgramDir() {
  // Without an application object Qt knows no executable and answers empty.
  if (QCoreApplication::instance() == nullptr)
    return {};
  return AddPathDelimiter(QCoreApplication::applicationDirPath());
}

QString FindMyDocumentsDir() {
  // The default is empty on purpose: it has to come back empty from AddPathDelimiter for the
  // fallbacks below to run.
  QString dir = GetShellFolder(QStringLiteral("Personal"), TShellFolderRoot::CurrentUser, {});
  if (dir.isEmpty())
    dir = GetEnvFolder(QStringLiteral("HOME"), GetProgramDir());
  // Reached only when HOME is unset or empty and the program folder is empty too, since that
  // folder is the default of the step above.
  if (dir.isEmpty())
    dir = GetEnvFolder(QStringLiteral("XDG_DATA_HOME"), GetProgramDir());
  return dir;
}

QString FindCommonDocumentsDir() {
  const QString dir =
      GetShellFolder(QStringLiteral("Common Documents"), TShellFolderRoot::LocalMachine, {});
  // Linux has no all-users profile; the program's folder stands in.
  return dir.isEmpty() ? GetProgramDir() : dir;
}

QString FindAppDataDir() {
  QString dir = GetShellFolder(QStringLiteral("AppData"), TShellFolderRoot::CurrentUser, {});
  // A common entry can be asked for under CurrentUser, because that root filters nothing out.
  if (dir.isEmpty())
    dir = GetShellFolder(QStringLiteral("Common AppData"), TShellFolderRoot::CurrentUser, {});
  if (dir.isEmpty())
    dir = GetEnvFolder(QStringLiteral("XDG_DATA_HOME"), GetProgramDir());
  return dir;
}

}  // namespace

QString GetProgramDir() {
  return Cached(TCachedFolder::Program, FindProgramDir);
}

QString GetShellFolder(const QString& valueName, TShellFolderRoot root, const QString& defaultDir) {
  const auto location = ShellFolderLocation(valueName, root);
  // An unknown name and a location that Qt cannot determine both give an empty text here, and so
  // lead to the default.
  const QString dir = location ? QStandardPaths::writableLocation(*location) : QString();
  return AddPathDelimiter(dir.isEmpty() ? defaultDir : dir);
}

QString GetEnvFolder(const QString& name, const QString& defaultDir) {
  // Variable names are case-sensitive on Linux, so "home" is read as HOME. A variable set to
  // nothing counts as unset.
  const QString value = qEnvironmentVariable(name.toUpper().toLocal8Bit().constData());
  return AddPathDelimiter(value.isEmpty() ? defaultDir : value);
}

QString GetMyDocumentsDir() {
  return Cached(TCachedFolder::MyDocuments, FindMyDocumentsDir);
}

QString GetCommonDocumentsDir() {
  return Cached(TCachedFolder::CommonDocuments, FindCommonDocumentsDir);
}

QString GetAppDataDir() {
  return Cached(TCachedFolder::AppData, FindAppDataDir);
}

void ClearFolderCache() {
  // Held over the whole loop, so that no thread reads a string while it is being cleared.
  const std::lock_guard lock(cacheMutex);
  for (QString& folder : cachedFolders)
    folder.clear();
}

}  // namespace blankor::core
