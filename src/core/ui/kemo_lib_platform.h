// Lets registered message clients see every event of the application before
// the widgets do; the application-wide event filter stands for the platform
// object whose message step the original took over.
#pragma once

#include <vector>

#include <QObject>

#include <blankor/intf_ptr.h>

#include "core/ui/msg_client.h"

namespace blankor::core {

class TKemoLibPlatform : public QObject {
 public:
  TKemoLibPlatform();
  ~TKemoLibPlatform() override;

  // The same client twice gives two entries; removal takes the first one.
  void AddMsgClient(IMsgClient* client);
  void RemoveMsgClient(IMsgClient* client);

  // Offers the message to the clients from the last registered to the first;
  // true when one of them consumed it.
  bool HandleMessage(const TKemoMsg& msg);

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  std::vector<IntfPtr<IMsgClient>> FMsgClientList;
};

// The one platform object, installed as the application's filter on first use.
TKemoLibPlatform* InstallMsgClientPlatform();
void ShutDownMsgClientPlatform();

}  // namespace blankor::core
