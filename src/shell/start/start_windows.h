// The window the start makes: the main window through the documents
// windows' seam, or the start's own while that is missing; the files
// handed to it and the bringing forward when a later start asks.
#pragma once

#include <QPointer>
#include <QStringList>

class QWidget;

namespace blankor::shell {

class TStartWindow;

class TStartWindows {
 public:
  QWidget* Create();
  void OpenFiles(const QStringList& fileNames);
  // Also out of a minimised state: the user is to see it.
  void BringToFront();

 private:
  QPointer<QWidget> FWindow;
  QPointer<TStartWindow> FFallback;
};

}  // namespace blankor::shell
