// The plain-text memo with the edit-control interface and a blinking caret
// of its own in the colour of its text. No mark-up is read.
#pragma once

#include <memory>

#include <QPlainTextEdit>
#include <QTimer>

#include "core/ui/fmx_edit_control.h"

namespace blankor::core {

// The interface is not counted: the memo lives as long as its parent.
class THTMLMemo : public QPlainTextEdit, public IFMXEditControl {
 public:
  explicit THTMLMemo(QWidget* owner = nullptr);

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  // Releasing never deletes the memo, so whoever holds the interface must drop the pointer before
  // the memo is destroyed.
  int32_t _AddRef() noexcept override { return -1; }
  int32_t _Release() noexcept override { return -1; }

  float GetEditHeight() override { return static_cast<float>(height()); }
  bool GetEditModified() override { return FModified; }
  QWidget* GetEditParent() override { return parentWidget(); }
  // Relative to the parent widget, unlike EditAbsoluteRect, which is relative to the window.
  QPointF GetEditPosition() override { return pos(); }
  int32_t GetEditSelLength() override;
  int32_t GetEditSelStart() override;
  QString GetEditSelText() override;
  // Converted so that offsets from GetEditSelStart fit into this text.
  QString GetEditText() override { return ToCrLf(toPlainText()); }
  float GetEditWidth() override { return static_cast<float>(width()); }
  // The getters return a copy of the handler. To add to one, read it, wrap it in a new function
  // and set that; the setters replace, and an empty function switches the event off.
  TEditNotifyEvent GetOnEditChange() override { return FOnEditChange; }
  TEditNotifyEvent GetOnEditChangeTracking() override { return FOnEditChangeTracking; }
  TEditNotifyEvent GetOnEditEnter() override { return FOnEditEnter; }
  TEditNotifyEvent GetOnEditExit() override { return FOnEditExit; }
  TEditKeyEvent GetOnEditKeyDown() override { return FOnEditKeyDown; }
  TEditKeyEvent GetOnEditKeyUp() override { return FOnEditKeyUp; }
  TEditMouseEvent GetOnEditMouseDown() override { return FOnEditMouseDown; }
  TEditMouseMoveEvent GetOnEditMouseMove() override { return FOnEditMouseMove; }
  TEditMouseEvent GetOnEditMouseUp() override { return FOnEditMouseUp; }

  // qRound takes the nearest whole pixel: 20.6 becomes 21. The other dimension stays.
  void SetEditHeight(float value) override { resize(width(), qRound(value)); }
  void SetEditModified(bool value) override { FModified = value; }
  // QWidget::setParent hides the widget, so it has to be shown again after a change of parent.
  void SetEditParent(QWidget* value) override { setParent(value); }
  void SetEditPosition(QPointF value) override { move(value.toPoint()); }
  void SetEditSelLength(int32_t value) override;
  // Drops the selection; SetEditSelLength counts from the start it finds, so the start has to be
  // set first.
  void SetEditSelStart(int32_t value) override;
  void SetEditSelText(const QString& value) override;
  // Replaces the whole document: the undo history is lost and textChanged sets the modified flag,
  // so a caller that wants a loaded text to count as unmodified clears the flag afterwards.
  void SetEditText(const QString& value) override { setPlainText(FromCrLf(value)); }
  void SetEditWidth(float value) override { resize(qRound(value), height()); }
  void SetOnEditChange(TEditNotifyEvent value) override { FOnEditChange = std::move(value); }
  void SetOnEditChangeTracking(TEditNotifyEvent value) override {
    FOnEditChangeTracking = std::move(value);
  }
  void SetOnEditEnter(TEditNotifyEvent value) override { FOnEditEnter = std::move(value); }
  void SetOnEditExit(TEditNotifyEvent value) override { FOnEditExit = std::move(value); }
  void SetOnEditKeyDown(TEditKeyEvent value) override { FOnEditKeyDown = std::move(value); }
  void SetOnEditKeyUp(TEditKeyEvent value) override { FOnEditKeyUp = std::move(value); }
  void SetOnEditMouseDown(TEditMouseEvent value) override { FOnEditMouseDown = std::move(value); }
  void SetOnEditMouseMove(TEditMouseMoveEvent value) override {
    FOnEditMouseMove = std::move(value);
  }
  void SetOnEditMouseUp(TEditMouseEvent value) override { FOnEditMouseUp = std::move(value); }

  QRectF EditAbsoluteRect() override;
  QTransform EditAbsoluteMatrix() override;
  void EditKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift) override;
  // True only when the ancestors are visible as well.
  bool GetParentedVisible() override { return isVisible(); }

  // Shows the caret at once and creates the timer only if there is none, so repeated calls do not
  // add another.
  void ShowCaretProc();
  void HideCaret();
  void OnCaretTimerTimer();
  // Flips with each blink, whereas CaretBlinking tells steadily whether the timer exists.
  bool CaretVisible() const { return FCaretVisible; }
  bool CaretBlinking() const { return FCaretTimer != nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The key as the handler left it for the memo; null when it zeroed the key.
  std::unique_ptr<QKeyEvent> KeyAfterHandler(const TEditKeyEvent& handler, const QKeyEvent& event);
  void RaiseMouse(const TEditMouseEvent& handler, QMouseEvent* event);
  void ChangeProc();
  // The one place that changes FCaretVisible, so that it and the cursor width agree.
  void SetCaretShown(bool shown);

  // Exists only while the caret blinks.
  std::unique_ptr<QTimer> FCaretTimer;
  bool FCaretVisible = false;
  // Only SetEditModified can clear it.
  bool FModified = false;
  // ChangeProc calls this one and then FOnEditChangeTracking for the same change.
  TEditNotifyEvent FOnEditChange;
  TEditNotifyEvent FOnEditChangeTracking;
  TEditNotifyEvent FOnEditEnter;
  TEditNotifyEvent FOnEditExit;
  TEditKeyEvent FOnEditKeyDown;
  TEditKeyEvent FOnEditKeyUp;
  TEditMouseEvent FOnEditMouseDown;
  TEditMouseMoveEvent FOnEditMouseMove;
  TEditMouseEvent FOnEditMouseUp;
};

}  // namespace blankor::core
