// Where help windows of the HTML viewer open: a further window over the one
// opened before it, the first one where the user left the last one closed,
// kept in the default user's profile as the window parameters "HELPForms".
#pragma once

#include <cstdint>
#include <functional>

#include <blankor/intf_ptr.h>
#include <blankor/outside_modules.h>

#include "store/pelvor_db_intf.h"

namespace blankor::shell {

class THTMLViewerEvents;

class TFormHTML {
 public:
  // The stored placement, or null without a store or a user profile.
  using TPlacementSource = std::function<IntfPtr<store::IPelvor_WindowParam>()>;
  explicit TFormHTML(TPlacementSource placement) : FPlacement(std::move(placement)) {}

  // A window the viewer has already placed keeps its place.
  void BeforeOpenWindow(THTMLViewerEvents* Sender, IHTMLViewerForm* Viewer);
  void BeforeCloseWindow(THTMLViewerEvents* Sender, uint32_t Handle);

 private:
  TPlacementSource FPlacement;
};

inline constexpr char16_t kHelpFormsWindowID[] = u"HELPForms";

// Hooks one TFormHTML to the program-wide viewer events, the placement kept
// in the current store's default user profile; Stop unhooks it.
void StartHelpWindowPlacement();
void StopHelpWindowPlacement();

}  // namespace blankor::shell
