/*
 * Defines the module getters, null until they are assigned, and a wrapper that turns an unset
 * getter into a null interface.
 */
#include "shell/procedure_variables.h"

namespace blankor::shell {

TGetPrintManagerFunc GetPrintManagerFunc = nullptr;
TGetEDeklaracjeManagerFunc GetEDeklaracjeManagerFunc = nullptr;
TGetHTMLViewerManagerFunc GetHTMLViewerManagerFunc = nullptr;

IntfPtr<IHTMLViewerManager> HTMLViewerManager() {
  return GetHTMLViewerManagerFunc ? GetHTMLViewerManagerFunc() : IntfPtr<IHTMLViewerManager>();
}

}  // namespace blankor::shell
