#include "docview/editors/field_text_conversion.h"

#include "calc/values/engine_types.h"
#include "core/text/date_pictures.h"
#include "core/text/number_texts.h"

namespace blankor::docview {

QString NumberTextForEditor(const QString& text, QChar decimal, QChar thousand,
                            const TEditorFormats& formats) {
  return core::ChangeNumberSeparators(text, decimal, thousand, formats.DecimalSeparator,
                                      formats.ThousandSeparator);
}

QString DateTextForEditor(const QString& text, QChar separator, const QString& picture,
                          const TEditorFormats& formats, TDateParts parts) {
  const QString separated = core::ReplaceCharInNumbers(text, separator, formats.DateSeparator);
  return core::ReformatDateText(separated, picture, formats.DateFormat, parts.Day, parts.Month,
                                parts.Year);
}

QString NumberTextForEngine(const QString& text, const TEditorFormats& formats) {
  return core::ChangeNumberSeparators(text, formats.DecimalSeparator, formats.ThousandSeparator,
                                      calc::EngineDecimalSeparator, calc::EngineThousandSeparator);
}

QString DateTextForEngine(const QString& text, const TEditorFormats& formats, TDateParts parts,
                          uint16_t centuryWindow) {
  platform::CharSet separators(u" ,-./");
  separators.Include(formats.DateSeparator.unicode());
  platform::TDateTime date = 0;
  const bool read =
      core::TryDateTextToDate(text, formats.DateFormat, separators, date, centuryWindow) ||
      core::TryDateTextToDate(
          text, core::ReduceDatePicture(formats.DateFormat, parts.Year, parts.Month, parts.Day),
          separators, date, centuryWindow);
  if (!read)
    return text;
  const QString engineSeparated =
      core::ReplaceCharsBetweenDigits(text, separators, calc::EngineDateSeparator);
  return core::ReformatDateText(engineSeparated, formats.DateFormat, calc::EngineDateFormat,
                                parts.Day, parts.Month, parts.Year);
}

}  // namespace blankor::docview
