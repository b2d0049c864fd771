/*
 * Brings data of older programs into forms the store can use and keeps the lists an import works
 * from. Names read from old files are checked before they touch the disk, and timestamps and line
 * marks are converted one value at a time. TZestawy parses its file once into memory, and its
 * lookups then work on that copy. TDoImportu only marks records deleted, so a walk with First and
 * Next keeps its place while records drop out.
 */
#include "store/old_xjq_data.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace blankor::store {

using namespace Qt::StringLiterals;

namespace {

const QString kOldLineMark = u"\u02D9\u0163"_s;

}  // namespace

bool OldNameStaysInFolder(const QString& Name) {
  if (Name.isEmpty() || Name == u"."_s || Name == u".."_s)
    return false;
  // The colon rules out drives such as "C:x". Dots inside a name pass, as in "a..b", because
  // without a separator they cannot climb a folder.
  return std::none_of(Name.begin(), Name.end(), [](QChar c) {
    return c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F;
  });
}

QString OldDataPath(const QString& Folder, const QString& Name) {
  if (!OldNameStaysInFolder(Name))
    return {};
  const QDir dir(Folder);
  // An exact match wins, so where the file system tells "Dane" from "DANE" the spelling asked for
  // is preferred to the scan below.
  if (dir.exists(Name))
    return dir.filePath(Name);
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
    return entry.compare(Name, Qt::CaseInsensitive) == 0;
  });
  // The path carries the spelling found on disk, not that of Name, so it also opens where letter
  // case matters.
  return found != entries.end() ? dir.filePath(*found) : QString();
}

std::unique_ptr<core::TFastMemIniFile> OpenOldIniFile(const QString& Path) {
  auto file = std::make_unique<core::TFastMemIniFile>(Path);
  file->SetMemoryMode(true);
  return file;
}

platform::TDateTime OldModificationMoment(const QString& Digits) {
  // isDigit also accepts digits of other scripts, hence the ASCII limit. "20240230120000" passes
  // this test, but 30 February is no valid date, so the result is still 0.
  if (Digits.size() != 14 || !std::all_of(Digits.begin(), Digits.end(),
                                          [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
    return 0;
  const QDateTime moment = QDateTime::fromString(Digits, u"yyyyMMddHHmmss"_s);
  return moment.isValid() ? platform::DateTimeToDateTime(moment) : 0;
}

// Only the pair is replaced; a U+02D9 standing alone stays as it is.
QString OldLineMarksToStore(QString Text) {
  return Text.replace(kOldLineMark, u"\u02D9"_s);
}

QString OldLineMarksToBreaks(QString Text) {
  return Text.replace(kOldLineMark, u"\r\n"_s);
}

// FQueued holds the IDs of undeleted records only, so an ID deleted earlier can be queued again as
// a new record at the end. Growing FRecords may move it, so pointers from First or Next must not
// be used after an Add.
bool TDoImportu::Add(const TRDoImportu& Record) {
  if (FQueued.contains(Record.ID))
    return false;
  FRecords.push_back(Record);
  FRecords.back().Deleted = false;
  FQueued.append(Record.ID);
  return true;
}

void TDoImportu::Append(const TDoImportu& Other) {
  for (const TRDoImportu& record : Other.FRecords)
    if (!record.Deleted)
      Add(record);
}

// Leaves FCurrent on the record returned, or at the end of the list, where Delete does nothing.
TRDoImportu* TDoImportu::FromPosition(std::size_t Position) {
  for (FCurrent = Position; FCurrent < FRecords.size(); ++FCurrent)
    if (!FRecords[FCurrent].Deleted)
      return &FRecords[FCurrent];
  return nullptr;
}

TRDoImportu* TDoImportu::First() {
  return FromPosition(0);
}

TRDoImportu* TDoImportu::Next() {
  return FromPosition(FCurrent + 1);
}

void TDoImportu::Delete() {
  if (FCurrent >= FRecords.size() || FRecords[FCurrent].Deleted)
    return;
  // The record keeps its slot; erasing it would shift the rest and make Next skip one.
  FRecords[FCurrent].Deleted = true;
  FQueued.removeOne(FRecords[FCurrent].ID);
}

void TDoImportu::Remove(const QStringList& IDs) {
  for (TRDoImportu& record : FRecords)
    if (!record.Deleted && IDs.contains(record.ID)) {
      record.Deleted = true;
      FQueued.removeOne(record.ID);
    }
}

void TDoImportu::Clear() {
  FRecords.clear();
  FQueued.clear();
  FCurrent = 0;
}

void TImportowane::Add(const QString& ID) {
  // FIDs must stay sorted, since Exists uses a binary search. With A and C stored, B goes in at
  // index 1, while a second C finds itself and is dropped.
  const auto at = std::lower_bound(FIDs.begin(), FIDs.end(), ID);
  if (at == FIDs.end() || *at != ID)
    FIDs.insert(at, ID);
}

void TImportowane::Append(const TImportowane& Other) {
  for (const QString& id : Other.FIDs)
    Add(id);
}

bool TImportowane::Exists(const QString& ID) const {
  return std::binary_search(FIDs.begin(), FIDs.end(), ID);
}

void TZestawy::LoadFromFile(const QString& Path) {
  // Cleared before the checks, so a missing file does not leave the sets of an earlier load.
  FSets.clear();
  if (Path.isEmpty() || !QFileInfo(Path).isFile())
    return;
  const std::unique_ptr<core::TFastMemIniFile> file = OpenOldIniFile(Path);
  platform::TStringList sections;
  file->ReadSections(sections);
  const QString prefix = u"ZESTAW_"_s;
  for (qsizetype i = 0; i < sections.Count(); ++i) {
    const QString& section = sections.Strings(i);
    if (!section.startsWith(prefix, Qt::CaseInsensitive))
      continue;
    TSet set{section.mid(prefix.size()), {}, {}};
    // The values keep the whole section, including the "!" lines that Value reads later. In
    // ZESTAW_A the lines "!rok_B=2011", "A=1" and "B=1" give the single member B: the parent is
    // not its own member.
    file->ReadSectionValues(section, set.values);
    for (qsizetype j = 0; j < set.values.Count(); ++j) {
      const QString name = set.values.Names(j);
      if (!set.values.Strings(j).startsWith(u'!') && !name.isEmpty() && name != set.parent)
        set.members.append(name);
    }
    FSets.push_back(std::move(set));
  }
}

// The first set with this exact ID wins. The pointer leads into FSets and is valid only until the
// next load.
const TZestawy::TSet* TZestawy::Find(const QString& ParentID) const {
  const auto found = std::find_if(FSets.begin(), FSets.end(),
                                  [&](const TSet& set) { return set.parent == ParentID; });
  return found != FSets.end() ? &*found : nullptr;
}

bool TZestawy::GetChilds(const QString& ParentID, QStringList& Childs) const {
  Childs.clear();
  if (const TSet* set = Find(ParentID))
    Childs = set->members;
  // A set without members gives the same answer as no set.
  return !Childs.isEmpty();
}

bool TZestawy::GetParents(const QString& ChildID, QStringList& Parents) const {
  Parents.clear();
  for (const TSet& set : FSets)
    if (set.members.contains(ChildID))
      Parents.append(set.parent);
  return !Parents.isEmpty();
}

QString TZestawy::Value(const QString& ParentID, const QString& Key) const {
  const TSet* set = Find(ParentID);
  return set ? set->values.Values(Key) : QString();
}

QString TZestawy::GetAlias(const QString& ParentID, const QString& MemberID) const {
  return Value(ParentID, u"!alias_"_s + (MemberID.isEmpty() ? ParentID : MemberID));
}

uint16_t TZestawy::GetRok(const QString& ParentID, const QString& MemberID) const {
  const int year = Value(ParentID, u"!rok_"_s + (MemberID.isEmpty() ? ParentID : MemberID)).toInt();
  // Text that is no number converts to 0, and 70000 would not fit 16 bits, so both come back as 0,
  // meaning no year.
  return year > 0 && year <= 0xFFFF ? static_cast<uint16_t>(year) : 0;
}

int32_t TZestawy::GetPodatnikIndex(const QString& ParentID, const QString& MemberID) const {
  return Value(ParentID, u"!podat_"_s + (MemberID.isEmpty() ? ParentID : MemberID)).toInt();
}

}  // namespace blankor::store
