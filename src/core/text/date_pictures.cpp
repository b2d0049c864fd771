/*
 * Turns date texts into dates, or into texts of another order, by matching their parts in sequence
 * to the letter groups of a picture. StrToDateByFormat walks the picture letter by letter and
 * throws on a bad date, while TryDateTextToDate splits text and picture into parts and answers
 * false. Both leave the final decision to TryEncodeDate. ReformatDateText builds no date: it
 * reduces both pictures with ReduceDatePicture, pairs their groups and moves the digit runs as
 * text. Nothing is kept between calls, but both readers consult today's date to place short years.
 */
#include "core/text/date_pictures.h"

#include <algorithm>
#include <limits>

#include <QDate>
#include <QList>

#include "core/text/hex_text.h"
#include "core/text/number_texts.h"
#include "core/text/text_utils.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

constexpr platform::CharSet kDigits = platform::CharSet::Range(u'0', u'9');

// Accepts the years 1 to 9999 only, though QDate holds others too. On false `value` stays as it
// was, so callers set it beforehand.
bool TryEncodeDate(int year, int month, int day, platform::TDateTime& value) {
  const QDate date(year, month, day);
  if (year < 1 || year > 9999 || !date.isValid())
    return false;
  value = platform::DateToDateTime(date);
  return true;
}

void ReplaceFirst(QString& text, QStringView token, QStringView word) {
  const qsizetype at = text.indexOf(token, 0, Qt::CaseInsensitive);
  if (at >= 0)
    text.replace(at, token.size(), word.toString());
}

struct NumberGroup {
  int value = 0;
  qsizetype length = 0;
};

// Stops at the largest int instead of overflowing. The sum is formed in 64 bits first, so an
// overlong run ends as an impossible day, month or year.
NumberGroup ReadNumberGroup(QStringView digits) {
  NumberGroup group{0, digits.size()};
  for (QChar c : digits)
    group.value = static_cast<int>(std::min<int64_t>(
        int64_t{group.value} * 10 + (c.unicode() - u'0'), std::numeric_limits<int>::max()));
  return group;
}

// Every non-digit ends a group, so that two of them in a row give an empty one.
QList<NumberGroup> NumberGroups(QStringView text) {
  QList<NumberGroup> groups;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool digit = IsDecimalDigit(text[i]);
    // A digit closes its group only as the last character: "12-05" gives 12 at the "-" and 05 at
    // the end, while "12-" gives 12 alone.
    if (digit && i + 1 < text.size())
      continue;
    const qsizetype end = digit ? i + 1 : i;
    groups.append(ReadNumberGroup(text.sliced(start, end - start)));
    start = i + 1;
  }
  return groups;
}

bool IsDateLetter(QChar upper) {
  return upper == u'D' || upper == u'M' || upper == u'Y';
}

QString TidySeparator(QString picture, QChar separator) {
  while (picture.startsWith(separator))
    picture.remove(0, 1);
  // One removal is enough for a picture of three parts, since dropping the middle one leaves a
  // single pair, as in "dd--yyyy".
  const qsizetype doubled = picture.indexOf(QString(2, separator));
  if (doubled >= 0)
    picture.remove(doubled, 1);
  while (picture.endsWith(separator))
    picture.chop(1);
  return picture;
}

// The runs of letters and digits; a short year stands for the long one, so
// that "yy" and "yyyy" pair up.
QStringList LetterGroups(const QString& picture) {
  QStringList groups;
  QString group;
  const auto close = [&] {
    if (!group.isEmpty())
      groups.append(group.compare(u"yy"_s, Qt::CaseInsensitive) == 0 ? u"yyyy"_s : group);
    group.clear();
  };
  for (QChar c : picture) {
    if (c.isLetterOrNumber())
      group += c;
    else
      close();
  }
  close();
  return groups;
}

}  // namespace

QString DateFormatToWords(const QString& picture, const QString& separator) {
  QString words = picture;
  if (!separator.isEmpty()) {
    for (QChar& c : words)
      if (c != u'd' && c != u'm' && c != u'y')
        c = separator[0];
  }
  // The longer token is preferred, or "dd" would leave a "d" behind the word. None of the words
  // contains a letter searched for later, so the next steps cannot hit an inserted word.
  ReplaceFirst(words, words.contains(u"dd") ? u"dd" : u"d", u"dzień");
  ReplaceFirst(words, words.contains(u"mm") ? u"mm" : u"m", u"miesiąc");
  QStringView year = u"y";
  if (words.contains(u"yyyy", Qt::CaseInsensitive))
    year = u"yyyy";
  else if (words.contains(u"yy", Qt::CaseInsensitive))
    year = u"yy";
  ReplaceFirst(words, year, u"rok");
  return words;
}

platform::TDateTime StrToDateByFormat(QStringView text, QStringView picture) {
  const QList<NumberGroup> groups = NumberGroups(text);
  int day = 1;
  int month = 1;
  int year = 1900;
  QChar field;
  int letters = 0;
  qsizetype next = 0;
  for (qsizetype i = 0; i < picture.size(); ++i) {
    const QChar c = picture[i].toUpper();
    const bool letter = IsDateLetter(c);
    if (letter) {
      field = c;
      ++letters;
    }
    if (letter && i + 1 < picture.size())
      continue;
    // A part the picture names but the text lacks reads as 0, so the defaults above hold only for
    // parts the picture does not name.
    const NumberGroup group = next < groups.size() ? groups[next] : NumberGroup{};
    ++next;
    if (field == u'D') {
      day = group.value;
    } else if (field == u'M') {
      month = group.value;
    } else if (field == u'Y') {
      // A window of 98 years back places a short year at most one year ahead.
      year = letters == 4 && group.length <= 2
                 ? platform::ExpandTwoDigitYear(group.value, 98, QDate::currentDate().year())
                 : group.value;
    }
    letters = 0;
  }
  platform::TDateTime value = 0;
  if (!TryEncodeDate(year, month, day, value))
    throw platform::EConvertError(u"Invalid argument to date encode"_s);
  return value;
}

QString ReduceDatePicture(const QString& picture, bool keepYear, bool keepMonth, bool keepDay) {
  QString reduced = picture.toLower();
  if (!keepDay)
    reduced.remove(u'd');
  if (!keepMonth)
    reduced.remove(u'm');
  // A "yyyy" goes in two steps and leaves its separator to the tidying below: "yyyy-mm" becomes
  // "-mm" and then "mm".
  if (!keepYear) {
    // Each "y" takes the character after it along.
    for (qsizetype at = reduced.indexOf(u'y'); at >= 0; at = reduced.indexOf(u'y', at))
      reduced.remove(at, 2);
  }
  return TidySeparator(TidySeparator(reduced, u'-'), u'/');
}

QString ReformatDateText(const QString& text, const QString& fromPicture, const QString& toPicture,
                         bool keepDay, bool keepMonth, bool keepYear) {
  qsizetype first = 0;
  while (first < text.size() && text[first] == u' ')
    ++first;
  if (first < text.size() && !IsDecimalDigit(text[first]))
    return text;
  qsizetype last = text.size();
  while (last > first && text[last - 1] == u' ')
    --last;
  const QString core = text.sliced(first, last - first);

  // ReduceDatePicture takes the flags in the order year, month, day, the reverse of this
  // function's parameters.
  const QStringList from =
      LetterGroups(ReduceDatePicture(fromPicture, keepYear, keepMonth, keepDay));
  const QStringList to = LetterGroups(ReduceDatePicture(toPicture, keepYear, keepMonth, keepDay));
  const QStringList runs = SplitKeepingSeparators(core, kDigits);
  QStringList numbers;
  for (const QString& run : runs)
    if (IsDecimalDigit(run[0]))
      numbers.append(run);
  // Equal counts also keep to[place++] within range in the loop below.
  if (to.size() != numbers.size())
    return core;

  QString result = text.left(first);
  qsizetype place = 0;
  for (const QString& run : runs) {
    if (!IsDecimalDigit(run[0])) {
      result += run;
      continue;
    }
    // The target group at this place is looked up in the source picture, and its position there
    // picks the number. "05-11-2023" from "dd-mm-yyyy" to "yyyy-mm-dd" takes numbers 2, 1 and 0
    // and gives "2023-11-05". A group the source lacks writes nothing.
    const qsizetype partner = from.indexOf(to[place++]);
    if (partner >= 0 && partner < numbers.size())
      result += numbers[partner];
  }
  return result + text.sliced(last);
}

bool TryDateTextToDate(QStringView text, const QString& picture,
                       const platform::CharSet& separators, platform::TDateTime& date,
                       uint16_t centuryWindow) {
  date = 0;
  if (text.isEmpty())
    return false;
  const QStringList textParts = SplitByChars(text.toString().remove(u' '), separators);
  const QStringList pictureParts = SplitByChars(picture.toLower(), platform::CharSet(u"-./"));
  if (textParts.size() != pictureParts.size())
    return false;
  int year = 1;
  int month = 1;
  int day = 1;
  for (qsizetype i = 0; i < pictureParts.size(); ++i) {
    const QString& part = pictureParts[i];
    int* target = nullptr;
    if (part.contains(u'y'))
      target = &year;
    else if (part.contains(u'm'))
      target = &month;
    else if (part.contains(u'd'))
      target = &day;
    else
      continue;
    // Parts may also be hexadecimal after a "#", so "#C" reads as 12.
    if (!TryStrToIntHex(textParts[i], *target) || *target < 0)
      return false;
    // With a window of 0, or under "yyyy", a text of "23" stays the year 23.
    if (target == &year && centuryWindow != 0 && part != u"yyyy"_s && year < 100)
      year = platform::ExpandTwoDigitYear(year, centuryWindow, QDate::currentDate().year());
  }
  return TryEncodeDate(year, month, day, date);
}

}  // namespace blankor::core
