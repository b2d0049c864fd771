// The anchor of the program's cold start: a bare Qt main window of the same
// size, which says when it is shown, as the program's start window does.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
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
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
