#include "core/app/app_events.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "core/app/guarded_connect.h"
#include "core/app/reported_call.h"

namespace blankor::core {
namespace {

// Lives from the first member's creation to the last one's destruction and
// holds the application's focus signals and its event filter meanwhile.
class TAppEventsList : public QObject {
 public:
  TAppEventsList() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
      core::GuardedConnect(app, &QApplication::focusChanged, this,
                           [this] { ActiveControlChangeProc(); });
      core::GuardedConnect(app, &QGuiApplication::focusWindowChanged, this,
                           [this] { ActiveFormChangeProc(); });
    }
    if (QCoreApplication::instance() != nullptr)
      QCoreApplication::instance()->installEventFilter(this);
  }
  ~TAppEventsList() override {
    if (QCoreApplication::instance() != nullptr)
      QCoreApplication::instance()->removeEventFilter(this);
  }

  void Add(TKemoAppEvents* member) { members_.push_back(member); }
  void Remove(TKemoAppEvents* member) { std::erase(members_, member); }
  bool Empty() const { return members_.empty(); }

  void ActiveControlChangeProc() {
    for (const QPointer<TKemoAppEvents>& member : Snapshot()) {
      if (!member || !member->Active() || !member->OnActiveControlChange)
        continue;
      // A copy, since the handler may replace or destroy its own member; its
      // exception ends the walk, as it left the original's dispatch.
      const auto handler = member->OnActiveControlChange;
      if (!ReportedCall([&] { handler(member); }))
        return;
    }
  }
  void ActiveFormChangeProc() { ActiveControlChangeProc(); }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    TAppMessage message{receiver, event};
    bool handled = false;
    for (const QPointer<TKemoAppEvents>& member : Snapshot()) {
      if (!member || !member->Active() || !member->OnMessage)
        continue;
      const auto handler = member->OnMessage;
      if (!ReportedCall([&] { handler(message, handled); }) || handled)
        break;
    }
    return handled;
  }

 private:
  // A handler may create or destroy members: walk a copy that notices
  // members destroyed meanwhile.
  std::vector<QPointer<TKemoAppEvents>> Snapshot() const {
    return {members_.begin(), members_.end()};
  }

  std::vector<TKemoAppEvents*> members_;
};

std::unique_ptr<TAppEventsList> appEventsList;

}  // namespace

TKemoAppEvents::TKemoAppEvents(QObject* owner) : QObject(owner) {
  if (!appEventsList)
    appEventsList = std::make_unique<TAppEventsList>();
  appEventsList->Add(this);
}

TKemoAppEvents::~TKemoAppEvents() {
  active_ = false;
  appEventsList->Remove(this);
  if (appEventsList->Empty())
    appEventsList.reset();
}

bool TKemoAppEvents::ApplicationHooked() {
  return appEventsList != nullptr;
}

}  // namespace blankor::core
