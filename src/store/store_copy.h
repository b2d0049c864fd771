// The copy of everything one store holds into another: the dictionaries,
// the users' settings and every document, a document being passed over
// when the destination's copy is at least as new.
#pragma once

#include "store/pelvor_db_intf.h"

namespace blankor::core {
class IKemoLIBProgress;
}

namespace blankor::store {

// True when the copy ran to its end and every data file was saved; a
// break or a failed save leaves what was saved before it.
bool CopyStore(IPelvor_DBManager& Destination, IPelvor_DBManager& Source,
               core::IKemoLIBProgress* Progress);

}  // namespace blankor::store
