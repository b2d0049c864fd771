#include "core/app/app_events.h"

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "core/app/message_boxes.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"

namespace blankor::core {
namespace {

// Lives from the first member's creation to the last one's destruction and
// holds the application's focus signals and its event filter meanwhile.
class TAppEventsList : public QObject {
 public:
  TAppEventsList() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
      connect(app, &QApplication::focusChanged, this, [this] { ActiveControlChangeProc(); });
      connect(app, &QGuiApplication::focusWindowChanged, this, [this] { ActiveFormChangeProc(); });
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
      const auto handler = member->OnActiveControlChange;
      if (!Called([&] { handler(member); }))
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
      if (!Called([&] { handler(message, handled); }) || handled)
        break;
    }
    return handled;
  }

 private:
  // The handler runs from a copy, since it may replace or destroy its own
  // member. Its exception ends the walk, as it left the original's dispatch,
  // and is shown as the application shows errors: unwinding into Qt's event
  // loop would end the program.
  template <class Call>
  static bool Called(Call&& call) {
    try {
      call();
      return true;
    } catch (const platform::Exception& error) {
      MessageBoxByIcon(error.Message(), platform::MB_ICONERROR);
    } catch (const std::exception& error) {
      MessageBoxByIcon(QString::fromLocal8Bit(error.what()), platform::MB_ICONERROR);
    }
    return false;
  }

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
