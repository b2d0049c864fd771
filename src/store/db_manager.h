// The built-in document store: every table an INI-format file in one of
// three INI databases (documents, application data, user profile; two or
// all three may be one database), some of them kept in the registry when
// the settings say so. Its getters hand out a live table object of the same
// key and database again instead of loading a second copy.
#pragma once

#include <functional>
#include <vector>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "platform/string_list.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

// The application parameters the store follows, read at its creation.
struct TStoreOptions {
  bool dataInMemory = false;
  bool dictionaryInUserProfile = false;
};

// The data-folder dialog: shows `folder`, true with the new one when the
// user accepts. Set by the dialogs' start-up.
using TDataFolderDialog = std::function<bool(QString& folder)>;
void SetDataFolderDialog(TDataFolderDialog dialog);
const TDataFolderDialog& DataFolderDialog();

class TPelvor_DBManager
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DBManager> {
 public:
  TPelvor_DBManager(const QString& DataBaseName, const QString& DataPath,
                    const QString& SysDataBaseName, const QString& SysDataPath,
                    const QString& UserProfileBaseName, const QString& UserProfilePath,
                    bool UserProfileInRegistry, bool DictInRegistry, bool AppDataInRegistry,
                    TStoreOptions options = {});

  bool Open(const QString& /*DBParams*/) { return true; }
  const IntfPtr<core::TINIDataBase>& DataDataBase() const { return FData; }
  const IntfPtr<core::TINIDataBase>& AppDataBase() const { return FAppData; }
  const IntfPtr<core::TINIDataBase>& UserProfileDataBase() const { return FUserProfile; }

  IntfPtr<IPelvor_DataFileIndex> GetDataFileIndex(const QString& AUserID,
                                                  const QString& ADataAreaID) override;
  IntfPtr<IPelvor_DataFile> GetDataFile(const QString& AID, const QString& AUserID,
                                        const QString& ADataAreaID) override;
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamDefaultFile(const QString& ADataAreaID) override;
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamFile(const QString& ADataAreaID) override;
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
  int32_t DataAreaIDCount(const QString& AUserID) override;
  QString GetDataAreaID(const QString& AUserID, int32_t index) override;
  // Copies Source in; true when the whole copy was saved.
  bool ImportFrom(IPelvor_DBManager* Source, core::IKemoLIBProgress* ImportProgress) override;
  // The data-folder dialog on the item "KatalogDanych".
  bool OpenParamsWindow(void* Handle, QString& Params, bool DefaultParams) override;
  void Flush() override;
  bool IsValid() override { return true; }
  QString GetDataPath() override;
  QString GetAppDataPath() override;
  QString GetUserProfilePath() override;
  void BeginBuffered() override { ++FBuffered; }
  // Raises EAssertionFailed past the matching BeginBuffered, with the
  // buffer emptied of the data files that changed.
  void EndBuffered() override;

 protected:
  // Releases the buffered data files, which save their changes.
  ~TPelvor_DBManager() override;

 private:
  IntfPtr<core::TINIDataBase> NewDataBase(const QString& path, const QString& name) const;

  IntfPtr<core::TINIDataBase> FData;
  IntfPtr<core::TINIDataBase> FAppData;
  IntfPtr<core::TINIDataBase> FUserProfile;
  TStoreOptions FOptions;
  IntfPtr<IPelvor_DataFileIndex> FDataFileIndex;
  int32_t FBuffered = 0;
  std::vector<IntfPtr<IPelvor_DataFile>> FDataListBuffer;
  platform::TStringList FDataAreas;
  bool FDataAreasRead = false;
};

}  // namespace blankor::store
