// Where the catalogue's windows find the program's forms manager: the
// shell's getter, set at start-up.
#pragma once

#include <blankor/intf_ptr.h>

#include "catalogue/forms_xjq_man_intf.h"

namespace blankor::modules {

using TFormsManagerGetter = IntfPtr<IMainFormXJQMan_ver1_0> (*)();
// Null until the shell sets it; then the windows find no manager.
extern TFormsManagerGetter FormsManagerGetter;

IntfPtr<IMainFormXJQMan_ver1_0> ProgramFormsManager();

}  // namespace blankor::modules
