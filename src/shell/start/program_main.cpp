#include "shell/start/program_main.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWindow>

#include "core/app/core_library.h"
#include "core/app/window_routines.h"
#include "core/files/folder_utils.h"
#include "core/ui/core_controls.h"
#include "formdef/drawing/selected_font.h"
#include "platform/message_box.h"
#include "platform/ui/qt_message_box_presenter.h"
#include "shell/documents_windows.h"
#include "shell/start/calculation_start.h"
#include "shell/start/shell_start_up.h"
#include "shell/start/single_instance.h"
#include "shell/start/start_window.h"
#include "shell/viewer/viewer_state.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

Q_LOGGING_CATEGORY(lcStart, "blankor.start")

QStringList FileArguments() {
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  return arguments;
}

// The seam's window, or the start's own while the main window is missing.
class TStartWindows {
 public:
  QWidget* Create() {
    if (DocumentsWindows().CreateStartWindow) {
      FWindow = DocumentsWindows().CreateStartWindow();
    } else {
      FFallback = new TStartWindow;
      FWindow = FFallback;
    }
    return FWindow;
  }

  void OpenFiles(const QStringList& fileNames) {
    qCInfo(lcStart).noquote() << "Pliki do otwarcia:" << fileNames.join(u", "_s);
    if (DocumentsWindows().OpenFiles)
      DocumentsWindows().OpenFiles(fileNames);
    else if (FFallback)
      FFallback->OpenFiles(fileNames);
  }

  void BringToFront() {
    if (FWindow && FWindow->windowHandle())
      core::BringWindowToFront(FWindow->windowHandle());
  }

 private:
  QPointer<QWidget> FWindow;
  QPointer<TStartWindow> FFallback;
};

// A later start only hands its file names over.
int Run(QApplication& app) {
  TStartWindows windows;
  TSingleInstance instance;
  const bool first = instance.Acquire([&windows](const QStringList& fileNames) {
    windows.BringToFront();
    if (!fileNames.isEmpty())
      windows.OpenFiles(fileNames);
  });
  if (!first) {
    TSingleInstance::HandOver(FileArguments());
    return 0;
  }
  QWidget* start = windows.Create();
  start->hide();
  if (const QStringList fileNames = FileArguments(); !fileNames.isEmpty())
    windows.OpenFiles(fileNames);
  SetApplicationStarted(true);
  const int code = app.exec();
  SetApplicationStarted(false);
  return code;
}

}  // namespace

int ProgramMain(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringView(kApplicationTitle).toString());
  QApplication::setApplicationDisplayName(QStringView(kApplicationTitle).toString());
  // Every documents window is equal; the last one's going ends the program.
  QApplication::setQuitOnLastWindowClosed(false);

  core::StartCoreLibrary();
  core::StartCoreControls();
  platform::QtMessageBoxPresenter presenter;
  platform::SetMessageBoxPresenter(&presenter);
  formdef::InstallFontSubstitutions();
  StartCalculation(core::GetProgramDir());
  StartShell();

  const int code = Run(app);

  ShutDownShell();
  ShutDownCalculation();
  core::ShutDownCoreControls();
  core::ShutDownCoreLibrary();
  platform::SetMessageBoxPresenter(nullptr);
  return code;
}

}  // namespace blankor::shell
