// Our registry: the machine hive and the user's hive, each a tree of keys
// with typed values kept in one JSON file, reached through key handles.
// Key and value names compare without regard to letter case and keep the
// case they were created with. Handles, access rights, value types and
// error codes keep the Windows values, which callers combine and compare.
//
// Every change is written at once, unless a change batch holds it: under
// the hive's writers' lock the file is read again, changed and replaced
// whole, so that processes sharing a hive never lose each other's changes. A reader sees a change
// as soon as the file's stamp shows it.
//
// A hive file that cannot be read reads empty, so that the program takes its
// defaults; before the first change there it is kept whole as
// "<file>.uszkodzony", and the user is told once which file it was.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace blankor::platform {

using HKEY = std::uintptr_t;

inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;
inline constexpr HKEY HKEY_USERS = 0x80000003;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006;

inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr uint32_t KEY_NOTIFY = 0x0010;
inline constexpr uint32_t KEY_CREATE_LINK = 0x0020;
inline constexpr uint32_t KEY_WOW64_64KEY = 0x0100;
inline constexpr uint32_t KEY_WOW64_32KEY = 0x0200;
inline constexpr uint32_t KEY_WOW64_RES = 0x0300;
inline constexpr uint32_t DELETE = 0x00010000;
inline constexpr uint32_t READ_CONTROL = 0x00020000;
inline constexpr uint32_t KEY_READ = 0x00020019;
inline constexpr uint32_t KEY_WRITE = 0x00020006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0x000F003F;

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_WRITE_FAULT = 29;
inline constexpr int32_t ERROR_LOCK_VIOLATION = 33;
inline constexpr int32_t ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr int32_t ERROR_KEY_DELETED = 1018;

// Where the hives live. The machine hive is read-only when `machineReadOnly`
// is set or when this user may not write its folder; the user's hive is
// created on the first write.
struct TRegistryLocations {
  QString machineDir;
  QString userDir;
  bool machineReadOnly = false;
};

// With BLANKOR_REGISTRY_DIR set, its "machine" and "user" folders; otherwise
// "Mervant/registry" in the system-wide and in the user's configuration
// folder.
TRegistryLocations DefaultRegistryLocations();
TRegistryLocations RegistryLocations();
// Handles opened before stop being valid.
void SetRegistryLocations(const TRegistryLocations& locations);

// The hive files in their folders.
QString MachineHiveFile(const TRegistryLocations& locations);
QString UserHiveFile(const TRegistryLocations& locations);

struct TRegKeyStats {
  uint32_t subKeys = 0;
  uint32_t maxSubKeyLength = 0;
  uint32_t values = 0;
  uint32_t maxValueNameLength = 0;
  uint32_t maxValueSize = 0;
  QDateTime lastWrite;
};

// While one lives, the changes to the hive of `root` (HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE) are made under one hold of its writers' lock and reach
// its file once, when the outermost one ends: many small changes then cost
// one rewrite. Changes that cannot be written then are dropped, as a failed
// change is, and say so in the log.
class TRegChangeBatch {
 public:
  explicit TRegChangeBatch(HKEY root);
  ~TRegChangeBatch();
  TRegChangeBatch(const TRegChangeBatch&) = delete;
  TRegChangeBatch& operator=(const TRegChangeBatch&) = delete;

 private:
  HKEY root_;
};

// While one lives, each hive's file is looked at once, at its first read:
// the reads of one operation see the hive as the operation found it, not
// one stat each. Changes made here show at once all the same; a change of
// the file by another process shows from the next operation on.
class TRegReadScope {
 public:
  TRegReadScope();
  ~TRegReadScope();
  TRegReadScope(const TRegReadScope&) = delete;
  TRegReadScope& operator=(const TRegReadScope&) = delete;
};

// Of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER: the same number while the
// hive reads as it did, a new one after each change made here or found in
// its file.
uint64_t RegHiveGeneration(HKEY root);

// `subKey` is a path of names divided by "\" below `key`, which is a root
// or an open handle. An access with write rights is refused in a read-only
// hive. The view bits (KEY_WOW64_*) are accepted: there is one view.
int32_t RegOpenKey(HKEY key, const QString& subKey, uint32_t access, HKEY& result);
// Opens the key, creating it and its missing parents.
int32_t RegCreateKey(HKEY key, const QString& subKey, uint32_t access, HKEY& result);
int32_t RegCloseKey(HKEY key);

// An empty name is the key's default value.
int32_t RegQueryValue(HKEY key, const QString& name, uint32_t& type, QByteArray& data);
int32_t RegSetValue(HKEY key, const QString& name, uint32_t type, const QByteArray& data);
int32_t RegDeleteValue(HKEY key, const QString& name);
// Refuses a key that still has subkeys, as the system does.
int32_t RegDeleteKey(HKEY key, const QString& subKey);

// Subkeys in the order of their names, values in the order they were made.
int32_t RegEnumKeys(HKEY key, QStringList& names);
int32_t RegEnumValues(HKEY key, QStringList& names);
int32_t RegQueryInfoKey(HKEY key, TRegKeyStats& stats);

QString RegErrorMessage(int32_t code);

// A key or value name as names compare: case folded. Nearly every name is
// plain ASCII, which folds without the Unicode tables.
QString RegFoldName(const QString& name);
// Whether `name` folds to `folded`, without building the folded text for a
// plain ASCII name.
bool RegNameFoldsTo(QStringView name, QStringView folded);

// String data as the registry keeps it: UTF-16 little-endian with a
// terminating zero; read up to the first zero character.
QByteArray RegStringData(const QString& text);
QString RegDataString(const QByteArray& data);

}  // namespace blankor::platform
