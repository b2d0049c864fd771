/*
 * Shows the hint of the control under the mouse in one label shared by all controls. The event
 * filter notes the entered control in FControl and starts a single-shot timer, whose timeout
 * places and shows the label. Leaving, hiding or destroying that control stops the timer and hides
 * the label.
 */
#include "print/frame/balloon_hint.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "core/app/guarded_connect.h"

namespace blankor::print {

namespace {

constexpr int kBalloonWidth = 300;
// Below the pointer, clear of its arrow.
constexpr QPoint kBelowPointer(4, 20);

}  // namespace

TBalloonHint::TBalloonHint(QObject* Parent)
    : QObject(Parent), FBalloon(std::make_unique<QLabel>(nullptr, Qt::ToolTip)) {
  FPause.setSingleShot(true);
  FPause.setInterval(kHintPauseMs);
  core::GuardedConnect(&FPause, &QTimer::timeout, this, [this] { ShowPending(); });
  FBalloon->setObjectName(QStringLiteral("BalloonHint1"));
  FBalloon->setWordWrap(true);
  FBalloon->setFixedWidth(kBalloonWidth);
  FBalloon->setStyleSheet(
      QStringLiteral("QLabel { background: #FFFFE1; color: black; border: 1px solid #767676;"
                     " border-radius: 6px; padding: 6px; }"));
}

// Defined here because the header only declares QLabel, and unique_ptr needs the whole type to
// delete it.
TBalloonHint::~TBalloonHint() = default;

// Adding a control again replaces its hint.
void TBalloonHint::Add(QWidget* Control, const QString& Hint) {
  FHints.insert(Control, Hint);
  Control->installEventFilter(this);
  // A control gone takes its hint with it.
  core::GuardedConnect(Control, &QObject::destroyed, this, [this, Control] {
    FHints.remove(Control);
    // The QPointer may already be cleared when destroyed is emitted, so a null one counts as this
    // control.
    if (FControl.isNull() || FControl.data() == Control)
      HideBalloon();
  });
}

bool TBalloonHint::eventFilter(QObject* Watched, QEvent* Event) {
  auto* control = static_cast<QWidget*>(Watched);
  switch (Event->type()) {
    case QEvent::Enter:
      // Must come before FControl is set, because it clears FControl.
      HideBalloon();
      FControl = control;
      FPause.start();
      break;
    case QEvent::Leave:
    case QEvent::Hide:
      // A Leave or Hide from another control must not take down the current one's balloon.
      if (FControl == control)
        HideBalloon();
      break;
    default:
      break;
  }
  return QObject::eventFilter(Watched, Event);
}

void TBalloonHint::ShowPending() {
  // The control may have gone or been hidden during the pause.
  if (FControl == nullptr || !FControl->isVisible())
    return;
  FBalloon->setText(FHints.value(FControl));
  // The size has to fit the new text before the position is worked out from it.
  FBalloon->adjustSize();
  QPoint at = QCursor::pos() + kBelowPointer;
  // Kept on the control's screen.
  if (const QScreen* screen = FControl->screen()) {
    const QRect area = screen->availableGeometry();
    at.setX(qBound(area.left(), at.x(), area.right() - FBalloon->width()));
    // A balloon that would pass the bottom goes above the pointer: with the pointer at y 1000, a
    // height of 60 and the bottom at 1039, it moves from 1020 to 936.
    if (at.y() + FBalloon->height() > area.bottom())
      at.setY(QCursor::pos().y() - FBalloon->height() - 4);
  }
  FBalloon->move(at);
  FBalloon->show();
}

void TBalloonHint::HideBalloon() {
  FPause.stop();
  FControl = nullptr;
  FBalloon->hide();
}

}  // namespace blankor::print
