// The texts of the errors a forms manager reports, read as its callers show
// them.
#pragma once

#include <QString>

#include "catalogue/forms_xjq_man_intf.h"

namespace blankor::modules {

// The error texts of the manager, one a line (CR LF). Reading delivers its
// one-time errors (a fetch that failed), which it forgets at its next count;
// the others (what it found wrong in its forms folder) stay until its next
// load.
QString LastErrorTexts(IMainFormXJQMan_ver1_0& manager);

}  // namespace blankor::modules
