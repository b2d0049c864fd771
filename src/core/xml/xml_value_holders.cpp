#include "core/xml/xml_value_holders.h"

#include <algorithm>
#include <cstdint>

#include <QDateTime>
#include <QStringList>
#include <QVarLengthArray>

#include "core/text/hex_text.h"
#include "platform/format_settings.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"

namespace blankor::core {
namespace {

QStringList CommaItems(const QString& text) {
  platform::TStringList list;
  list.SetCommaText(text);
  QStringList items;
  items.reserve(list.Count());
  for (qsizetype i = 0; i < list.Count(); ++i)
    items.append(list.Strings(i));
  return items;
}

// Views of the items of a comma text; the number lists of a definition
// mostly fit without a heap block.
using TCommaItems = QVarLengthArray<QStringView, 16>;

// Without quotes, blanks or controls a comma text is the plain split at its
// commas, the usual case of the number lists: its items as views into the
// text. Empty for any other text.
TCommaItems PlainCommaItems(const QString& text) {
  TCommaItems items;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() <= u' ' || c == u'"')
      return {};
    if (c == u',') {
      items.append(QStringView(text).sliced(start, i - start));
      start = i + 1;
    }
  }
  if (!text.isEmpty())
    items.append(QStringView(text).sliced(start));
  return items;
}

// The items of a comma text, as views into the text or into `storage`.
TCommaItems CommaItemViews(const QString& text, QStringList& storage) {
  if (TCommaItems items = PlainCommaItems(text); !items.isEmpty())
    return items;
  storage = CommaItems(text);
  return {storage.begin(), storage.end()};
}

// Digits alone, perhaps after a minus, as nearly every item is written: read
// without the general conversion, which gives the same. Eighteen digits
// cannot overflow.
bool ReadPlainDecimal(QStringView item, int64_t& value) {
  const bool negative = item.startsWith(u'-');
  const QStringView digits = negative ? item.sliced(1) : item;
  if (digits.isEmpty() || digits.size() > 18)
    return false;
  int64_t magnitude = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9')
      return false;
    magnitude = magnitude * 10 + (c.unicode() - u'0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// Digits with at most one "." between them, perhaps after a minus, as the
// vocabulary writes its fractions. Nineteen digits make a whole number and a
// power of ten that the extended type holds exactly, so their one division
// rounds as the general conversion rounds the written number; anything else
// is left to that conversion.
bool ReadPlainFraction(QStringView text, platform::Extended& value) {
  static constexpr platform::Extended kPowersOfTen[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
      1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};
  constexpr int kMostDigits = 19;
  const bool negative = text.startsWith(u'-');
  uint64_t digits = 0;
  int count = 0;
  int decimals = -1;  // none before a "."
  for (const QChar c : negative ? text.sliced(1) : text) {
    if (c >= u'0' && c <= u'9') {
      if (++count > kMostDigits)
        return false;
      digits = digits * 10 + (c.unicode() - u'0');
      if (decimals >= 0)
        ++decimals;
    } else if (c == u'.' && decimals < 0 && count > 0) {
      decimals = 0;
    } else {
      return false;
    }
  }
  if (count == 0 || decimals == 0)
    return false;
  const platform::Extended magnitude =
      static_cast<platform::Extended>(digits) / kPowersOfTen[std::max(decimals, 0)];
  value = negative ? -magnitude : magnitude;
  return true;
}

// Hexadecimal after "#", otherwise a 64-bit decimal; either way its low
// 32 bits, so that large values wrap instead of failing.
bool ReadArrayItem(QStringView item, int32_t& value) {
  int64_t wide = 0;
  const bool read = item.startsWith(u'#')
                        ? TryHexToInt64(item.sliced(1), wide)
                        : ReadPlainDecimal(item, wide) || platform::TryStrToInt64(item, wide);
  if (read)
    value = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
  return read;
}

// The numbers of a comma text of digits alone, perhaps after a minus, as
// nearly every number list is written: read in one pass, each as
// ReadArrayItem reads it. False for any other text, left to the general way.
using TPlainNumbers = QVarLengthArray<int32_t, 32>;
bool ReadPlainNumbers(const QString& text, TPlainNumbers& numbers) {
  constexpr qsizetype kMostDigits = 18;  // cannot overflow 64 bits
  numbers.clear();
  const char16_t* c = reinterpret_cast<const char16_t*>(text.constData());
  const char16_t* const end = c + text.size();
  // One item a turn: a minus perhaps, digits, then a comma or the end.
  for (;;) {
    const bool negative = c != end && *c == u'-';
    if (negative)
      ++c;
    const char16_t* const digits = c;
    // Nineteen digits fit, one too many for an item.
    const char16_t* const limit = end - c > kMostDigits ? c + kMostDigits + 1 : end;
    uint64_t magnitude = 0;
    while (c != limit && *c >= u'0' && *c <= u'9')
      magnitude = magnitude * 10 + (*c++ - u'0');
    if (c == digits || c - digits > kMostDigits)
      return false;
    const int64_t wide =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    numbers.append(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide))));
    if (c == end)
      return true;
    if (*c++ != u',')
      return false;
  }
}

bool ReadTime(QStringView text, QTime& time) {
  for (const QString& format : {QStringLiteral("h:m:s"), QStringLiteral("h:m")}) {
    time = QTime::fromString(text.toString(), format);
    if (time.isValid())
      return true;
  }
  return false;
}

// The vocabulary's fixed forms, whatever the user's regional settings:
// "yyyy-mm-dd", "hh:mm", or the date and the time apart by a space.
bool ReadDateTime(QStringView text, platform::TDateTime& value) {
  platform::TFormatSettings settings = platform::FormatSettings();
  settings.DateSeparator = u'-';
  settings.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
  const QList<QStringView> parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 2)
    return false;
  QDate date(1899, 12, 30);
  QTime time(0, 0);
  const bool timeOnly = parts.size() == 1 && parts[0].contains(u':');
  if (!timeOnly) {
    platform::TDateTime day = 0;
    if (!platform::TryStrToDate(parts[0], day, settings))
      return false;
    date = platform::DateTimeToQDate(day);
  }
  if ((timeOnly || parts.size() == 2) && !ReadTime(parts.last(), time))
    return false;
  value = platform::DateTimeToDateTime(QDateTime(date, time));
  return true;
}

}  // namespace

bool TKemoLIBString::AddValue(const QString& value) {
  FValue = value;
  return true;
}

bool TKemoLIBPoint::AddValue(const QString& value) {
  QStringList storage;
  const TCommaItems items = CommaItemViews(value, storage);
  FValue.setY(0);
  for (qsizetype i = 0; i < items.size(); ++i) {
    int32_t number = 0;
    if (!ReadArrayItem(items[i], number))
      return false;
    if (i == 0)
      FValue.setX(number);
    else if (i == 1)
      FValue.setY(number);
  }
  return items.size() <= 2;
}

bool TKemoLIBInteger::AddValue(const QString& value) {
  int32_t number = 0;
  if (!TryStrToIntHex(value, number))
    return false;
  FValue = number;
  return true;
}

bool TKemoLIBDouble::AddValue(const QString& value) {
  // The vocabulary fixes the decimal separator, the only setting a number
  // read here depends on; copying the user's settings for it costs more than
  // the reading.
  static const platform::TFormatSettings settings = [] {
    platform::TFormatSettings pointDecimals;
    pointDecimals.DecimalSeparator = u'.';
    return pointDecimals;
  }();
  const QStringView text = QStringView(value).mid(1);
  platform::Extended number = 0;
  if (!ReadPlainFraction(text, number) && !platform::TryStrToFloat(text, number, settings))
    return false;
  FValue = static_cast<double>(number);
  return true;
}

bool TKemoLIBTDateTime::AddValue(const QString& value) {
  return ReadDateTime(QStringView(value).mid(1), FValue);
}

bool TKemoLIBBoolean::AddValue(const QString& value) {
  FValue = value.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
           value.compare(u"T", Qt::CaseInsensitive) == 0 || value == u"1";
  return true;
}

namespace {

template <class Holder>
bool Renew(TKemoLibInterfacedObjectForStructureXMLClass cls,
           TKemoLibInterfacedObjectForStructureXML& holder) {
  if (cls != &StructureXMLClassOf<Holder>)
    return false;
  static_cast<Holder&>(holder).SetValue({});
  return true;
}

}  // namespace

bool RenewValueHolder(TKemoLibInterfacedObjectForStructureXMLClass cls,
                      TKemoLibInterfacedObjectForStructureXML& holder) {
  return Renew<TKemoLIBString>(cls, holder) || Renew<TKemoLIBInteger>(cls, holder) ||
         Renew<TKemoLIBDouble>(cls, holder) || Renew<TKemoLIBPoint>(cls, holder) ||
         Renew<TKemoLIBBoolean>(cls, holder) || Renew<TKemoLIBTDateTime>(cls, holder);
}

TKemoLIBIntegerDynArray::TKemoLIBIntegerDynArray()
    : TKemoLIBDynArrayHolder(u"Przekroczenie zakresu w IntegerDynArray") {}

bool TKemoLIBIntegerDynArray::AddValue(const QString& value) {
  if (TPlainNumbers numbers; ReadPlainNumbers(value, numbers)) {
    FItems.clear();
    FItems.append(numbers.constData(), numbers.size());
    return true;
  }
  QStringList storage;
  const TCommaItems items = CommaItemViews(value, storage);
  FItems.resize(items.size(), 0);  // 0 for the items past one that does not read
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (!ReadArrayItem(items[i], FItems[i]))
      return false;
  }
  return true;
}

int32_t TKemoLIBIntegerDynArray::Add(int32_t value) {
  FItems.append(value);
  return Count() - 1;
}

TKemoLIBStringDynArray::TKemoLIBStringDynArray()
    : TKemoLIBDynArrayHolder(u"Przekroczenie zakresu w StringDynArray") {}

bool TKemoLIBStringDynArray::AddValue(const QString& value) {
  const QStringList items = CommaItems(value);
  FItems.clear();
  FItems.append(items.constData(), items.size());
  return true;
}

TKemoLIBPointDynArray::TKemoLIBPointDynArray()
    : TKemoLIBDynArrayHolder(u"Przekroczenie zakresu w PointDynArray") {}

TKemoLIBPointDynArray::TKemoLIBPointDynArray(const TPoints& points) : TKemoLIBPointDynArray() {
  FItems.append(points.constData(), points.size());
}

bool TKemoLIBPointDynArray::AddValue(const QString& value) {
  if (TPlainNumbers numbers; ReadPlainNumbers(value, numbers)) {
    FItems.resize((numbers.size() + 1) / 2, TPoint());
    for (qsizetype i = 0; i < numbers.size(); i += 2)
      FItems[i / 2] = {numbers[i], i + 1 < numbers.size() ? numbers[i + 1] : 0};
    return true;
  }
  QStringList storage;
  const TCommaItems items = CommaItemViews(value, storage);
  FItems.resize((items.size() + 1) / 2, TPoint());
  if (items.size() % 2 != 0)
    FItems.last().setY(0);
  for (qsizetype i = 0; i < items.size(); ++i) {
    int32_t number = 0;
    if (!ReadArrayItem(items[i], number))
      return false;
    TPoint& point = FItems[i / 2];
    if (i % 2 == 0)
      point.setX(number);
    else
      point.setY(number);
  }
  return true;
}

void TKemoLIBPointDynArray::Delete(int32_t index) {
  if (index >= 0 && index < FItems.size())
    FItems.remove(index);
}

bool ConvertsItsText(TKemoLibInterfacedObjectForStructureXMLClass cls) {
  return cls == &StructureXMLClassOf<TKemoLIBPointDynArray> ||
         cls == &StructureXMLClassOf<TKemoLIBIntegerDynArray> ||
         cls == &StructureXMLClassOf<TKemoLIBInteger> ||
         cls == &StructureXMLClassOf<TKemoLIBDouble> ||
         cls == &StructureXMLClassOf<TKemoLIBPoint> ||
         cls == &StructureXMLClassOf<TKemoLIBBoolean> ||
         cls == &StructureXMLClassOf<TKemoLIBTDateTime>;
}

}  // namespace blankor::core
