#include "shell/documents_windows.h"

#include <QCoreApplication>

#include "core/app/window_routines.h"

namespace blankor::shell {
namespace {

bool gApplicationStarted = false;

}  // namespace

TDocumentsWindows& DocumentsWindows() {
  static TDocumentsWindows windows;
  return windows;
}

bool ApplicationStarted() {
  return gApplicationStarted;
}

void SetApplicationStarted(bool Value) {
  gApplicationStarted = Value;
}

void DocumentsWindowDestroyed(int windowsLeft) {
  if (!gApplicationStarted || windowsLeft > 0)
    return;
  core::SetMainForm(nullptr);
  QCoreApplication::quit();
}

void RefreshAllErrorBoxes(bool alwaysUpdateHeight) {
  if (DocumentsWindows().RefreshAllErrorBoxes)
    DocumentsWindows().RefreshAllErrorBoxes(alwaysUpdateHeight);
}

void OpenAllErrorBoxes(bool visible) {
  if (DocumentsWindows().OpenAllErrorBoxes)
    DocumentsWindows().OpenAllErrorBoxes(visible);
}

bool DocumentsWindowsCloseQuery() {
  return !DocumentsWindows().CloseQuery || DocumentsWindows().CloseQuery();
}

}  // namespace blankor::shell
