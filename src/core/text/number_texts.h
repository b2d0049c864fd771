// The numbers inside texts typed by the user: changing, removing and
// grouping their decimal (D) and thousand (T) separators in a document's own
// settings. A null separator stands for none.
#pragma once

#include <cstdint>

#include <QChar>
#include <QList>
#include <QString>

#include "platform/char_set.h"

namespace blankor::core {

// The digits of number texts: 0 to 9 only, not the other digits of Unicode.
inline bool IsDecimalDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

// One piece of a text; joining all pieces gives the text back.
struct TExtractFloatsWordRec {
  QString word;
  bool isfloat = false;

  friend bool operator==(const TExtractFloatsWordRec&, const TExtractFloatsWordRec&) = default;
};
using TExtractFloatsWordsArray = QList<TExtractFloatsWordRec>;

// Number pieces are the maximal runs of digits, D and T; a run that holds D
// twice in a row is no number and starts the text piece after it.
TExtractFloatsWordsArray ExtractFloatsWords(QStringView text, QChar d, QChar t);

// In the number pieces D becomes newD and T becomes newT, each removed when
// its new separator is null. A blank text comes back unchanged.
QString ChangeNumberSeparators(const QString& text, QChar d, QChar t, QChar newD, QChar newT);
// Drops every single-character text piece c1 or c2 between the digit runs:
// "1 234" gives "1234".
QString RemoveSeparatorsInNumbers(QStringView text, QChar c1, QChar c2);

// Only in a text of digits and `c` alone: each `c` between two digits
// becomes newC ("2020-12-31" to "2020.12.31"). Other texts come back unchanged.
QString ReplaceCharInNumbers(const QString& text, QChar c, QChar newC);
// The same for any character of `chars`.
QString ReplaceCharsBetweenDigits(const QString& text, const platform::CharSet& chars, QChar newC);
// Removes each `c` with a digit right before and after it, in any text.
QString RemoveCharBetweenDigits(QStringView text, QChar c);

// Rebuilds the integer part of every number: T in front of each third digit
// from the right when `group` is true, no T when false; decimal parts stay.
// `caret` is the position of a caret in the text (-1 for none): it stays
// right after the same character, or moves left by the characters removed
// when that character went.
QString GroupThousandsInTextEx(const QString& text, QChar d, QChar t, bool group, int32_t& caret);
QString GroupThousandsInText(const QString& text, QChar d, QChar t);

}  // namespace blankor::core
