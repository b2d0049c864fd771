// The program's store in a folder of the test's own, installed as the
// program's store while the object lives.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "core/objects/interfaced_object.h"
#include "docview/services/store_services.h"
#include "store/db_manager.h"

namespace blankor::docview::testing_support {

class TInstalledStreamStore {
 public:
  TInstalledStreamStore() : FPrevious(GetDBManager) {
    const QString dir = FDir.path();
    // The three name and folder pairs all point at the one temporary folder, which exists already
    // because members are built before this body runs.
    Current() =
        core::New<store::TPelvor_DBManager>(QStringLiteral("Dane"), dir, QStringLiteral("Dane"),
                                            dir, QStringLiteral("Dane"), dir, false, false, false);
    GetDBManager = [](IntfPtr<IPelvor_DBManager>& manager) { manager = Current(); };
  }
  TInstalledStreamStore(const TInstalledStreamStore&) = delete;
  TInstalledStreamStore& operator=(const TInstalledStreamStore&) = delete;
  // Unsaved ini changes are taken out after the store is released, so they do not carry over to
  // the next test. The folder is deleted last, when the members are destroyed after this body.
  ~TInstalledStreamStore() {
    GetDBManager = FPrevious;
    Current() = nullptr;
    core::TakeUnsavedIniChanges();
  }
  store::TPelvor_DBManager* operator->() const { return Current().get(); }

 private:
  static IntfPtr<store::TPelvor_DBManager>& Current() {
    static IntfPtr<store::TPelvor_DBManager> store;
    return store;
  }
  QTemporaryDir FDir;
  TGetDBManagerProc FPrevious;
};

}  // namespace blankor::docview::testing_support
