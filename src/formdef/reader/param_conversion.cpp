/*
 * Converts the text of a parameter into a QVariant of the requested type. ParamTextToVariant picks
 * a reader by type code, and a reader that cannot use the text answers with an invalid QVariant,
 * which becomes an error message naming the parameter. Single and double values are read with a
 * fixed decimal point, while currency and dates follow the program-wide format settings.
 */
#include "formdef/reader/param_conversion.h"

#include <cmath>
#include <limits>

#include "core/text/hex_text.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/number_conversion.h"

namespace blankor::formdef {
namespace {

using platform::Extended;

// Only the separator matters to the reading; the rest is never consulted.
const platform::TFormatSettings& PointSettings() {
  static const platform::TFormatSettings settings = [] {
    platform::TFormatSettings pointSettings;
    pointSettings.DecimalSeparator = u'.';
    return pointSettings;
  }();
  return settings;
}

// Spaces may lead the number and nothing may follow it, where the platform
// reading would take white space at both ends. A value the kind cannot hold
// fails like a text that is no number.
template <class Float>
QVariant FloatValue(const QString& text) {
  QStringView number(text);
  // Only the space character is skipped, so "  1.5" is read, while a leading tab or a trailing
  // space fails the next test. That test checks for empty first because front() and back() need a
  // character.
  while (number.startsWith(u' '))
    number = number.sliced(1);
  if (number.isEmpty() || number.front().isSpace() || number.back().isSpace())
    return {};
  Extended value = 0;
  if (!platform::TryStrToFloat(number, value, PointSettings()))
    return {};
  // Narrowing can overflow: 1e39 fits a double but becomes infinite as a float, and is then
  // refused.
  const Float rounded = static_cast<Float>(value);
  return std::isfinite(rounded) ? QVariant(rounded) : QVariant();
}

QVariant CurrencyValue(const QString& text) {
  Extended value = 0;
  if (!platform::TryStrToFloat(text, value, platform::FormatSettings()))
    return {};
  // The amount in ticks must fit 64 bits before FromUnits converts it. The negated comparison also
  // refuses NaN, for which a plain "greater than" test would be false and let it through.
  if (!(std::fabs(value) * platform::Currency::kTicksPerUnit <=
        static_cast<Extended>(std::numeric_limits<int64_t>::max())))
    return {};
  return QVariant::fromValue(platform::Currency::FromUnits(value));
}

QVariant DateValue(const QString& text) {
  platform::TDateTime value = 0;
  return platform::TryStrToDate(text, value, platform::FormatSettings()) ? QVariant(value)
                                                                         : QVariant();
}

QVariant IntegerValue(const QString& text) {
  // Failure gives an invalid QVariant and not this 0, so a parameter that really is 0 can be told
  // from an unreadable one.
  int32_t value = 0;
  return core::TryStrToIntHex(text, value) ? QVariant(value) : QVariant();
}

bool BooleanValue(const QString& text) {
  // Whatever is not listed here counts as true, so "no", "00" and " 0" are true as well.
  return !(text.isEmpty() || text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0);
}

}  // namespace

QVariant ParamTextToVariant(const QString& Text, uint16_t ValueType, const QString& KeyName,
                            QString& ErrText) {
  // Cleared before the switch because the boolean and string cases return early; a message from an
  // earlier call would otherwise look like a failure of this one.
  ErrText.clear();
  QVariant value;
  QString failure;
  switch (ValueType) {
    case varInteger:
      value = IntegerValue(Text);
      failure = QStringLiteral("Nie udało się zamienić parametru o KeyName=%1 na typ Integer");
      break;
    case varSingle:
      value = FloatValue<float>(Text);
      failure = QStringLiteral("Nie udało się zamienić parametru o KeyName=%1na typ Float");
      break;
    case varDouble:
      value = FloatValue<double>(Text);
      failure = QStringLiteral("Nie udało się zamienić parametru o KeyName=%1na typ Float");
      break;
    case varCurrency:
      value = CurrencyValue(Text);
      failure = QStringLiteral("Nie udało się zamienić parametru o KeyName=%1 na typ Currency");
      break;
    case varDate:
      value = DateValue(Text);
      failure = QStringLiteral("Nie udało się zamienić parametru o KeyName=%1 na typ Date");
      break;
    case varBoolean:
      return BooleanValue(Text);
    case varString:
      return Text;
    default:
      failure = QStringLiteral("Nie zdefiniowany typ parametru o KeyName=%1");
      break;
  }
  // An unknown type code leaves the value invalid too, so it is reported here in the same way as
  // an unreadable text.
  if (!value.isValid())
    ErrText = failure.arg(KeyName);
  return value;
}

}  // namespace blankor::formdef
