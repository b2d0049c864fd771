/*
 * Converts amounts and dates to text and back, and rounds amounts on their written decimal digits
 * rather than on the binary value. FixedText and ReadPlain are the pair beneath the rounding: a
 * value is written with fixed decimals, cut as text and read again. For dates, pictures made of
 * the letters d, m and y drive both directions: FormatDatyWgSkladnikow reduces a picture before
 * DataNaTekst writes with it, while TekstNaDate completes the text before ReadDateByPicture
 * matches it to the picture. The functions ending in Pola take precision, separators and date
 * parts from the settings of a form.
 */
#include "calc/texts/number_date_texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include <QDate>

#include "calc/fields/sumator.h"
#include "platform/date_time_text.h"
#include "platform/exceptions.h"
#include "platform/number_conversion.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Amounts are written with at most this many significant digits; the
// integer digits are always written whole.
constexpr int kPrecision = 30;
// Rounding works on the value written with this many decimals.
constexpr int kRoundingDecimals = 10;

QString NormalisedForComparison(QString text, bool dropBreaksAndSpaces) {
  if (text.contains(QChar(0x00A0)) && !text.contains(u' '))
    text.replace(QChar(0x00A0), u' ');
  // Has to follow the replacement above, so that no-break spaces just turned into plain ones are
  // dropped as well.
  if (dropBreaksAndSpaces)
    text.remove(u"\r\n"_s).remove(u' ');
  return text;
}

// The exact decimal rounding of the binary value, "." as decimal point
// whatever the locale; a long double's integer part can run to 4,933
// digits.
QString FixedText(Extended value, int decimals) {
  std::array<char, 64> usual;
  std::to_chars_result written = std::to_chars(usual.data(), usual.data() + usual.size(), value,
                                               std::chars_format::fixed, decimals);
  // to_chars reports an error when the 64 characters do not suffice; only then is the large buffer
  // built, with room for 4,933 integer digits, the sign, the point and the decimals.
  if (written.ec == std::errc())
    return QString::fromLatin1(usual.data(), written.ptr - usual.data());
  std::string text(std::size_t{4940} + static_cast<std::size_t>(decimals), '\0');
  written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                          decimals);
  return QString::fromLatin1(text.data(), written.ptr - text.data());
}

// Cutting a written number can leave a bare point at its end, as in "12.", which is taken off
// before reading.
Extended ReadPlain(QString text) {
  if (text.endsWith(u'.'))
    text.chop(1);
  platform::TFormatSettings settings;
  settings.DecimalSeparator = u'.';
  Extended value = 0;
  platform::TryStrToFloat(text, value, settings);
  return value;
}

// 999 gives 3, 1000 gives 4, and anything below 10 gives 1. The bound of 60 ends the loop for huge
// values; it lies above kPrecision, so PlainDigits is not affected by it.
int IntegerDigits(Extended magnitude) {
  int digits = 1;
  for (Extended limit = 10; magnitude >= limit && digits < 60; limit *= 10)
    ++digits;
  return digits;
}

// |x| with `decimals` digits, "." as decimal point: decimals beyond the
// precision are zeros.
QString PlainDigits(Extended magnitude, int decimals) {
  // A value with 25 integer digits and 10 decimals asked for gets 5 real decimals, and 5 zeros are
  // added below.
  const int shown = std::min(decimals, std::max(0, kPrecision - IntegerDigits(magnitude)));
  QString text = FixedText(magnitude, shown);
  // With no decimals shown FixedText writes no point, so it has to be added before the zeros.
  if (shown < decimals)
    text += (shown == 0 ? u"."_s : QString()) + QString(decimals - shown, u'0');
  return text;
}

// Expects digits without a sign, which would count as a position: "-123" would get a separator
// after the minus. KwotaNaTekstFormat therefore adds the sign afterwards.
QString Grouped(const QString& integerPart, QChar thousandsSep) {
  if (thousandsSep.isNull())
    return integerPart;
  QString grouped;
  for (qsizetype i = 0; i < integerPart.size(); ++i) {
    if (i > 0 && (integerPart.size() - i) % 3 == 0)
      grouped += thousandsSep;
    grouped += integerPart[i];
  }
  return grouped;
}

bool HasNonZeroDigit(const QString& text) {
  for (QChar c : text) {
    if (c >= u'1' && c <= u'9')
      return true;
  }
  return false;
}

bool IsDateLetter(QChar c) {
  const QChar lower = c.toLower();
  return lower == u'd' || lower == u'm' || lower == u'y';
}

QString WithSeparator(const QString& picture, QChar sep) {
  if (sep.isNull())
    return picture;
  QString result = picture;
  for (QChar& c : result) {
    if (!IsDateLetter(c))
      c = sep;
  }
  return result;
}

// Every character of a picture that is not a date letter stands for the
// separator (WithSeparator): the module's pictures carry "-" whatever their
// separator is.
void RemoveSeparatorsAtEnds(QString& text) {
  while (!text.isEmpty() && !IsDateLetter(text.front()))
    text.remove(0, 1);
  while (!text.isEmpty() && !IsDateLetter(text.back()))
    text.chop(1);
}

// Taking the middle part out of "dd-mm-yyyy" leaves "dd--yyyy", which becomes "dd-yyyy" here. Only
// the first such pair is shortened.
void CollapseFirstDoubledSeparator(QString& text) {
  for (qsizetype at = 1; at < text.size(); ++at) {
    if (!IsDateLetter(text[at - 1]) && !IsDateLetter(text[at])) {
      text.remove(at, 1);
      return;
    }
  }
}

}  // namespace

// The parser is built on the first call, after the adder function is registered, and is never
// deleted. Callers share one object, so a change to its settings reaches them all.
core::TKemoLIBFormulaParse& SharedFormulaParse() {
  static core::TKemoLIBFormulaParse* parse = [] {
    RegisterSumatorFunction();
    auto* made = new core::TKemoLIBFormulaParse;
    made->SetInternalDecimalSeparator(EngineDecimalSeparator);
    made->SetInternalThousandSeparator(EngineThousandSeparator);
    return made;
  }();
  return *parse;
}

bool TekstyZgodne(const QString& a, const QString& b) {
  if (a == b)
    return true;
  // A line break in one text loosens the comparison for both: "a", a break and "b" equals "a b",
  // since both become "ab".
  const bool breaks = a.contains(u"\r\n"_s) || b.contains(u"\r\n"_s);
  return NormalisedForComparison(a, breaks) == NormalisedForComparison(b, breaks);
}

bool ZawieraNieCyfre(const QString& text) {
  for (QChar c : text) {
    if (c < u'0' || c > u'9')
      return true;
  }
  return false;
}

// On the value written with ten decimals, so that a value held a little
// below a half of the unit (2.675 as 2.67499…) still rounds up: the
// kept digits, and the dropped ones from a half on add a unit away from
// zero.
Extended ZaokraglijDoJednostki(Extended x, Extended jednostka) {
  // The negated comparison sends a NaN unit back here too, along with zero and negative ones.
  if (!(jednostka > 0) || !std::isfinite(x))
    return x;
  // Beyond 18 digits the fixed form of the value has an exponent.
  if (std::fabs(x) >= 1e18L)
    return std::round(x);
  const Extended away = x < 0 ? -1 : 1;
  if (jednostka >= 1) {
    // For 1250 and a unit of 100 the quotient is written 12.5000000000. The part before the point
    // gives 12, the first decimal is 5, so 13 units make 1300.
    const QString quotient = FixedText(x / jednostka, kRoundingDecimals);
    Extended whole = ReadPlain(quotient.left(quotient.size() - kRoundingDecimals - 1));
    if (quotient[quotient.size() - kRoundingDecimals] >= u'5')
      whole += away;
    return ReadPlain(FixedText(whole * jednostka, 0));
  }
  // A unit of 0.01 gives 100, thus 3 digits, and 11 - 3 = 8 characters are dropped. 2.675 is
  // written 2.6750000000, of which 2.67 is kept; the first dropped digit is 5, so the result is
  // 2.68.
  const int digits = IntegerDigits(std::round(1 / jednostka));
  const int dropped = kRoundingDecimals + 1 - digits;
  // Such a unit is finer than the last of the ten written decimals, so there is no digit left to
  // decide by.
  if (dropped < 1)
    return x;
  const QString text = FixedText(x, kRoundingDecimals);
  Extended kept = ReadPlain(text.left(text.size() - dropped));
  if (text[text.size() - dropped] >= u'5')
    kept += away * jednostka;
  // Writing and reading once more removes the binary residue that adding the unit can leave.
  return ReadPlain(FixedText(kept, kRoundingDecimals));
}

// Cutting the fraction, too, works on the written value, with eleven
// decimals.
Extended ZaokraglijKwote(bool obcinanie, Extended x, Extended jednostka) {
  if (x == 0)
    return 0;
  if (obcinanie && std::isfinite(x) && std::fabs(x) < 1e18L) {
    // The cut takes off the point and eleven decimals, so it goes towards zero: -2.7 gives -2. A
    // value held a hair below a whole number, such as 2.99999999999999, is written as
    // 3.00000000000 and stays 3.
    const QString text = FixedText(x, kRoundingDecimals + 1);
    x = ReadPlain(text.left(text.size() - kRoundingDecimals - 2));
  } else if (obcinanie && std::isfinite(x)) {
    x = std::trunc(x);
  }
  const Extended result = ZaokraglijDoJednostki(x, jednostka);
  // Turns a negative zero, as from -0.4 rounded to a unit of 1, into a plain 0.
  return result == 0 ? 0 : result;
}

QString KwotaNaTekstFormat(uint8_t minWidth, uint8_t decimals, QChar decimalSep, bool dash,
                           QChar thousandsSep, Extended x) {
  if (!std::isfinite(x))
    return QString();
  const int shown = std::min<int>(decimals, 30);
  const QString digits = PlainDigits(std::fabs(x), shown);
  const qsizetype point = digits.indexOf(u'.');
  QString integerPart = point < 0 ? digits : digits.left(point);
  QString fraction = point < 0 ? QString() : digits.mid(point + 1);
  // The sign depends on the written digits: -0.001 with two decimals is 0.00 and gets no minus.
  const bool negative = x < 0 && HasNonZeroDigit(digits);
  // The test looks at x itself, not at its rounded digits: with two decimals 12 loses its fraction
  // and takes the dash, while 12.999 is written as 13 with two zeros.
  if (decimals >= 1 && decimals <= 9 && dash && std::trunc(x) == x)
    fraction.clear();
  if (decimals >= 10) {
    while (fraction.endsWith(u'0'))
      fraction.chop(1);
  }
  QString text = (negative ? u"-"_s : QString()) + Grouped(integerPart, thousandsSep);
  if (!fraction.isEmpty())
    text += decimalSep + fraction;
  else if (dash)
    text += decimalSep + u"-"_s;
  // At most 39 spaces are added, so a text of 5 characters reaches 44 even for a minWidth of 60.
  if (text.size() < minWidth)
    text.prepend(QString(std::min<qsizetype>(minWidth - text.size(), 39), u' '));
  return text;
}

Extended TekstNaLiczbe(const QString& text, int32_t& blad, QChar decimalSep, QChar thousandsSep) {
  blad = 0;
  // A text of nothing but spaces and thousands separators ends up empty and counts as 0 without an
  // error.
  QString plain = text.trimmed();
  if (!thousandsSep.isNull())
    plain.remove(thousandsSep);
  if (plain.isEmpty())
    return 0;
  platform::TFormatSettings settings;
  settings.DecimalSeparator = decimalSep;
  Extended value = 0;
  // A number that reads as infinite is treated as unreadable.
  if (!platform::TryStrToFloat(plain, value, settings) || !std::isfinite(value)) {
    blad = 1;
    return 0;
  }
  return value;
}

int64_t TekstNaLiczbeCalkowita(const QString& text, int32_t& blad, QChar thousandsSep) {
  blad = 0;
  QString plain = text.trimmed();
  if (!thousandsSep.isNull())
    plain.remove(thousandsSep);
  int64_t value = 0;
  if (!platform::TryStrToInt64(plain, value)) {
    blad = 1;
    return 0;
  }
  return value;
}

QString FormatujKwotePola(const TRObjectPolaFormul_Implement& settings, Extended x) {
  return KwotaNaTekstFormat(0, settings.dokladnoscKwot, EngineDecimalSeparator,
                            settings.zakanczanieKwotBezDec, EngineThousandSeparator, x);
}

QString FormatujLimitKwoty(const TRObjectPolaFormul_Implement& settings, Extended x) {
  // The binary number's digits past the ten-thousandths are noise.
  constexpr uint8_t kAmountDecimals = 4;
  QString text = KwotaNaTekstFormat(0, std::min(settings.dokladnoscKwot, kAmountDecimals),
                                    EngineDecimalSeparator, settings.zakanczanieKwotBezDec,
                                    EngineThousandSeparator, x);
  // As many decimals as needed, as that precision writes them.
  if (settings.dokladnoscKwot >= 10 && text.contains(EngineDecimalSeparator) &&
      !text.endsWith(u'-')) {
    // KwotaNaTekstFormat drops trailing zeros only from a precision of 10 on, and the limit of 4
    // above prevents that, so it is done here: 12.5 comes with the decimals 5000 and keeps only
    // the 5. A whole amount loses its separator too, unless it ends with the dash.
    while (text.endsWith(u'0'))
      text.chop(1);
    if (text.endsWith(EngineDecimalSeparator))
      text.chop(1);
  }
  return text;
}

Extended TekstNaKwoteAuto(const TRObjectPolaFormul_Implement& settings, const QString& text,
                          int32_t& blad) {
  if (text.contains(EngineDecimalSeparator) || text.contains(EngineThousandSeparator))
    return TekstNaLiczbe(text, blad, EngineDecimalSeparator, EngineThousandSeparator);
  return TekstNaLiczbe(text, blad, settings.DecimalChar(), settings.ThousandsChar());
}

int WidenTwoDigitYear(int year) {
  if (year >= 100 || year < 0)
    return year;
  const int current = QDate::currentDate().year();
  // If the current year is 2024, 34 becomes 2034, while 35 would be 2035, more than ten years
  // ahead, and becomes 1935.
  int widened = current / 100 * 100 + year;
  if (widened > current + 10)
    widened -= 100;
  return widened;
}

std::optional<TDateTime> ReadDateByPicture(const QString& text, const QString& picture,
                                           const QString& separators) {
  QStringList pieces{QString()};
  for (QChar c : text) {
    // Separators are tested before spaces, so a space can itself be a separator; otherwise spaces
    // are skipped. Two separators in a row leave an empty piece, which makes the date unreadable.
    if (separators.contains(c))
      pieces.append(QString());
    else if (c != u' ')
      pieces.last() += c;
  }
  QStringList parts{QString()};
  for (QChar c : picture.toLower()) {
    if (IsDateLetter(c))
      parts.last() += c;
    else if (!parts.last().isEmpty())
      parts.append(QString());
  }
  if (parts.last().isEmpty())
    parts.removeLast();
  if (text.trimmed().isEmpty() || pieces.size() != parts.size())
    return std::nullopt;
  // These stand for parts the picture does not name: a picture without a year gives 1900.
  int year = 1900;
  int month = 1;
  int day = 1;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    const int number = pieces[i].toInt(&ok);
    // toInt accepts a leading plus sign, so the pieces are also checked to hold digits only.
    if (!ok || number < 0 || ZawieraNieCyfre(pieces[i]))
      return std::nullopt;
    const QChar letter = parts[i][0];
    // The number of digits typed decides, not the value: 05 is widened to a full year, 0005 stays
    // the year 5.
    if (letter == u'y')
      year = pieces[i].size() <= 2 ? WidenTwoDigitYear(number) : number;
    else if (letter == u'm')
      month = number;
    else
      day = number;
  }
  // QDate refuses days that a month does not have, such as 31 February.
  const QDate date(year, month, day);
  if (!date.isValid() || year < 1 || year > 9999)
    return std::nullopt;
  return platform::DateToDateTime(date);
}

QString FormatDatyWgSkladnikow(const QString& picture, QChar sep, tSkladnikiDaty parts) {
  // With no parts given the picture comes back as it is, its case included; otherwise it is put in
  // lower case.
  if (parts == 0)
    return picture;
  QString result = picture.toLower();
  if ((parts & sd_dzien) == 0)
    result.remove(u'd');
  if ((parts & sd_mies) == 0)
    result.remove(u'm');
  // Removes each pair of letters, so both yy and yyyy disappear.
  if ((parts & sd_rok) == 0)
    result.remove(u"yy"_s);
  if ((parts & sd_rok) != 0 && (parts & sd_rok2) != 0) {
    result.replace(result.indexOf(u"yyyy"_s), 4, u"yy"_s);
  } else if ((parts & sd_rok) != 0 && (parts & sd_rok1) != 0) {
    // yyyy is looked for first, because yy also occurs within it and replacing that would leave
    // yyy.
    if (const qsizetype at = result.indexOf(u"yyyy"_s); at >= 0)
      result.replace(at, 4, u"y"_s);
    else if (const qsizetype two = result.indexOf(u"yy"_s); two >= 0)
      result.replace(two, 2, u"y"_s);
  }
  // A part taken out leaves its separator behind, at an end or doubled in the middle. With a null
  // separator the picture keeps these remains.
  if (!sep.isNull()) {
    RemoveSeparatorsAtEnds(result);
    CollapseFirstDoubledSeparator(result);
    RemoveSeparatorsAtEnds(result);
  }
  return result;
}

QString DataNaTekst(const QString& picture, QChar sep, TDateTime date) {
  platform::TFormatSettings settings;
  settings.DateSeparator = sep.isNull() ? QChar(u'/') : sep;
  try {
    // The picture's separators become "/", for which FormatDateTime writes settings.DateSeparator.
    // With a null separator that is "/" itself, so slashes in the picture stay slashes.
    return platform::FormatDateTime(WithSeparator(picture, sep.isNull() ? QChar() : QChar(u'/')),
                                    date, settings);
  } catch (const platform::Exception&) {
    // A day count outside the calendar has no text.
    return QString();
  }
}

TDateTime TekstNaDate(const QString& text, const QString& picture, QChar sep, int32_t& blad,
                      tSkladnikiDaty parts) {
  blad = 0;
  // For a one-digit year only the last character counts and the picture is not used: "7" gives 1
  // January 1997. The comparison with "9" leaves out digits of other scripts.
  if ((parts & sd_rok1) != 0) {
    if (text.isEmpty())
      return 0;
    if (text.back().isDigit() && text.back() <= u'9') {
      return platform::DateToDateTime(QDate(1990 + text.back().digitValue(), 1, 1));
    }
    blad = 1;
    return 0;
  }
  QString c = text;
  while (!c.isEmpty() && !(c.front() >= u'0' && c.front() <= u'9'))
    c.remove(0, 1);
  while (!c.isEmpty() && !(c.back() >= u'0' && c.back() <= u'9'))
    c.chop(1);
  // Brings the usual separators to the one of the form, so that they can be counted and split
  // below.
  for (QChar other : {u' ', u'-', u'.', u'/', u'|'}) {
    if (!sep.isNull())
      c.replace(other, sep);
  }
  qsizetype separators = sep.isNull() ? 0 : c.count(sep);
  bool hasYear = (parts & sd_rok) != 0;
  bool hasMonth = (parts & sd_mies) != 0;
  bool hasDay = (parts & sd_dzien) != 0;
  // Fills the text up to three parts, the year at the end, then month and day in front, for a
  // picture in that order. With only the year expected and "-" as separator, 2014 becomes 01-2014
  // and then 01-01-2014; with day and month expected, 12-03 becomes 12-03-1990.
  while (separators <= 1) {
    if (!hasYear) {
      c += sep + ((parts & sd_rok2) != 0 ? u"90"_s : u"1990"_s);
      hasYear = true;
    } else if (!hasMonth) {
      c.prepend(u"01"_s + sep);
      hasMonth = true;
    } else if (!hasDay) {
      c.prepend(u"01"_s + sep);
      hasDay = true;
    }
    // Counts up even when no part was missing, so the loop ends; a text too short for the picture
    // is then refused by ReadDateByPicture.
    ++separators;
  }
  if (const auto date = ReadDateByPicture(c, picture, QString(sep)))
    return *date;
  blad = 1;
  return 0;
}

QString DataNaTekstPola(const TRObjectPolaFormul_Implement& settings, TDateTime date) {
  const QString picture = FormatDatyWgSkladnikow(settings.formatDatyFormul, settings.separatorDaty,
                                                 settings.skladnikiDaty);
  return DataNaTekst(picture, settings.separatorDaty, date);
}

TDateTime TekstNaDatePola(const TRObjectPolaFormul_Implement& settings, const QString& text,
                          int32_t& blad) {
  // Passes the full picture, not the reduced one that DataNaTekstPola writes with, because
  // TekstNaDate adds the missing parts to the text first.
  return TekstNaDate(text, settings.formatDatyFormul, settings.separatorDaty, blad,
                     settings.skladnikiDaty);
}

// Bits 0 and 3 give "1001", bit 0 alone "1". A set with any bit ends in "1", so "00" cannot be
// mistaken for one.
QString ZbiorNaTekstBitow(const TBitsValue& bits) {
  if (bits.none())
    return u"00"_s;
  int highest = 0;
  for (int i = 0; i < static_cast<int>(bits.size()); ++i) {
    if (bits.test(i))
      highest = i;
  }
  QString text;
  for (int i = 0; i <= highest; ++i)
    text += bits.test(i) ? u'1' : u'0';
  return text;
}

bool ZawieraBladSumy(const QString& text) {
  return text.toUpper().contains(u"ERROR=SUM("_s);
}

}  // namespace blankor::calc
