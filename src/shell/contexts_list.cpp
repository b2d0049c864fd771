/*
 * Caches the contexts as text lines and refills them by walking the card file's quick access.
 * Update decides from three flags whether to walk: a list already made, not stale and not forced
 * stays as it is. The no-context line goes in first, so the list has it even when no manager or
 * access is available.
 */
#include "shell/contexts_list.h"

#include <blankor/intf_ptr.h>
#include <blankor/kart_manager_intf.h>

#include "core/app/wait_cursor.h"
#include "platform/wide_text.h"
#include "shell/login_manager.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

const QString TContextsList::kNoContextLine = u"=     - bez kontekstu -"_s;

namespace {

// Hands the dates over for the walk and takes them back whatever happens.
class TInDataScope {
 public:
  TInDataScope(IKarotekaPodmiotowQuickAccess_Intf& access, IKartotekaPodmiotowQAInData* inData)
      : FAccess(access) {
    core::BeginWaitCursor();
    FAccess.SetInData(inData);
  }
  ~TInDataScope() {
    FAccess.SetInData(nullptr);
    core::EndWaitCursor();
  }
  TInDataScope(const TInDataScope&) = delete;
  TInDataScope& operator=(const TInDataScope&) = delete;

 private:
  IKarotekaPodmiotowQuickAccess_Intf& FAccess;
};

}  // namespace

void TContextsList::Update(IKartManager_Intf* KartManager, TManagerLogowania& Logins,
                           IKartotekaPodmiotowQAInData* InData, bool Force) {
  if (FMade && !Force && !FStale)
    return;
  FMade = true;
  FLines.Clear();
  FLines.Add(kNoContextLine);
  if (KartManager == nullptr)
    return;
  const auto access =
      IntfPtr<IKarotekaPodmiotowQuickAccess_Intf>::Attach(KartManager->GetQuickAccess());
  if (!access)
    return;
  if (!Logins.BylRunLogin())
    Logins.RunLogin(Force);
  {
    const TInDataScope scope(*access, InData);
    for (bool more = access->First() != 0; more; more = access->Next() != 0)
      FLines.Add(platform::TakeBSTR(access->ID()) + u'=' +
                 platform::TakeBSTR(access->Caption()).trimmed());
  }
  // Reached only after a full walk: an early return or an exception keeps a stale mark that was
  // set, and the next Update tries again.
  FStale = false;
}

void TContextsList::Free() {
  FLines.Clear();
  FMade = false;
  FStale = false;
}

}  // namespace blankor::shell
