// Exchange files of the electronic-form program for the import benchmarks:
// forms of 40 amounts each, every other one of a second symbol.
#pragma once

#include <QString>

#include <blankor/intf_ptr.h>

#include "store/exchange_file.h"
#include "store/pelvor_db_intf.h"

namespace blankor::bench {

void AddExchangeForm(store::TDataFormReadWrite& file, int i);
// The file of `count` forms in `dir`, numbered from `first`; its path.
QString WriteExchangeFile(const QString& dir, int count, int first = 0);
// An empty built-in store over `dir`.
IntfPtr<store::IPelvor_DBManager> NewStore(const QString& dir);

}  // namespace blankor::bench
