// Which kind of number a variant holds, as the conversions of variants to
// text and numbers tell them apart.
#pragma once

#include <QVariant>

namespace blankor::platform {

// Any whole-number type, 8 to 64 bits, signed or not.
bool IsIntegerType(const QVariant& value);
bool IsUnsignedType(const QVariant& value);
bool IsFloatType(const QVariant& value);

}  // namespace blankor::platform
