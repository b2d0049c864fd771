#include "platform/ui/qt_message_box_presenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace blankor::platform {
namespace {

// Presses Esc in the box that opens, then the button with `caption`
// when the box is still open.
void EscThenClick(const QString& caption) {
  QTimer::singleShot(0, [caption] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &esc);
    if (!box->isVisible())
      return;
    for (QAbstractButton* button : box->buttons())
      if (button->text() == caption)
        button->click();
  });
}

TEST(QtMessageBoxPresenter, EscAnswersOnlyWhereWindowsLetsIt) {
  QtMessageBoxPresenter presenter;
  EscThenClick(QStringLiteral("Tak"));
  EXPECT_EQ(presenter.Show(QStringLiteral("Zapisać zmiany?"), QStringLiteral("Pytanie"),
                           MB_YESNO | MB_ICONQUESTION),
            IDYES)
      << "Esc must not answer No";
  EscThenClick(QStringLiteral("Tak"));
  EXPECT_EQ(presenter.Show(QStringLiteral("Zapisać zmiany?"), QStringLiteral("Pytanie"),
                           MB_YESNOCANCEL | MB_ICONQUESTION),
            IDCANCEL);
}

}  // namespace
}  // namespace blankor::platform
