// The print manager's three exports, each keeping one root object of its
// own while that lives.
#pragma once

#include <blankor/print_module.h>

namespace blankor::print {
class TMain_ver1_0;

// The root leaves the export that made it as it goes.
void ForgetExportedRoot(TMain_ver1_0* Main);
}  // namespace blankor::print

extern "C" {

// Stores Events on every call.
void FormXJQMainInterface(blankor::IFeedBack* Events, blankor::IMain_ver1_0** Main);
// Store Events only when they make the root object.
void FormXJQMainInterface_ver1_1(blankor::IMainEvents_v1_1* Events, blankor::IMain_ver1_1** Main);
void FormXJQMainInterface_ver1_2(blankor::IMainEvents_v1_1* Events, blankor::IMain_ver1_2** Main);

}  // extern "C"
