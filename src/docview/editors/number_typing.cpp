/*
 * Decides whether a number editor can go on showing a number: one test covers a whole loaded text,
 * one a single key, and the last function swaps a typed point for the field's decimal character.
 * None of them keeps state.
 */
#include "docview/editors/number_typing.h"

namespace blankor::docview {

namespace {

bool IsAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

bool TextNeedsTextMode(QStringView text) {
  for (const QChar c : text) {
    if (c == u'*' || c == u'+' || c == u'/' || c == u':')
      return true;
    if (IsAsciiLetter(c) && c != u'x' && c != u'X')
      return true;
  }
  return false;
}

bool KeyNeedsTextMode(QChar keyChar, QChar decimalChar, QChar thousandChar) {
  // Space is character 32, so it passes here together with the control characters.
  if (keyChar.unicode() <= 32 || (keyChar >= u'0' && keyChar <= u'9'))
    return false;
  if (QStringView(u"!,-.=\\x").contains(keyChar))
    return false;
  return keyChar != decimalChar && keyChar != thousandChar;
}

QChar DecimalKey(QChar keyChar, QChar decimalChar, QChar thousandChar) {
  // With "," as decimal and a space as thousands character "." becomes ","; a null decimal
  // character leaves the key as typed.
  if (keyChar == u'.' && !decimalChar.isNull() && decimalChar != u'.' && thousandChar != u'.')
    return decimalChar;
  return keyChar;
}

}  // namespace blankor::docview
