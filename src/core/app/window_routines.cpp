#include "core/app/window_routines.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace blankor::core {
namespace {

QPointer<QWidget> mainForm;

}  // namespace

bool GetMousePos(QPoint& point) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return false;
  point = QCursor::pos();
  return true;
}

QWindow* SetOwnerWindow(QWindow* window, QWindow* owner) {
  QWindow* previous = window->transientParent();
  window->setTransientParent(owner);
  return previous;
}

QWindow* GetOwnerWindow(QWindow* window) {
  return window->transientParent();
}

void BringWindowToFront(QWindow* window) {
  QWindow* foreground = QGuiApplication::focusWindow();
  if (window == foreground)
    return;
  QWindow* owner = GetOwnerWindow(window);
  if (foreground != nullptr) {
    SetOwnerWindow(window, foreground);
    foreground->requestActivate();
  }
  window->raise();
  window->requestActivate();
  SetOwnerWindow(window, owner);
}

QWidget* GetMainForm() {
  return mainForm;
}

void SetMainForm(QWidget* form) {
  mainForm = form;
}

}  // namespace blankor::core
