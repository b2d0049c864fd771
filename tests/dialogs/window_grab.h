// The dialogs as the user sees them: shown, grabbed into GRAB_DIR for a look,
// and every caption checked to fit its control.
#pragma once

#include <functional>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace blankor::dialogs::testing_support {

// Runs `act` on the window of type W once it is shown modally.
template <class W>
void OnModal(std::function<void(W&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* window = dynamic_cast<W*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(*window);
    }
  });
  poll->start();
}

inline void GrabAndCheckCaptions(QWidget& window, const QString& name) {
  window.show();
  QApplication::processEvents();
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  EXPECT_TRUE(window.grab().save(QStringLiteral(GRAB_DIR "/") + name + QStringLiteral(".png")));
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
      continue;
    for (const QString& line : label->text().split(u'\n'))
      EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
          << name.toStdString() << ": " << line.toStdString();
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty())
      continue;
    EXPECT_LE(button->sizeHint().width(), button->width())
        << name.toStdString() << ": " << button->text().toStdString();
  }
}

}  // namespace blankor::dialogs::testing_support
