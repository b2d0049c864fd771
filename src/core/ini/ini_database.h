// The INI-file database: a folder of INI tables (or registry keys standing in
// for some of them) opened by name and kept open. Changes stay in memory
// until UpdateFiles writes every changed table in one go; when that fails the
// changes are parked in pending-changes files ("<table>.<process id>.TEMP"
// in the folder "TEMP_<database name>_" beside the tables) and a timer
// retries until a save succeeds. Pending-changes files left by an earlier run are written
// into their tables when the database is next set up.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <QChar>
#include <QElapsedTimer>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <blankor/interface.h>

#include "core/app/mk_timer.h"
#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/registry.h"
#include "core/objects/interfaced_object.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/string_list.h"

namespace blankor::core {

// A character kept between double quotes, as ReadChar reads it from the
// text of its key; code 0 for an empty one.
QChar IniChar(QStringView text);

// A table's unwritten changes at one moment; none for a table that keeps no
// changes of its own.
struct TTableMark {
  QString name;
  std::shared_ptr<const TIniChangesMark> changes;
};

// Every operation names its table first. Handed over, never asked for.
class IIniDataBase : public IInterface {
 public:
  static constexpr TGUID IID{};

  // A file table's writers' lock; a registry table has none (true).
  virtual bool Lock(const QString& name) = 0;
  virtual bool Unlock(const QString& name) = 0;
  virtual bool SectionExists(const QString& name, const QString& section) = 0;
  virtual bool ValueExists(const QString& name, const QString& section, const QString& ident) = 0;
  // As ValueExists, in the table as its file was last read or written,
  // without the changes still waiting to be written.
  virtual bool StoredValueExists(const QString& name, const QString& section,
                                 const QString& ident) {
    return ValueExists(name, section, ident);
  }
  virtual QString ReadString(const QString& name, const QString& section, const QString& ident,
                             const QString& fallback) = 0;
  // A character is kept between double quotes; code 0 as an empty value.
  virtual QChar ReadChar(const QString& name, const QString& section, const QString& ident,
                         QChar fallback) = 0;
  virtual void WriteChar(const QString& name, const QString& section, const QString& ident,
                         QChar value) = 0;
  virtual void WriteString(const QString& name, const QString& section, const QString& ident,
                           const QString& value) = 0;
  virtual int32_t ReadInteger(const QString& name, const QString& section, const QString& ident,
                              int32_t fallback) = 0;
  virtual void WriteInteger(const QString& name, const QString& section, const QString& ident,
                            int32_t value) = 0;
  virtual bool ReadBool(const QString& name, const QString& section, const QString& ident,
                        bool fallback) = 0;
  virtual void WriteBool(const QString& name, const QString& section, const QString& ident,
                         bool value) = 0;
  virtual int32_t ReadBinaryStream(const QString& name, const QString& section,
                                   const QString& ident, QIODevice& value) = 0;
  virtual void WriteBinaryStream(const QString& name, const QString& section, const QString& ident,
                                 QIODevice& value) = 0;
  virtual platform::TDateTime ReadDate(const QString& name, const QString& section,
                                       const QString& ident, platform::TDateTime fallback) = 0;
  virtual void WriteDate(const QString& name, const QString& section, const QString& ident,
                         platform::TDateTime value) = 0;
  virtual platform::TDateTime ReadDateTime(const QString& name, const QString& section,
                                           const QString& ident, platform::TDateTime fallback) = 0;
  virtual void WriteDateTime(const QString& name, const QString& section, const QString& ident,
                             platform::TDateTime value) = 0;
  virtual double ReadFloat(const QString& name, const QString& section, const QString& ident,
                           double fallback) = 0;
  virtual void WriteFloat(const QString& name, const QString& section, const QString& ident,
                          double value) = 0;
  virtual platform::TDateTime ReadTime(const QString& name, const QString& section,
                                       const QString& ident, platform::TDateTime fallback) = 0;
  virtual void WriteTime(const QString& name, const QString& section, const QString& ident,
                         platform::TDateTime value) = 0;
  virtual void ReadSection(const QString& name, const QString& section,
                           platform::TStringList& strings) = 0;
  virtual void ReadSections(const QString& name, platform::TStringList& strings) = 0;
  virtual void ReadSectionValues(const QString& name, const QString& section,
                                 platform::TStringList& strings) = 0;
  // The section's lines in the table's order, the last line of a name
  // holding what ReadString answers for it; they share the table's text and
  // keep what they hold whatever becomes of the table. None where ReadString
  // answers otherwise (a registry table, several files under one name): read
  // key by key then.
  virtual std::optional<TFastStringList> SectionSnapshot(const QString& /*name*/,
                                                         const QString& /*section*/) {
    return std::nullopt;
  }
  // A file table's section becomes exactly these lines; a registry table's
  // section keeps the values the lines do not name.
  virtual void WriteSectionValues(const QString& name, const QString& section,
                                  const platform::TStringList& strings) = 0;
  virtual void DeleteKey(const QString& name, const QString& section, const QString& ident) = 0;
  // As DeleteKey of each in turn; a file table's section is gone through once.
  virtual void DeleteKeys(const QString& name, const QString& section, const QStringList& idents) {
    for (const QString& ident : idents)
      DeleteKey(name, section, ident);
  }
  virtual void EraseSection(const QString& name, const QString& section) = 0;
  virtual void RenameSection(const QString& name, const QString& oldSection,
                             const QString& newSection) = 0;
  // True when every changed table was written; never throws.
  virtual bool UpdateFiles() = 0;
  virtual TTableMark MarkChanges(const QString& name) { return {name, nullptr}; }
  // As UpdateFiles, except that when the first marked table is not written
  // each marked table goes back to its mark and to its file as it is,
  // instead of keeping for a later write what it took since: a save that
  // failed leaves them as the disk has them. Once the first is written the
  // save stands, and the other marked tables that failed keep their changes
  // for a later write, as unmarked ones do.
  virtual bool UpdateFilesOrTakeBack(const std::vector<TTableMark>& /*marks*/) {
    return UpdateFiles();
  }
  // The table's last write failed and none succeeded since.
  virtual bool WriteFailed(const QString& name) = 0;
  // Picks up changes other programs made to the open table files; unless
  // `allways`, at most once a second.
  virtual bool Refresh(bool allways) = 0;
  virtual bool GetMemoryMode() = 0;
  // Tables opened from now on never write to disk; open ones keep their mode.
  virtual void SetMemoryMode(bool value) = 0;
  virtual void SetDataBaseName(const QString& value) = 0;
  virtual void SetFormatSettings(const platform::TFormatSettings& value) = 0;
  virtual platform::TFormatSettings GetFormatSettings() = 0;
  virtual bool GetTemporaryMode() = 0;
  virtual void SetDir(const QString& value) = 0;
  virtual void SetDirTemp(const QString& value) = 0;
  virtual void SetTemporaryMode(bool value) = 0;
  virtual QString GetDir() = 0;
  // The folder set, else "TEMP_<database name>_/" in the tables' folder.
  virtual QString GetDirTemp() = 0;
  virtual QString GetDataBaseName() = 0;
  // The table's file is not an INI text: it was read as far as it could be
  // and is set aside before the table is next written.
  virtual bool IsDamaged(const QString& name) = 0;
  // Every write of the table ends with `section`: a file of it last seen
  // whole that no longer does is damaged. Tables that cannot tell ignore it.
  virtual void SetClosingSection(const QString& /*name*/, const QString& /*section*/) {}
  // The table's file as last read holds records that its reader found
  // damaged: as IsDamaged from now on.
  virtual void MarkDamaged(const QString& /*name*/) {}
  // Equal answers for a table mean that every read of it in between gave
  // the same; a table this database cannot follow never answers the same
  // twice.
  virtual uint64_t TableVersion(const QString& name) = 0;
  // Grows when the table took in what others wrote: its file read again or
  // changes merged into it by another database of this process.
  virtual uint64_t OutsideChanges(const QString& name) = 0;
  // The table holds changes that the next UpdateFiles writes.
  virtual bool TableChanged(const QString& name) = 0;
  // Why the last UpdateFiles failed and whether the changes were parked;
  // empty after one that succeeded.
  virtual QString GetLastError() = 0;
  // Why the last Lock of the table failed, in Polish; empty when it did not.
  virtual QString LockError(const QString& name) = 0;

 protected:
  ~IIniDataBase() = default;
};

// The tables kept in the registry: table name = registry key.
class TUseRegistryDefList {
 public:
  // An empty key takes the table out of the list.
  void Add(const QString& dbName, const QString& keyName);
  bool IsRegistry(const QString& dbName) const;
  QString KeyName(const QString& dbName) const;

 private:
  platform::TStringList FList;
};

// A registry key as a table: sections are subkeys, values registry values.
class TDBRegistryIniFile : public TRegistryIniFile {
 public:
  using TRegistryIniFile::TRegistryIniFile;

  // Adds to the section without removing anything: each line's text after
  // its first "=" as a string value of the name before it, a line without
  // a name as a value named by the whole line with an empty text.
  void WriteSectionValues(const QString& section, const platform::TStringList& strings);
  void RenameSection(const QString& oldSection, const QString& newSection);
};

class TINIDataBase : public Implements<TKemoLibInterfacedObject, IIniDataBase> {
 public:
  TINIDataBase();

  // Keeps the table in the registry key `keyName` under HKEY_CURRENT_USER.
  void AddUseRegistry(const QString& dbName, const QString& keyName);
  bool AllUseRegistry() const { return FAllUseRegistry; }
  // Every table in the one key AllUseRegistryKeyName.
  void SetAllUseRegistry(bool value) { FAllUseRegistry = value; }
  QString AllUseRegistryKeyName() const { return FAllUseRegistryKeyName; }
  void SetAllUseRegistryKeyName(const QString& value) { FAllUseRegistryKeyName = value; }
  // Null until the recovery check is first started; its handler runs the
  // check.
  TMKTimer* RecoveryTimer() const { return TempTimer.get(); }

  bool Lock(const QString& name) override;
  bool Unlock(const QString& name) override;
  QString LockError(const QString& name) override;
  bool SectionExists(const QString& name, const QString& section) override;
  bool ValueExists(const QString& name, const QString& section, const QString& ident) override;
  bool StoredValueExists(const QString& name, const QString& section,
                         const QString& ident) override;
  QString ReadString(const QString& name, const QString& section, const QString& ident,
                     const QString& fallback) override;
  QChar ReadChar(const QString& name, const QString& section, const QString& ident,
                 QChar fallback) override;
  void WriteChar(const QString& name, const QString& section, const QString& ident,
                 QChar value) override;
  void WriteString(const QString& name, const QString& section, const QString& ident,
                   const QString& value) override;
  int32_t ReadInteger(const QString& name, const QString& section, const QString& ident,
                      int32_t fallback) override;
  void WriteInteger(const QString& name, const QString& section, const QString& ident,
                    int32_t value) override;
  bool ReadBool(const QString& name, const QString& section, const QString& ident,
                bool fallback) override;
  void WriteBool(const QString& name, const QString& section, const QString& ident,
                 bool value) override;
  int32_t ReadBinaryStream(const QString& name, const QString& section, const QString& ident,
                           QIODevice& value) override;
  void WriteBinaryStream(const QString& name, const QString& section, const QString& ident,
                         QIODevice& value) override;
  platform::TDateTime ReadDate(const QString& name, const QString& section, const QString& ident,
                               platform::TDateTime fallback) override;
  void WriteDate(const QString& name, const QString& section, const QString& ident,
                 platform::TDateTime value) override;
  platform::TDateTime ReadDateTime(const QString& name, const QString& section,
                                   const QString& ident, platform::TDateTime fallback) override;
  void WriteDateTime(const QString& name, const QString& section, const QString& ident,
                     platform::TDateTime value) override;
  double ReadFloat(const QString& name, const QString& section, const QString& ident,
                   double fallback) override;
  void WriteFloat(const QString& name, const QString& section, const QString& ident,
                  double value) override;
  platform::TDateTime ReadTime(const QString& name, const QString& section, const QString& ident,
                               platform::TDateTime fallback) override;
  void WriteTime(const QString& name, const QString& section, const QString& ident,
                 platform::TDateTime value) override;
  void ReadSection(const QString& name, const QString& section,
                   platform::TStringList& strings) override;
  void ReadSections(const QString& name, platform::TStringList& strings) override;
  void ReadSectionValues(const QString& name, const QString& section,
                         platform::TStringList& strings) override;
  std::optional<TFastStringList> SectionSnapshot(const QString& name,
                                                 const QString& section) override;
  void WriteSectionValues(const QString& name, const QString& section,
                          const platform::TStringList& strings) override;
  void DeleteKey(const QString& name, const QString& section, const QString& ident) override;
  void DeleteKeys(const QString& name, const QString& section, const QStringList& idents) override;
  void EraseSection(const QString& name, const QString& section) override;
  void RenameSection(const QString& name, const QString& oldSection,
                     const QString& newSection) override;
  bool UpdateFiles() override;
  TTableMark MarkChanges(const QString& name) override;
  bool UpdateFilesOrTakeBack(const std::vector<TTableMark>& marks) override;
  bool WriteFailed(const QString& name) override;
  bool Refresh(bool allways) override;
  bool GetMemoryMode() override { return FMemoryMode; }
  void SetMemoryMode(bool value) override { FMemoryMode = value; }
  void SetDataBaseName(const QString& value) override;
  void SetFormatSettings(const platform::TFormatSettings& value) override;
  platform::TFormatSettings GetFormatSettings() override { return FFormatSettings; }
  bool GetTemporaryMode() override { return FTemporaryMode; }
  void SetDir(const QString& value) override;
  void SetDirTemp(const QString& value) override;
  void SetTemporaryMode(bool value) override;
  QString GetDir() override { return FDir; }
  QString GetDirTemp() override;
  QString GetDataBaseName() override { return FDataBaseName; }
  bool IsDamaged(const QString& name) override;
  void SetClosingSection(const QString& name, const QString& section) override;
  void MarkDamaged(const QString& name) override;
  bool TableChanged(const QString& name) override;
  // A registry table is never the same twice.
  uint64_t TableVersion(const QString& name) override;
  uint64_t OutsideChanges(const QString& name) override;
  QString GetLastError() override { return FLastError; }

 protected:
  // Writes what it can; changes that cannot be written are parked in
  // pending-changes files. Never throws.
  ~TINIDataBase() override;

 private:
  struct TTable {
    QString name;  // as first asked for
    std::variant<std::unique_ptr<TFastMemIniFile>, std::unique_ptr<TDBRegistryIniFile>> ini;
    // Pending-changes files that hold nothing the table does not, so they
    // go once the table is written.
    QStringList heldPendingFiles;
    // The file's generation when its last write failed.
    std::optional<uint64_t> failedAt;

    platform::TCustomIniFile& Ini() const;
    TFastMemIniFile* File() const;
  };

  TTable* FindTable(const QString& name);
  TTable& GetTable(const QString& name);
  TTable& OpenFileTable(const QString& name);
  platform::TCustomIniFile& Ini(const QString& name) { return GetTable(name).Ini(); }
  // This process's own pending-changes file of the table.
  QString PendingFileName(const TTable& table);
  // A pending-changes file of the table that no running program holds.
  QString LeftoverOf(const TTable& table);
  // A file table that has changes to write to disk.
  static bool Changed(const TTable& table);
  // A changed table that did not fail since it last changed, or any changed
  // one when `retryFailed`.
  static bool ToWrite(const TTable& table, bool retryFailed);
  bool WriteAllChanged(bool retryFailed);
  bool WriteChangedTables(bool retryFailed, const std::vector<TTableMark>& marks = {});
  bool ParkPendingChanges(TTable& table);
  void DeletePendingFiles(TTable& table);
  void SaveOrPark(TTable& table);
  void StartRecovery();
  void StartTimer(uint32_t interval);
  void CheckTempFiles(bool retryFailed);
  void TakeLeftover(const QString& leftover);

  std::deque<TTable> FTabeleBazy;
  TTable* FLastFound = nullptr;  // the deque never moves its tables
  QString FDataBaseName;
  platform::TFormatSettings FFormatSettings;
  QString FDir;
  QString FDirTemp;
  bool FTemporaryMode = false;
  std::unique_ptr<TMKTimer> TempTimer;
  bool FMemoryMode = false;
  QElapsedTimer FRefreshTime;  // invalid until the first look
  bool FAllUseRegistry = false;
  std::unique_ptr<TUseRegistryDefList> FUseRegistryDef;
  QString FAllUseRegistryKeyName;
  bool FCheckingTempFiles = false;
  QString FLastError;
  uint64_t FRegistryVersion = 0;
};

// A table's file and the files made beside it (its lock, the temporary file
// of a write, its parked changes) can all be named in `folder`.
bool TableNameFits(const QString& folder, const QString& name);

// The unit's end: raises EAssertionFailed while databases are still alive.
void ShutDownIniDataBases();

}  // namespace blankor::core
