// Lists of numbers written as range texts such as "1..3,5": page ranges of
// printing and field lists of the calculation engine.
#pragma once

#include <cstdint>

#include <QList>
#include <QString>

namespace blankor::core {

// Both readings give at most `maxCount` numbers (the printing passes the
// page count): a text that asks for more is refused with EConvertError, as a
// bad number is, before the numbers are made.

// Spaces are dropped and ".." (or "x") joins a range; a range starts from the
// number before it, or from -1 at the start. Raises EConvertError for a
// number the integer conversion refuses, such as a lone "-".
QList<int32_t> RangeTextToIntegers(QStringView text, qsizetype maxCount);

// The calculation engine's reading: "," divides, two or more points make a
// range ("5..5" gives 5, 5), "/" is passed over, and any other character
// stays in its number, which the integer conversion then refuses with
// EConvertError. A number before a single point is dropped ("1.5" gives 5).
QList<int32_t> RangeTextToIntegerArray(QStringView text, qsizetype maxCount);

// Runs of three or more values stepping by 1 either way become "first..last";
// items are divided by ",".
QString IntegersToRangeText(const QList<int32_t>& values);

}  // namespace blankor::core
