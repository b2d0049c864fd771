// Typing as a keyboard does, letters of any alphabet included (AltGr
// letters reach a widget as their text): one press and release a character.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace blankor::docview::testing_support {

inline int KeyOf(QChar c) {
  if (c.unicode() < 0x80 && c.isLetterOrNumber())
    return c.toUpper().unicode();
  if (c == u' ')
    return Qt::Key_Space;
  return c.unicode() < 0x80 ? int(c.unicode()) : int(Qt::Key_unknown);
}

inline void Type(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, KeyOf(c), Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, KeyOf(c), Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

}  // namespace blankor::docview::testing_support
