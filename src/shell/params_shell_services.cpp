/*
 * Answers the shell's driver loading from the one parameters object that the class holds by
 * reference. The database arguments are gathered afresh from it at each call, the user profile
 * comes from the store manager passed in, and the settings for outside modules are read getter by
 * getter into a plain struct.
 */
#include "shell/params_shell_services.h"

namespace blankor::shell {

TDataBaseArgs TParametryShellServices::DataBaseArgs() {
  // The values fill TDataBaseArgs by position: three pairs of name and folder, then three flags.
  // Two swapped strings would still compile, so keep this order equal to the struct's.
  return {FParams.NazwaBazyDanych(),
          FParams.KatalogDanych(),
          FParams.NazwaBazyDanychAplikacji(),
          FParams.KatalogDanychAplikacji(),
          FParams.NazwaBazyUserProfile(),
          FParams.KatalogUserProfile(),
          FParams.KatalogUserProfileInRegistry(),
          FParams.DictionaryInRegistry(),
          FParams.KatalogDanychAplikacjiInRegistry()};
}

// A store driver's entry hands its manager over as the store's interface;
// its interfaces carry no IID to ask for it by.
IntfPtr<store::IPelvor_UserProfile> TParametryShellServices::DefaultUserProfile(
    IInterface* DBManager) {
  // The cast is unchecked, so DBManager must really be a store manager. The empty user name
  // selects the default user.
  return static_cast<store::IPelvor_DBManager*>(DBManager)->GetUserProfile(QString());
}

TOutsideModuleSettings OutsideModuleSettings(TParametryAplikacji& params) {
  TOutsideModuleSettings settings;
  settings.ApplicationTitle = params.ApplicationTitle();
  settings.ProgramDir = params.ProgramDir();
  settings.FormManager = params.FormManager();
  settings.PrintManager = params.PrintManager();
  settings.HTMLViewer = params.HTMLViewer();
  settings.EDeklaracjeManager = params.EDeklaracjeManager();
  settings.KatalogModulowFormularzy = params.KatalogModulowFormularzy();
  settings.KatalogTEMP = params.KatalogTEMP();
  settings.InternetSettings = params.InternetSettings();
  settings.UniqueID = params.UniqueID();
  return settings;
}

}  // namespace blankor::shell
