/*
 * Reads the cursor position, raises windows by changing their transient parents, and keeps weak
 * pointers to the main and owned forms, so that a form deleted elsewhere reads as null.
 */
#include "core/app/window_routines.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace blankor::core {
namespace {

QPointer<QWidget> mainForm;
std::vector<QPointer<QWidget>> ownedForms;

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
  // Read before the swap below, because the last step has to put this owner back, a null one
  // included.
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

void OwnByApplication(QWidget* form) {
  // Entries of deleted forms go at each addition, so that dead pointers do not pile up.
  std::erase_if(ownedForms, [](const QPointer<QWidget>& owned) { return owned.isNull(); });
  ownedForms.emplace_back(form);
}

std::vector<QWidget*> ApplicationOwnedForms() {
  std::vector<QWidget*> forms;
  // Forms deleted since the last addition are still listed, as null pointers, and are passed over.
  for (const QPointer<QWidget>& owned : ownedForms)
    if (owned)
      forms.push_back(owned);
  return forms;
}

}  // namespace blankor::core
