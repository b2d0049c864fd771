// Date texts read and rewritten by a date picture such as "dd-mm-yyyy" or
// "yyyy.MM.dd": the letters d, m and y, in either case, name the day, month
// and year, and other characters separate them.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/char_set.h"
#include "platform/date_time.h"

namespace blankor::core {

// The hint shown for a date field: "dd-mm-yyyy" gives "dzień-miesiąc-rok".
// A non-empty separator first replaces every character other than the
// lower-case d, m and y by its first character.
QString DateFormatToWords(const QString& picture, const QString& separator);

// Day, month and year from the runs of digits of `text`, taken in the order
// the picture names them; missing parts are day 1, month 1, year 1900. A
// short year under "yyyy" is placed at most one year ahead of today. Raises
// EConvertError when they make no date.
platform::TDateTime StrToDateByFormat(QStringView text, QStringView picture);

// The picture in lower case without the parts not kept, its "-" and "/"
// separators tidied at the ends and between the remaining parts.
QString ReduceDatePicture(const QString& picture, bool keepYear, bool keepMonth, bool keepDay);

// Moves the digit runs of a date text from the order of one picture to that
// of another, keeping the text's own separators and surrounding spaces. A
// text whose first character after its leading spaces is no digit comes back
// unchanged; one whose digit runs do not fit the target picture comes back
// without its surrounding spaces.
QString ReformatDateText(const QString& text, const QString& fromPicture, const QString& toPicture,
                         bool keepDay, bool keepMonth, bool keepYear);

// Reads a date whose parts are divided by `separators` and named by the
// picture's parts (divided by "-", "." and "/"). A non-zero window places a
// year below 100 that is not under "yyyy" (see platform::ExpandTwoDigitYear).
// `date` is 0 unless the answer is true.
bool TryDateTextToDate(QStringView text, const QString& picture,
                       const platform::CharSet& separators, platform::TDateTime& date,
                       uint16_t centuryWindow);

}  // namespace blankor::core
