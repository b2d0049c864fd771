// What the document model needs of the store manager: the data-stream files
// of a data area. The manager implements it; the shell hands it out through
// GetDBManager.
#pragma once

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "store/pelvor_db_intf.h"

namespace blankor::docview {

using store::IPelvor_DataStreamFile;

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
