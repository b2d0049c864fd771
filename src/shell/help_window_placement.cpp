/*
 * Places HTML viewer windows as they open and stores where they stood as they close.
 * StartHelpWindowPlacement hooks one TFormHTML to the viewer events, and its two handlers share
 * StoredPlacement, which looks the record up afresh in the store each time. Without a store or
 * profile nothing is read or written, and the window keeps the viewer's own bounds.
 */
#include "shell/help_window_placement.h"

#include <memory>

#include "platform/exceptions.h"
#include "shell/global_rec.h"
#include "shell/html_viewer.h"

namespace blankor::shell {
namespace {

struct TBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  // One side without extent is enough: 0 by 300 is empty, so that window still counts as not
  // placed.
  bool Empty() const { return width <= 0 || height <= 0; }
};

TBounds BoundsOf(IHTMLViewerForm& viewer) {
  TBounds bounds;
  viewer.GetBounds(&bounds.left, &bounds.top, &bounds.width, &bounds.height);
  return bounds;
}

void Place(IHTMLViewerForm& viewer, const TBounds& bounds) {
  viewer.SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

IntfPtr<store::IPelvor_WindowParam> StoredPlacement() {
  TGlobalRec* record = GlobalRec();
  if (!record)
    return nullptr;
  try {
    // GetDBManager raises when no store can be made, so the lookup stands inside the try and a
    // failing store does not stop a help window from opening or closing.
    const IntfPtr<IInterface> manager = record->GetDBManager();
    auto* db = static_cast<store::IPelvor_DBManager*>(manager.get());
    const IntfPtr<store::IPelvor_UserProfile> profile =
        db ? db->GetUserProfile(QString()) : nullptr;
    return profile ? profile->GetWindowParam(QString::fromUtf16(kHelpFormsWindowID)) : nullptr;
  } catch (const platform::Exception&) {
    // No store: the viewer's own placement stands.
    return nullptr;
  }
}

std::unique_ptr<TFormHTML>& Instance() {
  static std::unique_ptr<TFormHTML> instance;
  return instance;
}

}  // namespace

void TFormHTML::BeforeOpenWindow(THTMLViewerEvents* /*Sender*/, IHTMLViewerForm* Viewer) {
  if (!Viewer || !BoundsOf(*Viewer).Empty())
    return;
  const QList<IntfPtr<IHTMLViewerForm>>& open = OpenHTMLViewerForms();
  if (open.size() > 1) {
    // The opening window is taken to be the last in the list already, so its predecessor is at
    // size - 2: with three open, index 1.
    Place(*Viewer, BoundsOf(*open[open.size() - 2]));
    return;
  }
  if (const IntfPtr<store::IPelvor_WindowParam> stored = FPlacement ? FPlacement() : nullptr) {
    const store::TPoint position = stored->GetPosition();
    const store::TPoint size = stored->GetSize();
    Place(*Viewer, {position.x(), position.y(), size.x(), size.y()});
  }
}

void TFormHTML::BeforeCloseWindow(THTMLViewerEvents* /*Sender*/, uint32_t Handle) {
  for (const IntfPtr<IHTMLViewerForm>& viewer : OpenHTMLViewerForms()) {
    if (viewer->Handle() != Handle)
      continue;
    // Each closing window overwrites the record, so the last one closed decides where the next
    // first window opens.
    if (const IntfPtr<store::IPelvor_WindowParam> stored = FPlacement ? FPlacement() : nullptr) {
      const TBounds bounds = BoundsOf(*viewer);
      stored->SetPosition({bounds.left, bounds.top});
      stored->SetSize({bounds.width, bounds.height});
    }
    return;
  }
}

void StartHelpWindowPlacement() {
  Instance() = std::make_unique<TFormHTML>(&StoredPlacement);
  TFormHTML* placement = Instance().get();
  THTMLViewerEvents& events = HTMLViewerEvents();
  events.SetOnBeforeOpenWindow([placement](THTMLViewerEvents* sender, IHTMLViewerForm* viewer) {
    placement->BeforeOpenWindow(sender, viewer);
  });
  events.SetOnBeforeCloseWindow([placement](THTMLViewerEvents* sender, uint32_t handle) {
    placement->BeforeCloseWindow(sender, handle);
  });
}

void StopHelpWindowPlacement() {
  THTMLViewerEvents& events = HTMLViewerEvents();
  // The handlers hold a bare pointer to the instance, so they go before it is freed.
  events.SetOnBeforeOpenWindow(nullptr);
  events.SetOnBeforeCloseWindow(nullptr);
  Instance().reset();
}

}  // namespace blankor::shell
