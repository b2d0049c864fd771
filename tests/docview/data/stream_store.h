// The store's data-stream tables in a folder of the test's own, handed out
// per data area as the store manager will hand them out, and installed as
// the program's store while the object lives.
#pragma once

#include <map>

#include <QString>
#include <QTemporaryDir>

#include "core/ini/fast_mem_ini_file.h"
#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "docview/services/store_services.h"
#include "store/app_tables.h"

namespace blankor::docview::testing_support {

class TStreamStore : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DBManager> {
 public:
  explicit TStreamStore(const QString& dir) : FDataBase(core::New<core::TINIDataBase>()) {
    FDataBase->SetDataBaseName(QStringLiteral("Dane"));
    FDataBase->SetDir(dir);
  }

  IntfPtr<IPelvor_DataStreamFile> GetDataStreamFile(const QString& DataAreaID) override {
    IntfPtr<IPelvor_DataStreamFile>& file = FFiles[DataAreaID];
    if (file == nullptr)
      file = core::New<store::TPelvor_DataStreamFile>(FDataBase, DataAreaID);
    return file;
  }
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamDefaultFile(const QString& DataAreaID) override {
    if (FDefaults == nullptr)
      FDefaults = core::New<store::TPelvor_DataStreamDefaultFile>(FDataBase, DataAreaID);
    return FDefaults;
  }

 private:
  IntfPtr<core::TINIDataBase> FDataBase;
  std::map<QString, IntfPtr<IPelvor_DataStreamFile>> FFiles;
  IntfPtr<IPelvor_DataStreamFile> FDefaults;
};

class TInstalledStreamStore {
 public:
  TInstalledStreamStore() : FPrevious(GetDBManager) {
    Current() = core::New<TStreamStore>(FDir.path() + u'/');
    GetDBManager = [](IntfPtr<IPelvor_DBManager>& manager) { manager = Current(); };
  }
  TInstalledStreamStore(const TInstalledStreamStore&) = delete;
  TInstalledStreamStore& operator=(const TInstalledStreamStore&) = delete;
  ~TInstalledStreamStore() {
    GetDBManager = FPrevious;
    Current() = nullptr;
    core::TakeUnsavedIniChanges();
  }
  TStreamStore* operator->() const { return Current().get(); }

 private:
  static IntfPtr<TStreamStore>& Current() {
    static IntfPtr<TStreamStore> store;
    return store;
  }
  QTemporaryDir FDir;
  TGetDBManagerProc FPrevious;
};

}  // namespace blankor::docview::testing_support
