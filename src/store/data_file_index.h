// The document index, "DIndex.dta" in the store's data database: for each
// document its form symbol, name, data areas, whether it has parents and its
// dates; for each data file its form symbol and title. Data files keep it up
// to date; Repair rebuilds it from the data files.
#pragma once

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

// The index format this store writes; an older one is rebuilt.
inline constexpr int32_t kDataFileIndexVersion = 6;

class TPelvor_DataFileIndex
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataFileIndex> {
 public:
  // Repairs an index older than the current format. A data-area ID "*"
  // lists every area.
  TPelvor_DataFileIndex(const QString& AUserID, const QString& ADataAreaID,
                        IntfPtr<core::IIniDataBase> AIniDB);

  IntfPtr<IStringList> GetAllFormSymbols() override;
  IntfPtr<IStringList> GetAllFormShortTitles() override;
  IntfPtr<IStringList> GetDocsNames(const QStringList& Symbols, TDateTime DateFrom,
                                    TDateTime DateTo, uint8_t DateKind, bool SkipChildren) override;
  QString GetFormSymbol(const QString& DocID) override;
  QString GetFormDataArea(const QString& DocID) override;

  QString UserID() const { return FUserID; }
  QString DataAreaID() const { return FDataAreaID; }
  bool ParentsExists(const QString& DocID);
  // Rebuilds the index from every data file of the folder; rows of
  // documents that no longer exist go.
  virtual void Repair();

 protected:
  // A derived store names its own table and may leave an old one as it is.
  TPelvor_DataFileIndex(const QString& AUserID, const QString& ADataAreaID,
                        IntfPtr<core::IIniDataBase> AIniDB, QString AIndexTableName,
                        bool ARepairOld);

 private:
  // Re-reads what changed on disk and mends the index for the data files
  // changed since it agreed with them.
  void Refresh();
  bool InDataArea(const QString& areas) const;
  void KeepDataArea(platform::TStringList& lines);
  void KeepDates(platform::TStringList& lines, TDateTime from, TDateTime to, uint8_t kind);
  // The key of the document's row in the section: its ID, or a key that
  // names it as a [DocList] key does.
  QString RowKey(const QString& section, const QString& DocID);

  IntfPtr<core::IIniDataBase> FIniDB;
  QString FUserID;
  QString FDataAreaID;
  QString FIndexTableName;
  bool FMendsTables;  // a document file is its own index
};

}  // namespace blankor::store
