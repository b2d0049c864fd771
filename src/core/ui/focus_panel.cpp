/*
 * Shows a dotted frame over the panel while the keyboard focus is on one of its descendants.
 * TKemoAppEvents reports a change of the active control, ActiveControlChange looks for the focused
 * widget in the panel's tree, and resizeEvent keeps the frame as large as the panel.
 */
#include "core/ui/focus_panel.h"

#include <QApplication>
#include <QPainter>
#include <QPen>

#include "core/app/app_events.h"

namespace blankor::core {
namespace {

// The frame lies over the panel's children and lets the mouse through.
class TFocusFrame : public QWidget {
 public:
  explicit TFocusFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // An outline drawn by drawRect reaches one pixel past the given size; in a width of 100 the
    // right edge has to fall on column 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

TKemoLIBFocusPanel::TKemoLIBFocusPanel(QWidget* owner) : QFrame(owner) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  FShape = new TFocusFrame(this);
  FShape->hide();
  AppEvents = new TKemoAppEvents(this);
  AppEvents->SetActive(true);
  AppEvents->OnActiveControlChange = [this](TKemoAppEvents*) { ActiveControlChange(); };
}

bool TKemoLIBFocusPanel::FrameShown() const {
  // Answers for the frame alone, even while the panel itself is hidden.
  return FShape->isVisibleTo(this);
}

void TKemoLIBFocusPanel::ActiveControlChange() {
  QWidget* focused = QApplication::focusWidget();
  const bool inside = focused != nullptr && isAncestorOf(focused);
  FShape->setVisible(inside);
  if (inside)
    FShape->raise();
}

void TKemoLIBFocusPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FShape->setGeometry(rect());
}

}  // namespace blankor::core
