/*
 * Links the documents window to the program's start. InstallMainWindow starts the shared timer,
 * registers the window maker and fills the function slots of DocumentsWindows(); the slots do
 * their work later, when they are called. CreateStartWindow keeps its window in StartWindow(), a
 * guarded pointer that reads as null once the window is destroyed. OpenFiles queues names in one
 * window, while the error box and closing slots walk the list of windows through EveryWindow.
 */
#include "shell/main/main_window_start.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>

#include "core/app/first_paint.h"
#include "dialogs/adder_form.h"
#include "shell/app_params/application_params_form.h"
#include "shell/document_files.h"
#include "shell/documents_windows.h"
#include "shell/main/blankor_form.h"
#include "shell/viewer/documents_forms_list.h"

namespace blankor::shell {
namespace {

// Off unless asked for (QT_LOGGING_RULES="blankor.start.window.info=true").
Q_LOGGING_CATEGORY(lcMainWindow, "blankor.start.window", QtWarningMsg)

// Runs from the program's first step.
QElapsedTimer& SinceStart() {
  // One timer for the whole program: elapsed() has no meaning until InstallMainWindow has called
  // start() on it.
  static QElapsedTimer timer;
  return timer;
}

// Notes how long the start window took to show and to paint, for slow
// starts.
class TFirstShowLog : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      qCInfo(lcMainWindow).noquote() << "Okno pokazane po" << SinceStart().elapsed() << "ms";
      // Later shows of the same window are not logged. The object is still inside its own method
      // here, so it is deleted from the event loop.
      watched->removeEventFilter(this);
      deleteLater();
    }
    // False lets the window handle the event as usual.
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

// Stops at the first window for which each gives false: if the second of three refuses to close,
// the third is not asked. A null or empty list gives true.
template <class TEach>
bool EveryWindow(TEach each) {
  TDocumentsFormsList* windows = DocumentsFormsList();
  for (int32_t i = 0; windows != nullptr && i < windows->Count(); ++i)
    if (!each(*windows->GetItems(i)))
      return false;
  return true;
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
  InstallMainWindow(&MakeBlankorForm);
}

void InstallMainWindow(std::function<TDocumentsForm*()> make) {
  SinceStart().start();
  SetMainWindowClass(make);
  dialogs::InstallAdderWindow();
  InstallApplicationParamsForm();
  TDocumentsWindows& seams = DocumentsWindows();
  // The slot outlives this call, so make is captured by value. The static_cast checks nothing:
  // make must give a TBlankorForm or a class derived from it.
  seams.CreateStartWindow = [make]() -> QWidget* {
    // Its own start timer initialises and shows it.
    StartWindow() = static_cast<TBlankorForm*>(TDocumentsForm::NewWindow(make, true));
    if (StartWindow()) {
      // The window is the log's parent, so the log is freed with it even if it was never shown.
      StartWindow()->installEventFilter(new TFirstShowLog(StartWindow()));
      core::AfterFirstPaint(*StartWindow(), [] {
        qCInfo(lcMainWindow).noquote() << "Okno narysowane po" << SinceStart().elapsed() << "ms";
      });
    }
    return StartWindow();
  };
  seams.OpenFiles = [](const QStringList& fileNames) {
    if (TDocumentsForm* window = WindowForFiles())
      window->QueueFileNamesToLoad(FileNamesText(fileNames));
  };
  seams.RefreshAllErrorBoxes = [](bool alwaysUpdateHeight) {
    EveryWindow([=](TDocumentsForm& window) {
      window.WypelnijOknoBledow(alwaysUpdateHeight);
      return true;
    });
  };
  seams.OpenAllErrorBoxes = [](bool visible) {
    EveryWindow([=](TDocumentsForm& window) {
      window.OpenErrorBox(visible);
      return true;
    });
  };
  seams.CloseQuery = [] {
    return EveryWindow([](TDocumentsForm& window) { return window.CloseQuery(); });
  };
}

TBlankorForm* StartMainWindow() {
  return StartWindow();
}

}  // namespace blankor::shell
