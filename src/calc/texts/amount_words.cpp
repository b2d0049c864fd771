/*
 * Spells an amount in Polish by writing it as decimal digits first and turning those digits, not
 * the number, into words. KwotaSlownie splits the digits at the point and hands each half to
 * NumberWords, which takes groups of three from the right, lets GroupWords spell them and adds the
 * thousands, millions and so on from ScaleWord. The words of a group carry a leading space, so
 * they can be joined freely; NumberWords drops the first one at the end.
 */
#include "calc/texts/amount_words.h"

#include <array>
#include <cmath>
#include <cstdio>

#include <QStringList>

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxFixedLength = 50;

const std::array<QString, 20> kUnits = {
    u"zero"_s,       u"jeden"_s,      u"dwa"_s,          u"trzy"_s,        u"cztery"_s,
    u"pięć"_s,       u"sześć"_s,      u"siedem"_s,       u"osiem"_s,       u"dziewięć"_s,
    u"dziesięć"_s,   u"jedenaście"_s, u"dwanaście"_s,    u"trzynaście"_s,  u"czternaście"_s,
    u"piętnaście"_s, u"szesnaście"_s, u"siedemnaście"_s, u"osiemnaście"_s, u"dziewiętnaście"_s,
};
const std::array<QString, 10> kTens = {
    QString(),          QString(),
    u"dwadzieścia"_s,   u"trzydzieści"_s,
    u"czterdzieści"_s,  u"pięćdziesiąt"_s,
    u"sześćdziesiąt"_s, u"siedemdziesiąt"_s,
    u"osiemdziesiąt"_s, u"dziewięćdziesiąt"_s,
};
const std::array<QString, 10> kHundreds = {
    QString(),    u"sto"_s,      u"dwieście"_s,  u"trzysta"_s,  u"czterysta"_s,
    u"pięćset"_s, u"sześćset"_s, u"siedemset"_s, u"osiemset"_s, u"dziewięćset"_s,
};
// One; two to four; five and more. Index 0 (units) has none.
const std::array<std::array<QString, 3>, 5> kScales = {{
    {},
    {u"tysiąc"_s, u"tysiące"_s, u"tysięcy"_s},
    {u"milion"_s, u"miliony"_s, u"milionów"_s},
    {u"miliard"_s, u"miliardy"_s, u"miliardów"_s},
    {u"bilion"_s, u"biliony"_s, u"bilionów"_s},
}};

int Digit(QChar c) {
  return c.unicode() - u'0';
}

// Takes one to three digits. A group of 000 gives no words, while a single 0 gives "zero".
QString GroupWords(QString group) {
  QString words;
  if (group.size() == 3) {
    if (const int hundreds = Digit(group[0]); hundreds != 0)
      words += u' ' + kHundreds[hundreds];
    group.remove(0, 1);
  }
  if (group == u"00"_s)
    return words;
  if (group.size() == 1)
    return words + u' ' + kUnits[Digit(group[0])];
  // A zero in the tens place needs no case of its own, as 05 has the value 5. Values up to 19 have
  // their own word: 115 gives "sto piętnaście", 121 "sto dwadzieścia jeden".
  const int value = Digit(group[0]) * 10 + Digit(group[1]);
  if (value > 19) {
    words += u' ' + kTens[Digit(group[0])];
    if (group[1] != u'0')
      words += u' ' + kUnits[Digit(group[1])];
    return words;
  }
  return words + u' ' + kUnits[value];
}

// The plural form follows the last digit, except that the teens always take
// the form for five and more.
QString ScaleWord(const QString& group, int scale) {
  // Without its leading zeros 001 counts as a plain 1 and takes "tysiąc", while 21 keeps two
  // digits and takes "tysięcy"; 22 takes "tysiące" and 12 "tysięcy".
  QString digits = group;
  while (digits.size() > 1 && digits.front() == u'0')
    digits.remove(0, 1);
  const int last = Digit(digits.back());
  const int tens = digits.size() >= 2 ? Digit(digits[digits.size() - 2]) : 0;
  if (digits.size() == 1 && last == 1)
    return kScales[scale][0];
  if (last >= 2 && last <= 4 && tens != 1)
    return kScales[scale][1];
  // A group of zeros names no scale: 1000005 gives "jeden milion pięć".
  if (digits == u"0"_s)
    return QString();
  return kScales[scale][2];
}

QString NumberWords(const QString& digits) {
  QString words;
  int group = 1;
  for (qsizetype end = digits.size(); end > 0; end -= 3, ++group) {
    const qsizetype start = std::max<qsizetype>(0, end - 3);
    const QString part = digits.mid(start, end - start);
    QString built = GroupWords(part);
    // Group 1 is the units, and kScales ends with group 5; the test keeps the index within the
    // table.
    if (group >= 2 && group <= 5) {
      if (const QString scale = ScaleWord(part, group - 1); !scale.isEmpty())
        built += u' ' + scale;
    }
    words.prepend(built);
  }
  return words.mid(1);
}

}  // namespace

QString KwotaSlownie(platform::Extended kwota, uint8_t dec, const QString& symbolWaluty,
                     const QString& symbolWalutyDec) {
  const bool polish = symbolWaluty.isEmpty() || symbolWaluty.toUpper() == u"PLN"_s;
  const QString wholeWord = polish ? u"zł"_s : symbolWaluty;
  const QString hundredthsWord = polish ? u"gr"_s : symbolWalutyDec;
  // NumberWords expects digits only, so the sign is set aside here and returns as a word at the
  // end.
  const bool negative = kwota < 0;
  const platform::Extended magnitude = std::fabs(kwota);
  // The negated comparison also catches NaN, for which every comparison is false.
  if (!(magnitude < 1e100L))
    return QString();
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", static_cast<int>(dec), magnitude);
  QString fixed = QString::fromLatin1(buffer).left(kMaxFixedLength);
  QString fraction;
  if (const qsizetype point = fixed.indexOf(u'.'); point >= 0) {
    fraction = fixed.mid(point + 1);
    // GroupWords has no words for 00, so a fraction of zeros is shortened to one 0: 12.00 with two
    // decimals ends with "zero gr". With dec 0 there is no fraction, and the second half is left
    // out.
    if (fraction.count(u'0') == fraction.size())
      fraction = u"0"_s;
    fixed.truncate(point);
  }
  QString text = NumberWords(fixed);
  // A comma or point given as the currency word is set directly after the number, without a space.
  if (!text.isEmpty() || !fraction.isEmpty())
    text += (wholeWord == u","_s || wholeWord == u"."_s ? QString() : u" "_s) + wholeWord;
  if (!fraction.isEmpty()) {
    QString hundredths = NumberWords(fraction);
    if (!hundredthsWord.isEmpty())
      hundredths += u' ' + hundredthsWord;
    text += u"  "_s + hundredths;
  }
  return negative ? u"minus "_s + text : text;
}

}  // namespace blankor::calc
