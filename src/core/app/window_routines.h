// Placing and activating top-level windows, including windows of the
// program that hosts this one.
#pragma once

#include <vector>

#include <QPoint>

class QWidget;
class QWindow;

namespace blankor::core {

// The cursor position in screen coordinates; false without a screen.
bool GetMousePos(QPoint& point);

// The owner keeps a window above it; answers the previous owner.
QWindow* SetOwnerWindow(QWindow* window, QWindow* owner);
QWindow* GetOwnerWindow(QWindow* window);

// Activates `window` by briefly making the foreground window its owner, so
// that it comes to the front while another window holds the focus.
void BringWindowToFront(QWindow* window);

// The application's main form, or null when none is set (or it is gone).
QWidget* GetMainForm();
void SetMainForm(QWidget* form);

// The forms the application owns besides its documents windows, kept
// between uses without an owner window: the end of a host frees them. A
// form leaves the list when it goes. In the order they were given.
void OwnByApplication(QWidget* form);
std::vector<QWidget*> ApplicationOwnedForms();

}  // namespace blankor::core
