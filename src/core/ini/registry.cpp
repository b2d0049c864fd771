/*
 * Reads and writes registry keys and values, and lays INI-style section access over them. For keys
 * under the user hive, settings named UseHKLM in the machine hive decide per key or value whether
 * the data is taken from the user hive, the machine hive or a "/default" sibling key. TRegistry
 * keeps one current key whose handle is opened on demand, asks for the choice before an operation,
 * and passes machine work to a second, inner TRegistry. TRegIniFile opens a section for the length
 * of one operation and then puts its base key back; TRegistryIniFile builds typed access on that.
 */
#include "core/ini/registry.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QHash>
#include <QtEndian>

#include "core/app/message_report_list.h"
#include "platform/number_conversion.h"

namespace blankor::core {

using namespace Qt::StringLiterals;
using platform::HKEY;
using platform::TStringList;

// What a UseHKLM setting means for a key or value. The two marker modes arise in
// LookUpUseHKLMMode, when a marker key holds 12 and the "/default" key has a choice of its own;
// FromSetting does not return them.
enum class TUseHKLM : uint8_t {
  None,                      // none or 0: the user hive
  UserThenMachine,           // 1
  Machine,                   // 2
  MachineThenDefault,        // 12
  MarkerUserMachineDefault,  // 12 in the marker key, 1 on the "/default" key
  MarkerMachineDefault,      // 12 in the marker key, 2 on the "/default" key: as 12
};

namespace {

bool IsMachine(TUseHKLM mode) {
  return mode == TUseHKLM::Machine || mode == TUseHKLM::MachineThenDefault ||
         mode == TUseHKLM::MarkerMachineDefault;
}

bool IsUserThenMachine(TUseHKLM mode) {
  return mode == TUseHKLM::UserThenMachine || mode == TUseHKLM::MarkerUserMachineDefault;
}

bool MachineThenDefault(TUseHKLM mode) {
  return mode == TUseHKLM::MachineThenDefault || mode == TUseHKLM::MarkerMachineDefault;
}

bool FallsBackToDefault(TUseHKLM mode) {
  return MachineThenDefault(mode) || mode == TUseHKLM::MarkerUserMachineDefault;
}

TUseHKLM FromSetting(int32_t setting) {
  switch (setting) {
    case 1:
      return TUseHKLM::UserThenMachine;
    case 2:
      return TUseHKLM::Machine;
    case 12:
      return TUseHKLM::MachineThenDefault;
    default:
      return TUseHKLM::None;
  }
}

// Settings found, by key path, "_" and value name (case folded), for the run.
QHash<QString, TUseHKLM>& UseHKLMCache() {
  // Unlike the answers below, these entries do not depend on the hive's generation: a setting once
  // found holds until ShutDownRegistry, even if the machine hive changes.
  static QHash<QString, TUseHKLM> cache;
  return cache;
}

// Every answer, found or not, while the machine hive reads as it did when
// they were asked; the walk up to the root for a key without a setting is
// then asked once.
struct TMachineAnswers {
  uint64_t generation = 0;
  QHash<QString, TUseHKLM> modes;
  // Keys that the machine hive has neither as keys nor with a marker that
  // sends them to their "/default" sibling: each of their values takes the
  // key's choice, kept by the key's entry in `modes`. Whether that choice
  // is a setting of the key's own marker.
  QHash<QString, bool> plainKeys;
};

TMachineAnswers& MachineAnswers() {
  static TMachineAnswers answers;
  return answers;
}

const QString kDefaultSuffix = u"/default"_s;

QString WithoutLeadingDelimiter(const QString& path) {
  return path.startsWith(u'\\') ? path.mid(1) : path;
}

// With a leading "\" and without a final one; empty stays empty.
QString NormalPath(const QString& path) {
  if (path.isEmpty())
    return path;
  // "A\B\" and "\A\B" both become "\A\B"; a lone "\" stays "\".
  QString normal = path.endsWith(u'\\') ? path.chopped(1) : path;
  return normal.startsWith(u'\\') ? normal : u'\\' + normal;
}

// Matches "UseHKLM" itself and names such as "Width/UseHKLM"; ListNames drops them so that callers
// see no settings among their keys and values.
bool IsSettingName(const QString& name) {
  return name.compare(u"UseHKLM", Qt::CaseInsensitive) == 0 ||
         name.endsWith(u"/UseHKLM", Qt::CaseInsensitive);
}

TRegDataType DataTypeOf(uint32_t type) {
  switch (type) {
    case platform::REG_SZ:
      return TRegDataType::rdString;
    case platform::REG_EXPAND_SZ:
      return TRegDataType::rdExpandString;
    case platform::REG_DWORD:
      return TRegDataType::rdInteger;
    case platform::REG_BINARY:
      return TRegDataType::rdBinary;
    default:
      return TRegDataType::rdUnknown;
  }
}

template <class T>
QByteArray BytesOf(T value) {
  // The bytes are in the host's order; WriteInteger turns its number to little endian before it
  // gets here.
  QByteArray data(sizeof value, '\0');
  std::memcpy(data.data(), &value, sizeof value);
  return data;
}

template <class T>
T ValueOf(const QByteArray& data) {
  T value{};
  // Copies the bytes without checking how many there are: the callers go through ReadData, which
  // has compared the size.
  std::memcpy(&value, data.constData(), sizeof value);
  return value;
}

bool AllZero(const QByteArray& data) {
  // True for empty data as well.
  return std::all_of(data.begin(), data.end(), [](char byte) { return byte == 0; });
}

QString HexBytes(const QByteArray& data) {
  return QString::fromLatin1(data.toHex(',').toUpper());
}

ERegistryException GetDataError(const QString& name) {
  return ERegistryException(u"Failed to get data for '%1'"_s.arg(name));
}

ERegistryException SetDataError(const QString& name) {
  return ERegistryException(u"Failed to set data for '%1'"_s.arg(name));
}

ERegistryException InvalidTypeError(const QString& name) {
  return ERegistryException(u"Invalid data type for '%1'"_s.arg(name));
}

// A UseHKLM setting is a string value holding a number.
std::optional<int32_t> SettingValue(TRegistry& machine, const QString& name) {
  // A number kept as REG_DWORD is no setting, nor is text that does not parse; either counts as if
  // no setting were there, and the search goes on in the parent key.
  const TRegDataType type = machine.GetDataType(name);
  int32_t setting = 0;
  if ((type == TRegDataType::rdString || type == TRegDataType::rdExpandString) &&
      platform::TryStrToInt(machine.ReadString(name), setting))
    return setting;
  return std::nullopt;
}

}  // namespace

platform::HKEY TMainKey::KeyActive() const {
  return Key != 0 || FRegistry == nullptr ? Key : FRegistry->RootKey();
}

QString TMainKey::Path() const {
  return NormalPath(FPath);
}

TRegistry::TRegistry() : TRegistry(platform::KEY_ALL_ACCESS) {}

TRegistry::TRegistry(uint32_t access) : FAccess(access), FAccessNormal(access) {
  // TMainKey asks back through this pointer, so each new current key has to carry it; CloseKey
  // sets it again for the same reason.
  FCurrentKey.FRegistry = this;
}

TRegistry::~TRegistry() {
  CloseKey();
}

QString TRegistry::FullPath(const QString& key) const {
  // With "\A" open, "B" means "\A\B", while "\B" starts at the root whatever is open.
  return key.startsWith(u'\\') ? key : FCurrentKey.Path() + u'\\' + key;
}

QString TRegistry::KeyPath() const {
  return WithoutLeadingDelimiter(FCurrentKey.Path());
}

bool TRegistry::ChoiceApplies() const {
  // The inner machine reader has HKEY_LOCAL_MACHINE as its root, so this is false for it: its
  // reads do not ask for a choice, which would lead back into the very lookup that uses it.
  return FRootKey == platform::HKEY_CURRENT_USER && FUseLocalMachine && FCurrentKey.Opened;
}

// One read asks the choice for its key and value several times over.
TUseHKLM TRegistry::Mode(const QString& valueName) {
  if (!ChoiceApplies())
    return TUseHKLM::None;
  const uint64_t generation = platform::RegHiveGeneration(platform::HKEY_LOCAL_MACHINE);
  if (FLastMode.generation == generation && FLastMode.path == FCurrentKey.FPath &&
      FLastMode.valueName == valueName)
    return FLastMode.mode;
  const TUseHKLM mode = UseHKLMMode(KeyPath(), valueName);
  // The lookup reads the machine hive; if the hive's generation moved meanwhile, the answer may
  // mix old and new, so it is not kept.
  if (platform::RegHiveGeneration(platform::HKEY_LOCAL_MACHINE) == generation)
    FLastMode = {generation, FCurrentKey.FPath, valueName, mode};
  return mode;
}

TUseHKLM TRegistry::UseHKLMMode(const QString& path, const QString& valueName) {
  // For the value "Width" in "A\B" this is the folded "A\B_Width"; for the key itself, with an
  // empty value name, the folded "A\B_". The run-long cache is asked first, then the answers tied
  // to the generation, and the hive last.
  const QString cacheKey = platform::RegFoldName(path + u'_' + valueName);
  if (const auto cached = UseHKLMCache().constFind(cacheKey); cached != UseHKLMCache().cend())
    return *cached;
  TMachineAnswers& answers = MachineAnswers();
  if (const uint64_t generation = platform::RegHiveGeneration(platform::HKEY_LOCAL_MACHINE);
      generation != answers.generation) {
    // A new generation voids the stored answers all at once. The plain keys go with them, as their
    // entries are of use only together with `modes`.
    answers.modes.clear();
    answers.plainKeys.clear();
    answers.generation = generation;
  }
  if (const auto known = answers.modes.constFind(cacheKey); known != answers.modes.cend())
    return *known;
  const TUseHKLM mode = LookUpUseHKLMMode(path, valueName, cacheKey);
  if (platform::RegHiveGeneration(platform::HKEY_LOCAL_MACHINE) == answers.generation)
    answers.modes.insert(cacheKey, mode);
  return mode;
}

// Looks for a setting from the nearest place outwards: in an existing machine key the value's own
// "name/UseHKLM", else the key's "UseHKLM"; for a missing key the marker key beside it; after that
// the parent. "A\B\C" without a setting asks "A\B", then "A", and ends with None, the user hive.
// The parent is asked with an empty value name, so a setting for a value of the same name higher
// up plays no part.
TUseHKLM TRegistry::LookUpUseHKLMMode(const QString& path, const QString& valueName,
                                      const QString& cacheKey) {
  TMachineAnswers& answers = MachineAnswers();
  if (!valueName.isEmpty()) {
    // A value of a plain key reads as the key; the key's machine keys are
    // not looked for again.
    const QString keyCacheKey = platform::RegFoldName(path + u'_');
    const auto plain = answers.plainKeys.constFind(keyCacheKey);
    const auto keyMode = answers.modes.constFind(keyCacheKey);
    if (plain != answers.plainKeys.cend() && keyMode != answers.modes.cend()) {
      // Only a choice set by the key's own marker goes into the run-long cache; one inherited from
      // a parent stays bound to the hive's generation.
      if (*plain)
        UseHKLMCache().insert(cacheKey, *keyMode);
      return *keyMode;
    }
  }
  TRegistry& machine = Machine();
  std::optional<int32_t> setting;
  // At this point `plain` only says that the machine reader could not open the key; it is entered
  // in `plainKeys` further down, unless a marker sends the search to "/default".
  const bool plain = !machine.OpenKeyReadOnly(u'\\' + path);
  if (!plain) {
    const QString valueSetting = valueName + u"/UseHKLM"_s;
    setting = !valueName.isEmpty() && machine.ValueExists(valueSetting)
                  ? SettingValue(machine, valueSetting)
                  : SettingValue(machine, u"UseHKLM"_s);
  } else if (machine.OpenKeyReadOnly(u'\\' + path + u"/UseHKLM"_s)) {
    // The marker is a sibling and not a subkey, since "/" is an ordinary character in a key name:
    // for "A\B" it is "A\B/UseHKLM". Its unnamed value holds the setting.
    setting = SettingValue(machine, QString());
    if (setting == 12) {
      // The returns below leave before the common CloseKey, and the nested lookup may use the same
      // machine reader.
      machine.CloseKey();
      // Here 12 means going by the choice of the "/default" key. If that is UserThenMachine (1),
      // the result is MarkerUserMachineDefault; Machine (2) becomes MarkerMachineDefault, and
      // other modes pass unchanged. The result is not entered in the run-long cache, as the return
      // skips that step.
      const TUseHKLM fallback = UseHKLMMode(path + kDefaultSuffix, valueName);
      if (fallback == TUseHKLM::UserThenMachine)
        return TUseHKLM::MarkerUserMachineDefault;
      return fallback == TUseHKLM::Machine ? TUseHKLM::MarkerMachineDefault : fallback;
    }
  }
  machine.CloseKey();
  // Kept beside the key's answer, which UseHKLMMode keeps while the
  // machine hive reads as it did.
  if (plain && valueName.isEmpty() &&
      platform::RegHiveGeneration(platform::HKEY_LOCAL_MACHINE) == answers.generation)
    answers.plainKeys.insert(cacheKey, setting.has_value());
  if (!setting) {
    // Without the cut, "A\B\" would lead to "A\B", the same key, instead of its parent "A".
    const QString key = path.endsWith(u'\\') ? path.chopped(1) : path;
    const qsizetype parent = key.lastIndexOf(u'\\');
    return parent < 0 ? TUseHKLM::None : UseHKLMMode(key.left(parent), QString());
  }
  const TUseHKLM mode = FromSetting(*setting);
  // A number other than 1, 2 and 12 is a setting too: it yields None and ends the walk here, with
  // no look at the parent.
  UseHKLMCache().insert(cacheKey, mode);
  return mode;
}

TRegistry& TRegistry::Machine() {
  // Made on first use, with read rights; the methods that change the machine hive give it wider
  // rights for one step and set KEY_READ again afterwards.
  if (!FHKLMReadOnly) {
    FHKLMReadOnly = std::make_unique<TRegistry>(platform::KEY_READ);
    FHKLMReadOnly->FRootKey = platform::HKEY_LOCAL_MACHINE;
  }
  return *FHKLMReadOnly;
}

// Gives the current key its handle if it has none yet. The ident recorded with the key goes before
// `valueName` in choosing the hive. After a failure the key stays recorded, so a later call can
// try again. On the early exits FLastError keeps its former value, which PutData has to allow for.
bool TRegistry::RealOpenKey(const QString& valueName) {
  if (FCurrentKey.Key != 0)
    return true;
  if (!FCurrentKey.Opened)
    return false;
  // The machine hive is reached through the machine reader only.
  if (IsMachine(Mode(FCurrentKey.Ident.isEmpty() ? valueName : FCurrentKey.Ident)))
    return false;
  const QString path = KeyPath();
  HKEY key = 0;
  // An empty path is the root itself, which is opened and not created.
  FLastError = FCurrentKey.CanCreate && !path.isEmpty()
                   ? platform::RegCreateKey(FRootKey, path, FCurrentKey.Access, key)
                   : platform::RegOpenKey(FRootKey, path, FCurrentKey.Access, key);
  if (FLastError != platform::ERROR_SUCCESS)
    return false;
  FCurrentKey.Key = key;
  return true;
}

// Makes `key` the current key and hands the former one out in `previous`, its handle still open;
// the caller must close or restore it. In a machine mode success means only that the key is
// recorded: no handle is opened here, and the machine key need not exist. On failure the former
// key is current again.
bool TRegistry::RecordKey(const QString& key, bool canCreate, const QString& ident,
                          TMainKey& previous) {
  const platform::TRegReadScope scope;
  if (FCurrentKey.Opened && FCurrentKey.Key == 0)
    RealOpenKey(ident);
  previous = FCurrentKey;
  FCurrentKey = {0, true, FullPath(key), ident, canCreate, this, FAccess, false};
  if (IsMachine(Mode(ident)) || RealOpenKey(ident))
    return true;
  FCurrentKey = previous;
  return false;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate, const QString& ident) {
  TMainKey previous;
  if (!RecordKey(key, canCreate, ident, previous))
    return false;
  // Closed only now, so a failed open leaves the earlier key usable.
  if (previous.Key != 0)
    platform::RegCloseKey(previous.Key);
  return true;
}

// Asks for read rights in up to three steps, each with fewer rights than the one before and with
// the same 32/64-bit view flags. The rights that worked stay in FAccess until CloseKey or
// WithSection puts the former ones back.
bool TRegistry::OpenUserKeyReadOnly(const QString& path) {
  const uint32_t view = FAccess & platform::KEY_WOW64_RES;
  for (const uint32_t access :
       {platform::KEY_READ,
        platform::READ_CONTROL | platform::KEY_QUERY_VALUE | platform::KEY_ENUMERATE_SUB_KEYS,
        platform::KEY_QUERY_VALUE}) {
    HKEY key = 0;
    FLastError = platform::RegOpenKey(FRootKey, path, access | view, key);
    if (FLastError == platform::ERROR_SUCCESS) {
      FCurrentKey.Key = key;
      FAccess = access | view;
      return true;
    }
    // Only a refused access is worth asking again with fewer rights.
    if (FLastError != platform::ERROR_ACCESS_DENIED)
      return false;
  }
  return false;
}

// The read-only counterpart of RecordKey, with the same duty for `previous`. A machine mode opens
// the key in the machine reader; otherwise the user hive is tried first, then, for the modes that
// allow it, the machine hive and last the "/default" key. A handle opened in the machine hive at
// line level of this object becomes the current key's own, so later reads use it directly.
bool TRegistry::RecordKeyReadOnly(const QString& key, const QString& ident, TMainKey& previous) {
  const platform::TRegReadScope scope;
  if (FCurrentKey.Opened && FCurrentKey.Key == 0)
    RealOpenKey(ident);
  previous = FCurrentKey;
  FCurrentKey = {0, true, FullPath(key), ident, false, this, FAccessNormal, true};
  const QString path = KeyPath();
  const auto defaultKey = [&] { return u'\\' + path + kDefaultSuffix; };
  const TUseHKLM mode = Mode(ident);
  // The nested call puts the entry recorded above into `replaced`, so `previous` still names the
  // key that was current before either step.
  TMainKey replaced;
  bool opened = false;
  if (IsMachine(mode)) {
    // Later operations go to the machine hive; the machine reader holds it.
    opened = Machine().OpenKeyReadOnly(u'\\' + path) ||
             (MachineThenDefault(mode) && Machine().KeyExists(defaultKey()) &&
              RecordKeyReadOnly(defaultKey(), ident, replaced));
  } else {
    opened = OpenUserKeyReadOnly(path);
    if (!opened && IsUserThenMachine(mode)) {
      HKEY machineKey = 0;
      opened = platform::RegOpenKey(platform::HKEY_LOCAL_MACHINE, path, platform::KEY_READ,
                                    machineKey) == platform::ERROR_SUCCESS;
      if (opened)
        FCurrentKey.Key = machineKey;
      else if (mode == TUseHKLM::MarkerUserMachineDefault && Machine().KeyExists(defaultKey()))
        opened = RecordKeyReadOnly(defaultKey(), ident, replaced);
    }
  }
  if (!opened) {
    FCurrentKey = previous;
    return false;
  }
  FIsOpenKeyReadOnly = true;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key, const QString& ident) {
  TMainKey previous;
  if (!RecordKeyReadOnly(key, ident, previous))
    return false;
  if (previous.Key != 0)
    platform::RegCloseKey(previous.Key);
  return true;
}

void TRegistry::RestoreKey(const TMainKey& key) {
  // The saved entry may hold the very handle that is current; closing it then would restore a dead
  // one.
  if (FCurrentKey.Key != 0 && FCurrentKey.Key != key.Key)
    platform::RegCloseKey(FCurrentKey.Key);
  FCurrentKey = key;
}

void TRegistry::CloseKey() {
  if (FCurrentKey.Key != 0)
    platform::RegCloseKey(FCurrentKey.Key);
  // A read-only open may have narrowed FAccess, so it goes back to the normal rights; after other
  // opens it takes the rights recorded with the key. Code that sets FAccess for the next open must
  // therefore do so after this call.
  const uint32_t recorded = FCurrentKey.Access;
  FCurrentKey = TMainKey();
  FCurrentKey.FRegistry = this;
  if (FIsOpenKeyReadOnly)
    FAccess = FAccessNormal;
  else if (recorded != 0)
    FAccess = recorded;
  FIsOpenKeyReadOnly = false;
}

bool TRegistry::UserKeyExists(const QString& path) {
  HKEY key = 0;
  // These are fewer rights than KEY_READ, so a key that grants no more than these is found too. A
  // refused access counts as not existing.
  const uint32_t access = platform::READ_CONTROL | platform::KEY_QUERY_VALUE |
                          platform::KEY_ENUMERATE_SUB_KEYS | (FAccess & platform::KEY_WOW64_RES);
  if (platform::RegOpenKey(FRootKey, path, access, key) != platform::ERROR_SUCCESS)
    return false;
  platform::RegCloseKey(key);
  return true;
}

bool TRegistry::KeyExists(const QString& key) {
  const platform::TRegReadScope scope;
  const QString path = WithoutLeadingDelimiter(NormalPath(FullPath(key)));
  // The key's own choice is asked, with no value name. In a user-then-machine mode the key exists
  // if either hive has it.
  const TUseHKLM mode = ChoiceApplies() ? UseHKLMMode(path, QString()) : TUseHKLM::None;
  if (!IsMachine(mode) && !IsUserThenMachine(mode))
    return UserKeyExists(path);
  if (IsUserThenMachine(mode) && UserKeyExists(path))
    return true;
  if (Machine().KeyExists(u'\\' + path))
    return true;
  // Only one step down: a "/default" key of a "/default" key is never asked.
  return FallsBackToDefault(mode) && !key.endsWith(kDefaultSuffix, Qt::CaseInsensitive) &&
         KeyExists(key + kDefaultSuffix);
}

bool TRegistry::ActiveKey(const QString& valueName, HKEY& key) {
  // With no key opened the root key itself is used, and no choice of hive applies.
  if (!FCurrentKey.Opened) {
    key = FRootKey;
    return true;
  }
  if (!RealOpenKey(valueName))
    return false;
  key = FCurrentKey.Key;
  return true;
}

// Runs `operation` with the "/default" sibling as the current key. Path() drops a final "\", so
// the suffix joins the key's name: "\A\B\" leads to "\A\B/default". The new entry has no handle;
// it is opened on demand. Restore closes such a handle and puts the saved key back even if the
// operation throws.
bool TRegistry::OnDefaultKey(const std::function<bool()>& operation) {
  const TMainKey saved = FCurrentKey;
  FCurrentKey = {0,
                 true,
                 saved.Path() + kDefaultSuffix,
                 saved.Ident,
                 false,
                 this,
                 saved.Access,
                 saved.ReadOnly};
  struct Restore {
    TRegistry& registry;
    const TMainKey& key;
    ~Restore() { registry.RestoreKey(key); }
  } restore{*this, saved};
  return operation();
}

// Runs `read` on this registry, on the machine reader or on one after the other, and returns its
// success. `read` must work on the registry it is passed and be ready to run again after a false
// result. Once the machine key opens, its answer is final: a value missing there is not looked for
// in the "/default" key.
bool TRegistry::ReadByChoice(const QString& valueName,
                             const std::function<bool(TRegistry&)>& read) {
  const platform::TRegReadScope scope;
  const TUseHKLM mode = Mode(valueName);
  if (!IsMachine(mode)) {
    if (read(*this))
      return true;
    if (!IsUserThenMachine(mode))
      return false;
  }
  const QString path = KeyPath();
  TRegistry& machine = Machine();
  if (machine.OpenKeyReadOnly(u'\\' + path))
    return read(machine);
  // The "/default" key's own setting decides where it is read.
  if (FallsBackToDefault(mode) && machine.KeyExists(u'\\' + path + kDefaultSuffix))
    return OnDefaultKey([&] { return ReadByChoice(valueName, read); });
  return false;
}

bool TRegistry::QueryValue(const QString& name, uint32_t& type, QByteArray& data) {
  return ReadByChoice(name, [&](TRegistry& registry) {
    HKEY key = 0;
    if (!registry.ActiveKey(name, key))
      return false;
    // The error lands in the registry that was read, so after a read through the machine reader
    // this object's own LastErrorMsg does not tell of it.
    registry.FLastError = platform::RegQueryValue(key, name, type, data);
    return registry.FLastError == platform::ERROR_SUCCESS;
  });
}

bool TRegistry::ValueExists(const QString& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info);
}

bool TRegistry::GetDataInfo(const QString& valueName, TRegDataInfo& value) {
  value = TRegDataInfo();
  uint32_t type = platform::REG_NONE;
  QByteArray data;
  if (!QueryValue(valueName, type, data))
    return false;
  value = {DataTypeOf(type), static_cast<uint32_t>(data.size())};
  return true;
}

int32_t TRegistry::GetDataSize(const QString& valueName) {
  TRegDataInfo info;
  // -1 sets a missing value apart from an empty one, whose size is 0.
  return GetDataInfo(valueName, info) ? static_cast<int32_t>(info.DataSize) : -1;
}

TRegDataType TRegistry::GetDataType(const QString& valueName) {
  TRegDataInfo info;
  GetDataInfo(valueName, info);
  return info.RegData;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& value) {
  value = TRegKeyInfo();
  return ReadByChoice(QString(), [&](TRegistry& registry) {
    HKEY key = 0;
    platform::TRegKeyStats stats;
    if (!registry.ActiveKey(QString(), key))
      return false;
    registry.FLastError = platform::RegQueryInfoKey(key, stats);
    value = {stats.subKeys,      stats.maxSubKeyLength, stats.values, stats.maxValueNameLength,
             stats.maxValueSize, stats.lastWrite};
    return registry.FLastError == platform::ERROR_SUCCESS;
  });
}

void TRegistry::ListNames(TStringList& strings, bool keys) {
  // The names are gathered apart from `strings`, which is cleared and filled in one update, and is
  // emptied even when no key can be opened.
  QStringList names;
  ReadByChoice(QString(), [&](TRegistry& registry) {
    HKEY key = 0;
    if (!registry.ActiveKey(QString(), key))
      return false;
    registry.FLastError =
        keys ? platform::RegEnumKeys(key, names) : platform::RegEnumValues(key, names);
    return registry.FLastError == platform::ERROR_SUCCESS;
  });
  strings.BeginUpdate();
  strings.Clear();
  for (const QString& name : names)
    if (!IsSettingName(name))
      strings.Add(name);
  strings.EndUpdate();
}

void TRegistry::GetKeyNames(TStringList& strings) {
  ListNames(strings, true);
}

void TRegistry::GetValueNames(TStringList& strings) {
  ListNames(strings, false);
}

void TRegistry::GetValueNamesAndValues(TStringList& strings, bool prefixType) {
  TStringList names;
  GetValueNames(names);
  strings.BeginUpdate();
  strings.Clear();
  // Each value is asked by the choice for its own name, so one with a setting of its own may come
  // from another hive than the list of names.
  for (qsizetype i = 0; i < names.Count(); ++i)
    strings.Add(names.Strings(i) + u'=' + GetDataAsString(names.Strings(i), prefixType));
  strings.EndUpdate();
}

QString TRegistry::GetDataAsString(const QString& valueName, bool prefixType) {
  uint32_t type = platform::REG_NONE;
  QByteArray data;
  if (!QueryValue(valueName, type, data))
    return QString();
  // With the prefix a REG_DWORD of 255 reads "dword:000000FF"; without it the number is signed, so
  // 0xFFFFFFFF reads "-1". Types with neither a text nor a number form come out as hex bytes: 0x0A
  // and 0xFF as "0A,FF".
  switch (DataTypeOf(type)) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString:
      return platform::RegDataString(data);
    case TRegDataType::rdInteger: {
      if (data.size() != 4)
        return QString();
      const uint32_t value = qFromLittleEndian<uint32_t>(data.constData());
      return prefixType ? u"dword:"_s + u"%1"_s.arg(value, 8, 16, QChar(u'0')).toUpper()
                        : QString::number(static_cast<int32_t>(value));
    }
    default:
      return prefixType ? u"hex:"_s + HexBytes(data) : HexBytes(data);
  }
}

QString TRegistry::ReadString(const QString& name) {
  uint32_t type = platform::REG_NONE;
  QByteArray data;
  // A missing value reads as empty text here, while ReadData below throws for it; a value that is
  // not text is an error in both.
  if (!QueryValue(name, type, data))
    return QString();
  if (type != platform::REG_SZ && type != platform::REG_EXPAND_SZ)
    throw InvalidTypeError(name);
  return platform::RegDataString(data);
}

QByteArray TRegistry::ReadData(const QString& name, uint32_t expectedType, qsizetype expectedSize) {
  uint32_t type = platform::REG_NONE;
  QByteArray data;
  if (!QueryValue(name, type, data))
    throw GetDataError(name);
  // The exact size matters as much as the type, because ValueOf and the endian conversion take
  // their bytes without looking.
  if (type != expectedType || data.size() != expectedSize)
    throw InvalidTypeError(name);
  return data;
}

int32_t TRegistry::ReadInteger(const QString& name) {
  return qFromLittleEndian<int32_t>(ReadData(name, platform::REG_DWORD, 4).constData());
}

bool TRegistry::ReadBool(const QString& name) {
  return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const QString& name) {
  return ValueOf<double>(ReadData(name, platform::REG_BINARY, sizeof(double)));
}

platform::TDateTime TRegistry::ReadDate(const QString& name) {
  return ReadFloat(name);
}

platform::TDateTime TRegistry::ReadDateTime(const QString& name) {
  return ReadFloat(name);
}

platform::TDateTime TRegistry::ReadTime(const QString& name) {
  return ReadFloat(name);
}

platform::Currency TRegistry::ReadCurrency(const QString& name) {
  // The raw tick count is stored, in the same eight-byte form that WriteCurrency writes, so no
  // rounding comes in between.
  return platform::Currency::FromTicks(
      ValueOf<int64_t>(ReadData(name, platform::REG_BINARY, sizeof(int64_t))));
}

int32_t TRegistry::ReadBinaryData(const QString& name, void* buffer, int32_t bufSize) {
  uint32_t type = platform::REG_NONE;
  QByteArray data;
  if (!QueryValue(name, type, data))
    return 0;
  const TRegDataType dataType = DataTypeOf(type);
  // Values of an unknown type are handed out as bytes too. Data larger than the buffer is refused
  // and not cut short. A missing value gives 0, the same as an empty one.
  if ((dataType != TRegDataType::rdBinary && dataType != TRegDataType::rdUnknown) ||
      data.size() > bufSize)
    throw InvalidTypeError(name);
  std::memcpy(buffer, data.constData(), static_cast<std::size_t>(data.size()));
  return static_cast<int32_t>(data.size());
}

bool TRegistry::ChangeMachineKey(uint32_t access, bool create,
                                 const std::function<int32_t(HKEY)>& change, int32_t& error) {
  TRegistry& machine = Machine();
  // CloseKey resets FAccess, so it comes before the assignment; the open that follows records
  // FAccess as the key's rights. After the change CloseKey brings back those recorded rights,
  // which is why KEY_READ is set by hand at the end.
  machine.CloseKey();
  machine.FAccess = access;
  bool done = machine.OpenKey(u'\\' + KeyPath(), create);
  if (done) {
    machine.FLastError = change(machine.FCurrentKey.Key);
    done = machine.FLastError == platform::ERROR_SUCCESS;
  }
  error = machine.FLastError;
  machine.CloseKey();
  machine.FAccess = platform::KEY_READ;
  return done;
}

// Tells whether a write would change nothing, in which case PutMachineData neither writes nor
// reports. If the machine key cannot be opened, the "/default" value is compared, for the modes
// that use it; without a comparable value all-zero data counts as the same, so writing the integer
// 0 creates no key. In an existing key a missing value does differ from 0, and the 0 is written.
bool TRegistry::SameMachineData(const QString& name, uint32_t type, const QByteArray& data,
                                TUseHKLM mode) {
  TRegistry& machine = Machine();
  uint32_t oldType = platform::REG_NONE;
  QByteArray old;
  const auto holdsSameShape = [&] {
    return machine.QueryValue(name, oldType, old) && oldType == type && old.size() == data.size();
  };
  if (machine.OpenKeyReadOnly(u'\\' + KeyPath()))
    return holdsSameShape() && old == data;
  if (MachineThenDefault(mode) && machine.OpenKeyReadOnly(u'\\' + KeyPath() + kDefaultSuffix))
    return holdsSameShape() ? old == data : AllZero(data);
  return AllZero(data);
}

void TRegistry::PutMachineData(const QString& name, uint32_t type, const QByteArray& data,
                               TUseHKLM mode) {
  if (SameMachineData(name, type, data, mode))
    return;
  int32_t error = 0;
  const auto set = [&](HKEY key) { return platform::RegSetValue(key, name, type, data); };
  // A failure here goes into the message list and is not thrown, unlike one in the user hive, so
  // the code that asked for the write is not told.
  if (!ChangeMachineKey(platform::KEY_WRITE, true, set, error))
    AddRaportMessage(
        u"Wystąpił błąd nr.\"%1\" zapisu w kluczu \"%2\" wartości \"%3\". Prawdopodobnie "
        u"użytkownik nie ma uprawnień do zapisywania danych w tej lokalizacji rejestru %4."_s.arg(
            QString::number(error), KeyPath(), name, Machine().RootKeyName()));
}

void TRegistry::PutData(const QString& name, uint32_t type, const QByteArray& data) {
  const TUseHKLM mode = Mode(name);
  if (IsMachine(mode)) {
    PutMachineData(name, type, data, mode);
    return;
  }
  FAccess = FAccessNormal;
  HKEY key = 0;
  // ActiveKey can fail without a registry call, for instance when the ident recorded with the key
  // chooses the machine hive and `name` does not. FLastError may then still say success, so it is
  // set to a refusal to make the write throw.
  if (ActiveKey(name, key))
    FLastError = platform::RegSetValue(key, name, type, data);
  else if (FLastError == platform::ERROR_SUCCESS)
    FLastError = platform::ERROR_ACCESS_DENIED;
  if (FLastError != platform::ERROR_SUCCESS)
    throw SetDataError(name);
}

void TRegistry::WriteString(const QString& name, const QString& value) {
  PutData(name, platform::REG_SZ, platform::RegStringData(value));
}

void TRegistry::WriteExpandString(const QString& name, const QString& value) {
  PutData(name, platform::REG_EXPAND_SZ, platform::RegStringData(value));
}

void TRegistry::WriteInteger(const QString& name, int32_t value) {
  // Little endian whatever the host, as ReadInteger and GetDataAsString expect it.
  PutData(name, platform::REG_DWORD, BytesOf(qToLittleEndian(value)));
}

void TRegistry::WriteBool(const QString& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& name, double value) {
  PutData(name, platform::REG_BINARY, BytesOf(value));
}

void TRegistry::WriteDate(const QString& name, platform::TDateTime value) {
  WriteFloat(name, value);
}

void TRegistry::WriteDateTime(const QString& name, platform::TDateTime value) {
  WriteFloat(name, value);
}

void TRegistry::WriteTime(const QString& name, platform::TDateTime value) {
  WriteFloat(name, value);
}

void TRegistry::WriteCurrency(const QString& name, platform::Currency value) {
  PutData(name, platform::REG_BINARY, BytesOf(value.Ticks()));
}

void TRegistry::WriteBinaryData(const QString& name, const void* buffer, int32_t bufSize) {
  // A negative size stores an empty value.
  PutData(name, platform::REG_BINARY,
          QByteArray(static_cast<const char*>(buffer), std::max(bufSize, 0)));
}

bool TRegistry::DeleteValue(const QString& name) {
  if (!IsMachine(Mode(name))) {
    HKEY key = 0;
    if (!ActiveKey(name, key))
      return false;
    FLastError = platform::RegDeleteValue(key, name);
    return FLastError == platform::ERROR_SUCCESS;
  }
  TRegistry& machine = Machine();
  if (!machine.OpenKeyReadOnly(u'\\' + KeyPath()))
    return false;
  // A value that is not there counts as deleted, and no write rights are asked for; a missing key,
  // above, counts as a failure.
  if (!machine.ValueExists(name))
    return true;
  int32_t error = 0;
  const auto remove = [&](HKEY key) { return platform::RegDeleteValue(key, name); };
  if (ChangeMachineKey(platform::KEY_ALL_ACCESS, false, remove, error))
    return true;
  AddRaportMessage(
      u"Wystąpił błąd nr \"%1\" usuwania wartości \"%2\" w gałęzi \"%3\" rejestru \"%4\". "
      u"Prawdopodobnie użytkownik nie ma uprawnień do modyfikacji danych w tej lokalizacji"_s.arg(
          QString::number(error), name, KeyPath(), machine.RootKeyName()));
  return false;
}

// Deletes a key, its subkeys first. Each subkey is passed to this same method by its full path, so
// it follows its own choice of hive. Failures among them are not collected: the result is that of
// removing the key itself.
bool TRegistry::DeleteKey(const QString& key) {
  const QString path = WithoutLeadingDelimiter(NormalPath(FullPath(key)));
  if (ChoiceApplies() && IsMachine(UseHKLMMode(path, QString()))) {
    TRegistry& machine = Machine();
    if (!machine.KeyExists(u'\\' + path))
      return false;
    // Closed before the rights are changed, since CloseKey would set FAccess back.
    machine.CloseKey();
    machine.FAccess = platform::KEY_ALL_ACCESS;
    // No choice applies to the machine reader, so this call goes straight to the deleting part
    // further down.
    const bool deleted = machine.DeleteKey(u'\\' + path);
    machine.FAccess = platform::KEY_READ;
    if (!deleted)
      AddRaportMessage(
          u"Wystąpił błąd nr \"%1\" usuwania klucza \"%2\" rejestru \"%3\". Prawdopodobnie "
          u"użytkownik nie ma uprawnień do modyfikacji danych w tej lokalizacji"_s.arg(
              QString::number(machine.FLastError), path, machine.RootKeyName()));
    return deleted;
  }
  HKEY handle = 0;
  if (platform::RegOpenKey(FRootKey, path, FAccess, handle) == platform::ERROR_SUCCESS) {
    QStringList names;
    // The names are copied out before the first deletion, so the deletions cannot disturb the
    // listing.
    platform::RegEnumKeys(handle, names);
    for (qsizetype i = names.size() - 1; i >= 0; --i)
      DeleteKey(u'\\' + path + u'\\' + names[i]);
    platform::RegCloseKey(handle);
  }
  FLastError = platform::RegDeleteKey(FRootKey, path);
  return FLastError == platform::ERROR_SUCCESS;
}

void TRegistry::SetRootKey(HKEY rootKey) {
  if (rootKey == FRootKey)
    return;
  FRootKey = rootKey;
  // The path stays and is opened again under the new root. If that fails, the key remains recorded
  // without a handle, and the next use tries once more.
  if (FCurrentKey.Key != 0) {
    platform::RegCloseKey(FCurrentKey.Key);
    FCurrentKey.Key = 0;
    RealOpenKey(QString());
  }
}

QString TRegistry::RootKeyName() const {
  switch (FRootKey) {
    case platform::HKEY_CLASSES_ROOT:
      return u"HKEY_CLASSES_ROOT"_s;
    case platform::HKEY_CURRENT_USER:
      return u"HKEY_CURRENT_USER"_s;
    case platform::HKEY_LOCAL_MACHINE:
      return u"HKEY_LOCAL_MACHINE"_s;
    case platform::HKEY_USERS:
      return u"HKEY_USERS"_s;
    case platform::HKEY_PERFORMANCE_DATA:
      return u"HKEY_PERFORMANCE_DATA"_s;
    case platform::HKEY_CURRENT_CONFIG:
      return u"HKEY_CURRENT_CONFIG"_s;
    case platform::HKEY_DYN_DATA:
      return u"HKEY_DYN_DATA"_s;
    default:
      return QString();
  }
}

void TRegistry::SetAccess(uint32_t access) {
  FAccess = access;
  // The normal rights change too, since PutData, and CloseKey after a read-only open, go back to
  // them.
  FAccessNormal = access;
}

QString TRegistry::LastErrorMsg() const {
  return FLastError == 0 ? QString() : platform::RegErrorMessage(FLastError);
}

TRegIniFile::TRegIniFile(const QString& fileName, uint32_t access)
    : TRegistry(access), FFileName(fileName) {
  if (OpenKey(fileName, false))
    return;
  // Reads find nothing until the first write creates the key.
  FKeyToOpenAndCreate = FullPath(fileName);
  // With no handle and no leave to create, each read tries to open the key again but does not make
  // it; WithSection does that through FKeyToOpenAndCreate.
  FCurrentKey = {0, true, FKeyToOpenAndCreate, QString(), false, this, FAccess, false};
}

// Runs `operation` with `section`, taken relative to the base key, as the current key, and tells
// whether the section could be opened; if not, `operation` is not run. Only Create may make a
// missing section; Read and Modify leave it missing.
bool TRegIniFile::WithSection(const QString& section, TSectionAccess access, const QString& ident,
                              const std::function<void()>& operation) {
  // One look at each hive's file for the whole operation.
  const platform::TRegReadScope scope;
  if (access == TSectionAccess::Create && !FKeyToOpenAndCreate.isEmpty() &&
      OpenKey(FKeyToOpenAndCreate, true))
    FKeyToOpenAndCreate.clear();
  const uint32_t savedAccess = FAccess;
  const bool savedReadOnly = FIsOpenKeyReadOnly;
  TMainKey base;
  const bool opened = access == TSectionAccess::Read
                          ? RecordKeyReadOnly(section, ident, base)
                          : RecordKey(section, access == TSectionAccess::Create, ident, base);
  // A destructor does the restoring, so an operation that throws, such as a read of a wrong type,
  // also leaves the base key current. `base` keeps its handle open throughout. FAccess is put back
  // as well, because a read-only open may have narrowed it.
  struct Restore {
    TRegIniFile& file;
    const TMainKey& base;
    bool opened;
    uint32_t access;
    bool readOnly;
    ~Restore() {
      if (opened)
        file.RestoreKey(base);
      file.FAccess = access;
      file.FIsOpenKeyReadOnly = readOnly;
    }
  } restore{*this, base, opened, savedAccess, savedReadOnly};
  if (opened)
    operation();
  return opened;
}

QString TRegIniFile::ReadString(const QString& section, const QString& ident,
                                const QString& fallback) {
  QString result = fallback;
  WithSection(section, TSectionAccess::Read, ident, [&] {
    // ReadString gives empty text for a missing value, so with an empty fallback the extra look
    // for the value is spared.
    if (fallback.isEmpty() || ValueExists(ident))
      result = ReadString(ident);
  });
  return result;
}

void TRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  // This covers a section that cannot be opened; a failed write inside it throws from PutData.
  if (!WithSection(section, TSectionAccess::Create, ident, [&] { WriteString(ident, value); }))
    throw SetDataError(ident);
}

int32_t TRegIniFile::ReadInteger(const QString& section, const QString& ident, int32_t fallback) {
  int32_t result = fallback;
  WithSection(section, TSectionAccess::Read, ident, [&] {
    const TRegDataType type = GetDataType(ident);
    // This class keeps numbers as text, as WriteInteger below shows: a REG_DWORD gives the
    // fallback here, unlike in TRegistryIniFile.
    if (type == TRegDataType::rdString || type == TRegDataType::rdExpandString)
      result = platform::StrToIntDef(ReadString(ident), fallback);
  });
  return result;
}

void TRegIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value) {
  WriteString(section, ident, QString::number(value));
}

bool TRegIniFile::ReadBool(const QString& section, const QString& ident, bool fallback) {
  // Numbers other than 0 are true, so "2" is too; text that is no number gives the fallback.
  return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? u"1"_s : u"0"_s);
}

void TRegIniFile::ReadSection(const QString& section, TStringList& strings) {
  // Cleared first, so a section that cannot be opened leaves the list empty.
  strings.Clear();
  WithSection(section, TSectionAccess::Read, QString(), [&] { GetValueNames(strings); });
}

void TRegIniFile::ReadSections(TStringList& strings) {
  GetKeyNames(strings);
}

void TRegIniFile::ReadSectionValues(const QString& section, TStringList& strings) {
  strings.Clear();
  WithSection(section, TSectionAccess::Read, QString(),
              [&] { GetValueNamesAndValues(strings, false); });
}

void TRegIniFile::EraseSection(const QString& section) {
  // The DeleteKey with one argument removes the whole key with its subkeys; the one below, with an
  // ident, removes a single value.
  DeleteKey(section);
}

void TRegIniFile::DeleteKey(const QString& section, const QString& ident) {
  // Modify, so that no section is created just to delete from it. Neither a missing section nor a
  // failed deletion is reported to the caller.
  WithSection(section, TSectionAccess::Modify, ident, [&] { DeleteValue(ident); });
}

TRegistryIniFile::TRegistryIniFile(const QString& fileName, uint32_t access)
    : TCustomIniFile(fileName), FRegIniFile(std::make_unique<TRegIniFile>(fileName, access)) {}

// Gives the fallback when the section or the value is missing. A value that exists with a wrong
// type or size is not covered: `read` throws, and the exception passes through to the caller after
// the base key is restored.
template <class Value, class ReadValue>
Value TRegistryIniFile::ReadExisting(const QString& section, const QString& name, Value fallback,
                                     ReadValue read) {
  Value result = fallback;
  FRegIniFile->WithSection(section, TSectionAccess::Read, name, [&] {
    if (FRegIniFile->ValueExists(name))
      result = read(*FRegIniFile);
  });
  return result;
}

void TRegistryIniFile::WriteInSection(const QString& section, const QString& name,
                                      const std::function<void(TRegIniFile&)>& write) {
  if (!FRegIniFile->WithSection(section, TSectionAccess::Create, name,
                                [&] { write(*FRegIniFile); }))
    throw SetDataError(name);
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident,
                                     const QString& fallback) {
  return FRegIniFile->ReadString(section, ident, fallback);
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident,
                                   const QString& value) {
  FRegIniFile->WriteString(section, ident, value);
}

int32_t TRegistryIniFile::ReadInteger(const QString& section, const QString& ident,
                                      int32_t fallback) {
  return ReadExisting(section, ident, fallback, [&](TRegIniFile& registry) {
    // Text is parsed, with the fallback if it is no number. Other types, REG_EXPAND_SZ included,
    // go to the ReadInteger of TRegistry, which throws unless it finds a REG_DWORD of four bytes.
    return registry.GetDataType(ident) == TRegDataType::rdString
               ? platform::StrToIntDef(registry.ReadString(ident), fallback)
               : registry.ReadInteger(ident);
  });
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value) {
  WriteInSection(section, ident, [&](TRegIniFile& registry) {
    // An existing text value stays text, so 5 is stored there as "5"; otherwise a REG_DWORD is
    // written. ReadInteger above reads both forms.
    if (registry.GetDataType(ident) == TRegDataType::rdString)
      registry.WriteString(ident, QString::number(value));
    else
      registry.WriteInteger(ident, value);
  });
}

qint64 TRegistryIniFile::ReadBinaryStream(const QString& section, const QString& name,
                                          QIODevice& value) {
  return ReadExisting<qint64>(section, name, 0, [&](TRegIniFile& registry) -> qint64 {
    // The buffer is sized by one query and filled by a second; ReadBinaryData throws if the value
    // has outgrown it in between. The result is what the device reports as written, or 0 for an
    // empty value.
    QByteArray buffer(std::max(registry.GetDataSize(name), 0), '\0');
    const int32_t size =
        registry.ReadBinaryData(name, buffer.data(), static_cast<int32_t>(buffer.size()));
    return size > 0 ? value.write(buffer.constData(), size) : 0;
  });
}

platform::TDateTime TRegistryIniFile::ReadDate(const QString& section, const QString& name,
                                               platform::TDateTime fallback) {
  return ReadExisting(section, name, fallback,
                      [&](TRegIniFile& registry) { return registry.ReadDate(name); });
}

platform::TDateTime TRegistryIniFile::ReadDateTime(const QString& section, const QString& name,
                                                   platform::TDateTime fallback) {
  return ReadExisting(section, name, fallback,
                      [&](TRegIniFile& registry) { return registry.ReadDateTime(name); });
}

double TRegistryIniFile::ReadFloat(const QString& section, const QString& name, double fallback) {
  return ReadExisting(section, name, fallback,
                      [&](TRegIniFile& registry) { return registry.ReadFloat(name); });
}

platform::TDateTime TRegistryIniFile::ReadTime(const QString& section, const QString& name,
                                               platform::TDateTime fallback) {
  return ReadExisting(section, name, fallback,
                      [&](TRegIniFile& registry) { return registry.ReadTime(name); });
}

void TRegistryIniFile::WriteBinaryStream(const QString& section, const QString& name,
                                         QIODevice& value) {
  // Takes the rest of the device from its present position, before the section is opened or
  // created.
  const QByteArray bytes = value.readAll();
  WriteInSection(section, name, [&](TRegIniFile& registry) {
    registry.WriteBinaryData(name, bytes.constData(), static_cast<int32_t>(bytes.size()));
  });
}

void TRegistryIniFile::WriteDate(const QString& section, const QString& name,
                                 platform::TDateTime value) {
  WriteInSection(section, name, [&](TRegIniFile& registry) { registry.WriteDate(name, value); });
}

void TRegistryIniFile::WriteDateTime(const QString& section, const QString& name,
                                     platform::TDateTime value) {
  WriteInSection(section, name,
                 [&](TRegIniFile& registry) { registry.WriteDateTime(name, value); });
}

void TRegistryIniFile::WriteFloat(const QString& section, const QString& name, double value) {
  WriteInSection(section, name, [&](TRegIniFile& registry) { registry.WriteFloat(name, value); });
}

void TRegistryIniFile::WriteTime(const QString& section, const QString& name,
                                 platform::TDateTime value) {
  WriteInSection(section, name, [&](TRegIniFile& registry) { registry.WriteTime(name, value); });
}

void TRegistryIniFile::ReadSection(const QString& section, TStringList& strings) {
  FRegIniFile->ReadSection(section, strings);
}

void TRegistryIniFile::ReadSections(TStringList& strings) {
  FRegIniFile->ReadSections(strings);
}

void TRegistryIniFile::ReadSections(const QString& section, TStringList& strings) {
  strings.Clear();
  FRegIniFile->WithSection(section, TSectionAccess::Read, QString(),
                           [&] { FRegIniFile->GetKeyNames(strings); });
}

// With `recurse`, lists each child followed by its own descendants, with paths relative to
// `section`: if "A" holds "B" and "B" holds "C", the list for "A" is "B", "B\C".
void TRegistryIniFile::ReadSubSections(const QString& section, TStringList& strings, bool recurse) {
  ReadSections(section, strings);
  if (!recurse)
    return;
  // `strings` is cleared and rebuilt below, so the children are copied out of it first.
  QStringList children;
  for (qsizetype i = 0; i < strings.Count(); ++i)
    children.append(strings.Strings(i));
  strings.BeginUpdate();
  strings.Clear();
  TStringList deeper;
  for (const QString& child : children) {
    strings.Add(child);
    // An empty `section` stands for the base key, so the child's name alone is its path; a leading
    // "\" would make it absolute. `deeper` can be reused because each call clears it before
    // filling it.
    ReadSubSections(section.isEmpty() ? child : section + u'\\' + child, deeper, true);
    for (qsizetype i = 0; i < deeper.Count(); ++i)
      strings.Add(child + u'\\' + deeper.Strings(i));
  }
  strings.EndUpdate();
}

void TRegistryIniFile::ReadSectionValues(const QString& section, TStringList& strings) {
  FRegIniFile->ReadSectionValues(section, strings);
}

void TRegistryIniFile::EraseSection(const QString& section) {
  FRegIniFile->EraseSection(section);
}

void TRegistryIniFile::DeleteKey(const QString& section, const QString& ident) {
  FRegIniFile->DeleteKey(section, ident);
}

void ShutDownRegistry() {
  // Drops what was kept for the run; a TRegistry made after this looks its settings up again.
  UseHKLMCache().clear();
  MachineAnswers() = {};
  FreeRaportList();
}

}  // namespace blankor::core
