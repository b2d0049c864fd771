/*
 * Checks PESEL numbers, reads the birth date out of them and words the messages a form shows about
 * them. PeselMessages builds on the other functions and reaches the form only through the
 * callbacks in TPeselFields. No state is kept between calls.
 */
#include "calc/services/pesel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QDate>

namespace blankor::calc {

namespace {

// Accepts only the characters 0 to 9, which Digit relies on. An empty text passes, so callers
// check the length as well.
bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int Digit(const QString& text, qsizetype at) {
  return text[at].unicode() - u'0';
}

int TwoDigits(const QString& text, qsizetype at) {
  return Digit(text, at) * 10 + Digit(text, at + 1);
}

// Month numbers above 20 carry the century in steps of twenty.
struct TCentury {
  int monthOffset;
  int firstYear;
};
// Months 1 to 12 match no row and stay in the 1900s. Month 25 is May of a year from 2000 on, month
// 85 May of one from 1800 on.
constexpr std::array<TCentury, 4> kCenturies{{{20, 2000}, {40, 2100}, {60, 2200}, {80, 1800}}};

}  // namespace

bool PoprawnyPESEL(const QString& text) {
  const QString pesel = text.trimmed();
  if (pesel.size() != 11 || !AllDigits(pesel))
    return false;
  constexpr std::array<int, 10> kWeights{1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
  int sum = 0;
  for (qsizetype i = 0; i < 10; ++i)
    sum += Digit(pesel, i) * kWeights[static_cast<size_t>(i)];
  // The outer remainder matters when the sum ends in 0: a sum of 37 asks for 3, a sum of 40 for 0
  // rather than 10.
  return Digit(pesel, 10) == (10 - sum % 10) % 10;
}

platform::TDateTime DataUrodzeniaZPESEL(const QString& text) {
  const QString pesel = text.trimmed();
  // Six digits are enough, and the check digit is not tested here.
  if (pesel.size() < 6 || pesel.size() > 11 || !AllDigits(pesel))
    return 0;
  int year = 1900 + TwoDigits(pesel, 0);
  int month = TwoDigits(pesel, 2);
  for (const TCentury& century : kCenturies) {
    // "022708" has month 27, which becomes 7, and the date is 8 July 2002. A month such as 13 or
    // 20 fits no row and ends as an invalid date.
    if (month > century.monthOffset && month <= century.monthOffset + 12) {
      month -= century.monthOffset;
      year = century.firstYear + TwoDigits(pesel, 0);
      break;
    }
  }
  const QDate date(year, month, TwoDigits(pesel, 4));
  return platform::DateToDateTime(date.isValid() ? date : QDate(1, 1, 1));
}

QStringList PeselMessages(const TPeselFields& fields, uint16_t nrPolaPESEL, uint16_t nrPolaDataUr,
                          const QString& kogo, bool testWypelnienia) {
  // Adds the space that parts the name from the next word, unless `kogo` is empty or already ends
  // in one.
  const QString who = kogo.isEmpty() || kogo.endsWith(u' ') ? kogo : kogo + u' ';
  const QString pesel = fields.text(nrPolaPESEL);
  const QString peselAt = fields.position(nrPolaPESEL);
  if (pesel.isEmpty()) {
    if (fields.checkingErrors && testWypelnienia)
      return {QStringLiteral("Nie wpisano numeru PESEL ") + who + QStringLiteral("w poz.") +
              peselAt + u'.'};
    return {};
  }
  QStringList messages;
  if (!PoprawnyPESEL(pesel))
    messages.append(QStringLiteral("W poz.") + peselAt + QStringLiteral(" numer PESEL ") + who +
                    QStringLiteral("jest nieprawidłowy."));
  // PESELZgodnyZData accepts an invalid number, so a wrong check digit yields just the message
  // above and never both.
  if (!fields.text(nrPolaDataUr).isEmpty() && !PESELZgodnyZData(pesel, fields.date(nrPolaDataUr)))
    messages.append(QStringLiteral("Data urodzenia ") + who + QStringLiteral("(poz.") +
                    fields.position(nrPolaDataUr) + QStringLiteral(") i numer PESEL (poz.") +
                    peselAt + QStringLiteral(") są niezgodne."));
  return messages;
}

bool PESELZgodnyZData(const QString& text, platform::TDateTime date) {
  if (!PoprawnyPESEL(text))
    return true;
  // Truncation drops the time of day, leaving whole days to compare.
  return std::trunc(DataUrodzeniaZPESEL(text)) == std::trunc(date);
}

}  // namespace blankor::calc
