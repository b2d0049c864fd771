// An edit control as components see it that must not know its class: the
// word-completion box drives the memo and the page view's text editor
// through it.
#pragma once

#include <cstdint>
#include <functional>

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <blankor/interface.h>

class QObject;
class QWidget;

namespace blankor::core {

using TEditNotifyEvent = std::function<void(QObject* sender)>;
// A handler that zeroes the key keeps it from the editor.
using TEditKeyEvent =
    std::function<void(QObject* sender, int& key, QChar& keyChar, Qt::KeyboardModifiers shift)>;
using TEditMouseEvent = std::function<void(QObject* sender, Qt::MouseButton button,
                                           Qt::KeyboardModifiers shift, float X, float Y)>;
using TEditMouseMoveEvent =
    std::function<void(QObject* sender, Qt::KeyboardModifiers shift, float X, float Y)>;

// Positions count a line break as two characters and texts separate their
// lines by CR LF, whatever the editor keeps inside.
class IFMXEditControl : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{D9E60780-6729-4F0F-BA56-558C25608A0D}");

  virtual float GetEditHeight() = 0;
  virtual bool GetEditModified() = 0;
  virtual QWidget* GetEditParent() = 0;
  virtual QPointF GetEditPosition() = 0;
  virtual int32_t GetEditSelLength() = 0;
  virtual int32_t GetEditSelStart() = 0;
  virtual QString GetEditSelText() = 0;
  virtual QString GetEditText() = 0;
  virtual float GetEditWidth() = 0;
  virtual TEditNotifyEvent GetOnEditChange() = 0;
  virtual TEditNotifyEvent GetOnEditChangeTracking() = 0;
  virtual TEditNotifyEvent GetOnEditEnter() = 0;
  virtual TEditNotifyEvent GetOnEditExit() = 0;
  virtual TEditKeyEvent GetOnEditKeyDown() = 0;
  virtual TEditKeyEvent GetOnEditKeyUp() = 0;
  virtual TEditMouseEvent GetOnEditMouseDown() = 0;
  virtual TEditMouseMoveEvent GetOnEditMouseMove() = 0;
  virtual TEditMouseEvent GetOnEditMouseUp() = 0;

  virtual void SetEditHeight(float value) = 0;
  virtual void SetEditModified(bool value) = 0;
  virtual void SetEditParent(QWidget* value) = 0;
  virtual void SetEditPosition(QPointF value) = 0;
  virtual void SetEditSelLength(int32_t value) = 0;
  virtual void SetEditSelStart(int32_t value) = 0;
  virtual void SetEditSelText(const QString& value) = 0;
  virtual void SetEditText(const QString& value) = 0;
  virtual void SetEditWidth(float value) = 0;
  virtual void SetOnEditChange(TEditNotifyEvent value) = 0;
  virtual void SetOnEditChangeTracking(TEditNotifyEvent value) = 0;
  virtual void SetOnEditEnter(TEditNotifyEvent value) = 0;
  virtual void SetOnEditExit(TEditNotifyEvent value) = 0;
  virtual void SetOnEditKeyDown(TEditKeyEvent value) = 0;
  virtual void SetOnEditKeyUp(TEditKeyEvent value) = 0;
  virtual void SetOnEditMouseDown(TEditMouseEvent value) = 0;
  virtual void SetOnEditMouseMove(TEditMouseMoveEvent value) = 0;
  virtual void SetOnEditMouseUp(TEditMouseEvent value) = 0;

  // In the window's coordinates.
  virtual QRectF EditAbsoluteRect() = 0;
  virtual QTransform EditAbsoluteMatrix() = 0;
  // The editor's own key handling for the key, its OnEditKeyDown included.
  virtual void EditKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift) = 0;
  virtual bool GetParentedVisible() = 0;
};

// Text positions between the editor's inside (one character a line break)
// and the interface (two).
int32_t CrLfPosition(const QString& plain, int32_t position);
int32_t PlainPosition(const QString& plain, int32_t crLfPosition);
QString ToCrLf(const QString& plain);
QString FromCrLf(const QString& text);

}  // namespace blankor::core
