/*
 * Reads tax scales from text and calculates the tax on a base from them. SetFormul3TaxScale splits
 * the text into items, and SetItem writes each value into a bracket of its year. Calculate then
 * picks the year and walks its brackets by index, which needs their limits to rise with the
 * bracket number. FStatus tells a tax of 0 from a failed calculation, so it has to be read
 * together with the result.
 */
#include "calc/services/tax_scale.h"

#include <cmath>

#include <QStringList>

#include "platform/number_conversion.h"
#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;
using platform::Currency;

namespace {

// Real scales have a handful of brackets; a number beyond this in a damaged
// text would only make the list grow without end.
constexpr int32_t kMaxBracketNumber = 1000;

// Built once, on first use. The decimal separator is set outright, so scale texts are read with a
// point whatever the default is.
const platform::TFormatSettings& PointSettings() {
  static const platform::TFormatSettings settings = [] {
    platform::TFormatSettings s;
    s.DecimalSeparator = u'.';
    return s;
  }();
  return settings;
}

// Text that does not parse, an infinity and a NaN all read as 0.
long double PointNumber(const QString& text) {
  platform::Extended value = 0;
  if (!platform::TryStrToFloat(text, value, PointSettings()) || !std::isfinite(value))
    return 0;
  return value;
}

// Limits and fixed taxes are held in ten-thousandths; a value too large for
// them counts as unreadable.
Currency PointCurrency(const QString& text) {
  const long double ticks = std::rint(PointNumber(text) * Currency::kTicksPerUnit);
  // The bound lies just under the int64_t maximum of about 9.22e18; converting a larger value
  // would be undefined.
  if (std::fabs(ticks) >= 9.2e18L)
    return {};
  return Currency::FromTicks(static_cast<int64_t>(ticks));
}

// Lines when a line feed comes before the last character, else comma text.
QStringList ScaleItems(const QString& tx) {
  platform::TStringList items;
  const qsizetype lineFeed = tx.indexOf(u'\n');
  // A single line that merely ends in a line feed is still read as comma text.
  if (lineFeed >= 0 && lineFeed < tx.size() - 1)
    items.SetText(tx);
  else
    items.SetCommaText(tx);
  QStringList result;
  result.reserve(items.Count());
  for (qsizetype i = 0; i < items.Count(); ++i)
    result.append(items.Strings(i));
  return result;
}

}  // namespace

TProgPodatkowy TProgiPodatkowe::ProgiPodatkowe(int32_t index) {
  if (index < 0)
    throw platform::Exception(u"Przekroczenie zakresu progów podatkowych"_s);
  // Even a read grows the list: asking an empty list for index 2 creates brackets 0 to 2. The
  // result is a copy, so changes have to go back through SetProgiPodatkowe.
  if (static_cast<size_t>(index) >= FProgiPodatkowe.size())
    FProgiPodatkowe.resize(static_cast<size_t>(index) + 1);
  return FProgiPodatkowe[static_cast<size_t>(index)];
}

void TProgiPodatkowe::SetProgiPodatkowe(int32_t index, const TProgPodatkowy& value) {
  // Called for its effects only: it throws on a negative index and makes room for the assignment
  // below.
  ProgiPodatkowe(index);
  FProgiPodatkowe[static_cast<size_t>(index)] = value;
}

void TFormul3TaxScale::SetFormul3TaxScale(uint16_t ARok, const QString& tx) {
  // The year is listed even if no item follows, so Calculate then reports an error rather than
  // missing data. Years and brackets set earlier are kept.
  if (ARok != 0)
    FProgiPodatkowe.try_emplace(QString::number(ARok));
  for (const QString& item : ScaleItems(tx)) {
    const qsizetype equals = item.indexOf(u'=');
    const QString name = (equals < 0 ? item : item.left(equals)).toUpper();
    const QString value = equals < 0 ? QString() : item.mid(equals + 1);
    const qsizetype first = name.indexOf(u'_');
    if (first < 0)
      continue;
    const QString kind = name.left(first);
    // With a year given, names have the form kind_bracket. With 0 the year is a third part:
    // "PROC_2_2020" is the kind PROC, bracket 2, year 2020.
    if (ARok != 0) {
      SetItem(QString::number(ARok), kind, name.mid(first + 1), value);
      continue;
    }
    const qsizetype second = name.indexOf(u'_', first + 1);
    if (second < 0)
      continue;
    const QString year = name.mid(second + 1);
    if (!year.isEmpty())
      SetItem(year, kind, name.mid(first + 1, second - first - 1), value);
  }
}

void TFormul3TaxScale::SetItem(const QString& year, const QString& kind, const QString& bracket,
                               const QString& value) {
  int32_t number = 0;
  if (!platform::TryStrToInt(bracket, number) || number == 0 || number > kMaxBracketNumber)
    return;
  // Bracket numbers start at 1, list indexes at 0. Any negative number becomes -1, for which
  // ProgiPodatkowe throws, while 0 and numbers above the maximum were dropped quietly.
  const int32_t index = number < 0 ? -1 : number - 1;
  TProgiPodatkowe& brackets = FProgiPodatkowe[year];
  // One item carries one value, so the bracket is read, changed in a single field and stored back.
  // An unknown kind changes no value, yet the bracket is created.
  TProgPodatkowy entry = brackets.ProgiPodatkowe(index);
  if (kind == u"DOKWOTY"_s)
    entry.DoKwoty = PointCurrency(value);
  else if (kind == u"KWOTA"_s)
    entry.KwotaPod = PointCurrency(value);
  else if (kind == u"PROC"_s)
    entry.ProcentPodatku = static_cast<double>(PointNumber(value));
  brackets.SetProgiPodatkowe(index, entry);
}

// In ten-thousandths, as the currency values are held; long double keeps
// any base of the module's from overflowing them.
long double TFormul3TaxScale::Calculate(uint16_t Year, long double TaxBase) {
  // Set in advance, so it stands if no bracket takes the base.
  FStatus = TPelvor_DataStreamStatus::tds_calculateError;
  const auto listed = FProgiPodatkowe.find(QString::number(Year));
  if (listed == FProgiPodatkowe.end()) {
    FStatus = TPelvor_DataStreamStatus::tds_NoDataForDate;
    return 0;
  }
  TProgiPodatkowe& brackets = listed->second;
  const long double base = std::rint(TaxBase * Currency::kTicksPerUnit);
  long double lowerLimit = 0;
  for (int32_t i = 0; i < brackets.ProgPodatkowyCount(); ++i) {
    const TProgPodatkowy bracket = brackets.ProgiPodatkowe(i);
    const auto limit = static_cast<long double>(bracket.DoKwoty.Ticks());
    // A limit of 0 means an open bracket, which takes whatever reaches it. A base equal to a limit
    // already belongs to the next bracket.
    if (bracket.DoKwoty.Ticks() != 0 && limit <= base) {
      lowerLimit = limit;
      continue;
    }
    // With 10% up to 1000 and then a fixed 100 plus 20%, a base of 1500 gives 100 + 500 * 20 / 100
    // = 200.
    const long double ticks = static_cast<long double>(bracket.KwotaPod.Ticks()) +
                              (base - lowerLimit) * bracket.ProcentPodatku / 100;
    FStatus = TPelvor_DataStreamStatus::tds_ok;
    const long double tax = ticks / Currency::kTicksPerUnit;
    // A NaN or negative tax, as from a negative base, becomes 0 with the status still ok.
    return std::isnan(tax) || tax < 0 ? 0 : tax;
  }
  // Reached when the year has no brackets or the base is at or above every limit with no open
  // bracket.
  return 0;
}

}  // namespace blankor::calc
