// The store's data-stream files kept in memory, installed as the program's
// store for as long as the object lives. The document store's own tables
// stand behind this interface in the program.
#pragma once

#include <map>

#include <QString>

#include "core/objects/interfaced_object.h"
#include "docview/services/store_services.h"

namespace blankor::docview::testing_support {

// A symbol that was never set reads as an empty text, just like one set to empty. Symbols are
// compared exactly, letter case included.
class TMemoryStreamFile
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataStreamFile> {
 public:
  QString GetAsString(const QString& Symbol) override {
    const auto found = streams.find(Symbol);
    return found == streams.end() ? QString() : found->second;
  }
  void SetAsString(const QString& Symbol, const QString& Value) override {
    streams[Symbol] = Value;
  }

  std::map<QString, QString> streams;
};

class TMemoryStore : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DBManager> {
 public:
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamFile(const QString& DataAreaID) override {
    return Area(DataAreaID);
  }
  IntfPtr<IPelvor_DataStreamFile> GetDataStreamDefaultFile(const QString&) override {
    return defaults;
  }
  // Creates the area's file on first use. The map keeps the reference, so the plain pointer is
  // valid as long as the store holds that entry.
  TMemoryStreamFile* Area(const QString& DataAreaID) {
    // Taken by reference: indexing adds a null entry for a new area, and the assignment below
    // fills it in the map itself.
    IntfPtr<TMemoryStreamFile>& file = files[DataAreaID];
    if (file == nullptr)
      file = core::New<TMemoryStreamFile>();
    return file.get();
  }

  std::map<QString, IntfPtr<TMemoryStreamFile>> files;
  IntfPtr<TMemoryStreamFile> defaults = core::New<TMemoryStreamFile>();
};

// Installs a fresh store while alive.
class TInstalledMemoryStore {
 public:
  TInstalledMemoryStore() : FPrevious(GetDBManager) {
    Current() = core::New<TMemoryStore>();
    // The function captures nothing and finds the store through the static slot. That slot is
    // shared, so keep one installer alive at a time.
    GetDBManager = [](IntfPtr<IPelvor_DBManager>& manager) { manager = Current(); };
  }
  TInstalledMemoryStore(const TInstalledMemoryStore&) = delete;
  TInstalledMemoryStore& operator=(const TInstalledMemoryStore&) = delete;
  ~TInstalledMemoryStore() {
    // The previous manager goes back first, so this function is no longer installed when the slot
    // becomes null.
    GetDBManager = FPrevious;
    Current() = nullptr;
  }
  TMemoryStore& operator*() const { return *Current(); }
  TMemoryStore* operator->() const { return Current().get(); }

 private:
  static IntfPtr<TMemoryStore>& Current() {
    static IntfPtr<TMemoryStore> store;
    return store;
  }
  TGetDBManagerProc FPrevious;
};

}  // namespace blankor::docview::testing_support
