// The program's own logo face, "XJQ Logo", shipped inside the program and
// added to the fonts of this process only, at its first use.
#pragma once

#include <QStringView>

namespace blankor::formdef {

// The face name as form definitions write it, compared upper-cased.
inline constexpr QStringView kLogoFontFaceName = u"XJQ LOGO";

// Adds the face once; later calls change nothing. Raises platform::Exception
// when the program's font data cannot be read or is no usable font.
void RegisterLogoFont();
// Called by the subsystem's shut-down; does nothing when it was never added.
void RemoveLogoFont();

}  // namespace blankor::formdef
