#include "shell/main/main_window_start.h"

#include <QPointer>

#include "platform/string_list.h"
#include "shell/documents_windows.h"
#include "shell/main/blankor_form.h"
#include "shell/viewer/documents_forms_list.h"

namespace blankor::shell {
namespace {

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
    return StartWindow();
  };
  seams.OpenFiles = [](const QStringList& fileNames) {
    platform::TStringList files;
    files.SetStrictDelimiter(true);
    for (const QString& name : fileNames)
      files.Add(name);
    if (TDocumentsForm* window = WindowForFiles())
      window->QueueFileNamesToLoad(files.CommaText());
  };
}

TBlankorForm* StartMainWindow() {
  return StartWindow();
}

}  // namespace blankor::shell
