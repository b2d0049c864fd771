/*
 * Each override turns dots into the locale's decimal comma before the base spin box sees the text,
 * so checking, converting and repairing agree on what was typed.
 */
#include "print/printers/millimetre_edit.h"

namespace blankor::print {

TMillimetreEdit::TMillimetreEdit(QWidget* Parent) : QDoubleSpinBox(Parent) {
  setLocale(MillimetreLocale());
}

QLocale TMillimetreEdit::MillimetreLocale() {
  QLocale locale(QLocale::Polish, QLocale::Poland);
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

void TMillimetreEdit::TakeDotAsComma(QString& Text) const {
  Text.replace(u'.', locale().decimalPoint());
}

QValidator::State TMillimetreEdit::validate(QString& Text, int& Position) const {
  // One character replaces one, so Position still points to the same place.
  TakeDotAsComma(Text);
  return QDoubleSpinBox::validate(Text, Position);
}

double TMillimetreEdit::valueFromText(const QString& Text) const {
  QString text = Text;
  TakeDotAsComma(text);
  return QDoubleSpinBox::valueFromText(text);
}

void TMillimetreEdit::fixup(QString& Text) const {
  TakeDotAsComma(Text);
  QDoubleSpinBox::fixup(Text);
}

}  // namespace blankor::print
