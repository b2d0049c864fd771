// What the shell's start and its commands need of the documents windows.
// Every documents window is equal: the program has no main window and ends
// when the last of them goes. The viewer fills the seam when it is linked
// in; until then the start shows a window of its own.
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

// True from just before the message loop runs.
bool ApplicationStarted();
void SetApplicationStarted(bool Value);

// Called by a documents window as it is destroyed: with none left after a
// start, the program ends.
void DocumentsWindowDestroyed(int windowsLeft);

// The seam's calls that do nothing while the seam is empty.
void RefreshAllErrorBoxes(bool alwaysUpdateHeight);
void OpenAllErrorBoxes(bool visible);
// True without windows to ask.
bool DocumentsWindowsCloseQuery();

}  // namespace blankor::shell
