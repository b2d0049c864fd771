// The one-file store: the documents and their index kept in one INI-format
// document file ("*.BLANKOR") instead of the built-in store's folder, behind
// the same store interface. Everything of the user or the installation
// (profiles, dictionaries, data streams, forms list, folders) comes from
// the main store handed over at creation. Several files can be read at once
// as one read-only store.
#pragma once

#include <vector>

#include <QStringList>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "platform/shared_file.h"
#include "store/data_file.h"
#include "store/data_file_index.h"
#include "store/live_objects.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

// Every document of a document file, whatever its form, in one data file.
class TPelvorOneFile_DataFile : public TPelvor_DataFile {
 public:
  // `AStoreKey` tells the files apart: their full paths.
  TPelvorOneFile_DataFile(const QString& AFileName, const QString& AStoreKey,
                          IntfPtr<core::IIniDataBase> AIniDB);

  const QString& StoreKey() const { return FStoreKey; }
  QString GetTitle() override;

 private:
  QString FStoreKey;
  TLiveEntry<TPelvorOneFile_DataFile> FLive{this};
};

// The index in the document file itself; an old one is left as it is.
class TPelvorOneFile_DataFileIndex : public TPelvor_DataFileIndex {
 public:
  TPelvorOneFile_DataFileIndex(const QString& AUserID, const QString& ADataAreaID,
                               IntfPtr<core::IIniDataBase> AIniDB, const QString& AFileName);

  void Repair() override {}
};

class TPelvorOneFile_DBManager
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DBManager> {
 public:
  // Without `ToSave` every change stays in memory.
  TPelvorOneFile_DBManager(const QString& AFileName, bool ToSave,
                           IntfPtr<IPelvor_DBManager> AMainDBManager);

  // Whether the file holds a document list.
  bool IsDataFileValid();
  // Why the file cannot be opened as a document file, in a message for the
  // user; empty when it can.
  QString CheckDataFile();

  IntfPtr<IPelvor_DataFileIndex> GetDataFileIndex(const QString& AUserID,
                                                  const QString& ADataAreaID) override;
  // The one data file of the file, whatever is asked for.
  IntfPtr<IPelvor_DataFile> GetDataFile(const QString& AID, const QString& AUserID,
                                        const QString& ADataAreaID) override;
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamDefaultFile(const QString& ADataAreaID) override;
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamFile(const QString& ADataAreaID) override;
  // Not offered by this store: false.
  bool GetDataDocs(const QStringList& AIDs, std::vector<IntfPtr<IPelvor_DataDoc>>& ADataDocs,
                   const QString& AUserID, const QString& ADataAreaID) override;
  IntfPtr<IPelvor_DictionaryFile> GetDictionaryFile(const QString& AUserID,
                                                    const QString& ADataAreaID) override;
  IntfPtr<IPelvor_FormsListData> GetFormsListData() override;
  IntfPtr<IPelvor_FormsParams> GetFormsParams() override;
  IntfPtr<IPelvor_UserProfile> GetUserProfile(const QString& AUserID) override;
  IntfPtr<IPelvor_AppProfile> GetAppProfile(const QString& AAppSymbol) override;
  // One anonymous user, "".
  int32_t UserIDCount() override { return 1; }
  QString GetUserID(int32_t /*index*/) override { return {}; }
  int32_t DataAreaIDCount(const QString& /*AUserID*/) override { return 0; }
  QString GetDataAreaID(const QString& /*AUserID*/, int32_t /*index*/) override { return {}; }
  // Copies Source in; true when the whole copy was saved.
  bool ImportFrom(IPelvor_DBManager* Source, core::IKemoLIBProgress* ImportProgress) override;
  bool OpenParamsWindow(void* /*Handle*/, QString& /*Params*/, bool /*DefaultParams*/) override {
    return false;
  }
  // Raises Exception, with the file as it was on disk, when a saving store
  // cannot write it.
  void Flush() override;
  bool IsValid() override { return true; }
  QString GetDataPath() override;
  QString GetAppDataPath() override;
  QString GetUserProfilePath() override;
  void BeginBuffered() override { ++FBuffered; }
  // Raises EAssertionFailed past the matching BeginBuffered, with the
  // buffer emptied.
  void EndBuffered() override;

 protected:
  TPelvorOneFile_DBManager(IntfPtr<core::IIniDataBase> AIniDB, QString AFileName, QString AStoreKey,
                           bool ToSave, IntfPtr<IPelvor_DBManager> AMainDBManager);

 private:
  IntfPtr<core::IIniDataBase> FDBIniData;
  // The table name: the file name, or the full names one a line.
  QString FFileName;
  QString FStoreKey;
  bool FToSave;
  // The file as the store found it: a Flush writes the format version only
  // into a file that a save wrote.
  platform::TFileStamp FFoundStamp;
  IntfPtr<IPelvor_DBManager> FMainDBManager;
  IntfPtr<IPelvor_DataFileIndex> FDataFileIndex;
  int32_t FBuffered = 0;
  std::vector<IntfPtr<IPelvor_DataFile>> FDataListBuffer;
};

// Several document files read as one, never written; a document several
// files hold is read from the first of them.
class TPelvorOneFile_DBManagerForReadMultipleFiles : public TPelvorOneFile_DBManager {
 public:
  TPelvorOneFile_DBManagerForReadMultipleFiles(const QStringList& AFileNames,
                                               IntfPtr<IPelvor_DBManager> AMainDBManager);
};

}  // namespace blankor::store
