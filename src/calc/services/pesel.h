// The Polish personal identity number (PESEL): its check digit and the
// birth date it carries.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>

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

// What the check of a PESEL field reads of a form's fields.
struct TPeselFields {
  std::function<QString(uint16_t)> text;
  std::function<QString(uint16_t)> position;  // the field's number as printed
  std::function<platform::TDateTime(uint16_t)> date;
  bool checkingErrors = false;
};
// The messages of the PESEL in one field and its agreement with the birth
// date in another; `kogo` names whose number it is.
QStringList PeselMessages(const TPeselFields& fields, uint16_t nrPolaPESEL, uint16_t nrPolaDataUr,
                          const QString& kogo, bool testWypelnienia);

}  // namespace blankor::calc
