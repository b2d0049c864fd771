/*
 * Keeps a registry in two JSON files, one for the machine root and one for the user root, each
 * mirrored as a tree in memory. A handle stores only a hive, a path and rights, so every use walks
 * to its node anew in a tree that may have been read again since. Reads compare the file's stamp
 * and reload when it differs; a change takes the writers' lock, reloads, alters the tree and
 * replaces the whole file. Batches hold that lock over many changes, and read scopes spare
 * repeated looks at the stamp. The state is shared by the whole process, so calls must not run on
 * two threads at once.
 */
#include "platform/registry_hives.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#include "platform/case_folding.h"
#include "platform/message_box.h"
#include "platform/shared_file.h"

namespace blankor::platform {
namespace {

// Any one of these bits makes RegOpenKey test whether the hive can be written, so that a refusal
// comes at the opening and not at the first change.
constexpr uint32_t kWriteRights =
    KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | DELETE | 0x00040000 | 0x00080000;
// Load takes a file with another format name for damaged, so a new text here would set existing
// hives aside.
const QString kFormatName = QStringLiteral("Blankor32Pro registry hive");
constexpr int kFormatVersion = 1;

// A plain ASCII name, compared with folded names as its folded form would
// be, so that a lookup need not build that form.
struct TAsciiName {
  QStringView name;
};

// Must agree with the order of two QStrings, by UTF-16 units and with a shorter prefix first;
// otherwise the map would miss keys that it holds.
int CompareFolded(TAsciiName ascii, const QString& folded) {
  const qsizetype common = std::min(ascii.name.size(), folded.size());
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t unit = AsciiLower(ascii.name[i].unicode());
    if (unit != folded[i].unicode())
      return unit < folded[i].unicode() ? -1 : 1;
  }
  return ascii.name.size() < folded.size() ? -1 : ascii.name.size() > folded.size() ? 1 : 0;
}

// The order of QString, also across a TAsciiName.
struct TFoldedOrder {
  using is_transparent = void;
  bool operator()(const QString& a, const QString& b) const { return a < b; }
  bool operator()(TAsciiName a, const QString& b) const { return CompareFolded(a, b) < 0; }
  bool operator()(const QString& a, TAsciiName b) const { return CompareFolded(b, a) > 0; }
};

QStringList SplitPath(const QString& path) {
  // Empty parts vanish, so doubled, leading and trailing backslashes do no harm, and an empty
  // subkey gives an empty path, which means the parent key itself.
  return path.split(u'\\', Qt::SkipEmptyParts);
}

struct RegValue {
  QString name;
  uint32_t type = REG_NONE;
  QByteArray data;
};

// One key with its subkeys and values. `name` keeps the spelling of its creation, while lookups go
// by the folded form.
struct RegNode {
  QString name;
  std::map<QString, std::unique_ptr<RegNode>, TFoldedOrder> children;  // by folded name
  // In the order they were added and searched one by one; adding or erasing a value invalidates
  // what FindValue answered.
  std::vector<RegValue> values;
  QDateTime written;

  RegNode* Child(const QString& childName) const {
    const auto found = QtPrivate::isAscii(childName) ? children.find(TAsciiName{childName})
                                                     : children.find(childName.toCaseFolded());
    return found == children.end() ? nullptr : found->second.get();
  }
  std::vector<RegValue>::iterator FindValue(const QString& valueName) {
    const QString folded = RegFoldName(valueName);
    return std::find_if(values.begin(), values.end(),
                        [&](const RegValue& value) { return RegNameFoldsTo(value.name, folded); });
  }
  RegNode& AddChild(const QString& childName) {
    auto node = std::make_unique<RegNode>();
    node->name = childName;
    node->written = QDateTime::currentDateTimeUtc();
    // emplace leaves a child with the same folded name in place and answers that one, so callers
    // ask Child first.
    return *children.emplace(RegFoldName(childName), std::move(node)).first->second;
  }
};

// An empty path answers the root itself. The pointer holds only until the hive is loaded again.
RegNode* Walk(RegNode& root, const QStringList& path) {
  RegNode* node = &root;
  for (const QString& name : path) {
    node = node->Child(name);
    if (node == nullptr)
      return nullptr;
  }
  return node;
}

// The file form: strings that survive as text are kept as text and double
// words as numbers, so that an administrator can read and edit the machine
// hive; everything else is kept as hexadecimal bytes.
bool IsPlainText(const RegValue& value, QString& text) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ)
    return false;
  text = RegDataString(value.data);
  // Text form is chosen only when it gives back the very same bytes. Data without a closing null,
  // with an odd last byte or with more after the first null would come back changed, so it goes
  // out as hexadecimal.
  return text.isValidUtf16() && RegStringData(text) == value.data;
}

QJsonObject ValueToJson(const RegValue& value) {
  QJsonObject object{{QStringLiteral("name"), value.name},
                     {QStringLiteral("type"), static_cast<qint64>(value.type)}};
  QString text;
  if (IsPlainText(value, text))
    object.insert(QStringLiteral("text"), text);
  else if (value.type == REG_DWORD && value.data.size() == 4)
    object.insert(QStringLiteral("dword"),
                  static_cast<qint64>(qFromLittleEndian<quint32>(value.data.constData())));
  else
    object.insert(QStringLiteral("hex"), QString::fromLatin1(value.data.toHex()));
  return object;
}

bool JsonToValue(const QJsonObject& object, RegValue& value) {
  const QJsonValue name = object.value(u"name");
  const QJsonValue type = object.value(u"type");
  if (!name.isString() || !type.isDouble() || type.toDouble() < 0)
    return false;
  value.name = name.toString();
  value.type = static_cast<uint32_t>(type.toInteger());
  // When an entry edited by hand holds several forms, text goes before dword and dword before hex;
  // an entry with none of them makes the whole file count as damaged.
  if (const QJsonValue text = object.value(u"text"); text.isString()) {
    value.data = RegStringData(text.toString());
  } else if (const QJsonValue dword = object.value(u"dword"); dword.isDouble()) {
    value.data.resize(4);
    qToLittleEndian(static_cast<quint32>(dword.toInteger()), value.data.data());
  } else if (const QJsonValue hex = object.value(u"hex"); hex.isString()) {
    value.data = QByteArray::fromHex(hex.toString().toLatin1());
  } else {
    return false;
  }
  return true;
}

QJsonObject NodeToJson(const RegNode& node) {
  QJsonObject object;
  if (node.written.isValid())
    object.insert(QStringLiteral("written"), node.written.toString(Qt::ISODateWithMs));
  if (!node.values.empty()) {
    QJsonArray values;
    for (const RegValue& value : node.values)
      values.append(ValueToJson(value));
    object.insert(QStringLiteral("values"), values);
  }
  if (!node.children.empty()) {
    QJsonObject keys;
    for (const auto& [folded, child] : node.children)
      keys.insert(child->name, NodeToJson(*child));
    object.insert(QStringLiteral("keys"), keys);
  }
  return object;
}

// Names that differ only in case were edited in by hand: the first one counts.
bool JsonToNode(const QJsonObject& object, RegNode& node) {
  // A missing or unreadable time gives an invalid date and not an error; NodeToJson then leaves it
  // out again.
  node.written = QDateTime::fromString(object.value(u"written").toString(), Qt::ISODateWithMs);
  const QJsonValue values = object.value(u"values");
  const QJsonValue keys = object.value(u"keys");
  // Absent lists are fine, since NodeToJson writes no empty ones, but a list of the wrong kind
  // fails. The failure passes up to Load, which throws the half-filled tree away.
  if ((!values.isUndefined() && !values.isArray()) || (!keys.isUndefined() && !keys.isObject()))
    return false;
  for (const QJsonValue entry : values.toArray()) {
    RegValue value;
    if (!entry.isObject() || !JsonToValue(entry.toObject(), value))
      return false;
    if (node.FindValue(value.name) == node.values.end())
      node.values.push_back(std::move(value));
  }
  const QJsonObject children = keys.toObject();
  for (auto child = children.begin(); child != children.end(); ++child) {
    if (!child.value().isObject())
      return false;
    // AddChild stamps the node with the present time; JsonToNode then puts the stored time, or
    // none, in its place.
    if (node.Child(child.key()) == nullptr &&
        !JsonToNode(child.value().toObject(), node.AddChild(child.key())))
      return false;
  }
  return true;
}

// One count over every hive, so that a hive made again never repeats a
// generation that an earlier one gave.
uint64_t NextGeneration() {
  static uint64_t last = 0;
  return ++last;
}

bool MayWrite(const QString& path) {
  return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The outermost TRegReadScope living now, by the number it was given, or 0.
struct TReadScopes {
  // Nested scopes raise only the depth and share the number of the outermost one.
  int depth = 0;
  uint64_t current = 0;
  // Only goes up, so the number a hive noted in an ended scope cannot match a later scope.
  uint64_t last = 0;
};

TReadScopes& ReadScopes() {
  static TReadScopes scopes;
  return scopes;
}

// Said once a run for each `what` (a hive that stays damaged, a copy set
// aside), when the event loop next runs: the box may not open in the
// middle of the change that found the damage.
void TellOnce(const QString& what, const QString& text) {
  static QSet<QString> told;
  if (told.contains(what))
    return;
  told.insert(what);
  qWarning().noquote() << text;
  // The text is copied into the call, which runs after this function has returned. Without an
  // application object there is no event loop to wait for, and the log line is all that is left.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [text] { ShowMessageBox(text, QStringLiteral("Błąd !"), MB_ICONERROR); },
        Qt::QueuedConnection);
}

QString DamagedHiveText(const QString& file) {
  return QStringLiteral("Plik ustawień programu \"%1\" jest uszkodzony i nie daje się odczytać. ")
      .arg(QDir::toNativeSeparators(file));
}

// One hive file and its tree. `stamp_` belongs to the file state that `root_` stands for, a false
// `loaded_` forces a new reading at the next look, and an error in `loadError_` goes with an empty
// tree that no change may be written from.
class Hive {
 public:
  Hive(QString file, bool readOnly)
      : file_(std::move(file)), encodedFile_(QFile::encodeName(file_)), readOnly_(readOnly) {}

  // The key as the file holds it now, or null.
  RegNode* Find(const QStringList& path) {
    // May replace the whole tree, so node pointers from earlier calls must not be used after it.
    Refresh();
    return Walk(root_, path);
  }

  uint64_t Generation() {
    Refresh();
    return generation_;
  }

  // Runs `change` on the file as it is now, under the writers' lock, and
  // writes the result when it succeeds.
  int32_t Change(const std::function<int32_t(RegNode& root)>& change) {
    if (!Writable())
      return ERROR_ACCESS_DENIED;
    if (batchLock_)
      return ChangeInBatch(change);
    TFileWriteLock lock(file_);
    if (!lock.Acquire())
      return ERROR_LOCK_VIOLATION;
    // Read again without asking the stamp: another program may have written before the lock was
    // had, and a change made on the older tree would wipe out what it saved.
    Load();
    SetAsideIfDamaged();
    // The file exists but its content is not known, so writing now would replace it with an almost
    // empty hive.
    if (loadError_ != ERROR_SUCCESS)
      return loadError_;
    const int32_t result = change(root_);
    // The tree is neither written nor reloaded here, so a change that fails must leave it as it
    // found it.
    if (result != ERROR_SUCCESS)
      return result;
    QFileDevice::FileError error = QFileDevice::NoError;
    if (!ReplaceFile(file_, Serialize(), &error)) {
      loaded_ = false;  // drop the change that did not reach the file
      return error == QFileDevice::PermissionsError ? ERROR_ACCESS_DENIED : ERROR_WRITE_FAULT;
    }
    // Taken while the lock is still held, so that the next look does not mistake this write for
    // another program's, nor another's for this one.
    stamp_ = FileStamp(encodedFile_);
    generation_ = NextGeneration();
    return ERROR_SUCCESS;
  }

  bool Writable() const {
    if (readOnly_)
      return false;
    // A batch found the hive writable when it took the lock; its changes
    // reach the file when it ends.
    if (batchLock_)
      return true;
    const QFileInfo info(file_);
    // The folder counts too: setting a damaged file aside renames it there, which needs rights to
    // the folder.
    if (info.exists())
      return MayWrite(file_) && MayWrite(info.absolutePath());
    // The nearest folder that exists; QDir::cdUp stops at a missing one.
    QString folder = info.absolutePath();
    while (!QFileInfo::exists(folder) && folder != QDir::rootPath())
      folder = QFileInfo(folder).absolutePath();
    return MayWrite(folder);
  }

  // A batch holds the writers' lock from its start and writes the file once,
  // at its end; while the lock cannot be had, or the file cannot be read,
  // every change goes on its own as outside a batch.
  void BeginBatch() {
    // The depth rises even when no lock is had, since EndBatch lowers it every time. Inner batches
    // join the outer one and do not try for the lock themselves.
    if (batchDepth_++ > 0 || !Writable())
      return;
    auto lock = std::make_unique<TFileWriteLock>(file_);
    if (!lock->Acquire())
      return;
    // The tree read last stands when the file still is as it was, even
    // within a read scope that looked at it before the lock was had.
    if (!loaded_ || FileStamp(encodedFile_) != stamp_)
      Load();
    SetAsideIfDamaged();
    // The lock is kept only with a tree that may be written back; otherwise it is released on
    // return.
    if (loadError_ == ERROR_SUCCESS)
      batchLock_ = std::move(lock);
  }

  void EndBatch() {
    if (--batchDepth_ > 0 || !batchLock_)
      return;
    if (std::exchange(batchChanged_, false)) {
      QFileDevice::FileError error = QFileDevice::NoError;
      if (ReplaceFile(file_, Serialize(), &error)) {
        // No new generation is needed, as each change in the batch has given one already.
        stamp_ = FileStamp(encodedFile_);
      } else {
        loaded_ = false;  // drop the changes that did not reach the file
        // The changes have already answered success, so the failure can only be logged. The next
        // look reads the file again and gives a new generation, which tells readers that their
        // values are out of date.
        qWarning().noquote() << "Zmiany rejestru nie zostały zapisane:" << file_;
      }
    }
    // Released last, after the file and its stamp are in place.
    batchLock_.reset();
  }

 private:
  int32_t ChangeInBatch(const std::function<int32_t(RegNode& root)>& change) {
    const int32_t result = change(root_);
    // The new generation shows at once, although the file is written only when the batch ends. As
    // in Change, a change that fails must leave the tree untouched.
    if (result == ERROR_SUCCESS) {
      batchChanged_ = true;
      generation_ = NextGeneration();
    }
    return result;
  }

  // While a batch holds the writers' lock no other writer can replace the
  // file, so it is not looked at again; nor within the read scope that
  // looked at it already.
  void Refresh() {
    const uint64_t scope = ReadScopes().current;
    // Scope 0 means that no scope is open; without that test it would match the initial
    // `seenInScope_` and the file would not be looked at again.
    if (loaded_ && (batchLock_ || (scope != 0 && scope == seenInScope_)))
      return;
    if (!loaded_ || FileStamp(encodedFile_) != stamp_)
      Load();
    seenInScope_ = scope;
  }

  void Load() {
    // Taken before the reading: if the file is replaced in between, the older stamp differs at the
    // next look and the file is read again. Taken afterwards, it could tie old content to the new
    // stamp for good.
    stamp_ = FileStamp(encodedFile_);
    generation_ = NextGeneration();
    loaded_ = true;
    loadError_ = ERROR_SUCCESS;
    root_ = RegNode();
    QByteArray bytes;
    switch (ReadWholeFile(file_, bytes)) {
      // A hive without a file is simply empty, with no error, and the first change creates the
      // file.
      case TFileRead::Missing:
        return;
      case TFileRead::Failed:
        // Reads then see an empty tree, while Change answers this error and leaves the file alone.
        loadError_ = ERROR_ACCESS_DENIED;
        return;
      case TFileRead::Read:
        break;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject top = document.object();
    if (error.error != QJsonParseError::NoError || top.value(u"format").toString() != kFormatName ||
        !top.value(u"root").isObject() || !JsonToNode(top.value(u"root").toObject(), root_)) {
      // JsonToNode may have filled part of the tree before it failed.
      root_ = RegNode();
      loadError_ = ERROR_REGISTRY_CORRUPT;
      // A hive that can be written is reported by SetAsideIfDamaged at the first change, with the
      // name of the copy.
      if (!Writable())
        TellOnce(file_,
                 DamagedHiveText(file_) + QStringLiteral("Program przyjmuje ustawienia domyślne."));
    }
  }

  // Under the writers' lock: a damaged file is kept whole beside itself and
  // the hive starts empty, so that the program goes on with its defaults and
  // saves its settings again.
  void SetAsideIfDamaged() {
    if (loadError_ != ERROR_REGISTRY_CORRUPT)
      return;
    const QString damaged = file_ + QStringLiteral(".uszkodzony");
    QString aside = damaged;
    // Earlier copies are kept: after ".uszkodzony" come ".uszkodzony2", ".uszkodzony3" and so on.
    for (int n = 2; QFile::exists(aside); ++n)
      aside = damaged + QString::number(n);
    // On failure `loadError_` stays set, so Change answers ERROR_REGISTRY_CORRUPT and does not
    // write over the damaged file.
    if (!QFile::rename(file_, aside)) {
      TellOnce(file_, DamagedHiveText(file_) +
                          QStringLiteral("Nie udało się go odłożyć jako \"%1\": program przyjmuje "
                                         "ustawienia domyślne i nie zapisze ich zmian.")
                              .arg(QFileInfo(aside).fileName()));
      return;
    }
    // Each copy set aside is told: the hive may be damaged again in the run.
    TellOnce(aside, DamagedHiveText(file_) +
                        QStringLiteral("Odłożono go jako \"%1\"; program przyjmuje ustawienia "
                                       "domyślne.")
                            .arg(QFileInfo(aside).fileName()));
    root_ = RegNode();
    // The file is gone from its place now, so this is the stamp of a missing file, which the empty
    // tree matches.
    stamp_ = FileStamp(encodedFile_);
    generation_ = NextGeneration();
    loadError_ = ERROR_SUCCESS;
  }

  QByteArray Serialize() const {
    const QJsonObject top{{QStringLiteral("format"), kFormatName},
                          {QStringLiteral("version"), kFormatVersion},
                          {QStringLiteral("root"), NodeToJson(root_)}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
  }

  QString file_;
  // Encoded once, because the stamp is asked for at nearly every read.
  QByteArray encodedFile_;
  bool readOnly_;
  TFileStamp stamp_;
  uint64_t seenInScope_ = 0;
  bool loaded_ = false;
  uint64_t generation_ = 0;
  int batchDepth_ = 0;
  bool batchChanged_ = false;
  std::unique_ptr<TFileWriteLock> batchLock_;
  int32_t loadError_ = ERROR_SUCCESS;
  RegNode root_;
};

// What a handle stands for. The hive belongs to RegistryState, so handles must be dropped before
// their hive is.
struct OpenKey {
  Hive* hive = nullptr;
  QStringList path;
  uint32_t access = 0;
};

struct RegistryState {
  TRegistryLocations locations = DefaultRegistryLocations();
  std::unique_ptr<Hive> machine;
  std::unique_ptr<Hive> user;
  std::unordered_map<HKEY, OpenKey> handles;
  // Counts up and is not set back by SetRegistryLocations, so a handle from before does not come
  // to mean another key.
  HKEY nextHandle = 1;

  // Made at first use, so locations set before any access take effect without the default files
  // being read.
  Hive& Machine() {
    if (!machine)
      machine = std::make_unique<Hive>(MachineHiveFile(locations), locations.machineReadOnly);
    return *machine;
  }
  Hive& User() {
    if (!user)
      user = std::make_unique<Hive>(UserHiveFile(locations), false);
    return *user;
  }
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

Hive& RootHive(HKEY root) {
  RegistryState& state = State();
  return root == HKEY_LOCAL_MACHINE ? state.Machine() : state.User();
}

int32_t Resolve(HKEY key, OpenKey& open) {
  RegistryState& state = State();
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    // The two kept roots need no opening: they carry an empty path and full rights, and a change
    // still fails where the hive cannot be written.
    open = {key == HKEY_CURRENT_USER ? &state.User() : &state.Machine(), {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  if (key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA)
    return ERROR_FILE_NOT_FOUND;  // roots that this system does not keep
  const auto found = state.handles.find(key);
  if (found == state.handles.end())
    return ERROR_INVALID_HANDLE;
  open = found->second;
  return ERROR_SUCCESS;
}

HKEY NewHandle(OpenKey open) {
  RegistryState& state = State();
  const HKEY handle = state.nextHandle++;
  state.handles.emplace(handle, std::move(open));
  return handle;
}

// Resolves `key` and finds its node, refusing a handle without `rights`.
int32_t OpenNode(HKEY key, uint32_t rights, OpenKey& open, RegNode*& node) {
  if (const int32_t error = Resolve(key, open); error != ERROR_SUCCESS)
    return error;
  if ((open.access & rights) != rights)
    return ERROR_ACCESS_DENIED;
  // A key deleted since the opening, even by another program, gives ERROR_KEY_DELETED; when it is
  // made again under the same path, the old handle works again.
  node = open.hive->Find(open.path);
  return node != nullptr ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Runs `change` on the key's node as the file holds it under the lock.
int32_t ChangeNode(HKEY key, uint32_t rights, const std::function<int32_t(RegNode&)>& change) {
  OpenKey open;
  if (const int32_t error = Resolve(key, open); error != ERROR_SUCCESS)
    return error;
  if ((open.access & rights) != rights)
    return ERROR_ACCESS_DENIED;
  return open.hive->Change([&](RegNode& root) {
    // Looked up inside the change, because Change reads the tree anew under the lock and a node
    // found earlier would be gone.
    RegNode* node = Walk(root, open.path);
    if (node == nullptr)
      return ERROR_KEY_DELETED;
    const int32_t result = change(*node);
    if (result == ERROR_SUCCESS)
      node->written = QDateTime::currentDateTimeUtc();
    return result;
  });
}

}  // namespace

TRegistryLocations DefaultRegistryLocations() {
  const QString dir = qEnvironmentVariable("BLANKOR_REGISTRY_DIR");
  if (!dir.isEmpty())
    return {dir + QStringLiteral("/machine"), dir + QStringLiteral("/user"), false};
  const QStringList folders =
      QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // The list begins with the user's own folder and goes on to the system's, so its last entry
  // serves the machine hive; with no second entry the usual system folder is taken.
  const QString system = folders.size() > 1 ? folders.last() : QStringLiteral("/etc/xdg");
  return {system + QStringLiteral("/Mervant/registry"), user + QStringLiteral("/Mervant/registry"),
          false};
}

TRegistryLocations RegistryLocations() {
  return State().locations;
}

void SetRegistryLocations(const TRegistryLocations& locations) {
  RegistryState& state = State();
  // Handles go first, as they point into the hives. No TRegChangeBatch may live across this call:
  // its end would reach a new hive that never saw its beginning.
  state.handles.clear();
  state.machine.reset();
  state.user.reset();
  state.locations = locations;
}

QString MachineHiveFile(const TRegistryLocations& locations) {
  return locations.machineDir + QStringLiteral("/HKEY_LOCAL_MACHINE.json");
}

QString UserHiveFile(const TRegistryLocations& locations) {
  return locations.userDir + QStringLiteral("/HKEY_CURRENT_USER.json");
}

TRegChangeBatch::TRegChangeBatch(HKEY root) : root_(root) {
  RootHive(root_).BeginBatch();
}

TRegChangeBatch::~TRegChangeBatch() {
  RootHive(root_).EndBatch();
}

TRegReadScope::TRegReadScope() {
  TReadScopes& scopes = ReadScopes();
  if (scopes.depth++ == 0)
    scopes.current = ++scopes.last;
}

TRegReadScope::~TRegReadScope() {
  TReadScopes& scopes = ReadScopes();
  if (--scopes.depth == 0)
    scopes.current = 0;
}

// Looks at the file first, except within a batch or a read scope that has seen it. Equal answers
// mean that the tree was neither reloaded nor changed in between, so values read from it still
// hold.
uint64_t RegHiveGeneration(HKEY root) {
  return RootHive(root).Generation();
}

int32_t RegOpenKey(HKEY key, const QString& subKey, uint32_t access, HKEY& result) {
  OpenKey parent;
  if (const int32_t error = Resolve(key, parent); error != ERROR_SUCCESS)
    return error;
  // The rights are those asked for here, not those of the parent handle; an empty subkey opens the
  // same key once more with other rights.
  OpenKey open{parent.hive, parent.path + SplitPath(subKey), access};
  // Asked before the right to write, so a missing key answers "not found" even in a read-only
  // hive.
  if (open.hive->Find(open.path) == nullptr)
    return ERROR_FILE_NOT_FOUND;
  if ((access & kWriteRights) != 0 && !open.hive->Writable())
    return ERROR_ACCESS_DENIED;
  result = NewHandle(std::move(open));
  return ERROR_SUCCESS;
}

int32_t RegCreateKey(HKEY key, const QString& subKey, uint32_t access, HKEY& result) {
  OpenKey parent;
  if (const int32_t error = Resolve(key, parent); error != ERROR_SUCCESS)
    return error;
  OpenKey open{parent.hive, parent.path + SplitPath(subKey), access};
  // A key that exists needs neither the lock nor a write.
  if (open.hive->Find(open.path) == nullptr) {
    const int32_t error = open.hive->Change([&](RegNode& root) {
      RegNode* node = &root;
      for (const QString& name : open.path) {
        // Every level is looked up again under the lock, since another program may have made some
        // of them meanwhile.
        RegNode* child = node->Child(name);
        node = child != nullptr ? child : &node->AddChild(name);
      }
      return ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS)
      return error;
  }
  return RegOpenKey(key, subKey, access, result);
}

int32_t RegCloseKey(HKEY key) {
  if (key >= HKEY_CLASSES_ROOT && key <= HKEY_DYN_DATA)
    return ERROR_SUCCESS;
  return State().handles.erase(key) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int32_t RegQueryValue(HKEY key, const QString& name, uint32_t& type, QByteArray& data) {
  OpenKey open;
  RegNode* node = nullptr;
  if (const int32_t error = OpenNode(key, KEY_QUERY_VALUE, open, node); error != ERROR_SUCCESS)
    return error;
  const auto value = node->FindValue(name);
  // `type` and `data` stay as the caller had them when the value is missing.
  if (value == node->values.end())
    return ERROR_FILE_NOT_FOUND;
  type = value->type;
  data = value->data;
  return ERROR_SUCCESS;
}

int32_t RegSetValue(HKEY key, const QString& name, uint32_t type, const QByteArray& data) {
  return ChangeNode(key, KEY_SET_VALUE, [&](RegNode& node) {
    const auto value = node.FindValue(name);
    if (value == node.values.end()) {
      node.values.push_back({name, type, data});
    } else {
      // An existing value keeps its place and the spelling of its name; "PATH" written over "Path"
      // still lists as "Path".
      value->type = type;
      value->data = data;
    }
    return ERROR_SUCCESS;
  });
}

int32_t RegDeleteValue(HKEY key, const QString& name) {
  return ChangeNode(key, KEY_SET_VALUE, [&](RegNode& node) {
    const auto value = node.FindValue(name);
    if (value == node.values.end())
      return ERROR_FILE_NOT_FOUND;
    node.values.erase(value);
    return ERROR_SUCCESS;
  });
}

int32_t RegDeleteKey(HKEY key, const QString& subKey) {
  OpenKey parent;
  if (const int32_t error = Resolve(key, parent); error != ERROR_SUCCESS)
    return error;
  const QStringList path = parent.path + SplitPath(subKey);
  // An empty path is the root itself, which has no parent to be removed from.
  if (path.isEmpty())
    return ERROR_ACCESS_DENIED;
  return parent.hive->Change([&](RegNode& root) {
    RegNode* above = Walk(root, path.first(path.size() - 1));
    RegNode* node = above != nullptr ? above->Child(path.last()) : nullptr;
    if (node == nullptr)
      return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can go, so a branch is deleted from its leaves upwards.
    if (!node->children.empty())
      return ERROR_ACCESS_DENIED;
    // Frees the node with its values; `node` must not be used from here on.
    above->children.erase(RegFoldName(path.last()));
    above->written = QDateTime::currentDateTimeUtc();
    return ERROR_SUCCESS;
  });
}

int32_t RegEnumKeys(HKEY key, QStringList& names) {
  // Emptied before any check, so a failed call leaves no names of an earlier one.
  names.clear();
  OpenKey open;
  RegNode* node = nullptr;
  if (const int32_t error = OpenNode(key, KEY_ENUMERATE_SUB_KEYS, open, node);
      error != ERROR_SUCCESS)
    return error;
  // Goes by folded name, so the order does not depend on case or on when the keys were made.
  for (const auto& [folded, child] : node->children)
    names.append(child->name);
  return ERROR_SUCCESS;
}

int32_t RegEnumValues(HKEY key, QStringList& names) {
  names.clear();
  OpenKey open;
  RegNode* node = nullptr;
  if (const int32_t error = OpenNode(key, KEY_QUERY_VALUE, open, node); error != ERROR_SUCCESS)
    return error;
  for (const RegValue& value : node->values)
    names.append(value.name);
  return ERROR_SUCCESS;
}

int32_t RegQueryInfoKey(HKEY key, TRegKeyStats& stats) {
  OpenKey open;
  RegNode* node = nullptr;
  if (const int32_t error = OpenNode(key, KEY_QUERY_VALUE, open, node); error != ERROR_SUCCESS)
    return error;
  stats = {};
  stats.subKeys = static_cast<uint32_t>(node->children.size());
  for (const auto& [folded, child] : node->children)
    stats.maxSubKeyLength =
        std::max(stats.maxSubKeyLength, static_cast<uint32_t>(child->name.size()));
  stats.values = static_cast<uint32_t>(node->values.size());
  for (const RegValue& value : node->values) {
    stats.maxValueNameLength =
        std::max(stats.maxValueNameLength, static_cast<uint32_t>(value.name.size()));
    stats.maxValueSize = std::max(stats.maxValueSize, static_cast<uint32_t>(value.data.size()));
  }
  stats.lastWrite = node->written;
  return ERROR_SUCCESS;
}

QString RegErrorMessage(int32_t code) {
  switch (code) {
    case ERROR_SUCCESS:
      return QStringLiteral("Operacja ukończona pomyślnie.");
    case ERROR_FILE_NOT_FOUND:
      return QStringLiteral("Nie można odnaleźć określonego pliku.");
    case ERROR_ACCESS_DENIED:
      return QStringLiteral("Odmowa dostępu.");
    case ERROR_INVALID_HANDLE:
      return QStringLiteral("Dojście jest nieprawidłowe.");
    case ERROR_WRITE_FAULT:
      return QStringLiteral("System nie może zapisywać na określonym urządzeniu.");
    case ERROR_LOCK_VIOLATION:
      return QStringLiteral(
          "Proces nie może uzyskać dostępu do pliku, ponieważ inny proces zablokował część "
          "pliku.");
    case ERROR_REGISTRY_CORRUPT:
      return QStringLiteral("Rejestr jest uszkodzony.");
    case ERROR_KEY_DELETED:
      return QStringLiteral(
          "Próba niedozwolonej operacji na kluczu rejestru, który został oznaczony do usunięcia.");
    default:
      return QStringLiteral("Błąd systemu %1.").arg(code);
  }
}

QString RegFoldName(const QString& name) {
  // Has to give the same form as the lookups in Child, which fold ASCII names unit by unit and
  // others with toCaseFolded; a key stored under another form would not be found.
  return CaseFolded(name);
}

bool RegNameFoldsTo(QStringView name, QStringView folded) {
  if (!QtPrivate::isAscii(name))
    return name.toString().toCaseFolded() == folded;
  // `folded` must be folded already. The sizes are compared first because std::equal reads as many
  // units from `folded` as `name` has.
  return name.size() == folded.size() &&
         std::equal(name.begin(), name.end(), folded.begin(),
                    [](QChar a, QChar b) { return AsciiLower(a.unicode()) == b.unicode(); });
}

QByteArray RegStringData(const QString& text) {
  // The zero fill supplies the closing null: "A" becomes the four bytes 41 00 00 00.
  QByteArray data((text.size() + 1) * 2, '\0');
  for (qsizetype i = 0; i < text.size(); ++i)
    qToLittleEndian(text[i].unicode(), data.data() + i * 2);
  return data;
}

QString RegDataString(const QByteArray& data) {
  QString text;
  text.reserve(data.size() / 2);
  // Stops at the first null or at the end of the data, so a missing closing null does no harm, and
  // an odd last byte is passed over.
  for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = qFromLittleEndian<char16_t>(data.constData() + i);
    if (unit == 0)
      break;
    text += QChar(unit);
  }
  return text;
}

}  // namespace blankor::platform
