// Several document files read as one INI database, never written: the
// table name lists the files' full paths, one a line. A value comes from
// the first file that has it; section lists gather every file's, in order.
#pragma once

#include <blankor/intf_ptr.h>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"

namespace blankor::store {

// Fills the whole IIniDataBase interface, so code written for a writable database can run over
// these files: its writes return normally and change nothing. Format settings, folders and Refresh
// are passed to FInner, while the mode and database name setters do nothing. Even a read may
// change the cached file list, and no mutex guards it, so threads sharing an instance must
// synchronise outside it.
class TIniDataBaseForReadOnly
    : public core::Implements<core::TKemoLibInterfacedObject, core::IIniDataBase> {
 public:
  // Creates FInner, which the other methods use without a null check.
  TIniDataBaseForReadOnly();

  bool Lock(const QString& name) override;
  bool Unlock(const QString& name) override;
  QString LockError(const QString& name) override;
  bool SectionExists(const QString& name, const QString& section) override;
  bool ValueExists(const QString& name, const QString& section, const QString& ident) override;
  QString ReadString(const QString& name, const QString& section, const QString& ident,
                     const QString& fallback) override;
  QChar ReadChar(const QString& name, const QString& section, const QString& ident,
                 QChar fallback) override;
  int32_t ReadInteger(const QString& name, const QString& section, const QString& ident,
                      int32_t fallback) override;
  bool ReadBool(const QString& name, const QString& section, const QString& ident,
                bool fallback) override;
  // Returns the count from the first file that yields more than 0 bytes, or 0 when none does.
  int32_t ReadBinaryStream(const QString& name, const QString& section, const QString& ident,
                           QIODevice& value) override;
  platform::TDateTime ReadDate(const QString& name, const QString& section, const QString& ident,
                               platform::TDateTime fallback) override;
  platform::TDateTime ReadDateTime(const QString& name, const QString& section,
                                   const QString& ident, platform::TDateTime fallback) override;
  double ReadFloat(const QString& name, const QString& section, const QString& ident,
                   double fallback) override;
  platform::TDateTime ReadTime(const QString& name, const QString& section, const QString& ident,
                               platform::TDateTime fallback) override;
  // Whatever strings held before is cleared, even when no file has the section.
  void ReadSection(const QString& name, const QString& section,
                   platform::TStringList& strings) override;
  void ReadSections(const QString& name, platform::TStringList& strings) override;
  void ReadSectionValues(const QString& name, const QString& section,
                         platform::TStringList& strings) override;

  // Every change is dropped.
  void WriteChar(const QString&, const QString&, const QString&, QChar) override {}
  void WriteString(const QString&, const QString&, const QString&, const QString&) override {}
  void WriteInteger(const QString&, const QString&, const QString&, int32_t) override {}
  void WriteBool(const QString&, const QString&, const QString&, bool) override {}
  void WriteBinaryStream(const QString&, const QString&, const QString&, QIODevice&) override {}
  void WriteDate(const QString&, const QString&, const QString&, platform::TDateTime) override {}
  void WriteDateTime(const QString&, const QString&, const QString&, platform::TDateTime) override {
  }
  void WriteFloat(const QString&, const QString&, const QString&, double) override {}
  void WriteTime(const QString&, const QString&, const QString&, platform::TDateTime) override {}
  void WriteSectionValues(const QString&, const QString&, const platform::TStringList&) override {}
  void DeleteKey(const QString&, const QString&, const QString&) override {}
  void EraseSection(const QString&, const QString&) override {}
  void RenameSection(const QString&, const QString&, const QString&) override {}
  // True because no change is ever held back here, so there is nothing to save.
  bool UpdateFiles() override { return true; }
  // Stays false although writes are dropped, so a caller cannot take this answer as proof that a
  // value was stored.
  bool WriteFailed(const QString&) override { return false; }
  // The constructor has already put FInner in memory mode, and GetMemoryMode keeps answering true,
  // so a request to leave that mode has no effect.
  void SetMemoryMode(bool) override {}
  void SetDataBaseName(const QString&) override {}
  void SetTemporaryMode(bool) override {}

  bool GetMemoryMode() override { return true; }
  bool GetTemporaryMode() override { return false; }
  // Only the inner database is refreshed. The cached path list depends on the table name alone, so
  // it stays valid.
  bool Refresh(bool allways) override { return FInner->Refresh(allways); }
  void SetFormatSettings(const platform::TFormatSettings& value) override {
    // Must reach FInner, since that is where values are read and converted; this class keeps no
    // settings of its own.
    FInner->SetFormatSettings(value);
  }
  platform::TFormatSettings GetFormatSettings() override { return FInner->GetFormatSettings(); }
  void SetDir(const QString& value) override { FInner->SetDir(value); }
  void SetDirTemp(const QString& value) override { FInner->SetDirTemp(value); }
  // No folder is reported because the table names already carry full paths.
  QString GetDir() override { return {}; }
  QString GetDirTemp() override { return {}; }
  QString GetDataBaseName() override { return {}; }
  bool IsDamaged(const QString&) override { return false; }
  bool TableChanged(const QString&) override { return false; }
  // Read afresh at every look: never the same twice.
  uint64_t TableVersion(const QString&) override { return ++FVersion; }
  // Draws on the same counter as TableVersion, so mixed calls give 1, 2, 3 and so on. A caller
  // comparing two answers sees a difference each time, even for the same table.
  uint64_t OutsideChanges(const QString&) override { return ++FVersion; }
  QString GetLastError() override { return {}; }

 private:
  // Raised before it is returned, so the first answer is 1 and not 0. It counts calls on this
  // instance, not changes to a file.
  uint64_t FVersion = 0;
  // The files that `name` lists, in order.
  const QStringList& Files(const QString& name);
  // The first file that holds the value, or empty.
  QString FileWith(const QString& name, const QString& section, const QString& ident);

  // The one database behind all the files; each call names the file it wants by its full path.
  IntfPtr<core::TINIDataBase> FInner;
  // The name that FFileNames was split from. The two must change together, or Files would return
  // the paths of another table name.
  QString FLastName;
  // Handed out by reference from Files, so it may not be altered while one of the loops over it is
  // running.
  QStringList FFileNames;
};

}  // namespace blankor::store
