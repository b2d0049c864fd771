// The focus overlay of an open field editor: it fills the field, takes the
// keyboard focus and the mouse, draws the focus frame while the editor has
// the focus, shows a faint hint text that scrolls when it is too long, and
// opens the context menu one short delay after it was asked for.
#pragma once

#include <functional>
#include <memory>

#include <QGraphicsObject>
#include <QMenu>
#include <QPointer>
#include <QString>

class QTimer;
class QVariantAnimation;

namespace blankor::docview {

class TMainLayout : public QGraphicsObject {
 public:
  explicit TMainLayout(QGraphicsItem* parent);
  ~TMainLayout() override;

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  float FontSize() const { return FFontSize; }
  void SetFontSize(float Value);
  const QString& Text() const { return FText; }
  void SetText(const QString& Value);
  float TextX() const { return FTextX; }
  void SetTextX(float Value);
  bool Animating() const;

  // Opens the menu 100 ms later: at the mouse when it is inside the
  // overlay, else at the overlay's centre.
  void ShowContextMenuDeferred();
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
  // The editor has gone: hidden and cut off from it at once, freed once the
  // event it may be handling is over.
  void Release();

  // Whether the owning editor has the focus (the frame is drawn then).
  std::function<bool()> IsEditorFocused;
  std::function<void()> OnContextMenu;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)> OnMouseDown;
  std::function<void(Qt::KeyboardModifiers, QPointF)> OnMouseMove;
  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)> OnMouseUp;
  // Key is a Qt key code; clearing Key and KeyChar consumes the key.
  std::function<void(int& Key, QChar& KeyChar, Qt::KeyboardModifiers)> OnKeyDown;
  std::function<void()> OnEnter;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void StartAnimation();
  void StopAnimation();
  float TextWidth() const;
  void PopupContextMenu();

  std::unique_ptr<QVariantAnimation> FFloatAnim;
  float FFontSize = 9;
  QString FText;
  float FTextX = 0;
  std::unique_ptr<QTimer> FTimerCM;
  QPointer<QMenu> FPopupMenu;
};

}  // namespace blankor::docview
