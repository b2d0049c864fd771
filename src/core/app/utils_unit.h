// Start-up and shut-down of the utility routines, called once each by the
// program's start and end, before and after everything that uses them.
#pragma once

#include "platform/format_settings.h"

namespace blankor::core {

// Rounding to nearest for the rounding routines, and the 95-year window for
// two-digit years in every date conversion.
void StartUtilsUnit();
// Frees the objects registered for release, last first, and forgets the
// cached folder names.
void ShutDownUtilsUnit();

void GetFormatSettingsCopy(platform::TFormatSettings& settings);

}  // namespace blankor::core
