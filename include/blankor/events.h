// An event handler bound to an object: a plain function and the object it
// is called for (the original's method pointer). Empty when Code is null.
#pragma once

namespace blankor {

struct TNotifyEvent_ {
  void (*Code)(void* Data, void* Sender) = nullptr;
  void* Data = nullptr;

  explicit operator bool() const { return Code != nullptr; }
  void operator()(void* sender) const { Code(Data, sender); }
};

}  // namespace blankor
