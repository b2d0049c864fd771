// A grip that resizes its parent while the user drags it, never below a
// minimum size.
#pragma once

#include <QPoint>
#include <QWidget>

namespace blankor::core {

class TControlSizeGrip : public QWidget {
 public:
  explicit TControlSizeGrip(QWidget* parent = nullptr);

  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int minWidth) { FMinWidth = minWidth; }
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int minHeight) { FMinHeight = minHeight; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool IsMouseDown = false;
  // The last pointer position on the screen.
  QPoint MP;
  int FMinHeight = 0;
  int FMinWidth = 0;
};

}  // namespace blankor::core
