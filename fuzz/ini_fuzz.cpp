// INI files as other programs and damaged disks leave them: whatever the
// file holds loads, every key reads as its line says, and a change merged
// back into the file reads back with every other key as it was.
#include <optional>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include "core/ini/fast_mem_ini_file.h"
#include "fuzz_support.h"
#include "platform/string_list.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using core::TFastMemIniFile;
using fuzz::Require;

namespace {

const QString kChangedValue = u"zmieniona wartość"_s;

// Section and key, compared without regard to letter case, to the value read.
using TSnapshot = QMap<std::pair<QString, QString>, QString>;

QString KeyOf(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? line : line.left(equals);
}

QString ValueOf(const QString& line) {
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? QString() : line.mid(equals + 1);
}

// Reads every key and checks it against the lines of its section: the later
// of two lines of one key wins.
TSnapshot Snapshot(TFastMemIniFile& ini) {
  TSnapshot snapshot;
  platform::TStringList sections;
  ini.ReadSections(sections);
  for (qsizetype s = 0; s < sections.Count(); ++s) {
    const QString& section = sections.Strings(s);
    platform::TStringList lines;
    ini.ReadSectionValues(section, lines);
    platform::TStringList keys;
    ini.ReadSection(section, keys);
    Require(keys.Count() == lines.Count(), "a section lists a key for every line", section);
    QMap<QString, QString> latest;
    for (qsizetype i = 0; i < lines.Count(); ++i) {
      const QString& line = lines.Strings(i);
      Require(keys.Strings(i) == KeyOf(line), "a line's key is the text before its first =", line);
      latest[KeyOf(line).toCaseFolded()] = ValueOf(line);
    }
    for (qsizetype i = 0; i < lines.Count(); ++i) {
      const QString key = KeyOf(lines.Strings(i));
      const QString expected = latest.value(key.toCaseFolded());
      Require(ini.ReadString(section, key, u"\u0001brak"_s) == expected,
              "a key reads the value of its later line", u'[' + section + u"] "_s + key);
      snapshot[{section.toCaseFolded(), key.toCaseFolded()}] = expected;
    }
  }
  return snapshot;
}

// The first key of the first section that has one; a new section when none has.
std::pair<QString, QString> KeyToChange(TFastMemIniFile& ini) {
  platform::TStringList sections;
  ini.ReadSections(sections);
  for (qsizetype s = 0; s < sections.Count(); ++s) {
    platform::TStringList lines;
    ini.ReadSectionValues(sections.Strings(s), lines);
    if (lines.Count() > 0)
      return {sections.Strings(s), KeyOf(lines.Strings(0))};
  }
  return {u"Nowa sekcja"_s, u"klucz"_s};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  // The file's own mark chooses, or the database's UTF-8, or UTF-16.
  const uint8_t choice = input.Byte() % 3;
  const std::optional<platform::TEncoding> encoding =
      choice == 0   ? std::nullopt
      : choice == 1 ? std::optional(platform::TEncoding::UTF8)
                    : std::optional(platform::TEncoding::Unicode);
  const QString path = fuzz::ScratchDir() + u"/plik.ini"_s;
  // Damaged inputs are set aside beside the file; left there, their copies
  // would pile up and slow every later input.
  QDir scratch(fuzz::ScratchDir());
  for (const QString& name : scratch.entryList({u"plik.ini*"_s}, QDir::Files))
    scratch.remove(name);
  {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    file.write(input.RestBytes().toByteArray());
  }

  TSnapshot expected;
  std::pair<QString, QString> changed;
  {
    TFastMemIniFile ini(path, false, encoding);
    expected = Snapshot(ini);
    changed = KeyToChange(ini);
    ini.WriteString(changed.first, changed.second, kChangedValue);
    Require(ini.ReadString(changed.first, changed.second, QString()) == kChangedValue,
            "a written key reads its new value at once");
    ini.UpdateFile();
    Require(!ini.Modified(), "nothing stays pending after UpdateFile");
  }
  expected[{changed.first.toCaseFolded(), changed.second.toCaseFolded()}] = kChangedValue;

  TFastMemIniFile reloaded(path, false, encoding);
  const TSnapshot after = Snapshot(reloaded);
  if (after != expected) {
    QStringList differences;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      if (after.value(it.key(), u"\u0001brak"_s) != it.value())
        differences.append(u'[' + it.key().first + u"] "_s + it.key().second + u" = "_s +
                           after.value(it.key(), u"(brak)"_s) + u", not "_s + it.value());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
      if (!expected.contains(it.key()))
        differences.append(u"added ["_s + it.key().first + u"] "_s + it.key().second);
    }
    fuzz::Fail("the file merged back reads every key as before, the changed one changed",
               differences.join(u'\n'));
  }
  return 0;
}
