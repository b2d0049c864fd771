// Caret and selection arithmetic of the in-place text editors, on the lines
// of a text and their laid-out geometry in the text element's unturned
// frame. Text positions count a line break as two characters (CR LF), as
// the editors' texts have them; the hidden memo counts one.
#pragma once

#include <cstdint>

#include <QList>
#include <QString>
#include <QStringList>

#include "formdef/drawing/geometry.h"

namespace blankor::print {

// One laid-out line: where it starts, the cells of a cell label, the
// advance of each character.
struct TLineGeometry {
  formdef::TPoint Start;
  formdef::TPoints CharPositions;
  formdef::TIntegerDynArray Pitch;
};

struct TLineColumn {
  int Line = 0;
  int Column = 0;
};

// The length of all lines with a break after each.
int TextLength(const QStringList& ALines);
int ClampTextPosition(const QStringList& ALines, int APosition);
// The first line whose length covers the position; past the last line, 0.
int LineFromTextPosition(const QStringList& ALines, int APosition);
// The last line takes any remainder as its column.
TLineColumn LineAndColumn(const QStringList& ALines, int APosition);
// Where the line starts in the text.
int LineStart(const QStringList& ALines, int ALine);

// The caret point of a column; ARightEdge is where a cell label's text ends
// when it has no advances.
formdef::TPoint PointInLine(const TLineGeometry& AGeometry, int AColumn, int ARightEdge);
// The characters whose middle lies left of X. A line with neither cells
// nor advances (an empty line) gives 0.
int ColumnFromX(const TLineGeometry& AGeometry, int ALineLength, int AX);
// The last line that starts at or above Y; 0 when none does.
int LineFromY(const QList<TLineGeometry>& ALines, int AY);

// The word about the caret that a double click selects: start and length.
TLineColumn WordAt(const QString& AText, int ACaret);

// Between the editors' positions and the memo's.
int ToMemoPosition(const QStringList& ALines, int APosition);
int FromMemoPosition(const QStringList& ALines, int AMemoPosition);

// Lines of a text split at line breaks; a text ending in a break gets an
// empty last line for the caret to stand on.
QStringList SplitLines(const QString& AText);

}  // namespace blankor::print
