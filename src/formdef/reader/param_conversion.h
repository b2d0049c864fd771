// Parameter items of the form-definition text turned into typed values by
// the kind their key is registered with.
#pragma once

#include <cstdint>

#include <QString>
#include <QVariant>

namespace blankor::formdef {

// Kinds of parameter keys, numbered as the variant type codes that stored
// registers and callers use; varEmpty marks a value word, which has no kind.
inline constexpr uint16_t varEmpty = 0;
inline constexpr uint16_t varInteger = 3;
inline constexpr uint16_t varSingle = 4;
inline constexpr uint16_t varDouble = 5;
inline constexpr uint16_t varCurrency = 6;
inline constexpr uint16_t varDate = 7;
inline constexpr uint16_t varBoolean = 11;
inline constexpr uint16_t varString = 256;

// Integers may be written "#1F"; floating-point numbers always with "."; a
// currency amount and a date in the program's regional format. A date is a
// TDateTime (double), a currency amount a platform::Currency. `ErrText` names
// `KeyName` when the item does not convert, and the answer is then null, so
// that the object keeps its default for that item.
QVariant ParamTextToVariant(const QString& Text, uint16_t ValueType, const QString& KeyName,
                            QString& ErrText);

}  // namespace blankor::formdef
