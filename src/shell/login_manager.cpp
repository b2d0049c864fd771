/*
 * Keeps the outcome of the last completed login and derives the user's rights from it. RunLogin
 * fills the stored login, right and logged-in flag together and then fires the events;
 * UserPermission decides whether they count, and PermissionAllows measures the result against the
 * action.
 */
#include "shell/login_manager.h"

#include <blankor/wide_string.h>

#include "platform/wide_text.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;
using enum TKartotekaUserPermission;

TManagerLogowania::TManagerLogowania(TKartManagerSource kartManager)
    : FKartManager(std::move(kartManager)) {}

bool TManagerLogowania::RunLogin(bool Relog) {
  // Set before the manager is fetched, so an attempt without a card file or one that is refused
  // counts as well.
  FBylRunLogin = true;
  const IntfPtr<IKartManager_Intf> manager = FKartManager();
  if (!manager)
    return false;
  BSTR login = nullptr;
  TKartotekaUserPermission permission = FPermission;
  int32_t notLogged = 1;
  const bool done = manager->Login(Relog ? kWordTrue : 0, &login, &permission, &notLogged) != 0;
  const QString loginText = platform::TakeBSTR(login);
  // A login that was not done leaves the user and the rights of the one
  // before, so that the caption names the user whose rights apply.
  if (done) {
    FLogin = loginText;
    FPermission = permission;
    FIsLogged = notLogged == 0;
    FireEvents(false);
  }
  return done;
}

TKartotekaUserPermission TManagerLogowania::Permission() const {
  // FPermission can hold a right while nobody is logged in, so the flag decides whether it is
  // given out.
  return FIsLogged ? FPermission : kup_noPermission;
}

QString TManagerLogowania::MakeLoginCaption(bool ShowReadOnly) const {
  if (FLogin.isEmpty())
    return {};
  QString caption = u"(login: "_s + FLogin;
  if (ShowReadOnly && Permission() == kup_ReadOnly)
    caption += u" *tylko do przeglądania* "_s;
  return caption + u") "_s;
}

TKartotekaUserPermission UserPermission(IKartManager_Intf* KartManager,
                                        const TManagerLogowania& Logins, const QString& Context) {
  const bool loginApplies =
      KartManager != nullptr && (KartManager->GetCapabilities() & kart_caps::Logins) != 0;
  // Without required logins and with an empty context the full right below applies, even when
  // nobody is logged in.
  if (loginApplies || !Context.isEmpty())
    return Logins.Permission();
  return kup_DeleteAndModifyDocApproved;
}

TKartotekaUserPermission RequiredPermission(TDocumentAction Action) {
  switch (Action) {
    case TDocumentAction::Create:
    case TDocumentAction::Rename:
      return kup_Create;
    case TDocumentAction::Save:
    case TDocumentAction::Delete:
      break;
  }
  return kup_ReadWrite;
}

bool PermissionAllows(TKartotekaUserPermission Permission, TDocumentAction Action) {
  // Relies on the enumerators standing in rising order of rights.
  return Permission >= RequiredPermission(Action);
}

}  // namespace blankor::shell
