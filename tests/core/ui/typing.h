// Types text the way a Polish keyboard delivers it: a letter typed with AltGr
// arrives as a key event carrying the letter, with the AltGr modifier.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace blankor::core {

inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    const bool polish = c.unicode() > 0x7F;
    const Qt::KeyboardModifiers modifiers =
        polish ? Qt::KeyboardModifiers(Qt::GroupSwitchModifier) : Qt::NoModifier;
    const int key = polish ? int(Qt::Key_unknown) : int(c.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace blankor::core
