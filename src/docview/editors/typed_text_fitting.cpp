/*
 * Sorts a change of the memo by how much longer the text became, and marks the spaces that were
 * already in the field so that a later fitting does not break lines there. Both functions compare
 * the two texts only and change neither.
 */
#include "docview/editors/typed_text_fitting.h"

#include <algorithm>

namespace blankor::docview {

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

void ProtectSpaceAt(QString& text, qsizetype index) {
  if (text[index] == u' ')
    text[index] = kNoBreakSpace;
}

}  // namespace

TTextChange ClassifyTextChange(const QString& memoText, const QString& fieldText) {
  const qsizetype grown = memoText.size() - fieldText.size();
  // An equal length also counts as shortened; 30 more characters are still typing, 31 are a paste.
  if (grown <= 0)
    return TTextChange::Shortened;
  return grown <= kMostTypedCharacters ? TTextChange::Typed : TTextChange::Pasted;
}

QString ProtectKeptSpaces(const QString& memoText, const QString& fieldText) {
  QString result = memoText;
  if (fieldText.isEmpty())
    return result;
  const qsizetype inside = memoText.indexOf(fieldText);
  if (inside >= 0) {
    for (qsizetype i = inside; i < inside + fieldText.size(); ++i)
      ProtectSpaceAt(result, i);
    return result;
  }
  // With "a b c" in the field and "a X Y c" in the memo, the head protects the space after "a" and
  // the tail the one before "c"; the space between X and Y stays ordinary. Limiting the tail to
  // common - head keeps the two runs from overlapping.
  const qsizetype common = std::min(memoText.size(), fieldText.size());
  qsizetype head = 0;
  for (; head < common && memoText[head] == fieldText[head]; ++head)
    ProtectSpaceAt(result, head);
  // The end is compared from the ends of both texts: the old tail sits after
  // whatever was pasted before it.
  for (qsizetype tail = 1; tail <= common - head &&
                           memoText[memoText.size() - tail] == fieldText[fieldText.size() - tail];
       ++tail)
    ProtectSpaceAt(result, memoText.size() - tail);
  return result;
}

}  // namespace blankor::docview
