// The interface through which objects of form modules see the program's
// messages before its windows do, and the message record they are offered.
#pragma once

#include <cstdint>

#include <blankor/interface.h>

namespace blankor {

// One event of the program as a message, passed by value in this field
// order. hwnd is the receiving object, opaque to the module; message is the
// event's type; key events carry the key code in wParam, mouse events their
// buttons; both carry the keyboard modifiers in lParam; time is the event's
// time stamp in milliseconds and ptX, ptY the cursor on the screen.
struct TKemoMsg {
  void* hwnd = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;
  int32_t ptX = 0;
  int32_t ptY = 0;
};

class IMsgClient : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{54EBD277-415D-41F7-A138-FA232B211F42}");

  // True when the client consumed the message.
  virtual bool HandleMsg(TKemoMsg msg) = 0;
  // Never called by the program; it keeps the table's second slot.
  virtual void Reserved() = 0;
};

}  // namespace blankor
