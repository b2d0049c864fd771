// The modules the program reaches through one exported entry each: the
// forms manager, the print manager, the HTML viewer and the e-declaration
// sender. Each is loaded on first use, kept to the end of the run, and a
// module or interface that cannot be had is reported by name; the getter
// then answers null and the program goes on.
#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/outside_modules.h>

#include "catalogue/forms_xjq_man_intf.h"

namespace blankor::shell {

// What the loaders read of the application parameters, asked at each load.
struct TOutsideModuleSettings {
  QString ApplicationTitle;
  QString ProgramDir;
  // Modules/FormManager, PrintManager, HTMLViewer, EDeklaracjeManager.
  QString FormManager;
  QString PrintManager;
  QString HTMLViewer;
  QString EDeklaracjeManager;
  QString KatalogModulowFormularzy;
  QString KatalogTEMP;
  QByteArray InternetSettings;
  QString UniqueID;
  // The program's own print entry; null while the program has none.
  TPrintManagerMainProc BuiltInPrintEntry = nullptr;
};

// The feedback objects handed to the managers when they are made.
struct TOutsideModuleHooks {
  std::function<TOutsideModuleSettings()> Settings;
  std::function<IntfPtr<modules::IMainFormXJQMan_Events_ver1_0>()> MakeFormsFeedBack;
  std::function<IntfPtr<IMainEvents_v1_1>()> MakePrintFeedBack;
};

inline constexpr int32_t kMinimumHTMLViewerVersion = 4;

// Installs the hooks and clears the closing flag; the start-up calls it once.
void StartOutsideModules(TOutsideModuleHooks hooks);

IntfPtr<modules::IMainFormXJQMan_ver1_0> GetFormsManager();
IntfPtr<IHTMLViewerManager> GetHTMLViewerManager();
IntfPtr<IHTMLViewerForm> GetHTMLViewerForm();
// While one lives, a missing HTML viewer module is not told: a help page
// then opens in the desktop's browser, and only a failure of that is said.
class TQuietMissingHTMLViewer {
 public:
  TQuietMissingHTMLViewer();
  ~TQuietMissingHTMLViewer();
  TQuietMissingHTMLViewer(const TQuietMissingHTMLViewer&) = delete;
  TQuietMissingHTMLViewer& operator=(const TQuietMissingHTMLViewer&) = delete;
};
IntfPtr<IMain_ver1_2> GetPrintManager();
IntfPtr<IEFormXJQLibMain> GetEDeklaracjeManager();

// Sets the closing flag, releases every interface and unloads the libraries.
void ReleaseModules();

}  // namespace blankor::shell

// Let a host program read or replace the forms manager.
extern "C" {
__attribute__((visibility("default"))) void GetMainFormXJQMan(
    blankor::modules::IMainFormXJQMan_ver1_0** Intf);
__attribute__((visibility("default"))) void SetMainFormXJQMan(
    blankor::modules::IMainFormXJQMan_ver1_0* Intf);
}
