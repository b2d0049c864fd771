// The messages of the range and text checks that numeric fields share.
#pragma once

#include <functional>

#include <QString>

#include "platform/currency.h"

namespace blankor::calc {

struct TRangeCheck {
  platform::Extended value = 0;
  platform::Extended min = 0;
  platform::Extended max = 0;
  // How far the value may pass the maximum unnoticed.
  platform::Extended aboveMaxTolerance = 0;
  platform::Extended technicalMin = 0;
  platform::Extended technicalMax = 0;
  bool checksNegative = false;
  std::function<QString(platform::Extended)> limitText;
};

// The message for a value outside its limits; empty when it is within them.
QString RangeError(const TRangeCheck& check);

// The message for an invalid text of a numeric field: a failed sum, or the
// kind's message with the evaluator's explanation when there is one.
QString InvalidTextError(const QString& invalidText, const QString& explanation,
                         const QString& userSymbol, const QString& kindWords);

}  // namespace blankor::calc
