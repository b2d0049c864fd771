#include "shell/start/program_main.h"

#include <memory>

#include <QApplication>
#include <QSessionManager>
#include <QWidget>

#include "core/app/core_library.h"
#include "core/app/guarded_connect.h"
#include "core/app/reported_call.h"
#include "core/files/folder_utils.h"
#include "core/ui/core_controls.h"
#include "core/ui/kemo_lib_application.h"
#include "formdef/engine/form_definition_model.h"
#include "platform/message_box.h"
#include "platform/ui/qt_message_box_presenter.h"
#include "print/printers/pdf_mail.h"
#include "shell/documents_windows.h"
#include "shell/start/calculation_start.h"
#include "shell/start/closing_signals.h"
#include "shell/start/deferred_bar_icons.h"
#include "shell/start/font_configuration_warm_up.h"
#include "shell/start/polish_user_interface.h"
#include "shell/start/program_arguments.h"
#include "shell/start/shell_start_up.h"
#include "shell/start/single_instance.h"
#include "shell/start/start_windows.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/form_specification_file.h"
#include "shell/viewer/viewer_state.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// The parameters without the program's name.
QStringList ProgramArguments() {
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  return arguments;
}

// The desktop's session ends as a close of every window does: a window
// that keeps its documents (the save question cancelled, a save that
// failed) stops the end. Without leave to ask, nothing can be asked.
void AskWindowsAtSessionEnd(QSessionManager& manager) {
  if (!manager.allowsInteraction())
    return;
  bool mayEnd = false;
  try {
    mayEnd = EveryDocumentsFormMayClose();
  } catch (...) {
    core::ReportCurrentException();
  }
  manager.release();
  if (!mayEnd)
    manager.cancel();
}

// A later start only hands its file names over.
int Run(QApplication& app) {
  TStartWindows windows;
  TSingleInstance instance;
  const bool first = instance.Acquire([&windows](const TOpenFilesMessage& message) {
    windows.BringToFront();
    if (!message.FileNames.isEmpty())
      windows.OpenFiles(message.FileNames);
  });
  if (!first) {
    TSingleInstance::HandOver(FileNamesAmong(ProgramArguments()));
    return 0;
  }
  // The first instance: the mail programs have taken the PDF files of the
  // last run by now.
  print::DeleteMailedPdfsOfEarlierRuns();
  SetProgramParams(ProgramArguments());
  QWidget* start = windows.Create();
  start->hide();
  if (const QStringList fileNames = FileNamesAmong(ProgramParams()); !fileNames.isEmpty())
    windows.OpenFiles(fileNames);
  core::GuardedConnect(&app, &QGuiApplication::commitDataRequest, &app, &AskWindowsAtSessionEnd);
  const TClosingSignals closingSignals(&CloseEveryDocumentsForm);
  SetApplicationStarted(true);
  const int code = app.exec();
  SetApplicationStarted(false);
  return code;
}

// What the program body keeps between its start-up and its shut-down.
struct TProgramBody {
  std::unique_ptr<TPolishUserInterface> Polish;
  platform::QtMessageBoxPresenter Presenter;
};

TProgramBody& Body() {
  static TProgramBody body;
  return body;
}

}  // namespace

void NameTheApplication() {
  // The name only: a display name of its own would be appended by the
  // windowing system to every caption ("Informacja — Blankor32Pro"), while
  // each window and box carries exactly its own caption.
  QApplication::setApplicationName(QStringView(kApplicationTitle).toString());
}

void StartProgramBody() {
  NameTheApplication();
  // Every documents window is equal; the last one's going ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  Body().Polish = std::make_unique<TPolishUserInterface>();
  core::StartCoreLibrary();
  core::StartCoreControls();
  platform::SetMessageBoxPresenter(&Body().Presenter);
  // The print module's definitions and drawing; it maps the fonts too. An
  // outside program may have started it already through a print export.
  if (!formdef::FormDefinitionModelStarted())
    formdef::StartFormDefinitionModel();
  StartCalculation(core::GetProgramDir());
  StartShell();
}

void ShutDownProgramBody() {
  ShutDownShell();
  ShutDownCalculation();
  formdef::ShutDownFormDefinitionModel();
  core::ShutDownCoreControls();
  core::ShutDownCoreLibrary();
  platform::SetMessageBoxPresenter(nullptr);
  Body().Polish.reset();
}

int ProgramMain(int argc, char** argv) {
  // Read while the application connects to the display.
  TFontConfigurationWarmUp fonts;
  core::TKemoLibApplication app(argc, argv);
  // The program's own application; a calling program keeps its style.
  QApplication::setStyle(new TDeferredBarIconsStyle);
  StartProgramBody();
  fonts.Wait();
  const int code = Run(app);
  ShutDownProgramBody();
  return code;
}

}  // namespace blankor::shell
