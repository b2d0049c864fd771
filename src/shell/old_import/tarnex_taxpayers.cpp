/*
 * Keeps the old data folder's path in the registry and runs the card file driver's exported
 * taxpayer import. The driver is reached through the global record, and its exceptions end up as
 * report messages instead of passing to the caller.
 */
#include "shell/old_import/tarnex_taxpayers.h"

#include <blankor/driver_library.h>

#include "core/app/message_report_list.h"
#include "core/ini/registry.h"
#include "dialogs/dialog_services.h"
#include "shell/global_rec.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kParamsKey = u"\\Software\\Mervant\\BLANKOR32Params"_s;
const QString kValueName = u"TarnexDataPath"_s;

}  // namespace

QString TarnexDataPath() {
  core::TRegistry registry(platform::KEY_READ);
  return registry.OpenKeyReadOnly(kParamsKey) ? registry.ReadString(kValueName) : QString();
}

void SetTarnexDataPath(const QString& Value) {
  core::TRegistry registry;
  if (registry.OpenKey(kParamsKey, true))
    registry.WriteString(kValueName, Value);
}

// False means that the global record, the manager or the exported procedure was not available.
// Once the procedure has been called the result is true, even if it threw; the exception is then
// only reported.
bool ImportPodmiotowTarnex(uintptr_t OwnerWindow, const QString& Dir) {
  TGlobalRec* rec = GlobalRec();
  if (!rec)
    return false;
  IntfPtr<IKartManager_Intf> manager;
  try {
    manager = rec->GetKartManager();
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
    return false;
  }
  const TModuleLibrary& lib = rec->KartManagerLib();
  const auto proc =
      lib ? lib.ExportAs<TImportPodmiotowTarnexProc>(kImportPodmiotowTarnex) : nullptr;
  if (!manager || !proc)
    return false;
  // Whatever the driver changes in the card file reaches the windows.
  rec->GetKartManagerEvents();
  // The procedure gets no folder argument; an empty Dir leaves the stored path as it was.
  if (!Dir.isEmpty())
    SetTarnexDataPath(Dir);
  try {
    GuardedLibraryCall(lib.Path(), [&] { proc(OwnerWindow, manager.get(), 0); });
  } catch (const platform::Exception& error) {
    core::AddRaportMessage(error.Message());
  }
  // Runs after a failed call too, since the driver may have changed contexts before it threw.
  dialogs::UpdateContextsList(true);
  return true;
}

}  // namespace blankor::shell
