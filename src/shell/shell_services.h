// What the shell's driver loading needs of the application parameters and
// of the document store. The parameters object and the store's manager
// answer it; the shell keeps no second copy of either.
#pragma once

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "store/pelvor_db_intf.h"

namespace blankor::shell {

// The arguments of the built-in store's entry procedure.
struct TDataBaseArgs {
  QString DataBaseName;
  QString DataPath;
  QString SysDataBaseName;
  QString SysDataPath;
  QString UserProfileBaseName;
  QString UserProfilePath;
  bool UserProfileInRegistry = false;
  bool DictInRegistry = false;
  bool AppDataInRegistry = false;
};

class IShellServices {
 public:
  virtual ~IShellServices() = default;

  // The folder of the program, with or without a final "/"; its "DLLs"
  // folder holds the driver libraries in portable mode, and configured
  // library names without a folder are taken from it.
  virtual QString ProgramDir() = 0;
  virtual QString ApplicationSymbol() = 0;

  // Modules/DBManagerDLL, DBManagerDBSymbol, KartManagerDLL, KartManagerSymbol.
  virtual QString DBManagerModuleName() = 0;
  virtual QString DBManagerModuleDataBaseSymbol() = 0;
  virtual QString KartManagerModuleName() = 0;
  virtual QString KartManagerModuleSymbol() = 0;
  virtual TDataBaseArgs DataBaseArgs() = 0;

  // Driver parameters by their id (TParametryAplikacji::MakeIdParametry*).
  virtual QString ParametryBazyDanych(const QString& ID) = 0;
  virtual void SetParametryBazyDanych(const QString& ID, const QString& Value) = 0;
  virtual QString ParametryKartoteki(const QString& ID) = 0;
  virtual void SetParametryKartoteki(const QString& ID, const QString& Value) = 0;

  // The default (empty) user's profile in the store that `DBManager`
  // manages; null without one.
  virtual IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface* DBManager) = 0;
};

}  // namespace blankor::shell
