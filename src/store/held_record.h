// A document's record as this program holds it against the record its table
// holds on disk now: another program may have saved the document anew, or
// the disk may have lost the record, cut it short or spoilt it.
#pragma once

#include <optional>

#include "core/ini/fast_string_list.h"

namespace blankor::store {

enum class TDiskRecord {
  AsHeld,            // the same lines
  ChangedElsewhere,  // a whole record that another program saved
  Damaged,           // missing, a start of the held one, without its data, or failing
                     // its check value
};

TDiskRecord JudgeDiskRecord(const std::optional<core::TFastStringList>& disk,
                            const core::TFastStringList& held);

}  // namespace blankor::store
