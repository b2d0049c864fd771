// A grip that resizes its parent while the user drags it, never below a
// minimum size.
#pragma once

#include <QPoint>
#include <QWidget>

namespace blankor::core {

// Its minimum sizes are properties, so that a style sheet rule of its style
// lookup ("SizeGripstyle") may set them.
class TControlSizeGrip : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
  Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)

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
