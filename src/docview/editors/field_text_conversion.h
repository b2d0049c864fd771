// The texts of number and date fields moved between the engine's
// characters and those a form edits in: its decimal and thousand
// characters, its date picture and date separator.
#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

namespace blankor::docview {

struct TEditorFormats {
  QChar DecimalSeparator;
  QChar ThousandSeparator;
  QString DateFormat;
  QChar DateSeparator;
};

// The parts a date value has; a field of another kind has them all.
struct TDateParts {
  bool Year = true;
  bool Month = true;
  bool Day = true;
};

// A number text in the given characters, in the form's.
QString NumberTextForEditor(const QString& text, QChar decimal, QChar thousand,
                            const TEditorFormats& formats);
// A date text with the given separator in the given picture, in the form's.
QString DateTextForEditor(const QString& text, QChar separator, const QString& picture,
                          const TEditorFormats& formats, TDateParts parts);

// What the user typed, in the engine's characters.
QString NumberTextForEngine(const QString& text, const TEditorFormats& formats);
// A typed date that the form's picture (or the picture reduced to the
// value's parts) reads, in the engine's picture; any other text unchanged,
// for the engine to report.
QString DateTextForEngine(const QString& text, const TEditorFormats& formats, TDateParts parts,
                          uint16_t centuryWindow);

}  // namespace blankor::docview
