/*
 * Converts texts and values between Qt's types and the BSTRs and variants of the object model.
 * Both Put functions build the new value first, then release what the caller's place held and
 * overwrite it, so that place must already hold something valid; a null BSTR or an empty variant
 * will do.
 */
#include "print/objects/boundary_values.h"

#include <QDateTime>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/variant_types.h"
#include "platform/wide_text.h"

namespace blankor::print {

void PutText(BSTR* Value, const QString& text) {
  BSTR made = platform::ToBSTR(text);
  SysFreeString(*Value);
  *Value = made;
}

QString TextOf(const char16_t* Value) {
  return platform::FromWide(Value);
}

void PutVariant(VARIANT* Value, const QVariant& value) {
  VARIANT made;
  const int type = value.typeId();
  // Tested before the types, so a typed but null value also goes out as VT_EMPTY.
  if (!value.isValid() || value.isNull()) {
    made.vt = VT_EMPTY;
  } else if (type == QMetaType::Bool) {
    made.vt = VT_BOOL;
    // A variant's true is -1, all bits set, not 1.
    made.boolVal = value.toBool() ? -1 : 0;
  } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
    made.vt = VT_DATE;
    made.date = platform::DateTimeToDateTime(value.toDateTime());
  } else if (type == QMetaType::fromType<platform::Currency>().id()) {
    made.vt = VT_CY;
    made.cyVal = value.value<platform::Currency>().Ticks();
  } else if (platform::IsIntegerType(value) || platform::IsUnsignedType(value)) {
    const qlonglong number = value.toLongLong();
    // The smallest fitting type is used: 2147483647 goes out as VT_I4, 2147483648 as VT_I8.
    if (number >= INT32_MIN && number <= INT32_MAX) {
      made.vt = VT_I4;
      made.lVal = static_cast<int32_t>(number);
    } else {
      made.vt = VT_I8;
      made.llVal = number;
    }
  } else if (platform::IsFloatType(value)) {
    made.vt = VT_R8;
    made.dblVal = value.toDouble();
  } else {
    made.vt = VT_BSTR;
    made.bstrVal = platform::ToBSTR(value.toString());
  }
  VariantClear(Value);
  *Value = made;
}

QVariant VariantValue(const VARIANT* Value) {
  if (Value == nullptr)
    return {};
  switch (Value->vt) {
    case VT_I4:
      return Value->lVal;
    case VT_I8:
      return static_cast<qlonglong>(Value->llVal);
    case VT_R8:
      return Value->dblVal;
    case VT_CY:
      return QVariant::fromValue(platform::Currency::FromTicks(Value->cyVal));
    case VT_DATE:
      return platform::DateTimeToQDateTime(Value->date);
    case VT_BOOL:
      return Value->boolVal != 0;
    case VT_BSTR:
      // The BSTR's own length is used, so embedded zero characters survive and a null BSTR reads
      // as empty text.
      return QString(reinterpret_cast<const QChar*>(Value->bstrVal), SysStringLen(Value->bstrVal));
    default:
      return {};
  }
}

}  // namespace blankor::print
