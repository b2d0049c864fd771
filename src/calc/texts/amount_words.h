// Amounts written in Polish words, as forms print them beside the figures.
#pragma once

#include <cstdint>

#include <QString>

#include "platform/currency.h"

namespace blankor::calc {

// The whole part in words with the currency word, then two spaces and the
// hundredths in words with theirs ("PLN" or no symbol: "zł" and "gr").
// Amounts of 1e100 or more give an empty text.
QString KwotaSlownie(platform::Extended kwota, uint8_t dec, const QString& symbolWaluty,
                     const QString& symbolWalutyDec);

}  // namespace blankor::calc
