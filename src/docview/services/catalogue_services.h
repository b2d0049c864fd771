// What the document model takes of the forms catalogue: its entries and the
// catalogue itself, which the shell hands out through FormsManagerProc.
#pragma once

#include <blankor/intf_ptr.h>

#include "catalogue/forms_xjq_man_intf.h"

namespace blankor::docview {

using modules::IFormParam_ver1_0;
using modules::IMainFormXJQMan_ver1_0;

// Filled by the shell; may stay empty, and then answers nothing.
using TFormsManagerProc = void (*)(IntfPtr<IMainFormXJQMan_ver1_0>& manager);
extern TFormsManagerProc FormsManagerProc;

}  // namespace blankor::docview
