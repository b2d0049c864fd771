// The built-in store offered as a database driver of the program's own,
// through the same entries an outside driver library exports. The module
// loader always makes the built-in store through them; a configured driver
// library receives it as its system manager.
#pragma once

#include <cstdint>

#include <QString>

#include "store/pelvor_db_intf.h"

namespace blankor::store {

using TDBManagerMainProc = IntfPtr<IPelvor_DBManager> (*)(
    const QString& ProcInputParams, const QString& DataBaseName, const QString& DataPath,
    const QString& SysDataBaseName, const QString& SysDataPath, const QString& UserProfileBaseName,
    const QString& UserProfilePath, uint16_t UserProfileInRegistry, uint16_t DictInRegistry,
    uint16_t AppDataInRegistry);
// The newer entry of outside drivers; the built-in store does not offer it.
using TDBManagerMainProcEx = IntfPtr<IPelvor_DBManager> (*)(const QString& ProcInputParams,
                                                            QString& Params,
                                                            IPelvor_DBManager* SysDBManager);

// One entry.
int32_t DBDLLManagerListCount();
// The same entry for every index.
bool DBDLLManagerListItem(int32_t Index, QString& Kind, QString& Caption, QString& ProcName,
                          QString& ProcParams);
// A new built-in store following the application parameters; the input
// parameters are not used.
IntfPtr<IPelvor_DBManager> Pelvor_DBIni(const QString& ProcInputParams, const QString& DataBaseName,
                                        const QString& DataPath, const QString& SysDataBaseName,
                                        const QString& SysDataPath,
                                        const QString& UserProfileBaseName,
                                        const QString& UserProfilePath,
                                        uint16_t UserProfileInRegistry, uint16_t DictInRegistry,
                                        uint16_t AppDataInRegistry);

}  // namespace blankor::store
