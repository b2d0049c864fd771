// The Blankor32Pro executable. The program's window is not built yet: it
// starts the libraries, tells the user so and ends.
#include <QApplication>

#include "core/app/core_library.h"
#include "core/app/message_boxes.h"
#include "core/ui/core_controls.h"
#include "platform/ui/qt_message_box_presenter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Blankor32Pro"));
  QApplication::setApplicationDisplayName(QStringLiteral("Blankor32Pro"));

  blankor::core::StartCoreLibrary();
  blankor::core::StartCoreControls();
  blankor::platform::QtMessageBoxPresenter presenter;
  blankor::platform::SetMessageBoxPresenter(&presenter);

  blankor::core::InfoBox(
      QStringLiteral("Okno programu Blankor32Pro nie jest jeszcze dostępne w tej wersji."));

  blankor::core::ShutDownCoreControls();
  blankor::core::ShutDownCoreLibrary();
  blankor::platform::SetMessageBoxPresenter(nullptr);
  return 0;
}
