/*
 * Makes the start's window through the documents windows' hook, or its own when no hook is set,
 * then passes on file names and raises that window. The guarded pointers turn null once a window
 * is deleted, so later calls skip it.
 */
#include "shell/start/start_windows.h"

#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>

#include "core/app/window_routines.h"
#include "shell/documents_windows.h"
#include "shell/start/start_window.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// Off unless asked for (QT_LOGGING_RULES="blankor.start.info=true").
Q_LOGGING_CATEGORY(lcStart, "blankor.start", QtWarningMsg)

}  // namespace

QWidget* TStartWindows::Create() {
  if (DocumentsWindows().CreateStartWindow) {
    FWindow = DocumentsWindows().CreateStartWindow();
  } else {
    FFallback = new TStartWindow;
    FWindow = FFallback;
  }
  return FWindow;
}

void TStartWindows::OpenFiles(const QStringList& fileNames) {
  qCInfo(lcStart).noquote() << "Pliki do otwarcia:" << fileNames.join(u", "_s);
  if (DocumentsWindows().OpenFiles)
    DocumentsWindows().OpenFiles(fileNames);
  else if (FFallback)
    FFallback->OpenFiles(fileNames);
}

void TStartWindows::BringToFront() {
  if (!FWindow)
    return;
  // Only the minimised bit is cleared, so a maximised window comes back maximised.
  if (FWindow->isMinimized())
    FWindow->setWindowState(FWindow->windowState() & ~Qt::WindowMinimized);
  if (FWindow->windowHandle())
    core::BringWindowToFront(FWindow->windowHandle());
}

}  // namespace blankor::shell
