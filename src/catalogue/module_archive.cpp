#include "catalogue/module_archive.h"

#include <memory>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include "catalogue/archive_library.h"
#include "catalogue/module_file_move.h"
#include "catalogue/seven_zip_header.h"
#include "modules/field_corrections_file.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// No module archive comes near these; beyond them it is a damaged or
// hostile one.
constexpr la_int64_t kMaxMemberSize = la_int64_t{256} << 20;
constexpr la_int64_t kMaxCompanionSize = la_int64_t{16} << 20;
constexpr la_int64_t kMaxArchiveSize = la_int64_t{256} << 20;
constexpr int kMaxArchiveMembers = 256;
// A module packs to a fifth or so; files that unpack to more than a hundred
// times what they took are a bomb. 7-Zip keeps no packed size per file, so
// the files are bounded together by the archive's whole size: bounded one by
// one, each would have the whole archive to itself.
constexpr la_int64_t kMaxPackingRatio = 100;
constexpr la_int64_t kRatioFreeSize = la_int64_t{1} << 20;

// What the files unpacked so far came to.
struct TUnpacked {
  int members = 0;
  la_int64_t bytes = 0;
};

// An unpacking folder is held by its process through this lock file in it;
// one with no lock file yet is left alone while it may still be being made.
const QString kUnpackingLock = u".lock"_s;
constexpr qint64 kUnlockedFolderAge = 60;

QString DestinationPath(const QString& destFolder) {
  return QDir::cleanPath(QDir(destFolder).absolutePath());
}

bool PastPackingRatio(la_int64_t unpacked, la_int64_t archiveSize) {
  return unpacked > kRatioFreeSize && unpacked / kMaxPackingRatio > archiveSize;
}

QString PackingRatioFailure() {
  return u"rozpakowane pliki są ponad %1 razy większe od archiwum"_s.arg(kMaxPackingRatio);
}

bool IsModuleFile(const QString& name) {
  return QFileInfo(name).suffix().compare(u"KXF"_s, Qt::CaseInsensitive) == 0;
}

bool IsCorrectionsFile(const QString& name) {
  return QFileInfo(name).suffix().compare(u"KOR"_s, Qt::CaseInsensitive) == 0;
}

// A corrections file is read as a whole by the page conversion: it gets the
// bound of that reading. The other files beside a module, its instructions
// and help, stay in the forms folder for good: a few MB is all they need.
la_int64_t MaxSizeOf(const QString& name) {
  if (IsModuleFile(name))
    return kMaxMemberSize;
  return IsCorrectionsFile(name) ? la_int64_t{kMaxFieldsCorrectionsFileSize} : kMaxCompanionSize;
}

struct ArchiveDeleter {
  void operator()(archive* a) const { ArchiveLibrary().ReadFree(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

// None when libarchive is missing.
ArchivePtr NewReader() {
  const TArchiveLibrary& library = ArchiveLibrary();
  if (!library.Failure.isEmpty())
    return nullptr;
  ArchivePtr reader(library.ReadNew());
  library.SupportFormat7zip(reader.get());
  return reader;
}

QString LibraryMessage(archive* a) {
  const char* text = ArchiveLibrary().ErrorString(a);
  return text != nullptr ? QString::fromLocal8Bit(text) : u"uszkodzone archiwum"_s;
}

// The entry's bare name when it is a file the forms folder may take.
QString MemberName(archive_entry* entry) {
  if (ArchiveLibrary().EntryFiletype(entry) != AE_IFREG)
    return {};
  const char* utf8 = ArchiveLibrary().EntryPathnameUtf8(entry);
  const QString path = utf8 != nullptr
                           ? QString::fromUtf8(utf8)
                           : QString::fromLocal8Bit(ArchiveLibrary().EntryPathname(entry));
  const QString name = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
  return IsModuleArchiveMember(name) ? name : QString();
}

// Walks the entries; `onMember` gets each accepted one. False with the
// failure's text when the archive is damaged or passes a bound.
template <class OnMember>
bool Walk(archive* reader, la_int64_t archiveSize, QString& failure, OnMember onMember) {
  archive_entry* entry = nullptr;
  TUnpacked declared;
  for (;;) {
    const int status = ArchiveLibrary().NextHeader(reader, &entry);
    if (status == ARCHIVE_EOF)
      return true;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      failure = LibraryMessage(reader);
      return false;
    }
    const QString name = MemberName(entry);
    if (name.isEmpty())
      continue;
    if (++declared.members > kMaxArchiveMembers) {
      failure = u"archiwum zawiera ponad %1 plików"_s.arg(kMaxArchiveMembers);
      return false;
    }
    if (ArchiveLibrary().EntrySizeIsSet(entry)) {
      const la_int64_t size = ArchiveLibrary().EntrySize(entry);
      if (size > MaxSizeOf(name)) {
        failure = u"plik %1 jest zbyt duży"_s.arg(name);
        return false;
      }
      declared.bytes += size;
      if (declared.bytes > kMaxArchiveSize) {
        failure = u"zawartość archiwum przekracza %1 MB"_s.arg(kMaxArchiveSize >> 20);
        return false;
      }
      if (PastPackingRatio(declared.bytes, archiveSize)) {
        failure = PackingRatioFailure();
        return false;
      }
    }
    if (!onMember(name, failure))
      return false;
  }
}

// The member's data, within its own bound and the archive's.
bool WriteMember(archive* reader, const QString& name, const QString& path, la_int64_t archiveSize,
                 TUnpacked& unpacked, QString& failure) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    failure = out.errorString();
    return false;
  }
  char buffer[64 * 1024];
  la_int64_t total = 0;
  for (;;) {
    const la_ssize_t read = ArchiveLibrary().ReadData(reader, buffer, sizeof buffer);
    if (read == 0)
      return true;
    if (read < 0) {
      failure = LibraryMessage(reader);
      return false;
    }
    total += read;
    unpacked.bytes += read;
    if (total > MaxSizeOf(name)) {
      failure = u"plik %1 jest zbyt duży"_s.arg(name);
      return false;
    }
    if (unpacked.bytes > kMaxArchiveSize) {
      failure = u"zawartość archiwum przekracza %1 MB"_s.arg(kMaxArchiveSize >> 20);
      return false;
    }
    if (PastPackingRatio(unpacked.bytes, archiveSize)) {
      failure = PackingRatioFailure();
      return false;
    }
    if (out.write(buffer, read) != read) {
      failure = out.errorString();
      return false;
    }
  }
}

// Why the archive is refused before libarchive is given it; empty when it
// may be read.
QString HeaderFailure(const QString& archivePath) {
  QFile file(archivePath);
  if (!file.open(QIODevice::ReadOnly))
    return file.errorString();
  return SevenZipHeaderFailure(file);
}

std::optional<QStringList> ListOpened(archive* reader, la_int64_t archiveSize) {
  QStringList names;
  QString failure;
  const bool whole = Walk(reader, archiveSize, failure, [&](const QString& name, QString&) {
    names << name;
    return true;
  });
  return whole ? std::optional(names) : std::nullopt;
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

bool IsModuleArchiveMember(const QString& name) {
  if (name.isEmpty() || name == u"." || name == u"..")
    return false;
  for (QChar c : name) {
    if (c.unicode() < 0x20 || c == u':')
      return false;
  }
  static const QStringList kKinds = {u"KXF"_s, u"KOR"_s,  u"WMF"_s, u"EMF"_s,
                                     u"HTM"_s, u"HTML"_s, u"CHM"_s, u"PDF"_s};
  return kKinds.contains(QFileInfo(name).suffix(), Qt::CaseInsensitive);
}

std::optional<QStringList> ListArchive(const QString& archivePath) {
  if (!HeaderFailure(archivePath).isEmpty())
    return std::nullopt;
  ArchivePtr reader = NewReader();
  if (!reader ||
      ArchiveLibrary().OpenFilename(reader.get(), QFile::encodeName(archivePath).constData(),
                                    64 * 1024) != ARCHIVE_OK)
    return std::nullopt;
  return ListOpened(reader.get(), QFileInfo(archivePath).size());
}

std::optional<QStringList> ListArchiveData(const QByteArray& data) {
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly) || !SevenZipHeaderFailure(buffer).isEmpty())
    return std::nullopt;
  ArchivePtr reader = NewReader();
  if (!reader ||
      ArchiveLibrary().OpenMemory(reader.get(), data.constData(), data.size()) != ARCHIVE_OK)
    return std::nullopt;
  return ListOpened(reader.get(), data.size());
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
  ArchivePtr reader = NewReader();
  if (!reader) {
    result.failure = ArchiveLibrary().Failure;
    return result;
  }
  QStringList names;
  if (ArchiveLibrary().OpenFilename(reader.get(), QFile::encodeName(archivePath).constData(),
                                    64 * 1024) != ARCHIVE_OK) {
    result.failure = LibraryMessage(reader.get());
    return result;
  }
  TUnpacked written;
  const la_int64_t archiveSize = QFileInfo(archivePath).size();
  const bool whole =
      Walk(reader.get(), archiveSize, result.failure, [&](const QString& name, QString& failure) {
        names.removeAll(name);
        names << name;
        return WriteMember(reader.get(), name, unpacked.filePath(name), archiveSize, written,
                           failure);
      });
  if (!whole)
    return result;
  result.ok = true;
  // Checked first: the other files come only with a module whose check holds.
  bool moduleAccepted = false;
  for (const QString& name : std::as_const(names)) {
    if (IsModuleFile(name)) {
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
