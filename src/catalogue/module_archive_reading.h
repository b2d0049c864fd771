// The reading of a module archive by libarchive: its files walked within the
// bounds of a module archive, listed or written into a folder. It runs in
// the archive reader, a process of its own whose memory and time are
// bounded whatever the archive asks (archive_reader_process.h).
#pragma once

#include <QString>
#include <QStringList>

namespace blankor::modules {

// No module archive comes near these; beyond them it is a damaged or
// hostile one.
inline constexpr qint64 kMaxArchiveMemberSize = qint64{256} << 20;
inline constexpr qint64 kMaxArchiveCompanionSize = qint64{16} << 20;
// Instructions and help stay in the forms folder for good: all of a module's
// other files together keep within this.
inline constexpr qint64 kMaxArchiveCompanionsSize = qint64{32} << 20;
inline constexpr qint64 kMaxArchiveContentSize = qint64{256} << 20;
inline constexpr int kMaxArchiveMembers = 256;
// What the reader may take beyond what it needs to start.
inline constexpr qint64 kArchiveReaderMemory = qint64{64} << 20;

// Why an archive that needs more is refused, in Polish.
QString ReaderMemoryFailure();

// The file kinds an archive may bring beside the module itself.
bool IsModuleArchiveMember(const QString& name);
bool IsModuleFileName(const QString& name);

struct TArchiveReading {
  bool ok = false;
  // Why the archive failed, in Polish; empty on success.
  QString failure;
  // The bare names of the files taken, each once, in the order last written.
  QStringList names;
};

// The archive's files of the kinds a module brings; with a folder, each is
// written into it under its bare name.
TArchiveReading ReadModuleArchive(const QString& archivePath, const QString& unpackFolder = {});

}  // namespace blankor::modules
