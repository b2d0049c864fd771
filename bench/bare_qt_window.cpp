// The anchors of the program's cold start: a bare Qt main window of the same
// size, which says when it is shown, as the program's start window does.
// With "--caption" it also holds one line of text, so that, as in any window
// with a caption, its showing starts the font database.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTextStream>

namespace {

class TBareWindow : public QMainWindow {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Show)
      QTextStream(stderr) << "Okno pokazane: " << QDateTime::currentMSecsSinceEpoch() << " ms"
                          << Qt::endl;
    return QMainWindow::event(event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBareWindow window;
  if (QCoreApplication::arguments().contains(QStringLiteral("--caption")))
    window.setCentralWidget(new QLabel(QStringLiteral("Plik / formularz")));
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
