// Typed holders for the leaf elements of a vocabulary: each reads the
// element's text into one value or one array and accepts nothing else.
#pragma once

#include <cstdint>
#include <utility>

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include "core/objects/points.h"
#include "core/xml/xml_loader.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"

namespace blankor::core {

// The holder interfaces are declared without an identity of their own (the
// null GUID); MainObject reaches the holder behind a loaded object. `Kind`
// tells apart holders of one value type (a double and a date-time).
template <class T, class Kind = T>
class IKemoLIBValueOf : public IKemoLIBInterfacedObjectForStructureXML {
 public:
  using ValueType = T;
  static constexpr TGUID IID{};

  virtual T GetValue() = 0;
  virtual void SetValue(const T& value) = 0;

 protected:
  ~IKemoLIBValueOf() = default;
};

struct DateTimeKind;

using IKemoLIBString = IKemoLIBValueOf<QString>;
using IKemoLIBPoint = IKemoLIBValueOf<TPoint>;
using IKemoLIBInteger = IKemoLIBValueOf<int32_t>;
using IKemoLIBDouble = IKemoLIBValueOf<double>;
using IKemoLIBTDateTime = IKemoLIBValueOf<platform::TDateTime, DateTimeKind>;
using IKemoLIBBoolean = IKemoLIBValueOf<bool>;

// GetItem and SetItem raise an exception outside 0 to Count() - 1.
template <class T>
class IKemoLIBDynArrayOf : public IKemoLIBInterfacedObjectForStructureXML {
 public:
  using ItemType = T;
  static constexpr TGUID IID{};

  virtual int32_t Count() = 0;
  virtual T GetItem(int32_t index) = 0;
  virtual void SetItem(int32_t index, const T& value) = 0;

 protected:
  ~IKemoLIBDynArrayOf() = default;
};

using IKemoLIBStringDynArray = IKemoLIBDynArrayOf<QString>;

class IKemoLIBIntegerDynArray : public IKemoLIBDynArrayOf<int32_t> {
 public:
  // The new item's index.
  virtual int32_t Add(int32_t value) = 0;
  // Copies the whole array of `source`; null changes nothing.
  virtual void Assign(const IntfPtr<IKemoLIBIntegerDynArray>& source) = 0;

 protected:
  ~IKemoLIBIntegerDynArray() = default;
};

class IKemoLIBPointDynArray : public IKemoLIBDynArrayOf<TPoint> {
 public:
  // An index outside the array changes nothing.
  virtual void Delete(int32_t index) = 0;
  virtual void Clear() = 0;
  virtual void Add(const TPoint& value) = 0;
  // Copies the whole array of `source`; null changes nothing.
  virtual void Assign(const IntfPtr<IKemoLIBPointDynArray>& source) = 0;

 protected:
  ~IKemoLIBPointDynArray() = default;
};

// Each holder takes the element's text only and answers whether it read.
// Where a single number or date does not read, the value stays as it was.
template <class Intf>
class TKemoLIBValueHolder : public TKemoLibStructureXMLImplements<Intf> {
 public:
  using T = typename Intf::ValueType;

  T GetValue() override { return FValue; }
  void SetValue(const T& value) override { FValue = value; }

 protected:
  T FValue{};
};

// Takes any text as it is.
class TKemoLIBString : public TKemoLIBValueHolder<IKemoLIBString> {
 public:
  bool AddValue(const QString& value) override;
};

// "x,y" as comma text; Y falls back to 0. Items are read as array items.
class TKemoLIBPoint : public TKemoLIBValueHolder<IKemoLIBPoint> {
 public:
  bool AddValue(const QString& value) override;
};

// Decimal, or hexadecimal after "#" (its low 32 bits).
class TKemoLIBInteger : public TKemoLIBValueHolder<IKemoLIBInteger> {
 public:
  bool AddValue(const QString& value) override;
};

// The first character is a marker and is skipped; "." separates decimals.
class TKemoLIBDouble : public TKemoLIBValueHolder<IKemoLIBDouble> {
 public:
  bool AddValue(const QString& value) override;
};

// The first character is a marker and is skipped; then "yyyy-mm-dd",
// "hh:mm" or both, in that order and apart by a space.
class TKemoLIBTDateTime : public TKemoLIBValueHolder<IKemoLIBTDateTime> {
 public:
  bool AddValue(const QString& value) override;
};

// "TRUE", "T" or "1" in any letter case is true, anything else false.
class TKemoLIBBoolean : public TKemoLIBValueHolder<IKemoLIBBoolean> {
 public:
  bool AddValue(const QString& value) override;
};

template <class Intf>
class TKemoLIBDynArrayHolder : public TKemoLibStructureXMLImplements<Intf> {
 public:
  using T = typename Intf::ItemType;

  int32_t Count() override { return static_cast<int32_t>(FItems.size()); }
  T GetItem(int32_t index) override {
    CheckIndex(index);
    return FItems[index];
  }
  void SetItem(int32_t index, const T& value) override {
    CheckIndex(index);
    FItems[index] = value;
  }

 protected:
  // `rangeMessage` is what an index outside the array raises.
  explicit TKemoLIBDynArrayHolder(const char16_t* rangeMessage) : FRangeMessage(rangeMessage) {}

  template <class Source>
  void CopyItems(const IntfPtr<Source>& source) {
    if (source == nullptr)
      return;
    TItems items;
    for (int32_t i = 0, count = source->Count(); i < count; ++i)
      items.append(source->GetItem(i));
    FItems = std::move(items);
  }

  // A definition's arrays are mostly a rectangle's two points or a field's
  // few IDs: those are kept in the holder, without a block of their own.
  using TItems = QVarLengthArray<T, 4>;
  TItems FItems;

 private:
  void CheckIndex(int32_t index) const {
    if (index < 0 || index >= FItems.size())
      throw platform::Exception(QString::fromUtf16(FRangeMessage));
  }

  const char16_t* FRangeMessage;
};

// For a loader that reuses the holders nothing kept: gives `holder`, made by
// `cls`, the state of a new one. False, changing nothing, when `cls` is not
// the class of one of the single-value holders above (a class derived from
// one included).
bool RenewValueHolder(TKemoLibInterfacedObjectForStructureXMLClass cls,
                      TKemoLibInterfacedObjectForStructureXML& holder);

// Comma text; stops at the first item that does not read, keeping the new length.
class TKemoLIBIntegerDynArray : public TKemoLIBDynArrayHolder<IKemoLIBIntegerDynArray> {
 public:
  TKemoLIBIntegerDynArray();

  bool AddValue(const QString& value) override;
  int32_t Add(int32_t value) override;
  void Assign(const IntfPtr<IKemoLIBIntegerDynArray>& source) override { CopyItems(source); }
};

// Comma text, every item kept.
class TKemoLIBStringDynArray : public TKemoLIBDynArrayHolder<IKemoLIBStringDynArray> {
 public:
  TKemoLIBStringDynArray();

  bool AddValue(const QString& value) override;
};

// Comma text of x and y in turn; an odd last item gets Y 0.
class TKemoLIBPointDynArray : public TKemoLIBDynArrayHolder<IKemoLIBPointDynArray> {
 public:
  TKemoLIBPointDynArray();
  explicit TKemoLIBPointDynArray(const TPoints& points);

  bool AddValue(const QString& value) override;
  void Delete(int32_t index) override;
  void Clear() override { FItems.clear(); }
  void Add(const TPoint& value) override { FItems.append(value); }
  void Assign(const IntfPtr<IKemoLIBPointDynArray>& source) override { CopyItems(source); }
};

// Whether a holder made by `cls` converts its text into numbers, points, a
// date or a truth value and so keeps nothing of the text itself.
bool ConvertsItsText(TKemoLibInterfacedObjectForStructureXMLClass cls);

}  // namespace blankor::core
