/*
 * Finds social-insurance rates in a list of name=value items and works out a contribution from
 * them. OblSkladkeZUS turns the kind, the party and the month into name prefixes, and Value reads
 * the item of a prefix once ChosenDate has picked the month that applies to it. The rate and the
 * share are looked up separately, so they may come from different months. The list is filled by
 * the constructor and only read afterwards.
 */
#include "calc/services/zus_rates.h"

#include <set>

#include "platform/number_conversion.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kDateLength = 7;  // yyyy_MM
constexpr qsizetype kNameLength = 20;

QString KindName(TRodzUbezpZUS kind) {
  switch (kind) {
    case TRodzUbezpZUS::uEmerytalne:
      return u"Emer"_s;
    case TRodzUbezpZUS::uRentowe:
      return u"Rent"_s;
    case TRodzUbezpZUS::uChorobowe:
      return u"Chor"_s;
    case TRodzUbezpZUS::uWypadkowe:
      return u"Wyp"_s;
    case TRodzUbezpZUS::uFP:
      return u"FP"_s;
    case TRodzUbezpZUS::uFGSP:
      return u"FGSP"_s;
    case TRodzUbezpZUS::uZdrowotne:
      return u"Zdr"_s;
  }
  return {};
}

// The party of a share or contribution; empty for the total rate.
QString PartyName(TWynikZUS result) {
  switch (result) {
    case TWynikZUS::procUbezpieczony:
    case TWynikZUS::sklUbezpieczony:
      return u"U"_s;
    case TWynikZUS::procPlatnik:
    case TWynikZUS::sklPlatnik:
      return u"P"_s;
    case TWynikZUS::procBudzet:
    case TWynikZUS::sklBudzet:
      return u"B"_s;
    case TWynikZUS::procPFRON:
    case TWynikZUS::sklPFRON:
      return u"F"_s;
    case TWynikZUS::procKosciol:
    case TWynikZUS::sklKosciol:
      return u"K"_s;
    case TWynikZUS::procSkl:
      break;
  }
  return {};
}

// Relies on the declaration order of TWynikZUS: the contributions have to stand from
// sklUbezpieczony on, after the percentages.
bool IsContribution(TWynikZUS result) {
  return result >= TWynikZUS::sklUbezpieczony;
}

// The fixed width with a zero-padded month makes the text order of such dates their calendar
// order, which the sorted set in ChosenDate depends on.
bool IsDate(QStringView text) {
  if (text.size() != kDateLength || text[4] != u'_')
    return false;
  for (qsizetype i = 0; i < kDateLength; ++i) {
    if (i != 4 && (text[i] < u'0' || text[i] > u'9'))
      return false;
  }
  return true;
}

bool ReadNumber(const QString& text, long double& value) {
  static const platform::TFormatSettings point = [] {
    platform::TFormatSettings s;
    s.DecimalSeparator = u'.';
    return s;
  }();
  platform::Extended read = 0;
  if (!platform::TryStrToFloat(text, read, point))
    return false;
  value = read;
  return true;
}

}  // namespace

TZusRates::TZusRates(const QString& commaText) {
  FList.SetCommaText(commaText);
}

QString TZusRates::ChosenDate(const QString& prefix, const QString& requested,
                              const QString& employee) const {
  std::set<QString> dates;
  for (qsizetype i = 0; i < FList.Count(); ++i) {
    const QString name = FList.Names(i).left(kNameLength);
    // The general months and the employee's own share one set. With an own value from 2014_01 and
    // a general one from 2014_06, a request for 2014_08 chooses 2014_06, and Value then takes the
    // general item.
    for (const QString& start : {prefix, employee + prefix}) {
      if (start.size() + kDateLength == name.size() && name.startsWith(start) &&
          IsDate(QStringView(name).right(kDateLength)))
        dates.insert(name.right(kDateLength));
      if (employee.isEmpty())
        break;
    }
  }
  // upper_bound gives the first later month, so the one before it applies: with 2014_01 and
  // 2015_03 listed, 2014_12 gives 2014_01.
  const auto after = dates.upper_bound(requested);
  return after == dates.begin() ? requested : *std::prev(after);
}

// An employee's own value stands only when it reads as a number.
long double TZusRates::Value(const QString& prefix, const QString& requested,
                             const QString& employee) const {
  const QString date = ChosenDate(prefix, requested, employee);
  long double value = 0;
  if (!employee.isEmpty() && FList.IndexOfName(employee + prefix + date) >= 0 &&
      ReadNumber(FList.Values(employee + prefix + date), value))
    return value;
  if (!ReadNumber(FList.Values(prefix + date), value))
    return 0;
  return value;
}

long double TZusRates::OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                                     TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                                     uint16_t LpPrac) const {
  const QString kind = KindName(rodzUbezp);
  const QString ratePrefix = u"St"_s + kind + u'_';
  const QString sharePrefix = kind + PartyName(typWyniku) + u'_';
  const QString requested =
      QString::number(rok) + u'_' + QString::number(mies).rightJustified(2, u'0');
  const QString employee = LpPrac == 0 ? QString() : QString::number(LpPrac) + u'/';
  if (typWyniku == TWynikZUS::procSkl)
    return Value(ratePrefix, requested, employee);
  const long double share = Value(sharePrefix, requested, employee);
  if (!IsContribution(typWyniku))
    return share;
  // Rate and share are both percentages: a base of 1000 with a rate of 19.52 and a share of 50
  // gives 1000 * 0.1952 * 0.5 = 97.60. The result is not rounded here.
  return podstawa * (Value(ratePrefix, requested, employee) / 100) * (share / 100);
}

}  // namespace blankor::calc
