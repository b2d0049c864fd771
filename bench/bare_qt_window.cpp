// The anchors of the program's cold start: a bare Qt main window of the same
// size and place as the program's first window (most of the screen, in its
// centre), which says when it is shown and when its first paint is done, as the
// program's start window does. With "--caption" it also holds one line of
// text, so that, as in any window with a caption, its showing starts the
// font database.
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

void Say(const char* what) {
  QTextStream(stderr) << what << ": " << QDateTime::currentMSecsSinceEpoch() << " ms" << Qt::endl;
}

class TBareWindow : public QMainWindow {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Show)
      Say("Okno pokazane");
    // The paint reaches the screen in the turn of the loop that delivers it.
    if (event->type() == QEvent::Paint && !FPainted) {
      FPainted = true;
      QTimer::singleShot(0, this, [] { Say("Okno narysowane"); });
    }
    return QMainWindow::event(event);
  }

 private:
  bool FPainted = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TBareWindow window;
  if (QCoreApplication::arguments().contains(QStringLiteral("--caption")))
    window.setCentralWidget(new QLabel(QStringLiteral("Plik / formularz")));
  // As the program places a window that has no stored placement.
  constexpr double kShareOfScreen = 0.85;
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  window.resize((available.size().toSizeF() * kShareOfScreen).toSize());
  window.move(available.center() - window.rect().center());
  window.show();
  return app.exec();
}
