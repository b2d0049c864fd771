// DOS date-and-time values (the packed 32-bit form of file times in the
// catalogue and the server's forms list), in local time.
#pragma once

#include <cstdint>
#include <optional>

#include <QDateTime>

#include "platform/date_time.h"

namespace blankor::modules {

// 0 for a moment outside 1980 … 2107.
int32_t DateTimeToDosDateTime(const QDateTime& moment);
// None when the value is no valid date and time.
std::optional<QDateTime> DosDateTimeToDateTime(int32_t value);
// A DOS date, alone or as the high half of a date and time; none when
// invalid.
std::optional<platform::TDateTime> DosDateToDateTime(int32_t value);

}  // namespace blankor::modules
