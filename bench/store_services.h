// The program's services for the benchmarks that start it over its built-in
// store in a folder of their own, without a card file.
#pragma once

#include <utility>

#include <QString>

#include "shell/builtin_store_entry.h"
#include "shell/global_rec.h"
#include "store/db_manager.h"

namespace blankor::bench {

// The program's store, as its start-up hands the built-in store its folder.
class TStoreServices : public shell::IShellServices {
 public:
  explicit TStoreServices(QString folder) : folder_(std::move(folder)) {}

  // A subfolder of the store's folder; this class only names it and does not create it.
  QString ProgramDir() override { return folder_ + QStringLiteral("/program"); }
  QString ApplicationSymbol() override { return QStringLiteral("BLANKOR"); }
  QString DBManagerModuleName() override { return {}; }
  // With the module name above left empty, the symbol is the one the built-in entry carries in its
  // ProcParams.
  QString DBManagerModuleDataBaseSymbol() override { return shell::BuiltInStoreEntry().ProcParams; }
  QString KartManagerModuleName() override { return {}; }
  QString KartManagerModuleSymbol() override { return {}; }
  // All three databases share one folder, so only their file names keep them apart.
  shell::TDataBaseArgs DataBaseArgs() override {
    return {QStringLiteral("Dane.DTA"),
            folder_,
            QStringLiteral("App.DTA"),
            folder_,
            QStringLiteral("User.DTA"),
            folder_,
            false,
            false,
            false};
  }
  QString ParametryBazyDanych(const QString&) override { return {}; }
  void SetParametryBazyDanych(const QString&, const QString&) override {}
  QString ParametryKartoteki(const QString&) override { return {}; }
  void SetParametryKartoteki(const QString&, const QString&) override {}
  // The cast is unchecked, so the caller must pass an IPelvor_DBManager; another interface here is
  // undefined behaviour.
  IntfPtr<store::IPelvor_UserProfile> DefaultUserProfile(IInterface* manager) override {
    return static_cast<store::IPelvor_DBManager*>(manager)->GetUserProfile(QString());
  }
  // Each call builds a new manager from the names and folders of DataBaseArgs. The three flags are
  // literals here, so a change to them in DataBaseArgs does not reach this store.
  IntfPtr<store::IPelvor_DBManager> OpenStore() {
    const shell::TDataBaseArgs args = DataBaseArgs();
    return IntfPtr<store::IPelvor_DBManager>(core::New<store::TPelvor_DBManager>(
        args.DataBaseName, args.DataPath, args.SysDataBaseName, args.SysDataPath,
        args.UserProfileBaseName, args.UserProfilePath, false, false, false));
  }

 private:
  QString folder_;
};

}  // namespace blankor::bench
