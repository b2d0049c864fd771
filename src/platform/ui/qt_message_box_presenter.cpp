#include "platform/ui/qt_message_box_presenter.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace blankor::platform {
namespace {

QMessageBox::Icon IconOf(int32_t flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButton StandardButtonOf(int32_t buttonId) {
  switch (buttonId) {
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    case IDNO:
      return QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

// The Polish captions of the buttons, as the users know them from Windows.
QString PolishCaption(int32_t buttonId) {
  switch (buttonId) {
    case IDCANCEL:
      return QStringLiteral("Anuluj");
    case IDABORT:
      return QStringLiteral("Przerwij");
    case IDRETRY:
      return QStringLiteral("Ponów próbę");
    case IDIGNORE:
      return QStringLiteral("Ignoruj");
    case IDYES:
      return QStringLiteral("Tak");
    case IDNO:
      return QStringLiteral("Nie");
    default:
      return QStringLiteral("OK");
  }
}

// A box with no button to answer Esc ignores Esc and the close button, as
// Windows does; Qt would take the Abort button for it.
class TWithoutEscape : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int32_t QtMessageBoxPresenter::Show(const QString& text, const QString& caption, int32_t flags) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return 0;
  const QPointer<QWidget> owner = QApplication::activeWindow();
  QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, owner);
  QHash<QAbstractButton*, int32_t> answers;
  const QList<int32_t> buttons = MessageBoxButtons(flags);
  for (int32_t id : buttons) {
    QPushButton* button = box.addButton(StandardButtonOf(id));
    button->setText(PolishCaption(id));
    answers.insert(button, id);
    if (id == MessageBoxDefaultButton(flags))
      box.setDefaultButton(button);
  }
  // Closing the box answers Cancel where there is one, else No, otherwise the
  // only button.
  TWithoutEscape withoutEscape;
  if (buttons.contains(IDCANCEL))
    box.setEscapeButton(box.button(QMessageBox::Cancel));
  else if (buttons.contains(IDNO))
    box.setEscapeButton(box.button(QMessageBox::No));
  else if (buttons.size() == 1)
    box.setEscapeButton(box.buttons().first());
  else
    box.installEventFilter(&withoutEscape);
  box.exec();
  // The keyboard goes back to the window the box stood over at once, as on
  // Windows, also where no window manager hands it back: a key or a popup
  // that the caller opens next belongs to that window.
  if (owner && owner->isVisible()) {
    QApplication::setActiveWindow(owner);
    owner->activateWindow();
  }
  return answers.value(box.clickedButton(), buttons.contains(IDCANCEL) ? IDCANCEL : 0);
}

}  // namespace blankor::platform
