// The small tables of the store that hold data of the application rather
// than of documents: the installation's unique ID, the print module's field
// corrections per form, the catalogue's cached lists per forms folder and
// the named data streams with their defaults.
#pragma once

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "store/live_objects.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

// "AppProfile.dta"; every profile of a store answers the same ID.
class TPelvor_AppProfile
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_AppProfile> {
 public:
  // Without a database the ID lives as long as the object.
  TPelvor_AppProfile(const QString& AAppSymbol, IntfPtr<core::IIniDataBase> AIniDB);

  // The database the table lives in.
  const IntfPtr<core::IIniDataBase>& IniDB() const { return FIniDB; }
  QString AppSymbol() override { return FAppSymbol; }
  // Made and written to disk on the first request of a new store.
  QString UniqueID() override;

 private:
  IntfPtr<core::IIniDataBase> FIniDB;
  QString FAppSymbol;
  QString FUniqueID;
  TLiveEntry<TPelvor_AppProfile> FLive{this};
};

// "FParams.dta", section [correct]: correction ID=corrections text.
class TPelvor_FormsParams
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_FormsParams> {
 public:
  explicit TPelvor_FormsParams(IntfPtr<core::IIniDataBase> AIniDB);
  // The database the table lives in.
  const IntfPtr<core::IIniDataBase>& IniDB() const { return FIniDB; }

  // Reaches the disk with the database's next write.
  void CorrectFieldsDelete(const QString& CorrectID) override;
  QString GetCorrectsFields(const QString& CorrectID) override;
  void SetCorrectsFields(const QString& CorrectID, const QString& Value) override;

 private:
  IntfPtr<core::IIniDataBase> FIniDB;
  TLiveEntry<TPelvor_FormsParams> FLive{this};
};

// "FormsList.dta": one section per forms folder, named by its path with "/"
// for "\".
class TPelvor_FormsListData
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_FormsListData> {
 public:
  explicit TPelvor_FormsListData(IntfPtr<core::IIniDataBase> AIniDB);
  // The database the table lives in.
  const IntfPtr<core::IIniDataBase>& IniDB() const { return FIniDB; }

  // Empty until the table holds lists of the current format.
  QString GetAsString(const QString& APath) override;
  void SetAsString(const QString& APath, const QString& Value) override;

 private:
  IntfPtr<core::IIniDataBase> FIniDB;
  TLiveEntry<TPelvor_FormsListData> FLive{this};
};

// One section per data-stream symbol: a Data key with the whole text
// (U+02D9 for a line feed), or the text as the section's lines. Every data
// area reads and writes the same sections.
class TDataStreamTable
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataStreamFile> {
 public:
  // The database the table lives in.
  const IntfPtr<core::IIniDataBase>& IniDB() const { return FIniDB; }
  QString GetAsString(const QString& ASymbol) override;
  QString GetDataAreaID() override { return FDataAreaID; }
  // The section becomes the lines of Value, written to disk at once.
  void SetAsString(const QString& ASymbol, const QString& Value) override;

 protected:
  TDataStreamTable(IntfPtr<core::IIniDataBase> AIniDB, QString ADataArea, QString ATableName);

 private:
  IntfPtr<core::IIniDataBase> FIniDB;
  QString FDataAreaID;
  QString FTableName;
};

// "DataStream.dta" of the data database.
class TPelvor_DataStreamFile : public TDataStreamTable {
 public:
  TPelvor_DataStreamFile(IntfPtr<core::IIniDataBase> AIniDB, const QString& ADataArea);

 private:
  TLiveEntry<TPelvor_DataStreamFile> FLive{this};
};

// "DataStreamDef.dta" of the application-data database.
class TPelvor_DataStreamDefaultFile : public TDataStreamTable {
 public:
  TPelvor_DataStreamDefaultFile(IntfPtr<core::IIniDataBase> AIniDB, const QString& ADataArea);

 private:
  TLiveEntry<TPelvor_DataStreamDefaultFile> FLive{this};
};

}  // namespace blankor::store
