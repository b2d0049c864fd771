/*
 * Gives the program's forms manager through a getter set elsewhere, or null without one.
 */
#include "catalogue/forms_manager_source.h"

namespace blankor::modules {

TFormsManagerGetter FormsManagerGetter = nullptr;

IntfPtr<IMainFormXJQMan_ver1_0> ProgramFormsManager() {
  return FormsManagerGetter != nullptr ? FormsManagerGetter() : nullptr;
}

}  // namespace blankor::modules
