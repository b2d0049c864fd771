#include "shell/main/main_window_start.h"

#include <QDateTime>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>

#include "shell/documents_windows.h"
#include "shell/main/blankor_form.h"
#include "shell/document_files.h"
#include "shell/viewer/documents_forms_list.h"

namespace blankor::shell {
namespace {

Q_LOGGING_CATEGORY(lcMainWindow, "blankor.start.window")

// Notes the moment the start window is first shown, for slow starts.
class TFirstShowLog : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      qCInfo(lcMainWindow).noquote()
          << "Okno pokazane:" << QDateTime::currentMSecsSinceEpoch() << "ms";
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }
};

// Cleared by itself when the window goes.
QPointer<TBlankorForm>& StartWindow() {
  static QPointer<TBlankorForm> window;
  return window;
}

TDocumentsForm* MakeBlankorForm() {
  return new TBlankorForm;
}

// The window last activated, else the start window, else a new one.
TDocumentsForm* WindowForFiles() {
  if (TDocumentsForm* current = CurrentDocumentsForm())
    return current;
  if (StartWindow())
    return StartWindow();
  return GetDocumentsForm();
}

}  // namespace

void InstallMainWindow() {
  SetMainWindowClass(&MakeBlankorForm);
  TDocumentsWindows& seams = DocumentsWindows();
  seams.CreateStartWindow = []() -> QWidget* {
    // Its own start timer initialises and shows it.
    StartWindow() = static_cast<TBlankorForm*>(TDocumentsForm::NewWindow(&MakeBlankorForm, true));
    if (StartWindow())
      StartWindow()->installEventFilter(new TFirstShowLog(StartWindow()));
    return StartWindow();
  };
  seams.OpenFiles = [](const QStringList& fileNames) {
    if (TDocumentsForm* window = WindowForFiles())
      window->QueueFileNamesToLoad(FileNamesText(fileNames));
  };
}

TBlankorForm* StartMainWindow() {
  return StartWindow();
}

}  // namespace blankor::shell
