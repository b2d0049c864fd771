/*
 * Splits a message into a short text and its explanation, and builds counted error records from a
 * range and such a message.
 */
#include "calc/doc/pelvor_error.h"

namespace blankor::calc {

namespace {

QString WithoutLineBreaksAtEnds(QString text) {
  while (text.startsWith(u'\r') || text.startsWith(u'\n'))
    text.remove(0, 1);
  while (text.endsWith(u'\r') || text.endsWith(u'\n'))
    text.chop(1);
  return text;
}

}  // namespace

void TPelvor_Error::SetText(const QString& text) {
  // "Bad date", CR, LF, "Use dots" gives "Bad date" and "Use dots"; without a line feed the old
  // explanation is cleared.
  const qsizetype lineFeed = text.indexOf(u'\n');
  if (lineFeed < 0) {
    FText = text;
    FExtended.clear();
    return;
  }
  FText = WithoutLineBreaksAtEnds(text.left(lineFeed));
  FExtended = WithoutLineBreaksAtEnds(text.mid(lineFeed + 1));
}

IntfPtr<TPelvor_Error> TPelvor_Error::Make(TPelvor_ErrorRange range, const QString& text) {
  IntfPtr<TPelvor_Error> error = core::New<TPelvor_Error>();
  error->SetRange(range);
  error->SetText(text);
  return error;
}

}  // namespace blankor::calc
