/*
 * Flattens a Qt event into one plain message record: the event type, the cursor position, and for
 * input events the timestamp, the modifiers and a key or mouse button value.
 */
#include "core/ui/msg_client.h"

#include <QCursor>
#include <QEvent>
#include <QInputEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace blankor::core {

TKemoMsg MsgFromEvent(QObject* receiver, const QEvent& event) {
  TKemoMsg msg;
  msg.hwnd = receiver;
  msg.message = static_cast<uint32_t>(event.type());
  // Taken when this runs, not from the event itself.
  const QPoint cursor = QCursor::pos();
  msg.ptX = cursor.x();
  msg.ptY = cursor.y();
  if (const auto* input = dynamic_cast<const QInputEvent*>(&event)) {
    msg.time = static_cast<uint32_t>(input->timestamp());
    msg.lParam = static_cast<intptr_t>(input->modifiers().toInt());
  }
  // wParam depends on the kind; a wheel event, being neither, leaves it untouched.
  if (const auto* key = dynamic_cast<const QKeyEvent*>(&event))
    msg.wParam = static_cast<uintptr_t>(key->key());
  else if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event))
    msg.wParam = static_cast<uintptr_t>(mouse->buttons().toInt());
  return msg;
}

}  // namespace blankor::core
