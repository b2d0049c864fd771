#include "platform/ui/qt_message_box_presenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace blankor::platform {
namespace {

// Presses Esc in the box that opens, then, when the box is still open, the
// button with `caption`, else its first button.
void EscThenClick(const QString& caption) {
  QTimer::singleShot(0, [caption] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &esc);
    if (!box->isVisible())
      return;
    QAbstractButton* chosen = box->buttons().first();
    for (QAbstractButton* button : box->buttons())
      if (button->text() == caption)
        chosen = button;
    chosen->click();
  });
}

// Esc answers Cancel, else No, else the only button; a box with none of
// them (Abort, Retry, Ignore) keeps it open for a button.
TEST(QtMessageBoxPresenter, EscAnswersCancelElseNoElseTheOnlyButton) {
  const struct {
    int32_t flags;
    int32_t answer;
  } cases[] = {
      {MB_YESNO | MB_ICONQUESTION, IDNO},
      {MB_YESNO | MB_DEFBUTTON1 | MB_ICONWARNING, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
      {MB_OKCANCEL, IDCANCEL},
      {MB_OK | MB_ICONINFORMATION, IDOK},
      {MB_ABORTRETRYIGNORE, IDRETRY},
  };
  QtMessageBoxPresenter presenter;
  for (const auto& c : cases) {
    EscThenClick(QStringLiteral("Ponów próbę"));
    EXPECT_EQ(presenter.Show(QStringLiteral("Brak programu!"), QStringLiteral("UWAGA!"), c.flags),
              c.answer)
        << c.flags;
  }
}

}  // namespace
}  // namespace blankor::platform
