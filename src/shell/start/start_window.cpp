/*
 * Builds a small window with a notice and a list of file names, shows itself from a timer, and
 * when destroyed ends the program unless documents windows remain.
 */
#include "shell/start/start_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/window_routines.h"
#include "shell/start/shell_start_up.h"
#include "shell/viewer/documents_forms_list.h"
#include "shell/viewer/viewer_state.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {

TStartWindow::TStartWindow() : FFiles(new QListWidget) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringView(kApplicationTitle).toString());
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  auto* notice =
      new QLabel(u"Okno programu Blankor32Pro nie jest jeszcze dostępne w tej wersji."_s);
  notice->setWordWrap(true);
  layout->addWidget(notice);
  layout->addWidget(new QLabel(u"Pliki do otwarcia:"_s));
  layout->addWidget(FFiles);
  setCentralWidget(body);
  resize(480, 320);
  // Shown by its first timer tick, once the message loop runs.
  core::GuardedSingleShot(1, this, [this] { show(); });
}

TStartWindow::~TStartWindow() {
  // WA_DeleteOnClose makes closing the window run this destructor. A documents list that does not
  // exist counts as an empty one, and the main form is cleared before quitting because this window
  // is already on its way out.
  if (ApplicationStarted() && (!DocumentsFormsList() || DocumentsFormsList()->Count() == 0)) {
    core::SetMainForm(nullptr);
    QCoreApplication::quit();
  }
}

void TStartWindow::OpenFiles(const QStringList& fileNames) {
  FFiles->addItems(fileNames);
}

}  // namespace blankor::shell
