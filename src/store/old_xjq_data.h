// The data folders of the maker's older programs as the imports read them:
// single-byte INI files whose names come from other INI files, the form
// sets of ZESTFORM.DTA, the queue of set members still to import and the
// list of documents imported.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/ini/fast_mem_ini_file.h"
#include "platform/date_time.h"

namespace blankor::store {

// No separator, "..", drive or control character in it.
bool OldNameStaysInFolder(const QString& Name);
// `Name`, read from an old data file, as a file or folder in `Folder`,
// letter case ignored; empty when the name could lead out of the folder
// (a separator, "..", a drive or control characters) or when nothing of
// that name is there.
QString OldDataPath(const QString& Folder, const QString& Name);
// Read only, Windows-1250 unless a byte-order mark says otherwise.
std::unique_ptr<core::TFastMemIniFile> OpenOldIniFile(const QString& Path);
// The 14 digits yyyyMMddhhnnss; 0 when they are no valid moment.
platform::TDateTime OldModificationMoment(const QString& Digits);
// The old programs' line mark U+02D9 U+0163, as the store's U+02D9 or as a
// line break.
QString OldLineMarksToStore(QString Text);
QString OldLineMarksToBreaks(QString Text);

struct TRDoImportu {
  QString ID;
  uint16_t Year = 0;
  int32_t PodatnikIndex = 0;
  int32_t ToPodatnikIndex = 0;
  uint16_t ToYear = 0;
  QString ToDataArea;
  bool Deleted = false;
};

// Documents still to import, each ID once.
class TDoImportu {
 public:
  // False when the ID is already queued.
  bool Add(const TRDoImportu& Record);
  void Append(const TDoImportu& Other);
  // The next record not marked deleted; null when there is none.
  TRDoImportu* First();
  TRDoImportu* Next();
  // Marks the current record deleted.
  void Delete();
  void Remove(const QStringList& IDs);
  int32_t Count() const { return static_cast<int32_t>(FQueued.size()); }
  void Clear();

 private:
  TRDoImportu* FromPosition(std::size_t Position);

  std::vector<TRDoImportu> FRecords;
  QStringList FQueued;
  std::size_t FCurrent = 0;
};

// Sorted, without duplicates.
class TImportowane {
 public:
  void Add(const QString& ID);
  void Append(const TImportowane& Other);
  bool Exists(const QString& ID) const;
  void Clear() { FIDs.clear(); }
  const QStringList& AsStrings() const { return FIDs; }

 private:
  QStringList FIDs;
};

// The form sets of one ZESTFORM.DTA: sections "ZESTAW_" + parent ID, each
// line not starting with "!" a member.
class TZestawy {
 public:
  // A missing file gives no sets.
  void LoadFromFile(const QString& Path);
  // True when found.
  bool GetChilds(const QString& ParentID, QStringList& Childs) const;
  bool GetParents(const QString& ChildID, QStringList& Parents) const;
  // An empty member names the parent itself.
  QString GetAlias(const QString& ParentID, const QString& MemberID) const;
  uint16_t GetRok(const QString& ParentID, const QString& MemberID) const;
  int32_t GetPodatnikIndex(const QString& ParentID, const QString& MemberID) const;

 private:
  struct TSet {
    QString parent;
    QStringList members;
    platform::TStringList values;
  };
  const TSet* Find(const QString& ParentID) const;
  QString Value(const QString& ParentID, const QString& Key) const;

  std::vector<TSet> FSets;
};

}  // namespace blankor::store
