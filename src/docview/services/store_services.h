// What the document model needs of the document store: the data-stream files
// of a data area. The store implements these; the shell hands the store out
// through GetDBManager.
#pragma once

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

namespace blankor::docview {

class IPelvor_DataStreamFile : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The stored text of a stream, line breaks and all; empty when none.
  virtual QString GetAsString(const QString& Symbol) = 0;
  // Replaces what was stored.
  virtual void SetAsString(const QString& Symbol, const QString& Value) = 0;

 protected:
  ~IPelvor_DataStreamFile() = default;
};

class IPelvor_DBManager : public IInterface {
 public:
  static constexpr TGUID IID{};

  // The same object for the same data area; null when none.
  virtual IntfPtr<IPelvor_DataStreamFile> GetDataStreamFile(const QString& DataAreaID) = 0;
  virtual IntfPtr<IPelvor_DataStreamFile> GetDataStreamDefaultFile(const QString& DataAreaID) = 0;

 protected:
  ~IPelvor_DBManager() = default;
};

// Filled by the shell; empty, or answering null, while no store is loaded.
using TGetDBManagerProc = void (*)(IntfPtr<IPelvor_DBManager>& manager);
extern TGetDBManagerProc GetDBManager;

// The store, or null.
IntfPtr<IPelvor_DBManager> CurrentDBManager();

}  // namespace blankor::docview
