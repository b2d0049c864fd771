#include "core/ui/core_controls.h"

#include <QMetaType>

#include "core/ui/kemo_lib_hook.h"
#include "core/ui/kemo_lib_menus.h"
#include "core/ui/kemo_lib_platform.h"

namespace blankor::core {

void StartCoreControls() {
  InstallMsgClientPlatform();
  qRegisterMetaType<TKemoLIBMenuBar*>();
}

void ShutDownCoreControls() {
  ShutDownKemoLibHooks();
  ShutDownMsgClientPlatform();
}

}  // namespace blankor::core
