// What the user types into a number or date field, moved into the engine's
// characters: any text passes without harm, and a number or a date in the
// engine's form comes back from the form's characters unchanged.
#include <iterator>

#include "calc/values/engine_types.h"
#include "docview/editors/field_text_conversion.h"
#include "fuzz_support.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

template <size_t N>
auto Pick(const auto(&choices)[N], uint8_t choice) {
  return choices[choice % N];
}

docview::TEditorFormats Formats(fuzz::TInput& input) {
  static constexpr char16_t kDecimals[] = {u',', u'.', u'\''};
  static constexpr char16_t kThousands[] = {u' ', u'.', u'\'', u'\u00A0', u'_'};
  // A space between the parts is read as none, so no form divides them by it.
  static constexpr char16_t kDateSeparators[] = {u'-', u'.', u'/'};
  static const QString kPictures[] = {u"dd-mm-yyyy"_s, u"yyyy-mm-dd"_s, u"dd.MM.yyyy"_s,
                                      u"mm/dd/yyyy"_s};
  docview::TEditorFormats formats;
  formats.DecimalSeparator = QChar(Pick(kDecimals, input.Byte()));
  formats.ThousandSeparator = QChar(Pick(kThousands, input.Byte()));
  if (formats.ThousandSeparator == formats.DecimalSeparator)
    formats.ThousandSeparator = QChar(u' ');
  formats.DateSeparator = QChar(Pick(kDateSeparators, input.Byte()));
  formats.DateFormat = Pick(kPictures, input.Byte());
  return formats;
}

// Digits with the engine's separators where the input asks for them.
QString EngineNumber(fuzz::TInput& input) {
  QString text;
  bool decimal = false;
  for (int i = 0, n = input.Byte() % 24; i < n; ++i) {
    const uint8_t b = input.Byte();
    if (b % 7 == 0 && !text.isEmpty() && text.back().isDigit())
      text += calc::EngineThousandSeparator;
    else if (b % 11 == 0 && !decimal && !text.isEmpty() && text.back().isDigit()) {
      text += calc::EngineDecimalSeparator;
      decimal = true;
    } else
      text += QChar(u'0' + b % 10);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const docview::TEditorFormats formats = Formats(input);

  const QString number = EngineNumber(input);
  const QString shown = docview::NumberTextForEditor(number, calc::EngineDecimalSeparator,
                                                     calc::EngineThousandSeparator, formats);
  Require(docview::NumberTextForEngine(shown, formats) == number,
          "an engine number comes back from the form's characters", number + u" / "_s + shown);

  const int year = 1900 + input.Byte() % 200;
  const int month = 1 + input.Byte() % 12;
  const int day = 1 + input.Byte() % 28;
  const QString engineDate =
      u"%1~%2~%3"_s.arg(year).arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
  const QString shownDate = docview::DateTextForEditor(engineDate, calc::EngineDateSeparator,
                                                       calc::EngineDateFormat, formats, {});
  Require(docview::DateTextForEngine(shownDate, formats, {}, 50) == engineDate,
          "a date shown in the form's picture reads back",
          engineDate + u" / "_s + shownDate + u" / "_s +
              docview::DateTextForEngine(shownDate, formats, {}, 50) + u" / "_s +
              formats.DateFormat);

  const QString typed = input.RestText();
  docview::NumberTextForEngine(typed, formats);
  docview::DateTextForEngine(typed, formats, {input.Flag(), true, input.Flag()}, 50);
  return 0;
}
