/*
 * Does the text and geometry work behind the completion list. A caret given as one position in the
 * whole text is turned into a line and a column; from these the typed word is cut out, or a
 * completion is put in and the position worked out again. Since positions count two characters for
 * each line break, the rebuilt text is joined with CR LF.
 */
#include "core/ui/dictionary_words.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>

#include "core/text/text_utils.h"

namespace blankor::core {
namespace {

constexpr int32_t kBreak = 2;

int32_t Length(const QString& text) {
  return static_cast<int32_t>(text.size());
}

}  // namespace

QStringList SplitEditLines(const QString& text) {
  // The pair stands first; otherwise CR LF would match as two breaks with an empty line between
  // them.
  static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
  return text.split(kLineBreak);
}

TCaretLine CaretLine(const QStringList& lines, int32_t selStart) {
  TCaretLine caret;
  if (selStart == 0) {
    caret.line = lines.value(0);
  } else {
    int32_t before = 0;
    for (int32_t k = 0; k < lines.size(); ++k) {
      if (before < selStart && before + Length(lines[k]) >= selStart) {
        caret.iline = k;
        caret.line = lines[k];
        break;
      }
      before += Length(lines[k]) + kBreak;
    }
  }
  int32_t remaining = selStart;
  for (const QString& line : lines) {
    if (Length(line) >= remaining)
      break;
    remaining -= Length(line) + kBreak;
  }
  caret.column = remaining;
  return caret;
}

QString CurrentWord(const QString& text, int32_t selStart, int32_t selLength,
                    const TWordContext& context, int32_t* iline) {
  const TCaretLine caret = CaretLine(SplitEditLines(text), selStart);
  if (iline != nullptr)
    *iline = caret.iline;
  const QString& line = caret.line;
  if (!context.wordsSeparate)
    return line;
  const auto delimiter = [&](int32_t i) { return context.delims.Contains(line[i]); };
  int32_t c = std::clamp(caret.column, 0, Length(line));
  // With a selection the word runs from the last delimiter before the caret to the selection's
  // end. In "say market" with "ket" selected, c is 7, j stops at the space at 3, and characters 4
  // to 9 give "market".
  if (selLength > 0 && c >= 1) {
    int32_t j = c - 1;
    while (j > 0 && !delimiter(j))
      --j;
    const int32_t end = std::min(c + selLength, Length(line));
    const int32_t from = delimiter(j) ? j + 1 : 0;
    return line.mid(from, end - from);
  }
  // A caret inside a word moves to its end, so that the whole word counts: behind "mar" in
  // "market" it goes from 3 to 6.
  if (c > 0 && c < Length(line) && !delimiter(c - 1))
    while (c < Length(line) && !delimiter(c))
      ++c;
  const QStringList tokens = SplitKeepingSeparators(QStringView(line).left(c), context.delims);
  return tokens.isEmpty() ? QString() : tokens.last();
}

QStringList MatchingWords(const QStringList& words, const QString& typed) {
  QStringList found;
  if (typed.isEmpty())
    return found;
  const QLocale locale;
  const QString prefix = locale.toUpper(typed);
  for (const QString& word : words)
    if (locale.toUpper(word).startsWith(prefix))
      found << word;
  std::stable_sort(found.begin(), found.end(), [&locale](const QString& a, const QString& b) {
    return QString::compare(locale.toUpper(a), locale.toUpper(b)) < 0;
  });
  return found;
}

TCompletedText CompleteWord(const QString& text, int32_t selStart, int32_t selLength,
                            const QString& orgText, const QString& item,
                            const TWordContext& context, bool accept) {
  QStringList lines = SplitEditLines(text);
  // A final line break is set aside and put back after the join, so the empty last line is not
  // taken for one to complete.
  const bool endsWithBreak = lines.size() > 1 && lines.last().isEmpty();
  if (endsWithBreak)
    lines.removeLast();
  const TCaretLine caret = CaretLine(SplitEditLines(text), selStart);
  const int32_t iline = std::min<int32_t>(caret.iline, static_cast<int32_t>(lines.size()) - 1);
  const QString tail = item.mid(orgText.size());
  QString& line = lines[iline];
  int32_t wordStart = 0;
  if (context.wordsSeparate) {
    const int32_t c = std::clamp(caret.column, 0, Length(line));
    // An earlier proposal, still selected, makes way for the new tail. For "say ma" with the caret
    // at 6 and the item "market", "rket" goes in and the word starts at 6 - 2 = 4; the selection
    // then begins at 6 and is 4 long.
    line.remove(c, selLength);
    line.insert(c, tail);
    wordStart = c - Length(orgText);
  } else {
    line = orgText + tail;
  }
  for (int32_t k = 0; k < iline; ++k)
    wordStart += Length(lines[k]) + kBreak;
  TCompletedText result;
  result.text =
      lines.join(QStringLiteral("\r\n")) + (endsWithBreak ? QStringLiteral("\r\n") : QString());
  if (accept) {
    result.selStart = wordStart + Length(item);
  } else {
    result.selStart = wordStart + Length(orgText);
    result.selLength = Length(item) - Length(orgText);
  }
  return result;
}

TListPlace PlaceList(double editTop, double editBottom, double parentTop, double parentBottom,
                     double height) {
  if (editBottom + height <= parentBottom)
    return {editBottom, height};
  if (editTop - height >= parentTop)
    return {editTop - height, height};
  if (parentBottom - editBottom > editTop - parentTop)
    return {editBottom, parentBottom - editBottom};
  // The 2 leaves a gap above the edit. With the edit from 300 to 320 in a parent from 0 to 500, a
  // list 400 high fits on neither side; above has more room, so it gets top 0 and height 298.
  return {parentTop, editTop - 2 - parentTop};
}

}  // namespace blankor::core
