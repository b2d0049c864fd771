/*
 * Leaves the checking of typed text to QSpinBox and adds a warning when a number above the maximum
 * is refused.
 */
#include "print/frame/copies_edit.h"

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

TCopiesEdit::TCopiesEdit(QWidget* Parent) : QSpinBox(Parent) {}

QValidator::State TCopiesEdit::validate(QString& Text, int& Position) const {
  const QValidator::State state = QSpinBox::validate(Text, Position);
  bool isNumber = false;
  const int typed = Text.trimmed().toInt(&isNumber);
  // With a maximum of 99, typing 100 is told. Refused text that is no number, or too big for an
  // int, gets no message.
  if (state == QValidator::Invalid && isNumber && typed > maximum()) {
    // Told once the key is done with, not from inside the edit's own check.
    const QString told = u"Liczba egzemplarzy może wynosić od %1 do %2, a wpisano %3."_s.arg(
        QString::number(minimum()), QString::number(maximum()), QString::number(typed));
    // The message is captured by value, as validate has returned by the time the box opens.
    core::GuardedSingleShot(0, this, [told] {
      core::MessageBoxByIcon(told, platform::MB_OK | platform::MB_ICONWARNING);
    });
  }
  return state;
}

}  // namespace blankor::print
