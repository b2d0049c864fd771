/*
 * Defines the hooks through which the shell supplies its services, null until it fills them, and
 * the accessors that answer null while a hook is empty.
 */
#include "docview/services/shell_services.h"

#include "docview/services/catalogue_services.h"
#include "docview/services/store_services.h"

namespace blankor::docview {

TFormsManagerProc FormsManagerProc = nullptr;
TGetDBManagerProc GetDBManager = nullptr;
TGlobalnaListaUkrytychBledowProc GlobalnaListaUkrytychBledowProc = nullptr;

IntfPtr<IPelvor_DBManager> CurrentDBManager() {
  IntfPtr<IPelvor_DBManager> manager;
  if (GetDBManager != nullptr)
    GetDBManager(manager);
  return manager;
}

IGlobalnaListaUkrytychBledow* GetGlobalnaListaUkrytychBledow() {
  return GlobalnaListaUkrytychBledowProc != nullptr ? GlobalnaListaUkrytychBledowProc() : nullptr;
}

TEditingFormatSettings& EditingFormatSettings() {
  // One instance for the whole program, so changes through the returned reference are seen by
  // every caller.
  static TEditingFormatSettings settings;
  return settings;
}

}  // namespace blankor::docview
