// The dialogs as the user sees them: shown, grabbed into GRAB_DIR for a look,
// and every caption checked to fit its control.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QWidget>

namespace blankor::dialogs::testing_support {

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
