// The message record offered to message clients and the interface through
// which objects of form modules see the program's messages first.
#pragma once

#include <cstdint>

#include <blankor/interface.h>

class QEvent;
class QObject;

namespace blankor::core {

// One event as a message: the receiver stands for the window handle and the
// event type for the message; key events carry the key in wParam, mouse
// events their buttons; both carry the keyboard modifiers in lParam.
struct TKemoMsg {
  QObject* hwnd = nullptr;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;
  int32_t ptX = 0;
  int32_t ptY = 0;
};

TKemoMsg MsgFromEvent(QObject* receiver, const QEvent& event);

class IMsgClient : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{54EBD277-415D-41F7-A138-FA232B211F42}");

  // True when the client consumed the message.
  virtual bool HandleMsg(TKemoMsg msg) = 0;
  // Never called by the program; kept so that the table has its two slots.
  virtual void Reserved() = 0;
};

}  // namespace blankor::core
