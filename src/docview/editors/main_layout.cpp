/*
 * Covers its parent graphics item with a see-through layer: a frame while the owner reports focus,
 * and a faint line of text that slides sideways when it does not fit. Mouse, key and focus events
 * are handed to optional callbacks, which are tested for being set before each call. The setters
 * store what paint reads and ask for a repaint. The menu delay and the scrolling run on timers, so
 * Release empties the callbacks and drops both before it asks for the delete.
 */
#include "docview/editors/main_layout.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include "core/app/guarded_connect.h"
#include "docview/view/field_rectangle.h"

namespace blankor::docview {
namespace {

constexpr int kContextMenuDelayMs = 100;
constexpr int kHintScrollDelayMs = 2000;
constexpr qreal kHintOpacity = 0.2;
// How far past its end the hint scrolls, and how many units it scrolls a second.
constexpr float kHintOverscroll = 100;
constexpr float kHintSpeed = 100;

QFont HintFont(float size) {
  QFont font(QStringLiteral("Arial"));
  // Qt wants a point size above zero, so 0 or less falls back to 9; the text editor passes 0 when
  // it has no text shape.
  font.setPointSizeF(size > 0 ? size : 9);
  return font;
}

}  // namespace

TMainLayout::TMainLayout(QGraphicsItem* parent) : QGraphicsObject(parent) {
  setFlag(ItemIsFocusable);
  setFlag(ItemClipsChildrenToShape);
  setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
  setAcceptHoverEvents(true);
}

TMainLayout::~TMainLayout() = default;

QRectF TMainLayout::boundingRect() const {
  return parentItem() != nullptr ? parentItem()->boundingRect() : QRectF();
}

void TMainLayout::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!IsEditorFocused || !IsEditorFocused())
    return;
  // Half the pen's width of 3 goes in on each side, so the stroke stays within the bounds: a 100
  // by 20 field gets a 97 by 17 rectangle.
  const QRectF frame = boundingRect().adjusted(1.5, 1.5, -1.5, -1.5);
  painter->save();
  painter->setBrush(Qt::NoBrush);
  // The frame stops at the field's texts, whose tops it would cover.
  painter->save();
  if (const auto* field = dynamic_cast<const TFieldRectangle*>(parentItem()))
    painter->setClipPath(field->AreaOutsideTexts(), Qt::IntersectClip);
  painter->setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 3, Qt::SolidLine));
  painter->drawRect(frame);
  // Dark dots over a solid white line keep the frame visible on light and dark fields alike.
  painter->setPen(QPen(QColor(0, 0, 0, 0x80), 3, Qt::DotLine));
  painter->drawRect(frame);
  // Drops the clip before the hint is drawn, which may run across the whole field.
  painter->restore();
  if (!FText.isEmpty()) {
    // Multiplying keeps an opacity already set on the painter: 0.5 becomes 0.1.
    painter->setOpacity(painter->opacity() * kHintOpacity);
    painter->setPen(QColor(0, 0, 0));
    painter->setFont(HintFont(FFontSize));
    QRectF line = boundingRect();
    line.setLeft(line.left() + FTextX);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FText);
  }
  painter->restore();
}

void TMainLayout::Release() {
  setVisible(false);
  IsEditorFocused = nullptr;
  OnContextMenu = nullptr;
  OnClick = nullptr;
  OnDblClick = nullptr;
  OnMouseDown = nullptr;
  OnMouseMove = nullptr;
  OnMouseUp = nullptr;
  OnKeyDown = nullptr;
  OnEnter = nullptr;
  FTimerCM.reset();
  StopAnimation();
  deleteLater();
}

// Does not measure the text again, so set the size before the text: SetText decides whether to
// scroll from the current size.
void TMainLayout::SetFontSize(float Value) {
  FFontSize = Value;
  update();
}

void TMainLayout::SetText(const QString& Value) {
  FText = Value;
  StartAnimation();
  update();
}

void TMainLayout::SetTextX(float Value) {
  FTextX = Value;
  update();
}

bool TMainLayout::Animating() const {
  // False during the two-second pauses at either end, although the scrolling goes on.
  return FFloatAnim && FFloatAnim->state() == QAbstractAnimation::Running;
}

float TMainLayout::TextWidth() const {
  return static_cast<float>(QFontMetricsF(HintFont(FFontSize)).horizontalAdvance(FText));
}

void TMainLayout::StartAnimation() {
  const float width = static_cast<float>(boundingRect().width());
  const float textWidth = TextWidth();
  // A text exactly as wide as the item still scrolls.
  if (FText.isEmpty() || width > textWidth) {
    StopAnimation();
    return;
  }
  if (!FFloatAnim) {
    FFloatAnim = std::make_unique<QVariantAnimation>();
    FFloatAnim->setEasingCurve(QEasingCurve::Linear);
    FFloatAnim->setLoopCount(1);
    core::GuardedConnect(FFloatAnim.get(), &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) { SetTextX(value.toFloat()); });
    // Back and forth: at each end the way is turned round.
    core::GuardedConnect(FFloatAnim.get(), &QAbstractAnimation::finished, this, [this] {
      // Swapping start and end makes the next run go the other way.
      const QVariant start = FFloatAnim->startValue();
      FFloatAnim->setStartValue(FFloatAnim->endValue());
      FFloatAnim->setEndValue(start);
      core::GuardedSingleShot(kHintScrollDelayMs, this, [this] {
        // StopAnimation may have dropped the animation during the pause.
        if (FFloatAnim)
          FFloatAnim->start();
      });
    });
  }
  FFloatAnim->stop();
  FFloatAnim->setStartValue(FTextX);
  // With a width of 200 and a text of 260 the offset ends at -160, and the way of 160 units takes
  // 1600 ms.
  FFloatAnim->setEndValue(width - textWidth - kHintOverscroll);
  FFloatAnim->setDuration(
      static_cast<int>((textWidth - width + kHintOverscroll) / kHintSpeed * 1000));
  core::GuardedSingleShot(kHintScrollDelayMs, this, [this] {
    if (FFloatAnim)
      FFloatAnim->start();
  });
}

void TMainLayout::StopAnimation() {
  FFloatAnim.reset();
  SetTextX(0);
}

void TMainLayout::ShowContextMenuDeferred() {
  // A second request within the delay restarts the same timer, so one menu opens.
  if (!FTimerCM) {
    FTimerCM = std::make_unique<QTimer>();
    FTimerCM->setSingleShot(true);
    FTimerCM->setInterval(kContextMenuDelayMs);
    core::GuardedConnect(FTimerCM.get(), &QTimer::timeout, this, [this] {
      // The timer is still sending this signal, so it is freed later; releasing it also lets the
      // next request build a new one.
      FTimerCM.release()->deleteLater();
      PopupContextMenu();
    });
  }
  FTimerCM->start();
}

void TMainLayout::PopupContextMenu() {
  if (OnContextMenu)
    OnContextMenu();
  if (FPopupMenu == nullptr || scene() == nullptr || scene()->views().isEmpty())
    return;
  const QGraphicsView* view = scene()->views().first();
  const QPoint mouse = QCursor::pos();
  const QPointF inScene = view->mapToScene(view->mapFromGlobal(mouse));
  const QPoint at =
      contains(mapFromScene(inScene))
          ? mouse
          : view->viewport()->mapToGlobal(view->mapFromScene(mapToScene(boundingRect().center())));
  FPopupMenu->popup(at);
}

void TMainLayout::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (OnMouseDown)
    OnMouseDown(event->button(), event->modifiers(), event->pos());
  // Accepting the press makes this item the mouse grabber, so the moves and the release come here
  // too.
  event->accept();
}

void TMainLayout::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (OnMouseMove)
    OnMouseMove(event->modifiers(), event->pos());
}

void TMainLayout::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (OnMouseUp)
    OnMouseUp(event->button(), event->modifiers(), event->pos());
  // A press dragged out of the item and released there is no click.
  if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos()) && OnClick)
    OnClick();
}

void TMainLayout::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
  if (OnDblClick)
    OnDblClick();
  event->accept();
}

void TMainLayout::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
  ShowContextMenuDeferred();
  event->accept();
}

void TMainLayout::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  QChar keyChar = event->text().isEmpty() ? QChar() : event->text().front();
  if (OnKeyDown)
    OnKeyDown(key, keyChar, event->modifiers());
  // The handler works on copies, so putting another key in them has no effect here; only clearing
  // both keeps the key from the parent.
  if (key == 0 && keyChar.isNull())
    event->accept();
  else
    event->ignore();
}

void TMainLayout::focusInEvent(QFocusEvent*) {
  if (OnEnter)
    OnEnter();
  update();
}

void TMainLayout::focusOutEvent(QFocusEvent*) {
  update();
}

}  // namespace blankor::docview
