// The social-insurance contribution rates of the data stream "PL_ZUS":
// total rates (StEmer_2014_01=19.52) and the payers' shares of them
// (EmerU_2014_01=50), each valid from its month until a later one, and an
// employee's own values (12/StEmer_2014_01).
#pragma once

#include <cstdint>

#include <QString>

#include <blankor/module_types.h>

#include "platform/string_list.h"

namespace blankor::calc {

class TZusRates {
 public:
  explicit TZusRates(const QString& commaText);

  // A rate or share in percent, or the contribution on the base, for the
  // month; LpPrac 0 for no employee. Missing values count as 0.
  long double OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                            TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku, uint16_t LpPrac) const;

 private:
  // The latest listed month of the prefix not after the requested one, or
  // the requested one itself.
  QString ChosenDate(const QString& prefix, const QString& requested,
                     const QString& employee) const;
  long double Value(const QString& prefix, const QString& requested, const QString& employee) const;

  platform::TStringList FList;
};

}  // namespace blankor::calc
