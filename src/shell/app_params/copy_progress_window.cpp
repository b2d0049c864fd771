/*
 * Hands out the tally interface on request and keeps the counts last reported through it.
 */
#include "shell/app_params/copy_progress_window.h"

namespace blankor::shell {

HRESULT TCopyProgressWindow::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid != store::IStoreCopyTally::IID)
    return TProgressbarFMXForm::QueryInterface(iid, obj);
  *obj = static_cast<store::IStoreCopyTally*>(this);
  // Skips _AddRef, which counts nothing here, so the pointer doesn't keep the window alive.
  return S_OK;
}

void TCopyProgressWindow::OnSavedWhole(int32_t Documents, int32_t Tables) {
  FTold = true;
  FDocuments = Documents;
  FTables = Tables;
}

}  // namespace blankor::shell
