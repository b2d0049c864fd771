/*
 * Describes the built-in text store as a driver entry and creates it on request. The count bounds
 * the items to ask for, the item names the factory procedure, and the factory joins its arguments
 * with the application parameters to make a new manager.
 */
#include "store/builtin_db_driver.h"

#include "shell/params/application_params.h"
#include "store/db_manager.h"

namespace blankor::store {

using namespace Qt::StringLiterals;

int32_t DBDLLManagerListCount() {
  return 1;
}

bool DBDLLManagerListItem(int32_t /*Index*/, QString& Kind, QString& Caption, QString& ProcName,
                          QString& ProcParams) {
  Kind = u"DB_Blankor"_s;
  Caption = u"Wbudowana tekstowa baza danych"_s;
  // Same text as the name of the factory function below, so rename both together.
  ProcName = u"Pelvor_DBIni"_s;
  ProcParams = u"TXT"_s;
  return true;
}

IntfPtr<IPelvor_DBManager> Pelvor_DBIni(const QString& /*ProcInputParams*/,
                                        const QString& DataBaseName, const QString& DataPath,
                                        const QString& SysDataBaseName, const QString& SysDataPath,
                                        const QString& UserProfileBaseName,
                                        const QString& UserProfilePath,
                                        uint16_t UserProfileInRegistry, uint16_t DictInRegistry,
                                        uint16_t AppDataInRegistry) {
  TStoreOptions options;
  // Without a parameters object the options keep their TStoreOptions defaults.
  if (shell::TParametryAplikacji* params = shell::GetParametryAplikacji()) {
    options.dataInMemory = params->DataInMemory();
    options.dictionaryInUserProfile = params->DictionaryInUserProfile();
  }
  // The numeric registry arguments become flags here: 1 and 65535 both count as true.
  return core::New<TPelvor_DBManager>(
      DataBaseName, DataPath, SysDataBaseName, SysDataPath, UserProfileBaseName, UserProfilePath,
      UserProfileInRegistry != 0, DictInRegistry != 0, AppDataInRegistry != 0, options);
}

}  // namespace blankor::store
