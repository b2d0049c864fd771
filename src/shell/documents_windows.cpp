/*
 * Keeps one process-wide set of window callbacks and forwards calls to it, testing first, because
 * calling an empty std::function throws.
 */
#include "shell/documents_windows.h"

namespace blankor::shell {

TDocumentsWindows& DocumentsWindows() {
  // Built on first use; callers change this one object through the reference.
  static TDocumentsWindows windows;
  return windows;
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
