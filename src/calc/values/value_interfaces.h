// The typed value of a data field as the viewer, the editors, the store and
// the module services see it: one common interface and one descendant per
// value kind. A field answers IPelvor_Value and its kind's interface (a
// percent field both the amount's and the float's).
#pragma once

#include <bitset>
#include <cstdint>

#include <QChar>
#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "calc/values/engine_types.h"
#include "platform/currency.h"
#include "platform/date_time.h"

namespace blankor::calc {

using platform::Currency;
using platform::Extended;
using platform::TDateTime;

// Bit n stands for the switch at position n - 1 of a group; bit 0 is never set.
using TBitsValue = std::bitset<256>;

// A declaration is enough here, as GetBit only names the type inside a returned pointer.
class IPelvor_DataField;

// What a field of any kind answers, whatever the type of its value. The order of the virtual
// functions here and in the descendants fixes their table slots, so after a change everything
// compiled against this header must be rebuilt together.
class IPelvor_Value : public IInterface {
 public:
  // Each descendant declares an IID of its own that hides this one, so asking for T::IID names
  // exactly the interface T.
  static constexpr TGUID IID = MakeGUID("{55179A9C-AA90-42FC-96AE-355CE218EAF9}");

  virtual bool GetEmptyValue() = 0;
  virtual QString GetInvalidTextValue() = 0;
  virtual int32_t GetMaxLength() = 0;
  virtual QString GetTextValue() = 0;
  virtual bool IsValueError() = 0;
  virtual void SetEmptyValue(bool Value) = 0;
  virtual void SetInvalidTextValue(const QString& Value) = 0;
  virtual void SetTextValue(const QString& Value) = 0;
  virtual TPelvor_ValueType ValueType() = 0;
  virtual bool IsNull() = 0;

 protected:
  // Protected and not virtual, here and in each descendant: nobody can delete a field through an
  // interface pointer, so its life is left to the reference count.
  ~IPelvor_Value() = default;
};

class IPelvor_TextValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{AE11541E-D9D3-4DB0-A349-F461B1397A1C}");

  virtual QString GetValue() = 0;
  virtual void SetValue(const QString& Value) = 0;

 protected:
  ~IPelvor_TextValue() = default;
};

class IPelvor_IntValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{9D5AA5B7-E5F4-4266-A415-A7789B617C55}");

  virtual int64_t GetMax() = 0;
  virtual int64_t GetMin() = 0;
  virtual int64_t GetValue() = 0;
  virtual void SetMax(int64_t Value) = 0;
  virtual void SetMin(int64_t Value) = 0;
  virtual void SetValue(int64_t Value) = 0;

 protected:
  ~IPelvor_IntValue() = default;
};

class IPelvor_FloatValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{87C523ED-E041-4702-BC5D-D409EA09233D}");

  virtual uint8_t DecimalLen() = 0;
  virtual Extended GetMax() = 0;
  virtual Extended GetMin() = 0;
  virtual Extended GetValue() = 0;
  virtual void SetMax(Extended Value) = 0;
  virtual void SetMin(Extended Value) = 0;
  virtual void SetValue(Extended Value) = 0;

 protected:
  ~IPelvor_FloatValue() = default;
};

// The limits are Currency but the value passes as Extended, unlike in IPelvor_FloatValue, where
// all three share one type. Code that checks a value against the limits therefore has to convert
// one side first.
class IPelvor_CurrencyValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{9C4977D9-5812-455A-A901-75305CF069CF}");

  virtual uint8_t DecimalLen() = 0;
  virtual Currency GetMax() = 0;
  virtual Currency GetMin() = 0;
  virtual Extended GetValue() = 0;
  virtual void SetMax(Currency Value) = 0;
  virtual void SetMin(Currency Value) = 0;
  virtual void SetValue(Extended Value) = 0;

 protected:
  ~IPelvor_CurrencyValue() = default;
};

class IPelvor_DateValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{B66989A0-619D-4DE4-804C-1B64983EB803}");

  virtual QString DateFormat() = 0;
  virtual QChar DateSeparator() = 0;
  virtual bool DayExists() = 0;
  // A TDateTime has no room for a missing part, so DayExists, MonthExists and YearExists answer
  // apart from the value.
  virtual TDateTime GetValue() = 0;
  virtual bool MonthExists() = 0;
  virtual void SetValue(TDateTime Value) = 0;
  virtual bool YearExists() = 0;

 protected:
  ~IPelvor_DateValue() = default;
};

// Needed ahead of its definition because a switch hands out its group through BitsValue, while the
// group is defined further down.
class IPelvor_BitsValue;

class IPelvor_BoolValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{252DEAFB-7EEC-4B6F-9602-EF65D6EBDEF5}");

  virtual IntfPtr<IPelvor_BitsValue> BitsValue() = 0;
  virtual uint8_t ChoiceGroup() = 0;
  virtual bool GetValue() = 0;
  virtual int32_t Index() = 0;
  virtual void SetValue(bool Value) = 0;

 protected:
  ~IPelvor_BoolValue() = default;
};

class IPelvor_BitsValue : public IPelvor_Value {
 public:
  static constexpr TGUID IID = MakeGUID("{6D768F61-901A-41FA-AAFE-DAD9FE504F81}");

  virtual int32_t CountBits() = 0;
  virtual IntfPtr<IPelvor_DataField> GetBit(int32_t index) = 0;
  // With bit 0 unused, position 0 is bit 1 and position 254 is bit 255, so a group can show at
  // most 255 switches.
  virtual TBitsValue GetValue() = 0;
  virtual void SetValue(const TBitsValue& Value) = 0;

 protected:
  ~IPelvor_BitsValue() = default;
};

}  // namespace blankor::calc
