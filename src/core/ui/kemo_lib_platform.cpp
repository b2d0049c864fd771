#include "core/ui/kemo_lib_platform.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QEvent>

#include "core/app/reported_call.h"

namespace blankor::core {
namespace {

std::unique_ptr<TKemoLibPlatform>& PlatformObject() {
  static std::unique_ptr<TKemoLibPlatform> platform;
  return platform;
}

}  // namespace

TKemoLibPlatform::TKemoLibPlatform() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
}

TKemoLibPlatform::~TKemoLibPlatform() {
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

void TKemoLibPlatform::AddMsgClient(IMsgClient* client) {
  FMsgClientList.emplace_back(client);
}

void TKemoLibPlatform::RemoveMsgClient(IMsgClient* client) {
  const auto found = std::find(FMsgClientList.begin(), FMsgClientList.end(), IntfPtr(client));
  if (found != FMsgClientList.end())
    FMsgClientList.erase(found);
}

bool TKemoLibPlatform::HandleMessage(const TKemoMsg& msg) {
  // A client may register or drop clients while it handles the message.
  const std::vector<IntfPtr<IMsgClient>> clients = FMsgClientList;
  for (auto client = clients.rbegin(); client != clients.rend(); ++client) {
    bool consumed = false;
    // The clients come from form modules; their failure must not unwind
    // through Qt's event delivery, so it is shown and the message goes on.
    ReportedCall([&] { consumed = (*client)->HandleMsg(msg); });
    if (consumed)
      return true;
  }
  return false;
}

bool TKemoLibPlatform::eventFilter(QObject* receiver, QEvent* event) {
  if (FMsgClientList.empty())
    return false;
  return HandleMessage(MsgFromEvent(receiver, *event));
}

TKemoLibPlatform* InstallMsgClientPlatform() {
  std::unique_ptr<TKemoLibPlatform>& platform = PlatformObject();
  if (!platform)
    platform = std::make_unique<TKemoLibPlatform>();
  return platform.get();
}

void ShutDownMsgClientPlatform() {
  PlatformObject().reset();
}

}  // namespace blankor::core
