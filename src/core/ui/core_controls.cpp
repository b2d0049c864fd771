/*
 * Brings the core controls up and takes them down again; the shut-down withdraws the login form's
 * factory first and frees the platform object, installed first at the start, last.
 */
#include "core/ui/core_controls.h"

#include <QMetaType>

#include "core/net/http_client.h"
#include "core/ui/kemo_lib_hook.h"
#include "core/ui/kemo_lib_menus.h"
#include "core/ui/kemo_lib_platform.h"
#include "core/ui/login_password_form.h"

namespace blankor::core {

void StartCoreControls() {
  InstallMsgClientPlatform();
  qRegisterMetaType<TKemoLIBMenuBar*>();
  RegisterLoginPasswordForm();
}

void ShutDownCoreControls() {
  RegisterLoginPasswordFormFactory(nullptr);
  ShutDownHTTPAuth();
  ShutDownKemoLibHooks();
  ShutDownMsgClientPlatform();
}

}  // namespace blankor::core
