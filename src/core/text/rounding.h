// Decimal rounding of extended and currency amounts to a step of 10^E
// (E from -9 to 9: -2 hundredths, 0 units, 3 thousands).
#pragma once

#include <cstdint>

#include "platform/currency.h"

namespace blankor::core {

// The extended routines round the fifteen significant digits that FloatToStr
// shows, so that a value read from "10.235" is the tie it was written as; a
// step finer than the last of them leaves the value unchanged.

// Halves go away from zero.
platform::Extended RoundToDecimals(int32_t exponent, platform::Extended value);
// Any remainder of 1e-9 of a step or more goes away from zero.
platform::Extended RoundUpToDecimals(int32_t exponent, platform::Extended value);
// Toward zero.
platform::Extended TruncToDecimals(int32_t exponent, platform::Extended value);

// Exact on the count of ten-thousandths; a result past the currency's range
// is its largest or smallest amount.
platform::Currency RoundCurrToDecimals(int32_t exponent, platform::Currency value);
platform::Currency RoundUpCurrToDecimals(int32_t exponent, platform::Currency value);
platform::Currency TruncCurrToDecimals(int32_t exponent, platform::Currency value);

// The exponent of a rounding step: 0 gives -maxDecimals; 1 gives 0, 5 and 10
// give 1; 0.5 gives -1, 0.05 gives -2, never below -maxDecimals. A negative
// step counts as its absolute value.
int32_t DecimalExponent(uint8_t maxDecimals, double step);

// The last decimal digit of |n|.
uint8_t LastDigit(int64_t n);

}  // namespace blankor::core
