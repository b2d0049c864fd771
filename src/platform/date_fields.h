// The fields of a date or time text, split without making a list: dates
// are read by the ten thousand when a store loads.
#pragma once

#include <array>

#include <QChar>
#include <QStringView>

namespace blankor::platform {

inline constexpr qsizetype kMaxDateFields = 3;

// As QStringView::trimmed; a field with no blank at either end, as the
// program writes them, is answered without it.
QStringView TrimmedField(QStringView field);

// The fields between the separators, empty ones kept: how many there are,
// at most kMaxDateFields + 1, the first kMaxDateFields of them in `fields`.
qsizetype SplitDateFields(QStringView text, QChar separator,
                          std::array<QStringView, kMaxDateFields>& fields);

// A field's number as QStringView::toInt reads it; the plain digits the
// program writes are read without it.
int FieldNumber(QStringView field, bool& ok);

}  // namespace blankor::platform
