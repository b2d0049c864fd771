// Numbers and dates to texts and back with the separators and date pictures
// of a form, the rounding of amounts that forms require, and the small
// markers of sets and sums. Unreadable texts answer an error flag, never an
// exception.
#pragma once

#include <cstdint>
#include <optional>

#include <QChar>
#include <QString>

#include <blankor/module_types.h>

#include "calc/doc/module_settings.h"
#include "calc/values/value_interfaces.h"
#include "core/formula/formula_parse.h"

namespace blankor::calc {

// The one expression parser of the engine, with the engine's separators.
core::TKemoLIBFormulaParse& SharedFormulaParse();

// Texts equal as results: no-break spaces count as spaces where a text has
// no plain space, and line breaks and spaces do not count when either text
// has a line break.
bool TekstyZgodne(const QString& a, const QString& b);
// A character other than 0 to 9 occurs.
bool ZawieraNieCyfre(const QString& text);

// Rounds x to a multiple of `jednostka` (halves away from zero) after cutting
// the fraction when `obcinanie` is set; jednostka <= 0 leaves x as it is.
Extended ZaokraglijKwote(bool obcinanie, Extended x, Extended jednostka);
Extended ZaokraglijDoJednostki(Extended x, Extended jednostka);

// x with `decimals` digits (10 or more: at most that many, trailing zeros
// dropped), grouped by thousandsSep (null: no grouping); with `dash` a whole
// amount ends with the decimal separator and "-". Padded on the left to
// minWidth.
QString KwotaNaTekstFormat(uint8_t minWidth, uint8_t decimals, QChar decimalSep, bool dash,
                           QChar thousandsSep, Extended x);

// Empty text: 0 without error; unreadable: 0 with blad = 1.
Extended TekstNaLiczbe(const QString& text, int32_t& blad, QChar decimalSep, QChar thousandsSep);
int64_t TekstNaLiczbeCalkowita(const QString& text, int32_t& blad, QChar thousandsSep);

// The settings' amount precision and whole-amount dash, the engine separators.
QString FormatujKwotePola(const TRObjectPolaFormul_Implement& settings, Extended x);
// A limit of an amount as FormatujKwotePola writes it, to no more than the
// ten-thousandths an amount keeps.
QString FormatujLimitKwoty(const TRObjectPolaFormul_Implement& settings, Extended x);
// Texts with an engine separator are read with the engine's, others with the
// settings' separators.
Extended TekstNaKwoteAuto(const TRObjectPolaFormul_Implement& settings, const QString& text,
                          int32_t& blad);

// A year below 100 takes the current century, or the one before when it
// would lie more than ten years ahead.
int WidenTwoDigitYear(int year);

// The date parts of a picture: its letters d, m and y in either case; the
// text's pieces between `separators` matched to them by position, missing
// parts 1, years of one or two digits widened.
std::optional<TDateTime> ReadDateByPicture(const QString& text, const QString& picture,
                                           const QString& separators);

// The picture reduced to the given parts, its separators tidied.
QString FormatDatyWgSkladnikow(const QString& picture, QChar sep, tSkladnikiDaty parts);
// The picture's separators become `sep` (null: kept); empty for a day count
// outside the calendar.
QString DataNaTekst(const QString& picture, QChar sep, TDateTime date);
// A partial text is completed by the missing parts first; unreadable: 0 with blad = 1.
TDateTime TekstNaDate(const QString& text, const QString& picture, QChar sep, int32_t& blad,
                      tSkladnikiDaty parts);

// Dates by the settings' formula picture, separator and date parts.
QString DataNaTekstPola(const TRObjectPolaFormul_Implement& settings, TDateTime date);
TDateTime TekstNaDatePola(const TRObjectPolaFormul_Implement& settings, const QString& text,
                          int32_t& blad);

// "00" for no bit, else one "0" or "1" per bit from bit 0 to the highest set.
QString ZbiorNaTekstBitow(const TBitsValue& bits);
// The text holds a failed sum of an adder.
bool ZawieraBladSumy(const QString& text);

}  // namespace blankor::calc
