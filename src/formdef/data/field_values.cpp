/*
 * Gives the kinds of field value their parsing, rounding, storing and display, and their exchange
 * with the XML parameters. For the formatted kinds SetValue drops the visible text, turns a text
 * into a value with ParseText and hands it to StoreOfKind, which converts it and sets the modified
 * flag; GetValueVisible formats on demand and keeps the text until the next SetValue. Separators
 * and date pictures come from the value itself, then the document, the field definition and the
 * design, with a fixed or regional default at the end. Parsing and display share these sources, so
 * a change to one side concerns the other.
 */
#include "formdef/data/field_values.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/text/rounding.h"
#include "formdef/engine/classes_register.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/fields/data_field_definitions.h"
#include "formdef/painter/formul_design.h"
#include "platform/date_time_text.h"
#include "platform/format_settings.h"
#include "platform/number_conversion.h"
#include "platform/variant_types.h"

namespace blankor::formdef {
namespace {

// The key codes of the field values (DataRegister).
enum TValueKey : int32_t {
  // Codes from 1 up must match the numbers in DataRegister, as AddParamValues switches on them; 0
  // is left to the symbol in GetParamValues.
  kValue = 1,
  kValueVisible = 2,
  kFormula = 3,
  kThousandChar = 10,
  kDecimalChar = 11,
  kDateChar = 12,
  kDateFormat = 13,
};
// Ends the range in which GetParamValues calls an index known; a new highest key has to be entered
// here as well.
constexpr int32_t kLastValueKey = kDateFormat;
// This number of decimals means a value is kept and shown as it is: RoundedBy leaves it alone when
// there is no rounding step, and trailing zeros are cut from its text.
constexpr int32_t kAllDecimals = 10;

using platform::Currency;
using platform::Extended;

using platform::IsFloatType;
using platform::IsIntegerType;

bool IsCurrency(const QVariant& value) {
  return value.typeId() == QMetaType::fromType<Currency>().id();
}

bool IsDate(const QVariant& value) {
  return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

// An invalid variant or an empty string; a null variant of another type is not empty here, which
// is why GetValueVisible tests isNull as well.
bool IsEmptyText(const QVariant& value) {
  return !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Expects an amount, a floating-point number or an integer; anything else goes through toLongLong,
// which gives 0 when it cannot convert.
Extended NumberOf(const QVariant& value) {
  if (IsCurrency(value))
    return value.value<Currency>().Units();
  if (IsFloatType(value))
    return value.toDouble();
  return static_cast<Extended>(value.toLongLong());
}

// The largest amount in units, and the half-open bound of the 64-bit integers.
constexpr Extended kCurrencyBound =
    static_cast<Extended>(std::numeric_limits<int64_t>::max()) / Currency::kTicksPerUnit;
// This is 2 to the 63rd, one above the largest 64-bit integer and exact in floating point, so the
// upper test has to be a strict less-than.
constexpr Extended kInt64Bound = 9223372036854775808.0L;

std::optional<Currency> AmountOf(const QVariant& value) {
  if (IsCurrency(value))
    return value.value<Currency>();
  const Extended units = NumberOf(value);
  // Written as a negated comparison so that a NaN, which fails the comparison, is refused too.
  if (!(std::fabs(units) <= kCurrencyBound))
    return std::nullopt;
  return Currency::FromUnits(units);
}

// Halves to even, the processor's rounding.
std::optional<int64_t> NearestInteger(Extended value) {
  // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
  // 4.
  const Extended rounded = std::nearbyint(value);
  if (!(rounded >= -kInt64Bound && rounded < kInt64Bound))
    return std::nullopt;
  return static_cast<int64_t>(rounded);
}

// Kept on the clock face, without a time zone, so that equal dates compare
// equal whatever zone they came in.
QDateTime DateTimeOf(const QVariant& value) {
  // A bare date becomes midnight, so it equals a moment at 00:00 of the same day.
  if (value.typeId() == QMetaType::QDate)
    return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
  const QDateTime moment = value.toDateTime();
  // The zone is dropped, not converted: 12:00 at offset +2 stays 12:00.
  return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

QVariant Comparable(const QVariant& value) {
  return IsDate(value) ? QVariant(DateTimeOf(value)) : value;
}

// The value as the program shows any value: numbers and dates in the
// regional format.
QString PlainText(const QVariant& value) {
  if (IsFloatType(value) || IsCurrency(value))
    return platform::FloatToStr(NumberOf(value));
  if (IsDate(value))
    return platform::DateTimeToStr(platform::DateTimeToDateTime(DateTimeOf(value)));
  return value.toString();
}

QChar FirstChar(const QString& text, QChar fallback) {
  return text.isEmpty() ? fallback : text.front();
}

// The first of the texts that is not empty.
QString FirstSet(std::initializer_list<QString> texts) {
  // The order of the arguments is the order of precedence; they are all worked out before the
  // search starts, so a later source is asked even when an earlier one answers.
  for (const QString& text : texts) {
    if (!text.isEmpty())
      return text;
  }
  return {};
}

void DropTrailingBlank(QString& text) {
  if (text.endsWith(u' '))
    text.chop(1);
}

// Trailing zeros of the decimals go, and the separator with the last of
// them; the first two characters always stay.
void DropTrailingZeros(QString& text, QChar decimal) {
  // The text needs decimals, because a plain 100 would lose a zero; the caller makes sure with its
  // test for kAllDecimals. With a decimal comma, 12,5000000000 gives 12,5 and 12,0000000000 gives
  // 12.
  while (text.size() > 2 && text.endsWith(u'0'))
    text.chop(1);
  if (text.size() > 2 && text.endsWith(decimal))
    text.chop(1);
}

// Rounded by the definition's decimals and step in its direction; with all
// decimals and no step as it is.
template <class T>
T RoundedBy(const TGorv2RealFieldDefinition& definition, T value, T (*nearest)(int32_t, T),
            T (*trunc)(int32_t, T), T (*up)(int32_t, T)) {
  // Ten decimals with a rounding step still round; it takes both conditions together to skip it.
  if (definition.Round() == 0 && definition.Dec() == kAllDecimals)
    return value;
  const int32_t exponent =
      core::DecimalExponent(static_cast<uint8_t>(definition.Dec()), definition.Round());
  switch (definition.RoundType()) {
    case TGorv2RoundType::rt_Nearest:
      return nearest(exponent, value);
    case TGorv2RoundType::rt_Down:
    case TGorv2RoundType::rt_Trunc:
      return trunc(exponent, value);
    case TGorv2RoundType::rt_Up:
      return up(exponent, value);
  }
  // Reached when RoundType holds none of the listed values; the number then stays unrounded.
  return value;
}

// A number text of the value's separators with its thousands separators
// taken out.
QString WithoutThousands(const QString& text, QChar thousand) {
  QString plain = text.trimmed();
  // Taken out wherever it stands, not just between groups of three: with a full stop as separator,
  // 1.2.34 reads as 1234.
  plain.remove(thousand);
  return plain;
}

}  // namespace

// --- TGorv2Data ---

TGorv2Data::TGorv2Data(TGorv2FieldDefinition* AFieldDef, TGorv2CustomFormulData* AFormulData)
    : TGorv2CustomFieldData(AFieldDef, AFormulData) {}

int32_t TGorv2Data::KeyCode(const QString& KeyName) const {
  return DataRegister().ValueIDByName(ClassName(), KeyName);
}

bool TGorv2Data::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (Values.isEmpty())
    return true;
  const QVariant& first = Values.first();
  if (KeyName == u"SYMBOL") {
    if (first.isValid())
      SetSymbol(first.toString());
    return true;
  }
  switch (KeyCode(KeyName)) {
    case kValue:
      // Goes through the virtual SetValue, so a text from the XML is parsed by the kind. SetValue
      // also drops the visible text, so a visible text has to come after the value to last.
      SetValue(0, first);
      return true;
    case kValueVisible:
      SetValueVisible(0, first.toString());
      return true;
    case kFormula:
      SetFormula(0, first.toString());
      return true;
    default:
      return false;
  }
}

bool TGorv2Data::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                bool& IsNull) const {
  ASymbol.clear();
  Values.clear();
  IsNull = false;
  // Shared by the text parameters: an unset one is reported as known but null, with name and
  // values left empty.
  const auto answer = [&](const QString& text, bool set) {
    IsNull = !set;
    if (set) {
      ASymbol = DataRegister().ValueNameByID(ClassName(), Index);
      Values.append(text);
    }
    return true;
  };
  switch (Index) {
    case 0:
      IsNull = Symbol().isEmpty();
      if (!IsNull) {
        ASymbol = QStringLiteral("S");
        Values.append(Symbol());
      }
      return true;
    case kValue:
      return answer(PlainText(StoredValue()), true);
    case kValueVisible:
      return answer(StoredValueVisible(), State().testFlag(TDataState::ds_SetValueVisible));
    case kFormula:
      return answer(GetFormula(0), State().testFlag(TDataState::ds_SetFormula));
    default:
      // Codes in the gap and separators that a class does not have answer true with null; an index
      // outside the range answers false. A caller counting up can so pass 4 to 9 and stop at 14.
      IsNull = Index > 0 && Index <= kLastValueKey;
      return IsNull;
  }
}

bool TGorv2Data::LoadFromNode(TGorv2XMLParser&, TGorv2XMLNode ActualNode) {
  bool result = true;
  for (const TGorv2XMLNode& child : ActualNode.ChildElements()) {
    if (!LoadParamsFromNode(child, DataRegister()))
      result = false;
  }
  const QString shortName = QStringLiteral("S");
  // Done after the children, so the attribute replaces a symbol that a SYMBOL parameter may have
  // set.
  SetSymbol(ActualNode.HasAttribute(shortName) ? ActualNode.Attribute(shortName)
                                               : ActualNode.Attribute(QStringLiteral("SYMBOL")));
  return result;
}

TRDefaultParams TGorv2Data::DocumentDefaults() const {
  TRDefaultParams params;
  if (FormulData() != nullptr)
    FormulData()->GetDefaultParams(params);
  return params;
}

TRDefaultParams TGorv2Data::DesignDefaults() const {
  TRDefaultParams params;
  TGorv2FieldDefinition* definition = FieldDef();
  if (definition == nullptr || definition->FormulDesign() == nullptr)
    return params;
  // DataID makes a new ID for a document that has none, so asking for the defaults can change the
  // document.
  const QString dataID = FormulData() != nullptr ? FormulData()->DataID() : QString();
  definition->FormulDesign()->GetDefaultParams(*definition, dataID, params);
  return params;
}

bool TGorv2Data::AnswerChar(const QString& Own, const QString& Inherited, const QString& Name,
                            QString& ASymbol, TVariants& Values, bool& IsNull) {
  ASymbol.clear();
  Values.clear();
  // A separator equal to the inherited one is reported as null, so just a deviation from the
  // surroundings is handed on.
  IsNull = Own.isEmpty() || Own == Inherited;
  if (!IsNull) {
    ASymbol = Name;
    Values.append(Own);
  }
  return true;
}

// --- TGorv2BitsData ---

QVariant TGorv2BitsData::GetValue(int32_t Index) const {
  // Positions count from 1, and 0 or less means the whole string: for 0110, index 2 gives 1; past
  // the end the result is an empty text.
  if (Index <= 0)
    return StoredValue();
  return StoredValue().toString().mid(Index - 1, 1);
}

QString TGorv2BitsData::GetValueVisible(int32_t Index) const {
  if (!State().testFlag(TDataState::ds_SetValueVisible))
    return GetValue(Index).toString();
  return Index > 0 ? StoredValueVisible().mid(Index - 1, 1) : StoredValueVisible();
}

void TGorv2BitsData::SetValue(int32_t Index, const QVariant& NewValue) {
  QVariant result = NewValue;
  if (Index > 0) {
    const QString newText = NewValue.toString();
    QString bits = StoredValue().toString();
    // Pads with zeros up to the position: "1" with index 4 becomes "1000" before the digit is put
    // in.
    if (bits.size() < Index)
      bits += QString(Index - bits.size(), u'0');
    bits[Index - 1] = newText.isEmpty() ? u'0' : newText.front();
    auto* definition = dynamic_cast<TGorv2BitsFieldDefinition*>(FieldDef());
    if (definition != nullptr && definition->FormulDesign() != nullptr) {
      const auto* box =
          dynamic_cast<const TGorv2BooleanFieldDefinition*>(definition->GetSubField(Index - 1));
      // Group 0 means no group, which ends the loop before it starts. Otherwise the other boxes of
      // the group are cleared whatever digit was written: 1010 with positions 1 to 3 in one group
      // and index 2 set to 1 gives 0100.
      const int32_t group = box != nullptr ? box->Group() : 0;
      for (int32_t position = 1; group != 0 && position <= bits.size(); ++position) {
        const auto* other = dynamic_cast<const TGorv2BooleanFieldDefinition*>(
            definition->GetSubField(position - 1));
        if (position != Index && other != nullptr && other->Group() == group)
          bits[position - 1] = u'0';
      }
    }
    result = bits;
  }
  if (result != StoredValue()) {
    StoreValue(result);
    SetState(State() | TDataState::ds_Modified);
  }
  DropValueVisible();
}

// --- TGorv2FormattedData ---

QString TGorv2FormattedData::GetValueVisible(int32_t) const {
  if (State().testFlag(TDataState::ds_SetValueVisible))
    return StoredValueVisible();
  const QVariant& value = StoredValue();
  if (IsEmptyText(value) || value.isNull())
    return {};
  // A value of a foreign type is shown plainly and the text is not kept, so the next read makes it
  // anew.
  if (!IsOfKind(value))
    return PlainText(value);
  const QString text = FormatValueVisible(value);
  KeepValueVisible(text);
  return text;
}

void TGorv2FormattedData::SetValue(int32_t, const QVariant& NewValue) {
  // Comes before the checks, so even a refused or equal value drops the visible text, and
  // GetValueVisible formats the stored one afresh.
  DropValueVisible();
  QVariant value = NewValue;
  if (!IsOfKind(value)) {
    if (IsEmptyText(value)) {
      StoreValue(0);
      // With the flag set and the text just dropped, the emptied field shows nothing rather than
      // the stored 0.
      SetState(State() | TDataState::ds_SetValueVisible | TDataState::ds_Modified);
      return;
    }
    if (value.typeId() != QMetaType::QString)
      return;
    value = ParseText(value.toString());
    // A text that cannot be read leaves the former value in place, without an error text from
    // here.
    if (!value.isValid())
      return;
  }
  // An equal value does not count as a modification. The kind test keeps the integer 0 of an
  // emptied date field out of the comparison.
  if (IsOfKind(StoredValue()) && Comparable(value) == Comparable(StoredValue()))
    return;
  StoreOfKind(value);
}

// --- TGorv2NumericData ---

bool TGorv2NumericData::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (!Values.isEmpty() && KeyCode(KeyName) == kThousandChar) {
    FThousandChar = Values.first().toString();
    return true;
  }
  return TGorv2FormattedData::AddParamValues(KeyName, Values);
}

bool TGorv2NumericData::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                       bool& IsNull) const {
  if (Index == kThousandChar)
    return AnswerChar(FThousandChar, InheritedThousandChar(), QStringLiteral("TC"), ASymbol, Values,
                      IsNull);
  return TGorv2FormattedData::GetParamValues(Index, ASymbol, Values, IsNull);
}

QString TGorv2NumericData::InheritedThousandChar() const {
  const auto* definition = dynamic_cast<const TGorv2NumericFieldDefinition*>(FieldDef());
  return FirstSet({DocumentDefaults().ThousandChar,
                   definition != nullptr ? definition->ThousandChar() : QString(),
                   DesignDefaults().ThousandChar});
}

QString TGorv2NumericData::ThousandChar() const {
  return FThousandChar.isEmpty() ? InheritedThousandChar() : FThousandChar;
}

// --- TGorv2OrdinalData ---

bool TGorv2OrdinalData::IsOfKind(const QVariant& AValue) const {
  return IsIntegerType(AValue) || IsFloatType(AValue) || IsCurrency(AValue);
}

QVariant TGorv2OrdinalData::GetValue(int32_t) const {
  const QVariant& value = StoredValue();
  if (IsIntegerType(value))
    return value;
  // A floating-point value is rounded with halves to even; one beyond 64 bits reads as 0.
  if (IsFloatType(value))
    return QVariant::fromValue(qint64{NearestInteger(value.toDouble()).value_or(0)});
  return 0;
}

QVariant TGorv2OrdinalData::ParseText(const QString& AText) const {
  const QChar thousand = FirstChar(ThousandChar(), platform::FormatSettings().ThousandSeparator);
  int64_t number = 0;
  // An invalid variant is the sign for SetValue to refuse the text. With a blank as separator, 12
  // 345 becomes 12345.
  if (!platform::TryStrToInt64(WithoutThousands(AText, thousand), number))
    return {};
  return QVariant::fromValue(qint64{number});
}

void TGorv2OrdinalData::StoreOfKind(const QVariant& AValue) {
  // Integers skip NearestInteger, so they make no detour through floating point, where large ones
  // could lose digits.
  const std::optional<int64_t> number =
      IsIntegerType(AValue) ? AValue.toLongLong() : NearestInteger(NumberOf(AValue));
  if (!number) {
    // The former value stays, although SetValue has already dropped its visible text.
    AddErr(QStringLiteral("Prawdopodobnie zbyt duża liczba."));
    return;
  }
  StoreValue(QVariant::fromValue(qint64{*number}));
  SetState(State() | TDataState::ds_Modified);
}

QString TGorv2OrdinalData::FormatValueVisible(const QVariant& AValue) const {
  if (dynamic_cast<const TGorv2OrdinalFieldDefinition*>(FieldDef()) == nullptr)
    return PlainText(StoredValue());
  platform::TFormatSettings settings = platform::FormatSettings();
  // The settings are a copy, so the value's separator does not reach the global ones.
  settings.ThousandSeparator = FirstChar(ThousandChar(), settings.ThousandSeparator);
  QString text = platform::FloatToStrFNumber(NumberOf(AValue), 0, settings);
  DropTrailingBlank(text);
  return text;
}

// --- TGorv2FloatData ---

bool TGorv2FloatData::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (!Values.isEmpty() && KeyCode(KeyName) == kDecimalChar) {
    FDecimalChar = Values.first().toString();
    return true;
  }
  return TGorv2NumericData::AddParamValues(KeyName, Values);
}

bool TGorv2FloatData::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                     bool& IsNull) const {
  if (Index == kDecimalChar)
    return AnswerChar(FDecimalChar, InheritedDecimalChar(), QStringLiteral("DC"), ASymbol, Values,
                      IsNull);
  return TGorv2NumericData::GetParamValues(Index, ASymbol, Values, IsNull);
}

QString TGorv2FloatData::InheritedDecimalChar() const {
  const auto* definition = dynamic_cast<const TGorv2RealFieldDefinition*>(FieldDef());
  return FirstSet({DocumentDefaults().DecimalChar,
                   definition != nullptr ? definition->DecimalChar() : QString(),
                   DesignDefaults().DecimalChar});
}

QString TGorv2FloatData::GetDecimalChar() const {
  return FDecimalChar.isEmpty() ? InheritedDecimalChar() : FDecimalChar;
}

bool TGorv2FloatData::IsOfKind(const QVariant& AValue) const {
  return IsFloatType(AValue) || IsCurrency(AValue);
}

QVariant TGorv2FloatData::GetValue(int32_t) const {
  const QVariant& value = StoredValue();
  return IsOfKind(value) ? value : QVariant(0);
}

void TGorv2FloatData::Separators(QChar& ADecimal, QChar& AThousand) const {
  ADecimal = FirstChar(GetDecimalChar(), u',');
  AThousand = FirstChar(ThousandChar(), platform::FormatSettings().ThousandSeparator);
  // The two must differ, since ParseText strips the thousands separator: with a comma for both,
  // 1,5 would read as 15. A decimal comma gets a full stop, other decimal characters get a blank.
  if (AThousand == ADecimal)
    AThousand = ADecimal == u',' ? u'.' : u' ';
}

QVariant TGorv2FloatData::ParseText(const QString& AText) const {
  platform::TFormatSettings settings = platform::FormatSettings();
  QChar thousand;
  Separators(settings.DecimalSeparator, thousand);
  Extended number = 0;
  // The thousands separator is gone before the conversion: with a decimal comma and full stops
  // between thousands, 1.234,50 gives 1234.5. A number too large for double turns infinite in the
  // cast and is refused.
  if (!platform::TryStrToFloat(WithoutThousands(AText, thousand), number, settings) ||
      !std::isfinite(static_cast<double>(number)))
    return {};
  return static_cast<double>(number);
}

void TGorv2FloatData::StoreOfKind(const QVariant& AValue) {
  const Extended number = NumberOf(AValue);
  const auto* definition = dynamic_cast<const TGorv2FloatFieldDefinition*>(FieldDef());
  // Rounding works in Extended and the cast to double comes last; the result is therefore tested
  // after the cast, where an overflow would show as infinity.
  const double stored = static_cast<double>(
      definition == nullptr ? number
                            : RoundedBy(*definition, number, core::RoundToDecimals,
                                        core::TruncToDecimals, core::RoundUpToDecimals));
  if (!std::isfinite(stored)) {
    AddErr(QStringLiteral("Prawdopodobnie zbyt duża liczba."));
    return;
  }
  StoreValue(stored);
  SetState(State() | TDataState::ds_Modified);
}

QString TGorv2FloatData::FormatValueVisible(const QVariant& AValue) const {
  const auto* definition = dynamic_cast<const TGorv2RealFieldDefinition*>(FieldDef());
  if (definition == nullptr)
    return PlainText(StoredValue());
  platform::TFormatSettings settings = platform::FormatSettings();
  Separators(settings.DecimalSeparator, settings.ThousandSeparator);
  QString text = platform::FloatToStrFNumber(NumberOf(AValue), definition->Dec(), settings);
  DropTrailingBlank(text);
  // Two fixed decimals keep their zeros, as in 12,50; ten decimals give 12,5.
  if (definition->Dec() == kAllDecimals)
    DropTrailingZeros(text, settings.DecimalSeparator);
  return text;
}

// --- TGorv2CurrencyData ---

void TGorv2CurrencyData::StoreOfKind(const QVariant& AValue) {
  std::optional<Currency> amount = AmountOf(AValue);
  const auto* definition = dynamic_cast<const TGorv2CurrencyFieldDefinition*>(FieldDef());
  // Rounded as a Currency, not as a floating-point number; an amount out of range arrives empty
  // here and skips the rounding.
  if (amount && definition != nullptr)
    amount = RoundedBy(*definition, *amount, core::RoundCurrToDecimals, core::TruncCurrToDecimals,
                       core::RoundUpCurrToDecimals);
  if (!amount) {
    AddErr(QStringLiteral("Prawdopodobnie zbyt duża kwota."));
    return;
  }
  StoreValue(QVariant::fromValue(*amount));
  SetState(State() | TDataState::ds_Modified);
}

// --- TGorv2DateTimeData ---

bool TGorv2DateTimeData::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (!Values.isEmpty()) {
    switch (KeyCode(KeyName)) {
      case kDateChar:
        FDateChar = Values.first().toString();
        return true;
      case kDateFormat:
        FDateFormat = Values.first().toString();
        return true;
      default:
        break;
    }
  }
  return TGorv2FormattedData::AddParamValues(KeyName, Values);
}

bool TGorv2DateTimeData::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                        bool& IsNull) const {
  switch (Index) {
    case kDateChar:
      // DC names the date separator here but the decimal separator in TGorv2FloatData; the class
      // and the index tell them apart.
      return AnswerChar(FDateChar, InheritedDateChar(), QStringLiteral("DC"), ASymbol, Values,
                        IsNull);
    case kDateFormat:
      return AnswerChar(FDateFormat, InheritedDateFormat(), QStringLiteral("DF"), ASymbol, Values,
                        IsNull);
    default:
      return TGorv2FormattedData::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

QString TGorv2DateTimeData::InheritedDateChar() const {
  const auto* definition = dynamic_cast<const TGorv2DateFieldDefinition*>(FieldDef());
  return FirstSet({DocumentDefaults().DateChar,
                   definition != nullptr ? definition->DateChar() : QString(),
                   DesignDefaults().DateChar});
}

// A document's values are read before their fields are linked to them, so
// a date read from its text may have no definition yet.
QString TGorv2DateTimeData::InheritedDateFormat() const {
  const auto* definition = dynamic_cast<const TGorv2DateFieldDefinition*>(FieldDef());
  return FirstSet({DocumentDefaults().DateFormat,
                   definition != nullptr ? definition->DateFormat() : QString(),
                   DesignDefaults().DateFormat});
}

QString TGorv2DateTimeData::GetDateChar() const {
  return FDateChar.isEmpty() ? InheritedDateChar() : FDateChar;
}

QString TGorv2DateTimeData::GetDateFormat() const {
  return FDateFormat.isEmpty() ? InheritedDateFormat() : FDateFormat;
}

// --- TGorv2DateData ---

bool TGorv2DateData::IsOfKind(const QVariant& AValue) const {
  return IsDate(AValue);
}

QVariant TGorv2DateData::GetValue(int32_t) const {
  const QVariant& value = StoredValue();
  // An emptied field answers with the integer 0, so callers have to be ready for something other
  // than a date.
  return IsDate(value) ? value : QVariant(0);
}

namespace {

// The regional settings with the value's picture and separator.
platform::TFormatSettings DateSettings(const QString& format, const QString& dateChar) {
  platform::TFormatSettings settings = platform::FormatSettings();
  // Just the first character of the separator counts; an empty picture or separator leaves the
  // regional one.
  settings.DateSeparator = FirstChar(dateChar, settings.DateSeparator);
  if (!format.isEmpty())
    settings.ShortDateFormat = format;
  return settings;
}

}  // namespace

QVariant TGorv2DateData::ParseText(const QString& AText) const {
  // Built the same way as in FormatValueVisible, so picture and separator agree between reading
  // and showing.
  const platform::TFormatSettings settings = DateSettings(GetDateFormat(), GetDateChar());
  platform::TDateTime day = 0;
  if (!platform::TryStrToDate(AText, day, settings))
    return {};
  return platform::DateTimeToQDateTime(day);
}

void TGorv2DateData::StoreOfKind(const QVariant& AValue) {
  // A time of day is kept, so two moments of one day count as different values in SetValue.
  StoreValue(DateTimeOf(AValue));
  SetState(State() | TDataState::ds_Modified);
}

QString TGorv2DateData::FormatValueVisible(const QVariant& AValue) const {
  if (dynamic_cast<const TGorv2DateFieldDefinition*>(FieldDef()) == nullptr)
    return PlainText(StoredValue());
  const platform::TFormatSettings settings = DateSettings(GetDateFormat(), GetDateChar());
  return platform::FormatDateTime(settings.ShortDateFormat,
                                  platform::DateTimeToDateTime(DateTimeOf(AValue)), settings);
}

void RegisterFieldValueClasses(TGorv2ClassesRegister& Register) {
  // The concrete kinds are entered here; the intermediate classes through which they share code
  // are not.
  Register.RegisterFactory<TGorv2StringData>();
  Register.RegisterFactory<TGorv2BitsData>();
  Register.RegisterFactory<TGorv2OrdinalData>();
  Register.RegisterFactory<TGorv2FloatData>();
  Register.RegisterFactory<TGorv2CurrencyData>();
  Register.RegisterFactory<TGorv2DateData>();
}

}  // namespace blankor::formdef
