// What the shell's start and its commands need of the documents windows,
// filled by the program's start over the viewer windows. Every documents
// window is equal: the program has no main window and ends when the last of
// them goes (viewer_state.h).
#pragma once

#include <functional>

#include <QStringList>

class QWidget;

namespace blankor::shell {

struct TDocumentsWindows {
  // Creates the start window without showing it; its own start timer
  // initialises and shows it.
  std::function<QWidget*()> CreateStartWindow;
  // File names a later start of the program handed over, to open here.
  std::function<void(const QStringList& fileNames)> OpenFiles;
  // Every open window refills its error box (and opens it).
  std::function<void(bool alwaysUpdateHeight)> RefreshAllErrorBoxes;
  std::function<void(bool visible)> OpenAllErrorBoxes;
  // Every window agrees to close (its documents saved or given up).
  std::function<bool()> CloseQuery;
};

TDocumentsWindows& DocumentsWindows();

// The seam's calls that do nothing while the seam is empty.
void RefreshAllErrorBoxes(bool alwaysUpdateHeight);
void OpenAllErrorBoxes(bool visible);
// True without windows to ask.
bool DocumentsWindowsCloseQuery();

}  // namespace blankor::shell
