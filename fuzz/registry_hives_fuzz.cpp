// A user's hive file of any content, as an administrator or another program
// may leave it: it reads without harm; a damaged one reads empty and is
// never rewritten; a sound one, rewritten by a change taken back, reads back
// to the same keys, values and times.
#include <functional>

#include <QDir>
#include <QFile>

#include "fuzz_support.h"
#include "platform/registry_hives.h"

using namespace blankor;
using namespace blankor::platform;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// Every key and value below `path`, one line each, in the order the hive
// lists them; a key a path cannot name (a "\" or nothing in its name) is
// listed without what it holds.
void Dump(const QString& path, QStringList& lines) {
  HKEY key = 0;
  const int32_t opened = RegOpenKey(HKEY_CURRENT_USER, path, KEY_READ, key);
  Require(opened == ERROR_SUCCESS, "a listed key opens", path);
  TRegKeyStats stats;
  Require(RegQueryInfoKey(key, stats) == ERROR_SUCCESS, "a key's figures are read", path);
  if (!path.isEmpty())
    lines << path + u" written "_s + stats.lastWrite.toString(Qt::ISODateWithMs);
  QStringList values;
  Require(RegEnumValues(key, values) == ERROR_SUCCESS, "a key's values are listed", path);
  Require(stats.values == static_cast<uint32_t>(values.size()), "the figures count the values",
          path);
  for (const QString& name : values) {
    uint32_t type = 0;
    QByteArray data;
    Require(RegQueryValue(key, name, type, data) == ERROR_SUCCESS, "a listed value is read",
            path + u'|' + name);
    Require(data.size() <= static_cast<qsizetype>(stats.maxValueSize),
            "the figures bound the values", path + u'|' + name);
    lines << path + u'|' + name + u' ' + QString::number(type) + u' ' +
                 QString::fromLatin1(data.toHex());
  }
  QStringList keys;
  Require(RegEnumKeys(key, keys) == ERROR_SUCCESS, "a key's subkeys are listed", path);
  Require(stats.subKeys == static_cast<uint32_t>(keys.size()), "the figures count the subkeys",
          path);
  RegCloseKey(key);
  for (const QString& name : keys) {
    const QString below = path.isEmpty() ? name : path + u'\\' + name;
    if (name.isEmpty() || name.contains(u'\\'))
      lines << below + u" (no path)"_s;
    else
      Dump(below, lines);
  }
}

QStringList Read(const TRegistryLocations& locations) {
  SetRegistryLocations(locations);
  QStringList lines;
  Dump({}, lines);
  return lines;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TRegistryLocations locations{fuzz::ScratchDir() + u"/machine"_s,
                                     fuzz::ScratchDir() + u"/user"_s, true};
  const QString hive = UserHiveFile(locations);
  static const bool made = QDir().mkpath(locations.userDir);
  Require(made, "the hive's folder is made");
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    QFile file(hive);
    Require(
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
        "the hive file is written");
  }
  const QStringList before = Read(locations);

  // A key the hive does not hold yet, made and taken back.
  QString probe = u"Fuzz Probe"_s;
  for (HKEY held = 0; RegOpenKey(HKEY_CURRENT_USER, probe, KEY_READ, held) == ERROR_SUCCESS;) {
    RegCloseKey(held);
    probe += u'+';
  }
  HKEY root = 0;
  const int32_t changed = RegCreateKey(HKEY_CURRENT_USER, probe, KEY_ALL_ACCESS, root);
  if (changed != ERROR_SUCCESS) {
    Require(changed == ERROR_REGISTRY_CORRUPT, "only a damaged hive refuses a change",
            RegErrorMessage(changed));
    Require(before.isEmpty(), "a damaged hive reads empty", before.join(u'\n'));
    Require(FileBytes(hive) == bytes, "a damaged hive is not rewritten");
    return 0;
  }
  RegCloseKey(root);
  Require(RegDeleteKey(HKEY_CURRENT_USER, probe) == ERROR_SUCCESS, "the probe key is taken back");
  const QStringList after = Read(locations);
  Require(after == before, "a rewritten hive reads back to itself",
          u"before:\n"_s + before.join(u'\n') + u"\nafter:\n"_s + after.join(u'\n'));
  return 0;
}
