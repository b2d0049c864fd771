// The shell's driver loading served by the real application parameters,
// and the hidden-message set by the store manager they chose.
#pragma once

#include "shell/outside_modules.h"
#include "shell/params/application_params.h"
#include "shell/shell_services.h"

namespace blankor::shell {

class TParametryShellServices final : public IShellServices {
 public:
  explicit TParametryShellServices(TParametryAplikacji& params) : FParams(params) {}

  QString ProgramDir() override { return FParams.ProgramDir(); }
  QString ApplicationSymbol() override { return FParams.ApplicationSymbol(); }
  QString DBManagerModuleName() override { return FParams.DBManagerModuleName(); }
  QString DBManagerModuleDataBaseSymbol() override {
    return FParams.DBManagerModuleDataBaseSymbol();
  }
  QString KartManagerModuleName() override { return FParams.KartManagerModuleName(); }
  QString KartManagerModuleSymbol() override { return FParams.KartManagerModuleSymbol(); }
  TDataBaseArgs DataBaseArgs() override;
  QString ParametryBazyDanych(const QString& ID) override {
    return FParams.ParametryBazyDanych(ID);
  }
  void SetParametryBazyDanych(const QString& ID, const QString& Value) override {
    FParams.SetParametryBazyDanych(ID, Value);
  }
  QString ParametryKartoteki(const QString& ID) override { return FParams.ParametryKartoteki(ID); }
  void SetParametryKartoteki(const QString& ID, const QString& Value) override {
    FParams.SetParametryKartoteki(ID, Value);
  }
  IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface* DBManager) override;

 private:
  TParametryAplikacji& FParams;
};

// The outside modules' settings as the parameters hold them at the call.
TOutsideModuleSettings OutsideModuleSettings(TParametryAplikacji& params);

}  // namespace blankor::shell
