// The Polish personal identity number (PESEL): its check digit and the
// birth date it carries.
#pragma once

#include <QString>

#include "platform/date_time.h"

namespace blankor::calc {

// Eleven digits (spaces around are ignored) whose last digit is the check
// digit of the first ten.
bool PoprawnyPESEL(const QString& text);
// The birth date of the first six digits, the century taken from the month;
// 1 January of year 1 for a date that does not exist, 0 for a text that is
// not 6 to 11 digits.
platform::TDateTime DataUrodzeniaZPESEL(const QString& text);
// True also for a number that is not valid: that is reported on its own.
bool PESELZgodnyZData(const QString& text, platform::TDateTime date);

}  // namespace blankor::calc
