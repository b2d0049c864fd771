// What the word-completion box computes without a widget: the typed word
// at the caret, the stored words that complete it, the text with a
// completion put in, and where the list fits beside the edit.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "platform/char_set.h"

namespace blankor::core {

// Positions count each line break as two characters.
struct TWordContext {
  bool wordsSeparate = false;
  platform::CharSet delims;
};

struct TCaretLine {
  int32_t iline = 0;
  // Empty at the very start of any line after the first.
  QString line;
  int32_t column = 0;
};

QStringList SplitEditLines(const QString& text);
TCaretLine CaretLine(const QStringList& lines, int32_t selStart);
// Without separate words the word is the whole current line.
QString CurrentWord(const QString& text, int32_t selStart, int32_t selLength,
                    const TWordContext& context, int32_t* iline = nullptr);

// The stored words that begin with the typed word, letter case aside, in a
// stable case-insensitive order; none for an empty word.
QStringList MatchingWords(const QStringList& words, const QString& typed);

struct TCompletedText {
  QString text;
  int32_t selStart = 0;
  int32_t selLength = 0;
};

// Puts `item` in for the typed word `orgText`, keeping the typed letters as
// they are: accepted, the caret goes behind the item; otherwise the
// completed tail is selected, so that further typing replaces it.
TCompletedText CompleteWord(const QString& text, int32_t selStart, int32_t selLength,
                            const QString& orgText, const QString& item,
                            const TWordContext& context, bool accept);

// The list's top and height in screen units: below the edit when it fits,
// else above, else clipped to the larger side.
struct TListPlace {
  double y = 0;
  double height = 0;
};
TListPlace PlaceList(double editTop, double editBottom, double parentTop, double parentBottom,
                     double height);

}  // namespace blankor::core
