// The progress window of "Kopiuj z": it follows the copy as every progress
// window does and keeps what the copy has saved whole, which the box shown
// after a stop tells.
#pragma once

#include <cstdint>

#include "core/ui/progress_window.h"
#include "store/store_copy.h"

namespace blankor::shell {

class TCopyProgressWindow : public core::TProgressbarFMXForm, public store::IStoreCopyTally {
 public:
  explicit TCopyProgressWindow(QWidget* owner = nullptr) : TProgressbarFMXForm(owner) {}

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }

  void OnSavedWhole(int32_t Documents, int32_t Tables) override;

  // Nothing until the copy tells it: a store of an outside driver may not.
  bool Told() const { return FTold; }
  int32_t SavedDocuments() const { return FDocuments; }
  int32_t SavedTables() const { return FTables; }

 private:
  bool FTold = false;
  int32_t FDocuments = 0;
  int32_t FTables = 0;
};

}  // namespace blankor::shell
