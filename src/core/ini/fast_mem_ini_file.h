// The system's INI file, read whole into memory. Reads are answered from
// memory; a change is kept as a pending copy of its section until
// UpdateFile merges the pending sections into the file. Instances of one file
// in a process share the stored sections; processes sharing a file take turns
// through its writers' lock, and each merge is laid over the file as it is on
// disk at that moment, so that nobody's changes are lost.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/ini/fast_string_list.h"
#include "platform/custom_ini_file.h"
#include "platform/format_settings.h"
#include "platform/shared_file.h"
#include "platform/string_list.h"

namespace blankor::core {

// Dates "dd-MM-yyyy", times "hh:mm:ss", "." as decimal separator, no
// thousands separator, three currency decimals: the forms INI files keep
// whatever the user's regional settings.
const platform::TFormatSettings& IniFormatSettings();

// The pending changes of a file at one moment.
struct TIniChangesMark;

class TFastMemIniFile : public platform::TCustomIniFile {
 public:
  // Without an encoding the file's byte-order mark chooses it (no mark: the
  // Windows-1250 code page); `noWriteBOM` without an encoding means UTF-8.
  explicit TFastMemIniFile(const QString& fileName, bool noWriteBOM = false,
                           std::optional<platform::TEncoding> encoding = std::nullopt);
  // Writes pending changes. Changes that cannot be written are kept for
  // recovery (TakeUnsavedIniChanges); nothing is thrown.
  ~TFastMemIniFile() override;

  // The name given by Rename, else the name given at creation.
  QString FileName() const override;

  QString ReadString(const QString& section, const QString& ident,
                     const QString& fallback) override;
  void WriteString(const QString& section, const QString& ident, const QString& value) override;
  // A text that does not read in the instance's format settings gives the
  // fallback, as does a missing one.
  platform::TDateTime ReadDate(const QString& section, const QString& name,
                               platform::TDateTime fallback) override;
  platform::TDateTime ReadDateTime(const QString& section, const QString& name,
                                   platform::TDateTime fallback) override;
  double ReadFloat(const QString& section, const QString& name, double fallback) override;
  platform::TDateTime ReadTime(const QString& section, const QString& name,
                               platform::TDateTime fallback) override;
  void WriteDate(const QString& section, const QString& name, platform::TDateTime value) override;
  void WriteDateTime(const QString& section, const QString& name,
                     platform::TDateTime value) override;
  void WriteFloat(const QString& section, const QString& name, double value) override;
  void WriteTime(const QString& section, const QString& name, platform::TDateTime value) override;
  void ReadSection(const QString& section, platform::TStringList& strings) override;
  using TCustomIniFile::ReadSections;
  void ReadSections(platform::TStringList& strings) override;
  void ReadSectionValues(const QString& section, platform::TStringList& strings) override;
  // The section's lines, sharing the file's text: what they hold stays
  // whatever becomes of the file; none for a missing section.
  TFastStringList SectionSnapshot(const QString& section) const;
  // In the file as last read or written, without the pending changes.
  bool StoredValueExists(const QString& section, const QString& ident) const;
  void EraseSection(const QString& section) override;
  void DeleteKey(const QString& section, const QString& ident) override;
  // As DeleteKey of each in turn, at the cost of one.
  void DeleteKeys(const QString& section, const QStringList& idents);
  // Merges the pending changes into the file under its writers' lock; raises
  // "Nie można zapisać pliku ..." when the lock does not come within five
  // seconds or the file cannot be read or written, naming a full disk. The
  // file is then as it was and the changes stay pending.
  void UpdateFile() override;

  // The section becomes exactly these lines (a later line of a repeated
  // name replacing the earlier one in its place).
  void WriteSectionValues(const QString& section, const platform::TStringList& strings);
  void RenameSection(const QString& oldName, const QString& newName);
  // Reloads the stored sections when the file changed or a write was
  // refused, and lays the pending changes over them in memory; they stay
  // pending.
  bool UpdateSections();
  // True, after UpdateSections, when the file changed since last seen.
  bool Refresh();
  // Grows with every change of what reads see, and with every look at the
  // file on disk: while it stays, so does every read.
  uint64_t Generation() const;
  // Grows when the bytes of the file were read again or another instance
  // merged its changes into the shared sections.
  uint64_t OutsideChanges() const;
  // Holds the writers' lock until Unlock; UpdateFile keeps it. A busy lock
  // is waited for until `wait` has passed.
  bool Lock(std::chrono::milliseconds wait = platform::kFileLockWait);
  bool Unlock();
  bool Locked() const;
  // Why the last Lock or UpdateFile could not take the lock, in Polish.
  QString LockError() const;
  bool Modified() const;
  // The file on disk is not an INI text; the next UpdateFile first moves it
  // aside to DamagedCopyName and writes only what could be read from it.
  // The user is told once a run, naming the file, when the event loop next
  // runs.
  bool Damaged() const;
  // Forgets the stored sections until the file is read again; the file is
  // not changed.
  void Clear();
  // Drops the pending sections and erasures.
  void ClearNew();
  // The pending changes as they stand; TakeBackChanges returns to them and
  // reads the file again when a refused write left memory holding its merge.
  std::shared_ptr<const TIniChangesMark> MarkChanges() const;
  void TakeBackChanges(const TIniChangesMark& mark);
  // The stored or the pending sections in the file's layout.
  void GetStrings(platform::TStringList& list) const;
  void GetStringsNew(platform::TStringList& list) const;
  // Makes the file's content these lines: every stored section is erased and
  // the sections of the lines become pending.
  void SetStrings(const platform::TStringList& list);
  // The pending sections become those of the lines, judged on trimmed text.
  void SetStringsNew(const platform::TStringList& list);
  // Writes the pending sections to another file, or reads them back from one;
  // the lines they were copied from travel beside them in the file that
  // PendingBasesFileName names, so that a later write still merges by key,
  // and the erased sections in the one PendingErasedFileName names.
  bool UpdateFileNew(const QString& fileName);
  void LoadValuesNew(const QString& fileName);
  // Later file operations use the new name; the next UpdateFile writes the
  // whole content there.
  void Rename(const QString& newFileName);
  // Every write of the file ends with this section; a file last seen whole
  // that no longer ends with it is taken as cut (see Damaged). Shared by the
  // file's instances.
  void SetClosingSection(const QString& section);
  // The file as last read holds damage that only its reader can see: it is
  // set aside before the next write, and the user is told, as for a file
  // that is no INI text.
  void MarkDamaged();

  // Every section that ReadSections lists with its lines, CR LF after each.
  QString Text();
  void SetText(const QString& text);

  const platform::TFormatSettings& FormatSettings() const;
  void SetFormatSettings(const platform::TFormatSettings& settings);
  bool MemoryMode() const;
  // In memory mode nothing is ever written to disk.
  void SetMemoryMode(bool memoryMode);
  // The encoding given, else the one the file's byte-order mark showed.
  std::optional<platform::TEncoding> Encoding() const;
  void SetEncoding(std::optional<platform::TEncoding> encoding);

 private:
  struct Private;
  std::unique_ptr<Private> d_;
};

// Why `fileName` (at `path`) could not be written, in Polish.
QString FileFaultMessage(const QString& fileName, const QString& path, platform::TFileFault fault);

// Where a damaged file is kept (a number follows when that name is taken).
QString DamagedCopyName(const QString& fileName);

// The file beside a pending-changes file that holds the lines its sections
// were copied from.
QString PendingBasesFileName(const QString& fileName);
// The file beside a pending-changes file that names the erased sections.
QString PendingErasedFileName(const QString& fileName);
// Removes the two files beside a pending-changes file.
void RemovePendingCompanions(const QString& fileName);

// Pending changes of an instance destroyed while its file could not be
// written. Applied to a new instance of the file (EraseSection of each
// erased section, then SetStringsNew) they can be written again.
struct TUnsavedIniChanges {
  QString fileName;
  QStringList erasedSections;
  platform::TStringList pendingSections;
  QString error;
};

// The changes kept since the last call.
std::vector<TUnsavedIniChanges> TakeUnsavedIniChanges();

// The unit's end: raises EAssertionFailed naming the INI files still open.
void ShutDownIniFiles();

}  // namespace blankor::core
