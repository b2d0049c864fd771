#include "catalogue/module_archive_reading.h"

#include <cerrno>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogue/archive_library.h"
#include "modules/field_corrections_file.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

namespace {

// A module packs to a fifth or so; files that unpack to more than a hundred
// times what they took are a bomb. 7-Zip keeps no packed size per file, so
// the files are bounded together by the archive's whole size: bounded one by
// one, each would have the whole archive to itself.
constexpr la_int64_t kMaxPackingRatio = 100;
constexpr la_int64_t kRatioFreeSize = la_int64_t{1} << 20;

// What the files came to so far, declared or unpacked.
struct TUnpacked {
  int members = 0;
  la_int64_t bytes = 0;
  la_int64_t companionBytes = 0;
};

bool IsCorrectionsFile(const QString& name) {
  return QFileInfo(name).suffix().compare(u"KOR"_s, Qt::CaseInsensitive) == 0;
}

// A corrections file is read as a whole by the page conversion: it gets the
// bound of that reading. The other files beside a module, its instructions
// and help, need a few MB each.
la_int64_t MaxSizeOf(const QString& name) {
  if (IsModuleFileName(name))
    return kMaxArchiveMemberSize;
  return IsCorrectionsFile(name) ? la_int64_t{kMaxFieldsCorrectionsFileSize}
                                 : kMaxArchiveCompanionSize;
}

// Why `name` of `size` more bytes takes the files past a bound; empty when
// they keep within them.
QString AddedFailure(TUnpacked& unpacked, const QString& name, la_int64_t fileSize,
                     la_int64_t added, la_int64_t archiveSize) {
  unpacked.bytes += added;
  if (!IsModuleFileName(name))
    unpacked.companionBytes += added;
  if (fileSize > MaxSizeOf(name))
    return u"plik %1 jest zbyt duży"_s.arg(name);
  if (unpacked.bytes > kMaxArchiveContentSize)
    return u"zawartość archiwum przekracza %1 MB"_s.arg(kMaxArchiveContentSize >> 20);
  if (unpacked.companionBytes > kMaxArchiveCompanionsSize)
    return u"pliki dołączone do modułów przekraczają razem %1 MB (przekroczone przy pliku %2)"_s
        .arg(kMaxArchiveCompanionsSize >> 20)
        .arg(name);
  if (unpacked.bytes > kRatioFreeSize && unpacked.bytes / kMaxPackingRatio > archiveSize)
    return u"rozpakowane pliki są ponad %1 razy większe od archiwum"_s.arg(kMaxPackingRatio);
  return {};
}

struct ArchiveDeleter {
  void operator()(archive* a) const { ArchiveLibrary().ReadFree(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveDeleter>;

// libarchive says an allocation failed by its own words or none: the call
// is made with errno cleared and an allocation that fails sets it.
QString LibraryMessage(archive* a) {
  if (ArchiveLibrary().Errno(a) == ENOMEM || errno == ENOMEM)
    return ReaderMemoryFailure();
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
    errno = 0;
    const la_ssize_t read = ArchiveLibrary().ReadData(reader, buffer, sizeof buffer);
    if (read == 0)
      return true;
    if (read < 0) {
      failure = LibraryMessage(reader);
      return false;
    }
    total += read;
    failure = AddedFailure(unpacked, name, total, read, archiveSize);
    if (!failure.isEmpty())
      return false;
    if (out.write(buffer, read) != read) {
      failure = out.errorString();
      return false;
    }
  }
}

// Walks the entries, each accepted one declared within the bounds, and
// writes each into `folder` unless it is empty.
void Walk(archive* reader, la_int64_t archiveSize, const QString& folder,
          TArchiveReading& reading) {
  archive_entry* entry = nullptr;
  TUnpacked declared;
  TUnpacked written;
  for (;;) {
    errno = 0;
    const int status = ArchiveLibrary().NextHeader(reader, &entry);
    if (status == ARCHIVE_EOF) {
      reading.ok = true;
      return;
    }
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      reading.failure = LibraryMessage(reader);
      return;
    }
    const QString name = MemberName(entry);
    if (name.isEmpty())
      continue;
    if (++declared.members > kMaxArchiveMembers) {
      reading.failure = u"archiwum zawiera ponad %1 plików"_s.arg(kMaxArchiveMembers);
      return;
    }
    if (ArchiveLibrary().EntrySizeIsSet(entry)) {
      const la_int64_t size = ArchiveLibrary().EntrySize(entry);
      reading.failure = AddedFailure(declared, name, size, size, archiveSize);
      if (!reading.failure.isEmpty())
        return;
    }
    reading.names.removeAll(name);
    reading.names << name;
    if (!folder.isEmpty() && !WriteMember(reader, name, QDir(folder).filePath(name), archiveSize,
                                          written, reading.failure))
      return;
  }
}

}  // namespace

QString ReaderMemoryFailure() {
  return u"odczyt archiwum wymaga ponad %1 MB pamięci"_s.arg(kArchiveReaderMemory >> 20);
}

bool IsModuleFileName(const QString& name) {
  return QFileInfo(name).suffix().compare(u"KXF"_s, Qt::CaseInsensitive) == 0;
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

TArchiveReading ReadModuleArchive(const QString& archivePath, const QString& unpackFolder) {
  TArchiveReading reading;
  const TArchiveLibrary& library = ArchiveLibrary();
  if (!library.Failure.isEmpty()) {
    reading.failure = library.Failure;
    return reading;
  }
  const ArchivePtr reader(library.ReadNew());
  if (!reader) {
    reading.failure = ReaderMemoryFailure();
    return reading;
  }
  library.SupportFormat7zip(reader.get());
  errno = 0;
  if (library.OpenFilename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) !=
      ARCHIVE_OK) {
    reading.failure = LibraryMessage(reader.get());
    return reading;
  }
  Walk(reader.get(), QFileInfo(archivePath).size(), unpackFolder, reading);
  if (!reading.ok)
    reading.names.clear();
  return reading;
}

}  // namespace blankor::modules
