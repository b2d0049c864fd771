/*
 * Finds the numbers inside a text and changes, removes or inserts their separators.
 * ExtractFloatsWords cuts a text into number pieces and text pieces that together give it back
 * whole; separator changes, removal and thousands grouping build on it. The functions that act on
 * a character between two digits test its neighbours directly instead. Grouping writes through
 * TCaretText, which follows one marked character so that an editor's caret can stay beside it.
 */
#include "core/text/number_texts.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace blankor::core {
namespace {

// A null separator means there is none; without the test it would match a null character in the
// text.
bool IsSeparator(QChar c, QChar separator) {
  return !separator.isNull() && c == separator;
}

// Blank as the run-time library trims: nothing above the space.
bool IsBlank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= u' '; });
}

template <class IsMember>
QString ReplaceBetweenDigits(const QString& text, IsMember isMember, QChar newC) {
  // One foreign character leaves the whole text unchanged, so "1.2a" keeps its point.
  if (!std::all_of(text.begin(), text.end(),
                   [&](QChar c) { return IsDecimalDigit(c) || isMember(c); }))
    return text;
  QString result = text;
  // The first and last characters are left out because they lack a neighbour. Neighbours are read
  // from `text`, not `result`, so earlier replacements have no influence.
  for (qsizetype i = 1; i + 1 < text.size(); ++i)
    if (isMember(text[i]) && IsDecimalDigit(text[i - 1]) && IsDecimalDigit(text[i + 1]))
      result[i] = newC;
  return result;
}

// The rebuilt text, watching where the character left of the caret goes.
class TCaretText {
 public:
  explicit TCaretText(qsizetype markedSource) : markedSource_(markedSource) {}

  // `source` is the character's index in the old text, -1 for a new one.
  void Put(QChar c, qsizetype source) {
    // The caret is the count of characters before it, hence the size once this one is added.
    if (source >= 0 && source == markedSource_)
      caret_ = text_.size() + 1;
    text_ += c;
  }

  const QString& Text() const { return text_; }
  // -1 when the marked character did not survive.
  qsizetype Caret() const { return caret_; }

 private:
  qsizetype markedSource_;
  qsizetype caret_ = -1;
  QString text_;
};

// Whether the integer part holds more than nothing or a single T left of a digit.
bool MoreToTheLeft(QStringView left, QChar t) {
  return !left.isEmpty() && !(left.size() == 1 && left[0] == t);
}

void PutNumber(QStringView piece, qsizetype offset, QChar d, QChar t, bool group, TCaretText& out) {
  const qsizetype point = d.isNull() ? -1 : piece.indexOf(d);
  const qsizetype integerEnd = point < 0 ? piece.size() : point;
  std::vector<std::pair<QChar, qsizetype>> reversed;
  int digits = 0;
  // Runs from the right so that groups count from the decimal point: "1234567" is collected as
  // 765, T, 432, T, 1 and written out in reverse. Old separators are no digits and drop out; new
  // ones carry the source -1, so the caret cannot attach to them.
  for (qsizetype i = integerEnd - 1; i >= 0; --i) {
    if (!IsDecimalDigit(piece[i]))
      continue;
    reversed.emplace_back(piece[i], offset + i);
    ++digits;
    if (group && !t.isNull() && digits % 3 == 0 && MoreToTheLeft(piece.first(i), t))
      reversed.emplace_back(t, -1);
  }
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
    out.Put(it->first, it->second);
  // The decimal point and what follows are copied ungrouped.
  for (qsizetype i = integerEnd; i < piece.size(); ++i)
    out.Put(piece[i], offset + i);
}

}  // namespace

TExtractFloatsWordsArray ExtractFloatsWords(QStringView text, QChar d, QChar t) {
  TExtractFloatsWordsArray pieces;
  const QString doubled = d.isNull() ? QString() : QString(2, d);
  QString run;
  QString word;
  const auto endRun = [&] {
    if (run.isEmpty())
      return;
    if (!doubled.isEmpty() && run.contains(doubled))
      word = run;  // no number: it begins the text piece that follows
    else
      pieces.append({run, true});
    run.clear();
  };
  for (QChar c : text) {
    if (IsDecimalDigit(c) || IsSeparator(c, d) || IsSeparator(c, t)) {
      if (!word.isEmpty())
        pieces.append({word, false});
      word.clear();
      run += c;
    } else {
      // Must come before the append, since it may put a rejected run into `word`: with "," as `d`,
      // "1,,2 kg" becomes one text piece.
      endRun();
      word += c;
    }
  }
  // Comes before the last word is written out, as the final run may turn into that word.
  endRun();
  if (!word.isEmpty())
    pieces.append({word, false});
  return pieces;
}

QString ChangeNumberSeparators(const QString& text, QChar d, QChar t, QChar newD, QChar newT) {
  if (IsBlank(text))
    return text;
  QString result;
  result.reserve(text.size());
  for (const TExtractFloatsWordRec& piece : ExtractFloatsWords(text, d, t)) {
    if (!piece.isfloat) {
      result += piece.word;
      continue;
    }
    // Each character is mapped once, so the two separators can trade places: "1.234,5" becomes
    // "1,234.5". A null new separator deletes the old one.
    for (QChar c : piece.word) {
      if (IsSeparator(c, d)) {
        if (!newD.isNull())
          result += newD;
      } else if (IsSeparator(c, t)) {
        if (!newT.isNull())
          result += newT;
      } else {
        result += c;
      }
    }
  }
  return result;
}

QString RemoveSeparatorsInNumbers(QStringView text, QChar c1, QChar c2) {
  QString result;
  // Without separators the pieces are pure digit runs and the texts between them, so a lone
  // separator is a piece of its own. "1 234,5" becomes "12345" for a space and a comma, while the
  // two characters of ", " stay.
  for (const TExtractFloatsWordRec& piece : ExtractFloatsWords(text, QChar(), QChar())) {
    const bool separator =
        !piece.isfloat && piece.word.size() == 1 && (piece.word[0] == c1 || piece.word[0] == c2);
    if (!separator)
      result += piece.word;
  }
  return result;
}

QString ReplaceCharInNumbers(const QString& text, QChar c, QChar newC) {
  return ReplaceBetweenDigits(
      text, [c](QChar x) { return x == c; }, newC);
}

QString ReplaceCharsBetweenDigits(const QString& text, const platform::CharSet& chars, QChar newC) {
  return ReplaceBetweenDigits(
      text, [&chars](QChar x) { return chars.Contains(x); }, newC);
}

QString RemoveCharBetweenDigits(QStringView text, QChar c) {
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Other characters may surround the number here, unlike in ReplaceBetweenDigits: removing "-"
    // turns "12-34 a-b" into "1234 a-b".
    const bool betweenDigits =
        i > 0 && i + 1 < text.size() && IsDecimalDigit(text[i - 1]) && IsDecimalDigit(text[i + 1]);
    if (text[i] != c || !betweenDigits)
      result += text[i];
  }
  return result;
}

QString GroupThousandsInTextEx(const QString& text, QChar d, QChar t, bool group, int32_t& caret) {
  if (IsBlank(text))
    return text;
  // The caret stands right after the character it follows.
  TCaretText out(caret >= 1 && caret <= text.size() ? caret - 1 : -1);
  // Where the current piece starts in the old text; this holds because the pieces leave no
  // character out.
  qsizetype offset = 0;
  for (const TExtractFloatsWordRec& piece : ExtractFloatsWords(text, d, t)) {
    if (piece.isfloat) {
      PutNumber(piece.word, offset, d, t, group, out);
    } else {
      for (qsizetype i = 0; i < piece.word.size(); ++i)
        out.Put(piece.word[i], offset + i);
    }
    offset += piece.word.size();
  }
  // "1234" with the caret at 4 becomes "1 234" with the caret at 5. When the marked character was
  // a dropped separator, the caret moves back by the length lost, but not below 0: "1 23" with the
  // caret at 2 becomes "123" with the caret at 1.
  const QString& result = out.Text();
  if (out.Caret() >= 0)
    caret = static_cast<int32_t>(out.Caret());
  else if (caret > 0 && result.size() < text.size())
    caret = static_cast<int32_t>(std::max<qsizetype>(0, caret - (text.size() - result.size())));
  return result;
}

QString GroupThousandsInText(const QString& text, QChar d, QChar t) {
  // Marks no character and passes both caret corrections by.
  int32_t caret = -1;
  return GroupThousandsInTextEx(text, d, t, true, caret);
}

}  // namespace blankor::core
