// A borderless panel that draws a dotted grey frame while the focused
// widget lies inside it.
#pragma once

#include <QFrame>

namespace blankor::core {

class TKemoAppEvents;

class TKemoLIBFocusPanel : public QFrame {
 public:
  explicit TKemoLIBFocusPanel(QWidget* owner = nullptr);

  bool FrameShown() const;

 protected:
  virtual void ActiveControlChange();
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* FShape = nullptr;
  TKemoAppEvents* AppEvents = nullptr;
};

}  // namespace blankor::core
