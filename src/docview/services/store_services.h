// What the document model needs of the store manager: the data-stream files
// of a data area. The shell hands the current store out through
// GetDBManager.
#pragma once

#include <blankor/intf_ptr.h>

#include "store/pelvor_db_intf.h"

namespace blankor::docview {

using store::IPelvor_DataStreamFile;
using store::IPelvor_DBManager;

// Filled by the shell; empty, or answering null, while no store is loaded.
using TGetDBManagerProc = void (*)(IntfPtr<IPelvor_DBManager>& manager);
extern TGetDBManagerProc GetDBManager;

// The store, or null.
IntfPtr<IPelvor_DBManager> CurrentDBManager();

}  // namespace blankor::docview
