// Message boxes shown as Qt message boxes over the active window.
#pragma once

#include "platform/message_box.h"

namespace blankor::platform {

class QtMessageBoxPresenter : public MessageBoxPresenter {
 public:
  int32_t Show(const QString& text, const QString& caption, int32_t flags) override;
};

}  // namespace blankor::platform
