#include "catalogue/module_archive.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "catalogue/archive_reader_process.h"
#include "catalogue/module_file_move.h"
#include "catalogue/seven_zip_header.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// An unpacking folder is held by its process through this lock file in it;
// one with no lock file yet is left alone while it may still be being made.
const QString kUnpackingLock = u".lock"_s;
constexpr qint64 kUnlockedFolderAge = 60;

QString DestinationPath(const QString& destFolder) {
  return QDir::cleanPath(QDir(destFolder).absolutePath());
}

// Why the archive is refused before the reader is given it; empty when it
// may be read.
QString HeaderFailure(const QString& archivePath) {
  QFile file(archivePath);
  if (!file.open(QIODevice::ReadOnly))
    return file.errorString();
  return SevenZipHeaderFailure(file);
}

// The reader's answer names only plain files it wrote into the folder.
bool AllWritten(const QStringList& names, const QTemporaryDir& folder) {
  return std::all_of(names.begin(), names.end(), [&](const QString& name) {
    const QFileInfo file(folder.filePath(name));
    return file.isFile() && !file.isSymLink();
  });
}

}  // namespace

void SweepUnpackingFolders(const QString& destFolder) {
  const QFileInfo folder(DestinationPath(destFolder));
  const QFileInfoList unpacking =
      QDir(folder.absolutePath())
          .entryInfoList({folder.fileName() + u".kxz-*"_s},
                         QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
  for (const QFileInfo& dir : unpacking) {
    const QString lockPath = QDir(dir.filePath()).filePath(kUnpackingLock);
    if (!QFileInfo::exists(lockPath) &&
        dir.lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedFolderAge)
      continue;
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
      lock.unlock();
      QDir(dir.filePath()).removeRecursively();
    }
  }
}

std::optional<QStringList> ListArchive(const QString& archivePath) {
  if (!HeaderFailure(archivePath).isEmpty())
    return std::nullopt;
  const TArchiveReading reading = ReadInArchiveReader(archivePath);
  return reading.ok ? std::optional(reading.names) : std::nullopt;
}

std::optional<QStringList> ListArchiveData(const QByteArray& data) {
  QTemporaryFile file;
  if (!file.open() || file.write(data) != data.size() || !file.flush())
    return std::nullopt;
  return ListArchive(file.fileName());
}

TArchiveResult ExtractModuleArchive(const QString& archivePath, const QString& destFolder,
                                    bool deleteArchive, const TUnpackedModuleCheck& check,
                                    const TUnpackStep& step) {
  TArchiveResult result;
  result.failure = HeaderFailure(archivePath);
  if (!result.failure.isEmpty())
    return result;
  // Beside the folder, so that a kept file is renamed rather than copied;
  // removed with all it holds when this returns, whatever was written.
  const QString folder = DestinationPath(destFolder);
  QTemporaryDir unpacked(folder + u".kxz-XXXXXX"_s);
  QLockFile held(unpacked.filePath(kUnpackingLock));
  held.setStaleLockTime(0);
  if (!unpacked.isValid() || !held.tryLock(0)) {
    result.failure =
        u"nie można utworzyć folderu do rozpakowania w %1"_s.arg(QFileInfo(folder).absolutePath());
    return result;
  }
  const TArchiveReading reading = ReadInArchiveReader(archivePath, unpacked.path());
  if (!reading.ok) {
    result.failure = reading.failure;
    return result;
  }
  const QStringList& names = reading.names;
  if (!AllWritten(names, unpacked)) {
    result.failure = ReaderAnswerFailure();
    return result;
  }
  result.ok = true;
  // Checked first: the other files come only with a module whose check holds.
  bool moduleAccepted = false;
  for (const QString& name : std::as_const(names)) {
    if (IsModuleFileName(name)) {
      if (check(unpacked.filePath(name)))
        moduleAccepted = true;
      else
        result.refused << name;
    }
  }
  for (qsizetype i = names.size() - 1; i >= 0; --i) {
    const QString& name = names[i];
    const QString from = unpacked.filePath(name);
    const QString to = QDir(destFolder).filePath(name);
    // A refused file goes with the unpacking folder.
    if (!result.refused.contains(name)) {
      if (!moduleAccepted)
        result.withheld << name;
      else if (QString error; MoveModuleFile(from, to, error))
        result.names.prepend(name);
      else
        result.moveErrors << error;
    }
    if (step && step())
      break;
  }
  if (deleteArchive)
    QFile::remove(archivePath);
  return result;
}

}  // namespace blankor::modules
