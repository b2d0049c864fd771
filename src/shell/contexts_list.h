// The process-wide list of contexts (the card file's entities, usually
// taxpayers) as ID=caption lines, led by the line of no context.
#pragma once

#include "platform/string_list.h"

namespace blankor {
class IKartManager_Intf;
class IKartotekaPodmiotowQAInData;
}  // namespace blankor

namespace blankor::shell {

class TManagerLogowania;

class TContextsList {
 public:
  static const QString kNoContextLine;

  // Rebuilds the list when it was never made, is stale or `Force` is set;
  // the entities come from the card-file manager's quick access, after a
  // login when none has run yet.
  void Update(IKartManager_Intf* KartManager, TManagerLogowania& Logins,
              IKartotekaPodmiotowQAInData* InData, bool Force);
  void SetStale() { FStale = true; }
  bool Stale() const { return FStale; }
  const platform::TStringList& Lines() const { return FLines; }
  // Forgets the list: the next Update makes it again.
  void Free();

 private:
  platform::TStringList FLines;
  bool FMade = false;
  bool FStale = false;
};

}  // namespace blankor::shell
