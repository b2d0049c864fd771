/*
 * Classifies a QVariant by the type id it stores, without trying to convert the value, so a string
 * of digits or a bool is no number here. IsIntegerType lists the signed types and leaves the rest
 * to IsUnsignedType.
 */
#include "platform/variant_types.h"

namespace blankor::platform {

bool IsIntegerType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    // Plain char counts as an integer but not as unsigned, whatever its sign on the platform.
    case QMetaType::Char:
    case QMetaType::SChar:
      return true;
    default:
      return IsUnsignedType(value);
  }
}

bool IsUnsignedType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}

bool IsFloatType(const QVariant& value) {
  return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

}  // namespace blankor::platform
