// Packed form modules (".KXZ", 7-Zip archives): the names they hold and their
// unpacking into the forms folder through a temporary folder. Only plain
// files of the kinds a module brings are taken, each under its bare name.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace blankor::modules {

// The file kinds an archive may bring beside the module itself.
bool IsModuleArchiveMember(const QString& name);

// The bare names of the archive's files that would be unpacked; none when
// the archive cannot be read.
std::optional<QStringList> ListArchive(const QString& archivePath);
std::optional<QStringList> ListArchiveData(const QByteArray& data);

struct TArchiveResult {
  bool ok = false;
  // Why the archive failed, in Polish; empty on success.
  QString failure;
  // The names moved into the destination.
  QStringList names;
  // Module files refused by the check and deleted.
  QStringList refused;
  // The other files, left out because no module of the archive passed the
  // check.
  QStringList withheld;
  // Files that could not be moved, as the messages to show.
  QStringList moveErrors;
};

// Says whether an unpacked module file (its temporary path) may be moved
// into the forms folder; a refused one is deleted.
using TUnpackedModuleCheck = std::function<bool(const QString& path)>;
// Asked after each name that was moved; true stops.
using TUnpackStep = std::function<bool()>;

// Moves a file onto another, replacing it; false with the Polish text of the
// failure in `error`.
bool MoveModuleFile(const QString& from, const QString& to, QString& error);

// Unpacks into `tempFolder` (the system's when empty), then moves each file
// into `destFolder`. A damaged archive, or one past the bounds of a module
// archive (its size, its number of files, the size of each and how far each
// is packed), stays in place
// and moves nothing, and what it unpacked is removed; with `deleteArchive` a
// whole one is deleted afterwards. With a check, the files that are no
// modules are moved only beside a module that passed it.
TArchiveResult ExtractModuleArchive(const QString& archivePath, const QString& destFolder,
                                    const QString& tempFolder, bool deleteArchive,
                                    const TUnpackedModuleCheck& check = {},
                                    const TUnpackStep& step = {});

}  // namespace blankor::modules
