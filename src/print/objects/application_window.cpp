#include "print/objects/application_window.h"

#include <QCoreApplication>
#include <QWindow>

namespace blankor::print {
namespace {

uintptr_t gHandle = 0;
QWindow* gOwnWindow = nullptr;

// Before the platform goes, so that the window is freed while it can be.
void FreeOwnWindow() {
  delete gOwnWindow;
  gOwnWindow = nullptr;
}

}  // namespace

uintptr_t ApplicationWindowHandle() {
  return gHandle;
}

void SetApplicationWindowHandle(uintptr_t Value) {
  gHandle = Value;
}

uintptr_t CreateOwnApplicationWindow() {
  if (gOwnWindow == nullptr) {
    gOwnWindow = new QWindow;
    qAddPostRoutine(FreeOwnWindow);
  }
  gHandle = static_cast<uintptr_t>(gOwnWindow->winId());
  return gHandle;
}

}  // namespace blankor::print
