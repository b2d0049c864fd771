#include "core/app/first_paint.h"

#include <utility>
#include <vector>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/app/guarded_connect.h"

namespace blankor::core {
namespace {

const QString kWatchName = QStringLiteral("FirstPaintWatch");

// One per window, owned by it. The paint reaches the screen in the turn of
// the message loop that delivers the paint event, so the actions wait for
// the next one.
class TFirstPaintWatch : public QObject {
 public:
  explicit TFirstPaintWatch(QWidget& window) : QObject(&window) {
    setObjectName(kWatchName);
    window.installEventFilter(this);
  }

  void Add(std::function<void()> action) {
    FActions.push_back(std::move(action));
    if (FPainted && FActions.size() == 1)
      RunInNextTurn();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint || event->type() == QEvent::Hide) {
      FPainted = true;
      watched->removeEventFilter(this);
      RunInNextTurn();
    }
    return false;
  }

 private:
  void RunInNextTurn() {
    core::GuardedSingleShot(0, this, [this] { RunAll(); });
  }

  void RunAll() {
    // An action may close the window, and this watch goes with it.
    const QPointer<TFirstPaintWatch> self(this);
    std::vector<std::function<void()>> actions = std::exchange(FActions, {});
    for (std::function<void()>& action : actions) {
      action();
      if (!self)
        return;
    }
  }

  std::vector<std::function<void()>> FActions;
  bool FPainted = false;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> action) {
  auto* watch = window.findChild<TFirstPaintWatch*>(kWatchName, Qt::FindDirectChildrenOnly);
  if (watch == nullptr)
    watch = new TFirstPaintWatch(window);
  watch->Add(std::move(action));
}

}  // namespace blankor::core
