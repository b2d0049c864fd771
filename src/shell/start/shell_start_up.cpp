/*
 * Joins the shell's parts at start-up and takes them apart at shut-down. StartShell readies the
 * parameters, builds the global record on them, then fills the function variables and hooks
 * through which other modules reach the store, the managers and the help viewer. Those callbacks
 * look up the store or the settings when called, not when installed. ShutDownShell depends on its
 * order, because the record uses the services and the services use the parameters.
 */
#include "shell/start/shell_start_up.h"

#include <memory>

#include <QCoreApplication>
#include <QStandardPaths>

#include <blankor/driver_library.h>
#include <blankor/host_api.h>

#include "catalogue/forms_server.h"
#include "core/app/named_commands.h"
#include "core/objects/interfaced_object.h"
#include "docview/panels/field_actions.h"
#include "docview/services/catalogue_services.h"
#include "docview/services/store_services.h"
#include "platform/exceptions.h"
#include "print/objects/print_exports.h"
#include "shell/builtin_store_entry.h"
#include "shell/documents_windows.h"
#include "shell/global_rec.h"
#include "shell/help_window_placement.h"
#include "shell/html_viewer.h"
#include "shell/manager_feedbacks.h"
#include "shell/outside_modules.h"
#include "shell/params/application_params.h"
#include "shell/params_shell_services.h"
#include "shell/procedure_variables.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/documents_forms_list.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// The global record is started with a reference to this object, so it must outlive the record.
std::unique_ptr<TParametryShellServices> gShellServices;

// The store in use, or null when it cannot be had; its failure is reported
// where it happened.
IntfPtr<store::IPelvor_DBManager> CurrentStore() {
  // Without a global record, before start-up or after shut-down, the answer is null, so callers
  // must check it. Only platform::Exception is turned into null; other exceptions pass through.
  TGlobalRec* record = GlobalRec();
  if (record == nullptr)
    return {};
  try {
    return IntfPtr<store::IPelvor_DBManager>(
        static_cast<store::IPelvor_DBManager*>(record->GetDBManager().get()));
  } catch (const platform::Exception&) {
    return {};
  }
}

// An import module may name the program's own import instead of exporting
// one: the import of the documents window last activated.
IImportManager_Intf* ProgramImportManager(const char16_t* /*Params*/) {
  // The cast also yields null when no documents window is current.
  return dynamic_cast<IImportManager_Intf*>(CurrentDocumentsForm());
}

void StartModuleRecord(TParametryAplikacji& params) {
  gShellServices = std::make_unique<TParametryShellServices>(params);
  StartGlobalRec(*gShellServices, ProgramBuiltInEntries());
}

void FillProcedureVariables() {
  docview::GetDBManager = [](IntfPtr<store::IPelvor_DBManager>& manager) {
    manager = CurrentStore();
  };
  GetPrintManagerFunc = &GetPrintManager;
  GetEDeklaracjeManagerFunc = &GetEDeklaracjeManager;
  docview::FormsManagerProc = [](IntfPtr<modules::IMainFormXJQMan_ver1_0>& manager) {
    manager = GetFormsManager();
  };
  GetHTMLViewerManagerFunc = &GetHTMLViewerManager;
  docview::SetHelpViewer(&OpenHelpURL);
}

// Mirrors FillProcedureVariables: a variable set there needs its reset here, or it would still
// point at a manager function after the record is gone.
void ClearProcedureVariables() {
  docview::GetDBManager = nullptr;
  GetPrintManagerFunc = nullptr;
  GetEDeklaracjeManagerFunc = nullptr;
  docview::FormsManagerProc = nullptr;
  GetHTMLViewerManagerFunc = nullptr;
  docview::SetHelpViewer(nullptr);
}

void StartOutsideModuleLoaders() {
  TOutsideModuleHooks hooks;
  // Builds the settings afresh at each call, so they follow the parameters as they are then. The
  // parameters must exist by that time, since the pointer is not checked.
  hooks.Settings = [] {
    TOutsideModuleSettings settings = OutsideModuleSettings(*GetParametryAplikacji());
    // The program's own print module, when the parameters name no other.
    settings.BuiltInPrintEntry = &FormXJQMainInterface_ver1_2;
    return settings;
  };
  // Both feedbacks get CurrentStore as a function rather than a store, so making one does not open
  // or hold a store.
  hooks.MakeFormsFeedBack = []() -> IntfPtr<modules::IMainFormXJQMan_Events_ver1_0> {
    return core::New<TFormXJQManagerFeedBack>(&CurrentStore);
  };
  hooks.MakePrintFeedBack = []() -> IntfPtr<IMainEvents_v1_1> {
    return core::New<TPrintManagerFeedBack>(&CurrentStore, &FormDefinitionText);
  };
  StartOutsideModules(std::move(hooks));
}

}  // namespace

TBuiltInEntries ProgramBuiltInEntries() {
  TBuiltInEntries entries;
  entries.DB.push_back(BuiltInStoreEntry());
  // The function travels as an untyped pointer, so the compiler cannot check its use: a change to
  // the signature of ProgramImportManager must be matched wherever the entry is called.
  TBuiltInEntry import;
  import.ProcName = QString::fromLatin1(kImportTarnexProc);
  import.Proc = reinterpret_cast<void*>(&ProgramImportManager);
  entries.Procs.push_back(std::move(import));
  return entries;
}

void WriteParameterDefaults(TParametryAplikacji& params) {
  params.FNazwaBazyDanychDefault = u"Blankor.DTA"_s;
  params.FNazwaBazyUserProfileDefault = u"Blankor.DTA"_s;
  params.FNazwaBazyDanychAplikacjiDefault = u"Blankor.DTA"_s;
  params.FDictionaryInUserProfileDefault = false;
  params.FDBManagerModuleNameDefault.clear();
  params.FKartManagerModuleNameDefault.clear();
  // The outside modules beside the program, by their Linux library names.
  params.FHTMLViewerDefault = u"libXJQHTMLViewer.so"_s;
  params.FAdreloManagerDefault = u"libAdrelo.so"_s;
  // A fresh machine: the forms that come with the program, the documents in
  // the user's own data folder.
  params.FKatalogModulowFormularzyDefault = QCoreApplication::applicationDirPath() + u"/forms/"_s;
  // Qt's path has no closing slash, so one is added. It includes the application's name, which
  // must therefore be set before these defaults are written.
  const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
  params.FKatalogDanychDefault = userData;
  params.FKatalogUserProfileDefault = userData;
  params.FKatalogDanychAplikacjiDefault = userData;
}

void HandFormsServerToCatalogue(TParametryAplikacji& params) {
  modules::TFormsServerSettings& server = modules::FormsServerSettings();
  server.BaseUrl = params.FormsServerURL();
  server.MakerPublicKey = params.FormsServerPublicKey();
}

// Removes the error that Param names and redraws the error boxes, even when there are no
// parameters to remove it from.
bool HideInfoCommand(const QString& Param, QObject*) {
  if (TParametryAplikacji* params = GetParametryAplikacji())
    params->RemoveAppError(Param);
  RefreshAllErrorBoxes(true);
  return true;
}

void StartShell() {
  // Set before the parameters are fetched below, so that the hook is already there when their
  // defaults are wanted.
  SetParameterDefaultsHook(&WriteParameterDefaults);
  TParametryAplikacji& params = *GetParametryAplikacji();
  StartModuleRecord(params);
  core::RegisterCommand(
      [](const QString& param, QObject* window) { HideInfoCommand(param, window); },
      u"cmd:HideInfo"_s);
  FillProcedureVariables();
  StartHelpWindowPlacement();
  params.SetApplicationTitle(QStringView(kApplicationTitle).toString());
  params.SetApplicationSymbol(QStringView(kApplicationSymbol).toString());
  HandFormsServerToCatalogue(params);
  StartOutsideModuleLoaders();
}

// Modules are released while the record and the function variables still stand. Then the record
// goes before the services it refers to, and the services before the parameters they were built
// on. The defaults hook is taken out last.
void ShutDownShell() {
  StopHelpWindowPlacement();
  ReleaseModules();
  ClearProcedureVariables();
  FreeGlobalRec();
  gShellServices.reset();
  FreeParametryAplikacji();
  SetParameterDefaultsHook(nullptr);
}

}  // namespace blankor::shell
