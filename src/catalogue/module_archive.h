// Packed form modules (".KXZ", 7-Zip archives): the names they hold and their
// unpacking into the forms folder through a folder of its own beside it. Only
// plain files of the kinds a module brings are taken, each under its bare
// name.
#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "catalogue/module_archive_reading.h"

namespace blankor::modules {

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
  // Module files refused by the check, not moved.
  QStringList refused;
  // The other files, left out because no module of the archive passed the
  // check.
  QStringList withheld;
  // Files that could not be moved, as the messages to show.
  QStringList moveErrors;
};

// Says whether an unpacked module file (its unpacked path) may be moved into
// the forms folder.
using TUnpackedModuleCheck = std::function<bool(const QString& path)>;
// Asked after each name that was moved; true stops.
using TUnpackStep = std::function<bool()>;

// Removes the unpacking folders beside `destFolder` that no live process
// holds: those of an unpacking that was killed.
void SweepUnpackingFolders(const QString& destFolder);

// Unpacks, through the archive reader (archive_reader_process.h), into a
// new folder beside `destFolder`, then moves into `destFolder` each module
// file that passes the check and, when one did, the other files; what is not
// moved is removed with that folder. A damaged archive, one past the bounds
// of a module archive (its header, its number of files, the size of each, of
// a module's other files together and of all together, and how far all
// together are packed), or one the reader cannot read within its memory and
// time, stays in place and moves nothing; with `deleteArchive` a whole one is
// deleted afterwards.
TArchiveResult ExtractModuleArchive(const QString& archivePath, const QString& destFolder,
                                    bool deleteArchive, const TUnpackedModuleCheck& check,
                                    const TUnpackStep& step = {});

}  // namespace blankor::modules
