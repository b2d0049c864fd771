// The copy of everything one store holds into another: the dictionaries,
// the users' settings and every document, a document being passed over
// when the destination's copy is at least as new.
#pragma once

#include <cstdint>

#include <blankor/interface.h>

#include "store/pelvor_db_intf.h"

namespace blankor::core {
class IKemoLIBProgress;
}

namespace blankor::store {

// A table's copied documents are saved a block of this many at a time, so
// that no save keeps the progress window from its events for long and a
// stop leaves what was copied before it saved whole.
inline constexpr int32_t kCopiedDocumentsPerSave = 1000;

// Offered (through QueryInterface) by a progress receiver that wants to
// know what the copy has saved whole so far: told after every save.
class IStoreCopyTally : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{3E8C5B17-94D2-4F6A-B0E1-7C2A9D4F6B38}");

  // Documents copied and saved, and tables whose every document was handled
  // and saved.
  virtual void OnSavedWhole(int32_t Documents, int32_t Tables) = 0;
};

// True when the copy ran to its end and every data file was saved; a
// break or a failed save leaves what was saved before it.
bool CopyStore(IPelvor_DBManager& Destination, IPelvor_DBManager& Source,
               core::IKemoLIBProgress* Progress);

}  // namespace blankor::store
