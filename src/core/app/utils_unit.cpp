/*
 * Sets the calling thread's rounding mode and the shared date window at start, and at the end
 * releases registered objects before clearing the folder cache.
 */
#include "core/app/utils_unit.h"

#include <cfenv>

#include "core/files/folder_utils.h"
#include "core/objects/release_list.h"

namespace blankor::core {

void StartUtilsUnit() {
  std::fesetround(FE_TONEAREST);
  platform::FormatSettings().TwoDigitYearCenturyWindow = 95;
}

void ShutDownUtilsUnit() {
  ReleaseRegisteredObjects();
  ClearFolderCache();
}

void GetFormatSettingsCopy(platform::TFormatSettings& settings) {
  settings = platform::FormatSettings();
}

}  // namespace blankor::core
