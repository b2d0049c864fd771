// The program's side of the HTML viewer module: the one events object its
// windows report to, the list of open viewer windows, and opening an address
// in a viewer window, reusing the window that already shows it.
#pragma once

#include <cstdint>
#include <functional>

#include <QList>
#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/outside_modules.h>

#include "core/objects/interfaced_object.h"

namespace blankor::shell {

class THTMLViewerEvents : public core::Implements<core::TKemoLibInterfacedObject, IHTMLEvent> {
 public:
  using TBeforeCloseWindowEvent = std::function<void(THTMLViewerEvents* Sender, uint32_t Handle)>;
  using TBeforeOpenWindowEvent =
      std::function<void(THTMLViewerEvents* Sender, IHTMLViewerForm* Viewer)>;

  void SetOnBeforeCloseWindow(TBeforeCloseWindowEvent value) { FOnBeforeCloseWindow = value; }
  void SetOnBeforeOpenWindow(TBeforeOpenWindowEvent value) { FOnBeforeOpenWindow = value; }
  const TBeforeOpenWindowEvent& OnBeforeOpenWindow() const { return FOnBeforeOpenWindow; }

  void OnCloseWindow(uint32_t Handle) override;
  void OnHotspotClick(uint32_t, const char16_t*, const char16_t*, WordBool*) override {}
  void OnStreamRequest(uint32_t, const char16_t*, IInterface*, WordBool*) override {}
  void OnFormSubmit(uint32_t, const char16_t*, const char16_t*, WordBool*) override {}

 private:
  TBeforeCloseWindowEvent FOnBeforeCloseWindow;
  TBeforeOpenWindowEvent FOnBeforeOpenWindow;
};

// The program-wide events object and list of open windows, in opening order.
THTMLViewerEvents& HTMLViewerEvents();
const QList<IntfPtr<IHTMLViewerForm>>& OpenHTMLViewerForms();

// Opens URL in the viewer window that shows it, else in a new one; false
// when the viewer module cannot be had. An address into an HTA file is
// opened from the file's folder, which is current for the time of the call.
bool OpenInHTMLViewer(const QString& URL);

// Help addresses: a help file that is not on disk is said; any other opens
// in the HTML viewer, else in the desktop's browser, and a failure is said.
void OpenHelpURL(const QString& URL);

}  // namespace blankor::shell
