/*
 * Holds the state the objects of a page share and the text pieces that their SaveToStrings
 * overrides build lines from. Parameters are read by index, and an index past the end gives 0 or
 * an empty text, so a writer can ask for an optional parameter without checking the count.
 * Attributes and elements are kept as bare pointers, so whatever owns them must outlive the
 * object.
 */
#include "modules/elements/formul3_graph.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/number_conversion.h"
#include "platform/variant_types.h"

namespace blankor::modules {

namespace {

// Unsigned values go their own way because a 64-bit one above 9223372036854775807 does not fit a
// signed number.
QString IntegerText(const QVariant& value) {
  return platform::IsUnsignedType(value) ? QString::number(value.toULongLong())
                                         : QString::number(value.toLongLong());
}

// Parameters never hold this character, so joined signatures of different
// parameters never meet.
constexpr QChar kSignatureSeparator = QChar(0x1F);

}  // namespace

TFormul3Graph* TFormul3Graph::AddGraphAttributes(TFormul3Graph* ga) {
  FAttributes.push_back(ga);
  return ga;
}

TFormul3Graph* TFormul3Graph::AddGraphElement(TFormul3Graph* ga) {
  FElements.push_back(ga);
  return ga;
}

void TFormul3Graph::AddPointLog(QPoint APoint) {
  FPointsLog.push_back(APoint);
}

void TFormul3Graph::SaveToStrings(platform::TStringList&) const {}

// Built from the parameters alone: two objects that differ only in identifier or points have the
// same signature.
QString TFormul3Graph::Signature() const {
  QString signature;
  for (const QVariant& param : FParams) {
    if (!signature.isEmpty())
      signature += kSignatureSeparator;
    if (platform::IsIntegerType(param))
      signature += IntegerText(param);
    else if (platform::IsFloatType(param))
      signature += platform::FloatToStr(param.toDouble());
    else
      signature += param.toString();
  }
  return signature;
}

// The key goes in as it stands, unescaped, and the caller writes the matching end tag.
QString TFormul3Graph::MakeKey(const QString& key) const {
  return u'<' + key + IdAttribute() + u'>';
}

QString TFormul3Graph::IdAttribute() const {
  return FID == 0 ? QString() : QStringLiteral(" ID=\"") + QString::number(FID) + u'"';
}

// An identifier of -3 gives nothing here, while IdAttribute writes it.
QString TFormul3Graph::PositiveIdAttribute() const {
  return FID > 0 ? IdAttribute() : QString();
}

QString TFormul3Graph::PointsText() const {
  QString text;
  for (const QPoint& point : FPointsLog) {
    if (!text.isEmpty())
      text += u',';
    text += QString::number(point.x()) + u',' + QString::number(point.y());
  }
  return text;
}

int64_t TFormul3Graph::ParamInteger(std::size_t index) const {
  if (!HasParam(index))
    return 0;
  const QVariant& param = FParams[index];
  if (platform::IsFloatType(param)) {
    // The default rounding mode takes halves to even.
    const double value = std::nearbyint(param.toDouble());
    // NaN and the infinities have no integer value, and casting them would be undefined.
    if (!std::isfinite(value))
      return 0;
    // The bounds lie just inside the int64_t range of about 9.22e18, so the cast cannot overflow.
    return static_cast<int64_t>(std::clamp(value, -9.2e18, 9.2e18));
  }
  return param.toLongLong();
}

// Thousands of these make a page's XML: the digits are written in place.
QString TFormul3Graph::IntegerParamsText(std::size_t first, std::size_t count) const {
  // The longest int64_t takes 20 characters with its sign, so to_chars has room for every value.
  std::array<char, 24> digits{};
  QString text;
  text.reserve(static_cast<qsizetype>(count) * 6);
  // A missing parameter still takes its place as 0, so the text holds `count` numbers.
  for (std::size_t index = first; index < first + count; ++index) {
    if (index > first)
      text += u',';
    const char* end =
        std::to_chars(digits.data(), digits.data() + digits.size(), ParamInteger(index)).ptr;
    // to_chars writes no terminating zero; the length comes from its end pointer.
    text += QLatin1StringView(digits.data(), end - digits.data());
  }
  return text;
}

QString TFormul3Graph::ParamText(std::size_t index) const {
  return HasParam(index) ? FParams[index].toString() : QString();
}

QString JoinNumbers(const std::vector<int32_t>& numbers) {
  QString text;
  for (const int32_t number : numbers) {
    if (!text.isEmpty())
      text += u',';
    text += QString::number(number);
  }
  return text;
}

}  // namespace blankor::modules
