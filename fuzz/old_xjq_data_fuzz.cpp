// The old programs' data folders as damaged disks and hostile copies leave
// them: one input is the folder's DANEFORM.FRI, ZESTFORM.DTA and sPodat.ini
// at once. Every name read from them stays inside the folder, the sets and
// their lookups never fail, and a moment is either the one its digits name
// or 0.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "fuzz_support.h"
#include "platform/date_time.h"
#include "store/old_xjq_data.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// Writes the same fuzzed bytes under several old file names in a scratch folder and reads them
// back through the store's readers. CheckNamesOfSection tries both halves of each line of a
// section as a file name and the left half as a moment. The entry point then walks the sets of
// ZESTFORM.DTA, looks up each member and queues it. The folder is emptied and written anew before
// the readers run, so no input sees the files of the one before.
void Write(const QString& path, QByteArrayView bytes) {
  // The file is closed when this object goes out of scope, so a reader that opens it afterwards
  // finds all the bytes.
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly), "the scratch file opens");
  file.write(bytes.data(), bytes.size());
}

void CheckNamesOfSection(const QString& dir, const QString& fileName, const QString& section) {
  const auto file = store::OpenOldIniFile(dir + fileName);
  platform::TStringList lines;
  file->ReadSectionValues(section, lines);
  // The closing slash matters: without it a neighbour such as ROK2023x would pass as lying inside
  // ROK2023.
  const QString inside = QFileInfo(dir).canonicalFilePath() + u'/';
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    for (const QString& name : {lines.Names(i), lines.ValueFromIndex(i)}) {
      const QString path = store::OldDataPath(dir, name);
      // The canonical path of something that does not exist is empty and fails here, so a path
      // that is not empty must also name an existing entry.
      if (!path.isEmpty())
        Require(QFileInfo(path).canonicalFilePath().startsWith(inside),
                "a name read from an old file stays in its folder", name);
    }
    // Years before 1900 are moments too, below 0.
    const platform::TDateTime moment = store::OldModificationMoment(lines.Names(i));
    // Writing the moment back as digits exposes a date that was silently shifted: 20230230120000
    // names no real day, so only 0 passes for it.
    Require(moment == 0 || platform::DateTimeToQDateTime(moment).toString(u"yyyyMMddHHmmss"_s) ==
                               lines.Names(i),
            "a moment is 0 or the one its digits name", lines.Names(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QString root = fuzz::ScratchDir() + u"/stare/"_s;
  const QString dir = root + u"DANE0001.OBS/ROK2023/"_s;
  QDir(root).removeRecursively();
  Require(QDir().mkpath(dir), "the scratch folder is made");
  // This file lies two levels above dir, so a name like ../../poza.dta has something real to
  // reach.
  Write(root + u"poza.dta"_s, "[spis]\r\n");
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  for (const QString& name : {u"DANEFORM.FRI"_s, u"ZESTFORM.DTA"_s, u"sPodat.ini"_s})
    Write(dir + name, bytes);
  Write(dir + u"PIT37.DTA"_s, bytes);

  CheckNamesOfSection(dir, u"DANEFORM.FRI"_s, u"spis"_s);
  CheckNamesOfSection(dir, u"sPodat.ini"_s, u"nazwy"_s);
  CheckNamesOfSection(dir, u"PIT37.DTA"_s, u"spis"_s);

  store::TZestawy sets;
  sets.LoadFromFile(dir + u"ZESTFORM.DTA"_s);
  const auto file = store::OpenOldIniFile(dir + u"ZESTFORM.DTA"_s);
  platform::TStringList sections;
  file->ReadSections(sections);
  store::TDoImportu queue;
  for (qsizetype i = 0; i < sections.Count(); ++i) {
    // The set's name is what follows the first seven characters; a section name of seven or fewer
    // gives an empty one.
    const QString parent = sections.Strings(i).mid(7);
    QStringList members;
    if (!sets.GetChilds(parent, members))
      continue;
    for (const QString& member : members) {
      QStringList parents;
      Require(sets.GetParents(member, parents) && parents.contains(parent),
              "a member names its set as a parent", member);
      queue.Add({member, sets.GetRok(parent, member), sets.GetPodatnikIndex(parent, member)});
      // The result is dropped: the lookup only has to complete.
      sets.GetAlias(parent, member);
    }
  }
  int32_t seen = 0;
  for (store::TRDoImportu* record = queue.First(); record; record = queue.Next())
    ++seen;
  Require(seen == queue.Count(), "the queue lists what it counts");
  return 0;
}
