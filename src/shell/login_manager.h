// The login to the card file: who is logged in with which rights, and the
// rule that turns that into the user's rights in a context. Every save,
// create, rename and delete of a document asks MayDo, whichever window asks.
#pragma once

#include <functional>

#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "core/app/events_manager.h"

namespace blankor::shell {

// Listeners run at once after every completed login.
class TManagerLogowania : public core::TKemoLIBEventsManager {
 public:
  using TKartManagerSource = std::function<IntfPtr<IKartManager_Intf>()>;

  explicit TManagerLogowania(TKartManagerSource kartManager);

  // The card-file manager's login; False without a card-file manager.
  bool RunLogin(bool Relog);
  bool Logged() const { return FIsLogged; }
  // Nobody logged in has no rights.
  TKartotekaUserPermission Permission() const;
  void SetPermission(TKartotekaUserPermission Value) { FPermission = Value; }
  bool BylRunLogin() const { return FBylRunLogin; }
  void SetBylRunLogin(bool Value) { FBylRunLogin = Value; }
  const QString& Login() const { return FLogin; }
  void SetLogin(const QString& Value) { FLogin = Value; }
  // "(login: <login>) ", with the read-only mark when asked; empty without a
  // login text.
  QString MakeLoginCaption(bool ShowReadOnly) const;

 private:
  TKartManagerSource FKartManager;
  bool FBylRunLogin = false;
  QString FLogin;
  TKartotekaUserPermission FPermission = TKartotekaUserPermission::kup_noPermission;
  bool FIsLogged = false;
};

// The user's rights in `Context` (a data area; empty for none). Where the
// card file needs a login, only a completed login gives rights; without a
// card file, or with one that needs no login, documents outside any context
// may be changed freely and those of a context take the login's rights.
TKartotekaUserPermission UserPermission(IKartManager_Intf* KartManager,
                                        const TManagerLogowania& Logins, const QString& Context);

enum class TDocumentAction { Save, Delete, Create, Rename };

// The least right each action needs.
TKartotekaUserPermission RequiredPermission(TDocumentAction Action);
bool PermissionAllows(TKartotekaUserPermission Permission, TDocumentAction Action);

}  // namespace blankor::shell
