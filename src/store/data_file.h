// One table of saved documents, "D_<ID>.dta" in the store's data database:
// in this store the documents of one form, the ID being the form symbol. It
// loads all its documents when created, writes the changed ones back on Post
// through the database's locked, merged save, keeps the document index up to
// date and guards each document's data with a check value.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QSet>
#include <QStringList>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "store/data_doc.h"
#include "store/live_objects.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

class TPelvor_DBManager;
class TRecordReader;
struct TListedDoc;

inline const QString kDataFileIndexTable = QStringLiteral("DIndex.dta");

class TPelvor_DataFile : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataFile> {
 public:
  // Raises Exception for an ID that cannot name a table file; an empty ID
  // is made on first use.
  TPelvor_DataFile(TPelvor_DBManager* Owner, const QString& AID, const QString& AUserID,
                   IntfPtr<core::IIniDataBase> AIniDB);

  TPelvor_DBManager* Owner() const { return FOwner; }
  QString GetTableName();
  // The file's own flag, or any document changed.
  bool Changed() const;

  IntfPtr<IPelvor_DataDoc> DataDocByID(const QString& AID) override;
  int32_t DataDocCount() override { return static_cast<int32_t>(FDataDocs.size()); }
  QString GetDataAreaID() override { return {}; }
  IntfPtr<IPelvor_DataDoc> GetDataDocs(int32_t Index) override;
  QString GetID() override;
  // The ID as it stands: empty until first used.
  QString CurrentID() const { return FID; }
  QString GetTitle() override;
  QString GetUserID() override { return FUserID; }
  // Marks the file changed, so that Post writes the new order.
  void MoveTo(IPelvor_DataDoc* ADataDoc, int32_t IndexTo) override;
  IntfPtr<IPelvor_DataDoc> NewDataDoc(const QString& AID, const QString& AFormulSymbol) override;
  // Writes the removal to disk at once.
  int32_t RemoveDataDoc(IPelvor_DataDoc* ADataDoc) override;
  // Takes the documents out in memory only: the next Post writes the
  // removal of those saved before with the other changes, in one save of
  // the table.
  void TakeOutDataDocs(const std::vector<IPelvor_DataDoc*>& docs);
  void SetTitle(const QString& Value) override;
  // Both unpack every document the load found that was not read yet.
  bool DataOK() override;
  TDateTime GetDateCreate() override { return FDateCreate; }
  TDateTime GetDateModify() override { return FDateModify; }
  void SetDateCreate(TDateTime Value) override { FDateCreate = Value; }
  void SetDateModify(TDateTime Value) override { FDateModify = Value; }
  // Raises Exception when the table was not loaded whole or did not reach
  // the disk; otherwise true.
  bool Post(bool UseDocDates) override;
  // What a refused save leaves: the table loaded again, as Post leaves it,
  // or the documents in memory, still to be saved, for a caller that takes
  // back its own changes and saves the table once more.
  enum class TRefusedPost { LoadAgain, KeepChanges };
  bool Post(bool UseDocDates, TRefusedPost refused);
  // Loads the table again unless nothing could have changed it since it
  // was read.
  void Refresh() override;
  // The last load found the table itself whole.
  bool TableSound() const;
  // The documents are what a load of the table would make.
  bool AsLoaded() const;
  QString GetErrors() override;
  bool GetImportMode() override { return FImportMode; }
  void SetImportMode(bool Value) override { FImportMode = Value; }

 protected:
  // A derived store names its own table and index table.
  TPelvor_DataFile(TPelvor_DBManager* Owner, const QString& AID, const QString& AUserID,
                   IntfPtr<core::IIniDataBase> AIniDB, QString AIndexTableName, QString ATableName);
  // Saves what is still changed, without document dates.
  ~TPelvor_DataFile() override;

 private:
  // The documents as the last load found them, with their names then.
  struct TLoadedDoc {
    IntfPtr<TPelvor_DataDoc> doc;
    QString caption;
  };
  // Shared by the documents of one load that read their records later.
  using TSharedSettings = std::shared_ptr<const platform::TFormatSettings>;
  // The names of a document's other sections, written over for each
  // document of a load.
  struct TSectionNames {
    QString hiddenInfo;
    QString oldData;
  };

  std::vector<IntfPtr<TPelvor_DataDoc>>::iterator Find(IPelvor_DataDoc* ADataDoc);
  // Each section of the table and of the index is gone through once, however
  // many documents go.
  void TakeOut(const std::vector<TPelvor_DataDoc*>& docs, const QString& table);
  void Load();
  // Of the documents held whole before a load, those the table no longer
  // holds whole although another program did not remove them.
  using THeld = QHash<QString, TPelvor_DataDoc*>;
  THeld HeldBeforeLoad() const;
  void KeepHeld(TPelvor_DataDoc* held, const QString& table, bool listed);
  TLoadedDoc LoadDocument(const TListedDoc& listed, const QString& table,
                          const TSharedSettings& settings, TSectionNames& names);
  void ReadDocument(TPelvor_DataDoc& doc, const QString& docID, const QString& table,
                    const TRecordReader& record);
  QString HiddenInfoText(const QString& section, const QString& table);
  bool LoadOldData(TPelvor_DataDoc& doc, const QString& docID, const QString& table);
  QStringList LoadErrors();
  void ReadParams(const QString& table);
  // A save that fails leaves the table as it was when `takeBack`, and
  // otherwise keeps its changes for a later write. What the user is to be
  // told of a save that stands, or nothing.
  QString Save(bool UseDocDates, bool takeBack);
  void ReloadAfterFailedPost();
  void TakeSavedAsLoaded(const QString& table, const std::vector<TPelvor_DataDoc*>& written);
  void WriteDocList(const QString& table, const std::vector<TPelvor_DataDoc*>& back);
  bool ListedOnlyByTheirIDs(const QString& table, const std::vector<TPelvor_DataDoc*>& docs);
  void MendDocList(const QString& table, const std::vector<TPelvor_DataDoc*>& docs);
  void RewriteDocList(const QString& table);
  // The dates a record is written with: the save time, the document's own,
  // or the document's own for a record written again as held.
  enum class TRecordDates { SaveTime, Documents, AsHeld };
  // The documents held whole whose records the table lost, cut short or
  // spoilt since this file last looked: each is written again as held.
  std::vector<TPelvor_DataDoc*> RecordsToWriteBack(const QString& table);
  bool RecordLost(TPelvor_DataDoc& doc, const QString& table);
  bool RemovedElsewhere(TPelvor_DataDoc& doc, const QString& table);
  bool HeldWhole(TPelvor_DataDoc& doc) const;
  void KeepHeldRecords(const QString& table, const std::vector<TPelvor_DataDoc*>& written);
  void WriteDocument(TPelvor_DataDoc& doc, const QString& table, TDateTime saveTime,
                     TRecordDates dates);
  void WriteDatesAndCheck(TPelvor_DataDoc& doc, const QString& section, const QString& table,
                          TDateTime saveTime, TRecordDates dates);
  void WriteIndex(TPelvor_DataDoc& doc, const QString& table);
  QString WriteToDisk(const std::vector<core::TTableMark>& takeBack = {});
  void MarkUnchanged();
  void ReportOnce(const QString& message);
  // Two documents whose IDs differ only in letter case, or none.
  QStringList FindCaseTwins();

  // Keeps FByID in step with FDataDocs.
  void AddToLookup(TPelvor_DataDoc* doc);
  void RemoveFromLookup(const QString& id);

  std::vector<IntfPtr<TPelvor_DataDoc>> FDataDocs;
  // Each exact ID's document, so that an import finds a document in
  // constant time; where several share an ID, the first of the order
  // answers, as a search in order would, so they are searched for.
  struct TByID {
    TPelvor_DataDoc* Doc = nullptr;
    int32_t Count = 0;
  };
  QHash<QString, TByID> FByID;
  QString FID;
  IntfPtr<core::IIniDataBase> FIniDB;
  bool FModified = false;
  bool FOrderChanged = false;  // by MoveTo since the last save
  // Made by NewDataDoc since the last save, changed or not.
  QSet<const TPelvor_DataDoc*> FAdded;
  // The [DocList] keys that name a document otherwise than its ID (a blank
  // at the end), until a save writes the document's line anew.
  QHash<const TPelvor_DataDoc*, QString> FListedAs;
  // Loaded from a list line that had no record, until a save writes one:
  // nothing of theirs can have been cut off the table.
  QSet<const TPelvor_DataDoc*> FListedWithoutRecord;
  // Each document's record as last read whole or written, sharing the
  // table's text of then.
  QHash<const TPelvor_DataDoc*, core::TFastStringList> FHeldRecords;
  // Held whole by this file where a load found the table without them.
  QSet<const TPelvor_DataDoc*> FToWriteBack;
  // The table's outside changes when its records were last compared.
  uint64_t FComparedAt = 0;
  // The case-folded IDs of the documents a save found without case twins,
  // so that the next save looks only at the documents added since; none
  // until then, and after a load.
  std::optional<QSet<QString>> FTwinFreeIDs;
  QString FTitle;
  QString FUserID;
  // Until a load ends, the documents in memory are not all the table holds.
  bool FPartlyLoaded = true;
  std::vector<TLoadedDoc> FLoaded;
  QStringList FTableErrors;  // the table's own damage, found by the last load
  // The table's and the index's versions when last read whole.
  uint64_t FTableVersion = 0;
  uint64_t FIndexVersion = 0;
  bool FAsLoaded = false;
  QSet<QString> FReported;  // shown to the user already
  TDateTime FDateCreate = 0;
  TDateTime FDateModify = 0;
  TPelvor_DBManager* FOwner;
  bool FImportMode = false;
  QString FIndexTableName;
  // Until the first load "D_" + ID + ".dta" when empty; fixed from then on.
  QString FTableName;
  TLiveEntry<TPelvor_DataFile> FLive{this};
};

}  // namespace blankor::store
