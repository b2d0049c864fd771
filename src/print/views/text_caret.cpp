/*
 * Converts between positions in a text, line and column pairs, points in the laid-out text and
 * positions in the memo. The functions keep no state; callers pass in the lines or their geometry.
 * A text position is resolved by walking down the lines and taking off each length plus its break,
 * and the way back adds the same amounts up, so both directions must use the same break width.
 */
#include "print/views/text_caret.h"

#include <algorithm>

namespace blankor::print {
namespace {

constexpr int kBreak = 2;

bool EndsWordBackward(QChar c) {
  // Going backward, the LF of a break is met first, so CR is not listed; going forward it is the
  // CR.
  return QStringView(u" !%)-?]}\n").contains(c);
}

bool EndsWordForward(QChar c) {
  return QStringView(u" $(-[\\{\r\n").contains(c);
}

}  // namespace

int TextLength(const QStringList& ALines) {
  int length = 0;
  for (const QString& line : ALines)
    length += int(line.size()) + kBreak;
  return length;
}

int ClampTextPosition(const QStringList& ALines, int APosition) {
  return std::clamp(APosition, 0, TextLength(ALines));
}

int LineFromTextPosition(const QStringList& ALines, int APosition) {
  int rest = APosition;
  for (int i = 0; i < ALines.size(); ++i) {
    if (rest <= ALines[i].size())
      return i;
    rest -= int(ALines[i].size()) + kBreak;
  }
  return 0;
}

TLineColumn LineAndColumn(const QStringList& ALines, int APosition) {
  int rest = std::max(0, APosition);
  for (int i = 0; i < ALines.size(); ++i) {
    if (rest <= ALines[i].size() || i == ALines.size() - 1)
      return {i, rest};
    rest -= int(ALines[i].size()) + kBreak;
  }
  return {0, rest};
}

int LineStart(const QStringList& ALines, int ALine) {
  int start = 0;
  for (int i = 0; i < ALine && i < ALines.size(); ++i)
    start += int(ALines[i].size()) + kBreak;
  return start;
}

formdef::TPoint PointInLine(const TLineGeometry& AGeometry, int AColumn, int ARightEdge) {
  const formdef::TPoints& cells = AGeometry.CharPositions;
  const formdef::TIntegerDynArray& pitch = AGeometry.Pitch;
  if (!cells.isEmpty()) {
    if (AColumn < cells.size())
      return cells[AColumn];
    const formdef::TPoint last = cells.back();
    // Past the last cell the caret stands at that cell's far edge.
    if (pitch.size() >= cells.size())
      return last + formdef::TPoint(pitch[cells.size() - 1], 0);
    return formdef::TPoint(ARightEdge, last.y());
  }
  formdef::TPoint point = AGeometry.Start;
  for (int i = 0; i < AColumn && i < pitch.size(); ++i)
    point.rx() += pitch[i];
  return point;
}

int ColumnFromX(const TLineGeometry& AGeometry, int ALineLength, int AX) {
  const formdef::TPoints& cells = AGeometry.CharPositions;
  const formdef::TIntegerDynArray& pitch = AGeometry.Pitch;
  int column = 0;
  if (!cells.isEmpty()) {
    for (; column < cells.size() && column < ALineLength; ++column) {
      const int advance = column < pitch.size() ? pitch[column] : 0;
      if (cells[column].x() + advance / 2 >= AX)
        break;
    }
    return column;
  }
  int x = AGeometry.Start.x();
  for (; column < pitch.size() && column < ALineLength; ++column) {
    // With Start.x 0 and advances 10 and 10, X 14 is past the first middle (5) but not the second
    // (15), which gives column 1.
    if (x + pitch[column] / 2 >= AX)
      break;
    x += pitch[column];
  }
  return column;
}

int LineFromY(const QList<TLineGeometry>& ALines, int AY) {
  int found = 0;
  for (int i = 0; i < ALines.size(); ++i)
    if (ALines[i].Start.y() <= AY)
      found = i;
  return found;
}

TLineColumn WordAt(const QString& AText, int ACaret) {
  int start = std::clamp(ACaret, 0, int(AText.size()));
  while (start > 0 && !EndsWordBackward(AText[start - 1]))
    --start;
  // In "ab cd" with the caret at 4 the start has gone back to 3, so the length begins at 1 and
  // grows to 2 for "cd".
  int length = ACaret - start;
  // To the word's end, its last character included also at the end of the
  // text.
  while (start + length < AText.size() && !EndsWordForward(AText[start + length]))
    ++length;
  return {start, length};
}

int ToMemoPosition(const QStringList& ALines, int APosition) {
  const TLineColumn at = LineAndColumn(ALines, ClampTextPosition(ALines, APosition));
  // A memo break is one shorter, so one is taken off per line above: with "ab" and "c", position 4
  // becomes 4 - 1 + 0 = 3. The minimum keeps a position beyond the last line's text at its end.
  return LineStart(ALines, at.Line) - at.Line +
         std::min(at.Column, int(ALines.value(at.Line).size()));
}

int FromMemoPosition(const QStringList& ALines, int AMemoPosition) {
  int rest = AMemoPosition;
  for (int i = 0; i < ALines.size(); ++i) {
    if (rest <= ALines[i].size())
      return LineStart(ALines, i) + rest;
    rest -= int(ALines[i].size()) + 1;
  }
  return TextLength(ALines);
}

QStringList SplitLines(const QString& AText) {
  QString text = AText;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  // A split already leaves the empty last line after a final break; an
  // empty text has no line.
  if (AText.isEmpty())
    lines.clear();
  return lines;
}

}  // namespace blankor::print
