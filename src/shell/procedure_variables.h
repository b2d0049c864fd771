// The procedure variables through which the other subsystems reach the
// modules the shell loads: each answers null when its module cannot be
// had. The start fills them; the store's and the catalogue's variables are
// the document model's own (docview/services).
#pragma once

#include <blankor/intf_ptr.h>
#include <blankor/outside_modules.h>

namespace blankor::shell {

using TGetPrintManagerFunc = IntfPtr<IMain_ver1_2> (*)();
using TGetEDeklaracjeManagerFunc = IntfPtr<IEFormXJQLibMain> (*)();
using TGetHTMLViewerManagerFunc = IntfPtr<IHTMLViewerManager> (*)();

extern TGetPrintManagerFunc GetPrintManagerFunc;
extern TGetEDeklaracjeManagerFunc GetEDeklaracjeManagerFunc;
extern TGetHTMLViewerManagerFunc GetHTMLViewerManagerFunc;

// Null while the variable is unset.
IntfPtr<IHTMLViewerManager> HTMLViewerManager();

}  // namespace blankor::shell
