// What the choosers take of the shell: the card-file manager with its
// capabilities, the login and its rights, the shared contexts list, the
// card-file events and the window that shows a subject's details. All of it
// lives in the shell's module record, which the program makes at start.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "platform/string_list.h"

class QWidget;

namespace blankor::shell {
class TKartManagerEventsImpl;
class TManagerLogowania;
}  // namespace blankor::shell

namespace blankor::dialogs {

// Null when no card-file driver is configured or it cannot be loaded.
IntfPtr<IKartManager_Intf> GetKartManager();
bool KartManagerOffers(uint16_t capability);
// Null without one, or when it gives no second version.
IntfPtr<IKarotekaPodmiotowQuickAccess_Intf> GetQuickAccess();
IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> GetQuickAccessV02();

shell::TManagerLogowania& GetManagerLogowania();
shell::TKartManagerEventsImpl& GetKartManagerEvents();
TKartotekaUserPermission GetUserPermission(const QString& context);
// "(login: ...) ", marked read-only for a context; empty while nobody is
// logged in.
QString MakeLoginCaption(const QString& context);

// The shared "ID=caption" lines, rebuilt when stale (or when forced); null
// while there is no card-file manager.
const platform::TStringList* UpdateContextsList(bool force);
// The caption the shared list gives `context`; the line of no context gives
// "     - bez kontekstu -".
QString ContextCaption(const QString& context);

// The program parameters dialog on its card-file tab; True when it closed
// with OK. Set by the shell; without it nothing opens.
using TShowCardFileParams = std::function<bool(const QString& userID)>;
void SetShowCardFileParams(TShowCardFileParams show);
const TShowCardFileParams& CardFileParamsWindow();
bool ShowCardFileParams(const QString& userID);

// The card file's description of a subject, shown for reading only; no
// outside resource is fetched.
void ShowInfoText(QWidget* owner, const QString& html);

}  // namespace blankor::dialogs
