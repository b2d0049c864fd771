// The documents window the start shows while the program's main window is
// not linked in: it says so and lists the files it was asked to open. It
// is a documents window like any other: its closing ends the program.
#pragma once

#include <QMainWindow>

class QListWidget;

namespace blankor::shell {

class TStartWindow : public QMainWindow {
 public:
  TStartWindow();
  ~TStartWindow() override;

  void OpenFiles(const QStringList& fileNames);
  QListWidget* FilesList() const { return FFiles; }

 private:
  QListWidget* FFiles;
};

}  // namespace blankor::shell
