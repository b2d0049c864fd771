// The file-save dialog of the windows that write files: its settings as
// the windows set them, run through one process-wide seam so that tests
// answer it by script and nothing blocks a test.
#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace blankor::core {

class TSaveDialog {
 public:
  QString Title;
  QString Filter;
  // Without a dot; appended to a name typed without an extension.
  QString DefaultExt;
  QString FileName;
  bool OverwritePrompt = true;

  // True when a name was chosen; it is then in FileName.
  bool Execute(QWidget* Owner);

  // Null puts the platform's file dialog back.
  using TRunner = std::function<bool(TSaveDialog& Dialog, QWidget* Owner)>;
  static void SetRunner(TRunner Runner);
};

}  // namespace blankor::core
