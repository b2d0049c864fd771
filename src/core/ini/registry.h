// The registry wrapper: keys and typed values (TRegistry), a key seen as an
// INI file whose sections are subkeys (TRegIniFile), and the same behind the
// abstract INI-file interface (TRegistryIniFile).
//
// Under HKEY_CURRENT_USER every operation may be sent to the machine hive by
// UseHKLM settings kept in the machine hive, per key path and per value
// name, with the sibling key named by the path and "/default" as fallback.
// Writes the machine hive refuses do not fail the caller: they are reported
// together in one message box (message_report_list.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QDateTime>
#include <QIODevice>
#include <QString>

#include "platform/currency.h"
#include "platform/custom_ini_file.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"
#include "platform/registry_hives.h"
#include "platform/string_list.h"

namespace blankor::core {

class ERegistryException : public platform::Exception {
  using Exception::Exception;
};

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegKeyInfo {
  uint32_t NumSubKeys = 0;
  uint32_t MaxSubKeyLen = 0;
  uint32_t NumValues = 0;
  uint32_t MaxValueLen = 0;
  uint32_t MaxDataLen = 0;
  QDateTime FileTime;
};

struct TRegDataInfo {
  TRegDataType RegData = TRegDataType::rdUnknown;
  uint32_t DataSize = 0;
};

class TRegistry;
// The hive choice that a UseHKLM setting makes.
enum class TUseHKLM : uint8_t;

// The current key of a TRegistry: recorded by OpenKey and opened when first
// needed, or never when the machine hive takes its operations.
struct TMainKey {
  platform::HKEY Key = 0;
  bool Opened = false;  // a key is recorded
  QString FPath;
  QString Ident;  // the value name given when the key was recorded
  bool CanCreate = false;
  TRegistry* FRegistry = nullptr;
  uint32_t Access = 0;
  bool ReadOnly = false;

  // The handle, or the owner's root key while none is open.
  platform::HKEY KeyActive() const;
  // With a leading "\" and without a final one; empty stays empty.
  QString Path() const;
};

class TRegistry {
 public:
  TRegistry();
  explicit TRegistry(uint32_t access);
  virtual ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  // A key without a leading "\" is relative to the current key. `ident` is
  // the value name about to be used; it takes part in the hive choice.
  bool OpenKey(const QString& key, bool canCreate, const QString& ident = QString());
  bool OpenKeyReadOnly(const QString& key, const QString& ident = QString());
  void CloseKey();

  bool KeyExists(const QString& key);
  bool ValueExists(const QString& name);
  bool GetDataInfo(const QString& valueName, TRegDataInfo& value);
  // -1 for a missing value.
  int32_t GetDataSize(const QString& valueName);
  TRegDataType GetDataType(const QString& valueName);
  bool GetKeyInfo(TRegKeyInfo& value);
  // Both leave out the UseHKLM settings and marker keys.
  void GetKeyNames(platform::TStringList& strings);
  void GetValueNames(platform::TStringList& strings);
  // name=value lines; with `prefixType` "dword:" and "hex:" before those types.
  void GetValueNamesAndValues(platform::TStringList& strings, bool prefixType);
  QString GetDataAsString(const QString& valueName, bool prefixType);

  // Missing values raise ERegistryException, except that ReadString gives
  // an empty text and ReadBinaryData 0.
  QString ReadString(const QString& name);
  int32_t ReadInteger(const QString& name);
  bool ReadBool(const QString& name);
  double ReadFloat(const QString& name);
  platform::TDateTime ReadDate(const QString& name);
  platform::TDateTime ReadDateTime(const QString& name);
  platform::TDateTime ReadTime(const QString& name);
  platform::Currency ReadCurrency(const QString& name);
  int32_t ReadBinaryData(const QString& name, void* buffer, int32_t bufSize);

  void WriteString(const QString& name, const QString& value);
  void WriteExpandString(const QString& name, const QString& value);
  void WriteInteger(const QString& name, int32_t value);
  void WriteBool(const QString& name, bool value);
  void WriteFloat(const QString& name, double value);
  void WriteDate(const QString& name, platform::TDateTime value);
  void WriteDateTime(const QString& name, platform::TDateTime value);
  void WriteTime(const QString& name, platform::TDateTime value);
  void WriteCurrency(const QString& name, platform::Currency value);
  void WriteBinaryData(const QString& name, const void* buffer, int32_t bufSize);

  // With its whole tree of subkeys.
  bool DeleteKey(const QString& key);
  bool DeleteValue(const QString& name);

  platform::HKEY RootKey() const { return FRootKey; }
  void SetRootKey(platform::HKEY rootKey);
  QString RootKeyName() const;
  uint32_t Access() const { return FAccess; }
  void SetAccess(uint32_t access);
  // Every change reaches the hive file at once, so there is nothing to flush.
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool lazyWrite) { FLazyWrite = lazyWrite; }
  int32_t LastError() const { return FLastError; }
  QString LastErrorMsg() const;
  bool UseLocalMachine() const { return FUseLocalMachine; }
  void SetUseLocalMachine(bool useLocalMachine) { FUseLocalMachine = useLocalMachine; }
  const TMainKey& CurrentKey() const { return FCurrentKey; }

 protected:
  // Record `key` as the current key and open it (unless the machine hive
  // takes it); on failure the previous key is current again. The previous
  // key is handed back with its handle still open.
  bool RecordKey(const QString& key, bool canCreate, const QString& ident, TMainKey& previous);
  bool RecordKeyReadOnly(const QString& key, const QString& ident, TMainKey& previous);
  // Makes `key` current again, closing the handle of the key it replaces.
  void RestoreKey(const TMainKey& key);
  QString FullPath(const QString& key) const;

  TMainKey FCurrentKey;
  uint32_t FAccess;
  bool FIsOpenKeyReadOnly = false;

 private:
  // The current key's path without its leading "\", as the system takes it.
  QString KeyPath() const;
  bool ChoiceApplies() const;
  TUseHKLM Mode(const QString& valueName);
  TUseHKLM UseHKLMMode(const QString& path, const QString& valueName);
  TUseHKLM LookUpUseHKLMMode(const QString& path, const QString& valueName,
                             const QString& cacheKey);
  TRegistry& Machine();
  bool RealOpenKey(const QString& valueName);
  bool OpenUserKeyReadOnly(const QString& path);
  bool UserKeyExists(const QString& path);
  bool ActiveKey(const QString& valueName, platform::HKEY& key);
  bool ReadByChoice(const QString& valueName, const std::function<bool(TRegistry&)>& read);
  bool OnDefaultKey(const std::function<bool()>& operation);
  bool QueryValue(const QString& name, uint32_t& type, QByteArray& data);
  QByteArray ReadData(const QString& name, uint32_t expectedType, qsizetype expectedSize);
  void PutData(const QString& name, uint32_t type, const QByteArray& data);
  void PutMachineData(const QString& name, uint32_t type, const QByteArray& data, TUseHKLM mode);
  bool SameMachineData(const QString& name, uint32_t type, const QByteArray& data, TUseHKLM mode);
  // Opens the current key in the machine hive with `access`, runs `change`
  // on it and returns the machine reader to reading; false, with the
  // system's error, when a step fails.
  bool ChangeMachineKey(uint32_t access, bool create,
                        const std::function<int32_t(platform::HKEY)>& change, int32_t& error);
  void ListNames(platform::TStringList& strings, bool keys);

  platform::HKEY FRootKey = platform::HKEY_CURRENT_USER;
  uint32_t FAccessNormal;
  bool FLazyWrite = true;
  bool FUseLocalMachine = true;
  std::unique_ptr<TRegistry> FHKLMReadOnly;
  int32_t FLastError = 0;
  // The last choice Mode made, by the current key's path and value name,
  // while the machine hive reads as it did then.
  struct TModeMemo {
    uint64_t generation = 0;
    QString path;
    QString valueName;
    TUseHKLM mode{};
  };
  TModeMemo FLastMode;
};

enum class TSectionAccess { Read, Create, Modify };

class TRegIniFile : public TRegistry {
 public:
  explicit TRegIniFile(const QString& fileName, uint32_t access = platform::KEY_ALL_ACCESS);

  QString FileName() const { return FFileName; }

  using TRegistry::DeleteKey;
  using TRegistry::ReadBool;
  using TRegistry::ReadInteger;
  using TRegistry::ReadString;
  using TRegistry::WriteBool;
  using TRegistry::WriteInteger;
  using TRegistry::WriteString;

  QString ReadString(const QString& section, const QString& ident, const QString& fallback);
  // Raises ERegistryException when the section cannot be opened for writing.
  void WriteString(const QString& section, const QString& ident, const QString& value);
  int32_t ReadInteger(const QString& section, const QString& ident, int32_t fallback);
  void WriteInteger(const QString& section, const QString& ident, int32_t value);
  bool ReadBool(const QString& section, const QString& ident, bool fallback);
  void WriteBool(const QString& section, const QString& ident, bool value);
  void ReadSection(const QString& section, platform::TStringList& strings);
  void ReadSections(platform::TStringList& strings);
  void ReadSectionValues(const QString& section, platform::TStringList& strings);
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& ident);

  // Runs `operation` with the section (a subkey of the base key) as the
  // current key, the base key current again afterwards. False, without
  // running it, when the section does not open. Creating first creates a
  // base key that did not exist.
  bool WithSection(const QString& section, TSectionAccess access, const QString& ident,
                   const std::function<void()>& operation);

 private:
  QString FFileName;
  QString FKeyToOpenAndCreate;  // the base key's full path until it exists
};

class TRegistryIniFile : public platform::TCustomIniFile {
 public:
  explicit TRegistryIniFile(const QString& fileName, uint32_t access = platform::KEY_ALL_ACCESS);

  TRegIniFile& RegIniFile() { return *FRegIniFile; }

  QString ReadString(const QString& section, const QString& ident,
                     const QString& fallback) override;
  void WriteString(const QString& section, const QString& ident, const QString& value) override;
  // A string value is read as decimal text, any other as a double word.
  int32_t ReadInteger(const QString& section, const QString& ident, int32_t fallback) override;
  // Decimal text when the value is a string already, else a double word.
  void WriteInteger(const QString& section, const QString& ident, int32_t value) override;
  qint64 ReadBinaryStream(const QString& section, const QString& name, QIODevice& value) override;
  platform::TDateTime ReadDate(const QString& section, const QString& name,
                               platform::TDateTime fallback) override;
  platform::TDateTime ReadDateTime(const QString& section, const QString& name,
                                   platform::TDateTime fallback) override;
  double ReadFloat(const QString& section, const QString& name, double fallback) override;
  platform::TDateTime ReadTime(const QString& section, const QString& name,
                               platform::TDateTime fallback) override;
  void WriteBinaryStream(const QString& section, const QString& name, QIODevice& value) override;
  void WriteDate(const QString& section, const QString& name, platform::TDateTime value) override;
  void WriteDateTime(const QString& section, const QString& name,
                     platform::TDateTime value) override;
  void WriteFloat(const QString& section, const QString& name, double value) override;
  void WriteTime(const QString& section, const QString& name, platform::TDateTime value) override;
  void ReadSection(const QString& section, platform::TStringList& strings) override;
  void ReadSections(platform::TStringList& strings) override;
  void ReadSections(const QString& section, platform::TStringList& strings) override;
  void ReadSubSections(const QString& section, platform::TStringList& strings,
                       bool recurse = false) override;
  void ReadSectionValues(const QString& section, platform::TStringList& strings) override;
  void EraseSection(const QString& section) override;
  void DeleteKey(const QString& section, const QString& ident) override;
  // Registry values are written at once.
  void UpdateFile() override {}

 private:
  template <class Value, class Read>
  Value ReadExisting(const QString& section, const QString& name, Value fallback, Read read);
  void WriteInSection(const QString& section, const QString& name,
                      const std::function<void(TRegIniFile&)>& write);

  std::unique_ptr<TRegIniFile> FRegIniFile;
};

// The unit's end: frees the UseHKLM cache and the report list, which shows
// the reports still waiting.
void ShutDownRegistry();

}  // namespace blankor::core
