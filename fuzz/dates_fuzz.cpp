// Date and time texts: what reads in a settings record writes back and reads
// again the same; a date picture reads a date or raises a conversion error,
// and moving a date text to its own picture keeps it.
#include <utility>

#include <QStringList>

#include "core/text/date_pictures.h"
#include "fuzz_support.h"
#include "platform/date_time.h"
#include "platform/date_time_text.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;
using platform::TDateTime;

namespace {

using TReader = bool (*)(QStringView, TDateTime&, const platform::TFormatSettings&);
using TWriter = QString (*)(TDateTime, const platform::TFormatSettings&);

// Text the reader refuses ends the check. The first written text, not the input, is what the
// second writing is compared with, since a reader may accept spellings the writer does not use.
// Texts are compared rather than values, as a value can hold more detail than its text shows.
void CheckWrittenBack(const QString& text, TReader read, TWriter write,
                      const platform::TFormatSettings& settings) {
  TDateTime value = 0;
  if (!read(text, value, settings))
    return;
  const QString written = write(value, settings);
  TDateTime back = 0;
  Require(read(written, back, settings), "a written date or time reads again",
          text + u" was written as "_s + written);
  Require(write(back, settings) == written, "a date or time written reads back equal", written);
}

void CheckSettings(const QString& text, const platform::TFormatSettings& settings) {
  CheckWrittenBack(text, platform::TryStrToDate, platform::DateToStr, settings);
  CheckWrittenBack(text, platform::TryStrToTime, platform::TimeToStr, settings);
  CheckWrittenBack(text, platform::TryStrToDateTime, platform::DateTimeToStr, settings);
}

// Strips U+0020 alone, unlike QString::trimmed, so a moved text that lost an outer tab still fails
// the check. Text of spaces only gives an empty result, as first stops at last.
QString WithoutOuterSpaces(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first] == u' ')
    ++first;
  while (last > first && text[last - 1] == u' ')
    --last;
  return text.sliced(first, last - first);
}

// A picture naming a part twice sends both places the first one's digits.
bool HasDistinctParts(const QString& picture) {
  QStringList parts;
  QString part;
  // The added space closes the last part; without it the second "dd" of "dd-dd" would never be
  // compared.
  for (const QChar c : picture.toLower() + u' ') {
    if (c.isLetterOrNumber()) {
      part += c;
      continue;
    }
    // Both year lengths count as one part, so "yy-mm-yyyy" is seen as yyyy, mm, yyyy and answers
    // false.
    if (part == u"yy"_s)
      part = u"yyyy"_s;
    // Separators in a row, as in "dd, mm", leave an empty part, which must not count as a repeat.
    if (!part.isEmpty() && parts.contains(part))
      return false;
    parts.append(std::exchange(part, QString()));
  }
  return true;
}

void CheckPicture(const QString& text, const QString& picture, uint16_t window) {
  TDateTime date = 0;
  if (fuzz::CompletesOr<platform::EConvertError>(
          [&] { date = core::StrToDateByFormat(text, picture); }))
    Require(platform::DateTimeToQDate(date).isValid(), "a date read by its picture is a date",
            text);

  // Starting from 1 shows whether a refusal really sets the date to 0; a start from 0 would hide a
  // date left untouched.
  date = 1;
  const bool reads =
      core::TryDateTextToDate(text, picture, platform::CharSet(u"-./"), date, window);
  Require(reads ? platform::DateTimeToQDate(date).isValid() : date == 0,
          "TryDateTextToDate answers a date, or false with 0", text);
  if (reads)
    platform::FormatDateTime(picture, date);

  if (HasDistinctParts(picture)) {
    const QString moved = core::ReformatDateText(text, picture, picture, true, true, true);
    Require(moved == text || moved == WithoutOuterSpaces(text),
            "a date text moved to its own picture stays as it is", text + u" became "_s + moved);
  }
  // One byte sets three flags through its remainders: 30 turns all on, 7 none, 4 the first alone.
  // The results are not compared with anything; the calls only have to complete.
  core::ReduceDatePicture(picture, window % 2 == 0, window % 3 == 0, window % 5 == 0);
  core::DateFormatToWords(picture, QStringLiteral("-"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  // The byte is both the century window and the source of the picture flags. RestText takes what
  // is left, so it has to be read last.
  const uint16_t window = input.Byte();
  const QString picture = input.Text();
  const QString text = input.RestText();

  platform::TFormatSettings polish;
  platform::TFormatSettings iso;
  iso.DateSeparator = u'-';
  iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  iso.TwoDigitYearCenturyWindow = window;
  CheckSettings(text, polish);
  CheckSettings(text, iso);
  CheckPicture(text, picture, window);
  return 0;
}
