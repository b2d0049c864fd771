// The message record that message clients are offered for one event.
#pragma once

#include <blankor/msg_client.h>

class QEvent;
class QObject;

namespace blankor::core {

TKemoMsg MsgFromEvent(QObject* receiver, const QEvent& event);

}  // namespace blankor::core
