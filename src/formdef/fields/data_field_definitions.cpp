/*
 * Gives the text, real, currency, integer, date, check box and bits fields of a form their
 * parameters. On reading, AddParamValues asks the base class first and looks at a key itself only
 * when no ancestor took it. On writing, GetParamValues goes the other way: a class answers its own
 * key codes and passes the rest up. CreateDataField makes the value object that belongs to a
 * definition, and NewInstance makes a fresh definition of the same class. UpdateDefaultParams
 * fills separators and date formats that the form left empty.
 */
#include "formdef/fields/data_field_definitions.h"

#include <algorithm>
#include <optional>

#include "formdef/data/field_values.h"
#include "formdef/engine/classes_register.h"
#include "formdef/painter/formul_design.h"
#include "platform/date_time_text.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/number_conversion.h"

namespace blankor::formdef {
namespace {

constexpr QStringView kUnit = u"UGorv2DataFieldClasses";

// The key codes of the data fields (GraphicsRegister).
enum TFieldKey : int32_t {
  kSymbol = 1,
  kSymbolVisible = 2,
  kGraphicID = 4,
  kCaption = 5,
  kNoEdit = 6,
  kThousandChar = 10,
  kDecimalChar = 11,
  // Codes 15 to 18 are used more than once: 15 is kMin for numbers and dates, kMask for text,
  // kGroup for check boxes and kBoolID for bits. A class must therefore compare a code only with
  // the constants of its own kind.
  kMin = 15,
  kMax = 16,
  kDec = 17,
  kRound = 18,
  kRoundType = 20,
  // Text fields.
  kMask = 15,
  kMaxLength = 16,
  // Dates.
  kDateFormat = 17,
  kDateChar = 18,
  // Check boxes and bits.
  kGroup = 15,
  kBitsID = 16,
  kBoolID = 15,
};
// The highest code in use. TGorv2FieldDef::GetParamValues answers null for unused codes up to this
// one, so a key with a higher code must raise it, or writing may stop before reaching that key.
constexpr int32_t kLastFieldKey = kRoundType;
constexpr int32_t kMaxDec = 10;

// QVariant would also convert the text "12" to 12, so the type is checked separately. A value that
// is still text gives nullopt, and the callers then keep the setting they had.
std::optional<double> ParamDouble(const QVariant& value) {
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok && value.typeId() != QMetaType::QString ? std::optional<double>(number) : std::nullopt;
}

// Refuses text as ParamDouble does, even where a conversion from text to currency is registered.
std::optional<platform::Currency> ParamCurrency(const QVariant& value) {
  if (!value.canConvert<platform::Currency>() || value.typeId() == QMetaType::QString)
    return std::nullopt;
  return value.value<platform::Currency>();
}

// The first value as text, or as the number it holds.
QString FirstText(const TVariants& Values) {
  // The list must hold at least one value, since first() has no meaning on an empty list.
  return Values.first().toString();
}

// A currency amount or a date the way the reader takes them back: in the
// program's regional format.
QString CurrencyParamText(platform::Currency value) {
  return platform::FloatToStr(value.Units());
}

QString DateParamText(platform::TDateTime value) {
  return platform::DateToStr(value);
}

// A null character has to become an empty string. A string holding one zero character would count
// as filled and would be kept as a separator.
QString RegionalText(QChar c) {
  return c.isNull() ? QString() : QString(c);
}

// A value that is already there wins, so the order of the calls sets the priority of the sources.
void FillEmpty(QString& target, const QString& fallback) {
  if (target.isEmpty())
    target = fallback;
}

// The definition must already belong to a design, because the defaults are looked up there for
// this field and the given form data.
TRDefaultParams DesignDefaults(const TGorv2FieldDefinition& field, const QString& FormulDataID) {
  platform::Assert(field.FormulDesign() != nullptr, kUnit);
  TRDefaultParams params;
  field.FormulDesign()->GetDefaultParams(field, FormulDataID, params);
  return params;
}

// Sets nothing but the design, so the other parameters start with the defaults of the class. The
// bare pointer is returned without a reference being taken here.
template <class T>
TGorv2BasicGraph* NewDefinition(TGorv2FormulDesign* ADesigner) {
  auto* definition = new T;
  definition->SetFormulDesign(ADesigner);
  return definition;
}

// Ties the new value to its definition and to the form data, and gives it the symbol the
// definition has at this moment.
template <class TData, class TDefinition>
TGorv2CustomFieldData* NewValue(TDefinition* definition, TGorv2CustomFormulData* AFormulData) {
  auto* value = new TData(definition, AFormulData);
  value->SetSymbol(definition->Symbol());
  return value;
}

}  // namespace

// --- TGorv2FieldDef ---

bool TGorv2FieldDef::AddParamValues(const QString& KeyName, const TVariants& Values) {
  // True means that the key has been dealt with, so a key taken by the base is never looked at
  // twice.
  if (TGorv2FieldDefinition::AddParamValues(KeyName, Values))
    return true;
  // The ID is the base's business. If the base did not take it, it must not be looked up among the
  // keys of this class.
  if (KeyName == u"ID")
    return false;
  switch (ValueIDByName(KeyName)) {
    case kSymbol:
      SetSymbol(FirstText(Values));
      return true;
    case kSymbolVisible:
      SetDisplaySymbol(FirstText(Values));
      return true;
    case kGraphicID:
      // One key can carry several IDs, and values that yield no integer are passed over. The false
      // marks the IDs as not temporary, which is what lets GetParamValues write them out again.
      for (const QVariant& value : Values) {
        if (const std::optional<int32_t> id = ParamInteger(value))
          AddGraphicElementID(*id, false);
      }
      return true;
    case kCaption:
      SetCaption(FirstText(Values));
      return true;
    case kNoEdit:
      SetNoEditing(Values.first().toBool());
      return true;
    default:
      return false;
  }
}

// The symbol comes from the vocabulary of the object's class, so the same code can be written
// under different names in different classes.
bool TGorv2FieldDef::AnswerKey(int32_t KeyCode, const TVariants& AValues, QString& ASymbol,
                               TVariants& Values, bool& IsNull) const {
  ASymbol = ValueNameByID(KeyCode);
  Values = AValues;
  IsNull = false;
  return true;
}

// True together with IsNull means that the walk goes on but there is nothing to write. An answer
// of false would end the loop in WriteParams and lose the keys after this one.
bool TGorv2FieldDef::AnswerNull(QString& ASymbol, TVariants& Values, bool& IsNull) const {
  ASymbol.clear();
  Values.clear();
  IsNull = true;
  return true;
}

bool TGorv2FieldDef::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                    bool& IsNull) const {
  const auto textKey = [&](const QString& text) {
    return text.isEmpty() ? AnswerNull(ASymbol, Values, IsNull)
                          : AnswerKey(Index, {text}, ASymbol, Values, IsNull);
  };
  switch (Index) {
    case 0:
      // A base that answers false but sets IsNull is still counted as having answered.
      return TGorv2FieldDefinition::GetParamValues(Index, ASymbol, Values, IsNull) || IsNull;
    case kSymbol:
      return textKey(Symbol());
    case kSymbolVisible:
      return textKey(DisplaySymbol());
    case kGraphicID: {
      TVariants ids;
      // Temporary IDs are left out of the written parameters, although GetDuplicate does carry
      // them over. If nothing else remains, the key answers null.
      for (const TRGraphicElementsID& entry : GraphicElementsID()) {
        if (!entry.Temporary)
          ids.append(entry.ID);
      }
      return ids.isEmpty() ? AnswerNull(ASymbol, Values, IsNull)
                           : AnswerKey(Index, ids, ASymbol, Values, IsNull);
    }
    case kCaption:
      return textKey(Caption());
    case kNoEdit:
      // Only a set flag gives a value; with a cleared one no element is written.
      return NoEditing() ? AnswerKey(Index, {true}, ASymbol, Values, IsNull)
                         : AnswerNull(ASymbol, Values, IsNull);
    default:
      // Fills the gaps between the codes. A date field has no keys 7 to 14, but they must answer
      // null so that WriteParams gets on to its first own key, 15. From 21 on the base decides
      // whether the walk ends.
      if (Index > 0 && Index <= kLastFieldKey)
        return AnswerNull(ASymbol, Values, IsNull);
      return TGorv2FieldDefinition::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

// Without ACopy the caller gets the base's duplicate as it is. With ACopy the settings kept at
// this level are copied as well.
TGorv2BasicGraph* TGorv2FieldDef::GetDuplicate(bool ACopy) {
  TGorv2BasicGraph* duplicate = TGorv2FieldDefinition::GetDuplicate(ACopy);
  if (!ACopy)
    return duplicate;
  // The cast needs the base to have made an object of this class or a descendant. The NewInstance
  // methods below give such objects.
  auto* copy = static_cast<TGorv2FieldDef*>(duplicate);
  copy->SetDisplaySymbol(DisplaySymbol());
  // The temporary mark goes along, so the copy leaves out the same IDs as this object when it is
  // written.
  for (const TRGraphicElementsID& entry : GraphicElementsID())
    copy->AddGraphicElementID(entry.ID, entry.Temporary);
  copy->SetSubType(SubType());
  copy->SetSymbol(Symbol());
  copy->SetNoEditing(NoEditing());
  copy->SetCaption(Caption());
  return copy;
}

// There is no common check for all kinds of field. A descendant that is to be validated must
// override this, or the call ends in an exception.
void TGorv2FieldDef::Validate() {
  throw platform::EAbstractError();
}

// --- TGorv2StringFieldDefinition ---

bool TGorv2StringFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2FieldDef::AddParamValues(KeyName, Values))
    return true;
  switch (ValueIDByName(KeyName)) {
    case kMask:
      FMask = FirstText(Values);
      return true;
    case kMaxLength:
      // A value that yields no integer leaves the length as it was. The key still counts as taken,
      // because it belongs to this class.
      if (const std::optional<int32_t> length = ParamInteger(Values.first()))
        FMaxLength = *length;
      return true;
    default:
      return false;
  }
}

bool TGorv2StringFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                                 bool& IsNull) const {
  switch (Index) {
    case kMask:
      return FMask.isEmpty() ? AnswerNull(ASymbol, Values, IsNull)
                             : AnswerKey(Index, {FMask}, ASymbol, Values, IsNull);
    case kMaxLength:
      // A length of 0 stands for "not set" and is not written.
      return FMaxLength == 0 ? AnswerNull(ASymbol, Values, IsNull)
                             : AnswerKey(Index, {FMaxLength}, ASymbol, Values, IsNull);
    default:
      return TGorv2FieldDef::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2CustomFieldData* TGorv2StringFieldDefinition::CreateDataField(
    TGorv2CustomFormulData* AFormulData) {
  return NewValue<TGorv2StringData>(this, AFormulData);
}

TGorv2BasicGraph* TGorv2StringFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2StringFieldDefinition>(ADesigner);
}

// --- TGorv2NumericFieldDefinition ---

bool TGorv2NumericFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2FieldDef::AddParamValues(KeyName, Values))
    return true;
  // This level adds a single key; the bounds are left to the descendants, which keep them in
  // different types.
  if (ValueIDByName(KeyName) != kThousandChar)
    return false;
  FThousandChar = FirstText(Values);
  return true;
}

bool TGorv2NumericFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol,
                                                  TVariants& Values, bool& IsNull) const {
  // With no character set, the call falls through to TGorv2FieldDef, where code 10 is one of the
  // gaps and answers null.
  if (Index == kThousandChar && !FThousandChar.isEmpty())
    return AnswerKey(Index, {FThousandChar}, ASymbol, Values, IsNull);
  return TGorv2FieldDef::GetParamValues(Index, ASymbol, Values, IsNull);
}

// --- TGorv2RealFieldDefinition ---

bool TGorv2RealFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2NumericFieldDefinition::AddParamValues(KeyName, Values))
    return true;
  const QVariant& first = Values.first();
  switch (ValueIDByName(KeyName)) {
    case kDecimalChar:
      FDecimalChar = FirstText(Values);
      return true;
    case kDec:
      // Goes through SetDec, so that a number of decimals read from a form is limited in the same
      // way as one set by the program.
      if (const std::optional<int32_t> dec = ParamInteger(first))
        SetDec(*dec);
      return true;
    case kRound:
      if (const std::optional<double> step = ParamDouble(first))
        FRound = KeptRound(*step);
      return true;
    case kRoundType:
      // The numbers 0 to 3 are the values of TGorv2RoundType from rt_Nearest to rt_Trunc. Any
      // other number would be cast to a value without a name, so it is ignored and the old type
      // stays.
      if (const std::optional<int32_t> type = ParamInteger(first); type && *type >= 0 && *type <= 3)
        FRoundType = static_cast<TGorv2RoundType>(*type);
      return true;
    default:
      return false;
  }
}

bool TGorv2RealFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                               bool& IsNull) const {
  switch (Index) {
    case kDecimalChar:
      // Leaves the switch so that the base gives the null answer for this code.
      if (FDecimalChar.isEmpty())
        break;
      return AnswerKey(Index, {FDecimalChar}, ASymbol, Values, IsNull);
    case kDec:
      // Decimals, rounding step and rounding type have no "not set" state here. They are written
      // even when they are 0, unlike the separators, which are left out when empty.
      return AnswerKey(Index, {FDec}, ASymbol, Values, IsNull);
    case kRound:
      return AnswerKey(Index, {FRound}, ASymbol, Values, IsNull);
    case kRoundType:
      return AnswerKey(Index, {static_cast<int32_t>(FRoundType)}, ASymbol, Values, IsNull);
    default:
      break;
  }
  return TGorv2NumericFieldDefinition::GetParamValues(Index, ASymbol, Values, IsNull);
}

// Out-of-range values are moved to the nearest limit and not refused: 12 becomes 10 and -1 becomes
// 0.
void TGorv2RealFieldDefinition::SetDec(int32_t Value) {
  FDec = std::clamp(Value, 0, kMaxDec);
}

// The field's own separator comes first, then the one from the design, then the regional one. A
// field without a decimal character takes "." if the design gives it, and looks at the regional
// settings only if the design's is empty too. What is filled in counts as set afterwards, so
// GetParamValues writes it and a second call does not replace it.
void TGorv2RealFieldDefinition::UpdateDefaultParams(const QString& FormulDataID) {
  const TRDefaultParams defaults = DesignDefaults(*this, FormulDataID);
  FillEmpty(FDecimalChar, defaults.DecimalChar);
  FillEmpty(FThousandChar, defaults.ThousandChar);
  const platform::TFormatSettings& regional = platform::FormatSettings();
  FillEmpty(FDecimalChar, RegionalText(regional.DecimalSeparator));
  FillEmpty(FThousandChar, RegionalText(regional.ThousandSeparator));
}

// --- TGorv2FloatFieldDefinition ---

bool TGorv2FloatFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2RealFieldDefinition::AddParamValues(KeyName, Values))
    return true;
  // Read before the key is known, which does no harm: the number is used only under kMin and kMax.
  const std::optional<double> number = ParamDouble(Values.first());
  switch (ValueIDByName(KeyName)) {
    case kMin:
      // Without a usable number the old bound stays, and the key is still reported as taken.
      FMin = number.value_or(FMin);
      return true;
    case kMax:
      FMax = number.value_or(FMax);
      return true;
    default:
      return false;
  }
}

bool TGorv2FloatFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                                bool& IsNull) const {
  switch (Index) {
    case kMin:
      // Cast so that the variant holds a double, whatever type the bound is kept in.
      return AnswerKey(Index, {static_cast<double>(FMin)}, ASymbol, Values, IsNull);
    case kMax:
      return AnswerKey(Index, {static_cast<double>(FMax)}, ASymbol, Values, IsNull);
    default:
      return TGorv2RealFieldDefinition::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2CustomFieldData* TGorv2FloatFieldDefinition::CreateDataField(
    TGorv2CustomFormulData* AFormulData) {
  return NewValue<TGorv2FloatData>(this, AFormulData);
}

TGorv2BasicGraph* TGorv2FloatFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2FloatFieldDefinition>(ADesigner);
}

// --- TGorv2CurrencyFieldDefinition ---

bool TGorv2CurrencyFieldDefinition::AddParamValues(const QString& KeyName,
                                                   const TVariants& Values) {
  if (TGorv2RealFieldDefinition::AddParamValues(KeyName, Values))
    return true;
  // The bounds are taken as currency amounts and not through ParamDouble, so that they do not pass
  // through a binary fraction on this way.
  const std::optional<platform::Currency> amount = ParamCurrency(Values.first());
  switch (ValueIDByName(KeyName)) {
    case kMin:
      FMin = amount.value_or(FMin);
      return true;
    case kMax:
      FMax = amount.value_or(FMax);
      return true;
    default:
      return false;
  }
}

bool TGorv2CurrencyFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol,
                                                   TVariants& Values, bool& IsNull) const {
  switch (Index) {
    case kMin:
      // Turned into text here, because WriteParams only calls toString on a value and chooses no
      // regional format itself.
      return AnswerKey(Index, {CurrencyParamText(FMin)}, ASymbol, Values, IsNull);
    case kMax:
      return AnswerKey(Index, {CurrencyParamText(FMax)}, ASymbol, Values, IsNull);
    default:
      return TGorv2RealFieldDefinition::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2CustomFieldData* TGorv2CurrencyFieldDefinition::CreateDataField(
    TGorv2CustomFormulData* AFormulData) {
  return NewValue<TGorv2CurrencyData>(this, AFormulData);
}

TGorv2BasicGraph* TGorv2CurrencyFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2CurrencyFieldDefinition>(ADesigner);
}

// --- TGorv2OrdinalFieldDefinition ---

bool TGorv2OrdinalFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2NumericFieldDefinition::AddParamValues(KeyName, Values))
    return true;
  const std::optional<int32_t> number = ParamInteger(Values.first());
  switch (ValueIDByName(KeyName)) {
    case kMin:
      FMin = number.value_or(FMin);
      return true;
    case kMax:
      FMax = number.value_or(FMax);
      return true;
    default:
      return false;
  }
}

bool TGorv2OrdinalFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol,
                                                  TVariants& Values, bool& IsNull) const {
  switch (Index) {
    case kMin:
      return AnswerKey(Index, {FMin}, ASymbol, Values, IsNull);
    case kMax:
      return AnswerKey(Index, {FMax}, ASymbol, Values, IsNull);
    default:
      // The base is the numeric class and not the real one. Codes 11, 17, 18 and 20 therefore end
      // up in TGorv2FieldDef and answer null, while the thousand separator is still written.
      return TGorv2NumericFieldDefinition::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2CustomFieldData* TGorv2OrdinalFieldDefinition::CreateDataField(
    TGorv2CustomFormulData* AFormulData) {
  return NewValue<TGorv2OrdinalData>(this, AFormulData);
}

TGorv2BasicGraph* TGorv2OrdinalFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2OrdinalFieldDefinition>(ADesigner);
}

// --- TGorv2DateFieldDefinition ---

bool TGorv2DateFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2FieldDef::AddParamValues(KeyName, Values))
    return true;
  const QVariant& first = Values.first();
  switch (ValueIDByName(KeyName)) {
    case kMin:
      // The day has to arrive as a number. A date that is still text gives nullopt, and the bound
      // stays as it was.
      if (const std::optional<double> day = ParamDouble(first))
        FMin = *day;
      return true;
    case kMax:
      if (const std::optional<double> day = ParamDouble(first))
        FMax = *day;
      return true;
    // Code 17, which is kDec in a real field. The two do not meet, because this class descends
    // from TGorv2FieldDef directly.
    case kDateFormat:
      FDateFormat = FirstText(Values);
      return true;
    case kDateChar:
      FDateChar = FirstText(Values);
      return true;
    default:
      return false;
  }
}

bool TGorv2DateFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                               bool& IsNull) const {
  switch (Index) {
    case kMin:
      // Read as a day number but written as date text, so the two directions do not use the same
      // type of value.
      return AnswerKey(Index, {DateParamText(FMin)}, ASymbol, Values, IsNull);
    case kMax:
      return AnswerKey(Index, {DateParamText(FMax)}, ASymbol, Values, IsNull);
    case kDateFormat:
      return FDateFormat.isEmpty() ? AnswerNull(ASymbol, Values, IsNull)
                                   : AnswerKey(Index, {FDateFormat}, ASymbol, Values, IsNull);
    case kDateChar:
      return FDateChar.isEmpty() ? AnswerNull(ASymbol, Values, IsNull)
                                 : AnswerKey(Index, {FDateChar}, ASymbol, Values, IsNull);
    default:
      return TGorv2FieldDef::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

TGorv2CustomFieldData* TGorv2DateFieldDefinition::CreateDataField(
    TGorv2CustomFormulData* AFormulData) {
  return NewValue<TGorv2DateData>(this, AFormulData);
}

// Uses the same priority as the real fields: own value, design, regional settings. Format and
// separator are filled separately, so the format can come from the design while the separator
// comes from the regional settings.
void TGorv2DateFieldDefinition::UpdateDefaultParams(const QString& FormulDataID) {
  const TRDefaultParams defaults = DesignDefaults(*this, FormulDataID);
  FillEmpty(FDateFormat, defaults.DateFormat);
  FillEmpty(FDateChar, defaults.DateChar);
  const platform::TFormatSettings& regional = platform::FormatSettings();
  FillEmpty(FDateFormat, regional.ShortDateFormat);
  FillEmpty(FDateChar, RegionalText(regional.DateSeparator));
}

TGorv2BasicGraph* TGorv2DateFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2DateFieldDefinition>(ADesigner);
}

// --- TGorv2BooleanFieldDefinition ---

bool TGorv2BooleanFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2FieldDef::AddParamValues(KeyName, Values))
    return true;
  const std::optional<int32_t> number = ParamInteger(Values.first());
  switch (ValueIDByName(KeyName)) {
    case kGroup:
      FGroup = number.value_or(FGroup);
      return true;
    case kBitsID:
      FBitsFieldID = number.value_or(FBitsFieldID);
      return true;
    default:
      return false;
  }
}

bool TGorv2BooleanFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol,
                                                  TVariants& Values, bool& IsNull) const {
  // In both keys 0 means that there is no such ID, so it answers null and is not written.
  const auto idKey = [&](int32_t id) {
    return id == 0 ? AnswerNull(ASymbol, Values, IsNull)
                   : AnswerKey(Index, {id}, ASymbol, Values, IsNull);
  };
  switch (Index) {
    case kGroup:
      return idKey(FGroup);
    case kBitsID:
      return idKey(FBitsFieldID);
    default:
      return TGorv2FieldDef::GetParamValues(Index, ASymbol, Values, IsNull);
  }
}

// Gives null when no bits field is named and also when the definition has no design to search in.
// GetSubField of the bits field, by contrast, treats a missing design as a failed check.
TGorv2FieldDefinition* TGorv2BooleanFieldDefinition::MainField() const {
  if (FBitsFieldID == 0 || FormulDesign() == nullptr)
    return nullptr;
  return GetDataFieldByID(FBitsFieldID);
}

TGorv2BasicGraph* TGorv2BooleanFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2BooleanFieldDefinition>(ADesigner);
}

// --- TGorv2BitsFieldDefinition ---

bool TGorv2BitsFieldDefinition::AddParamValues(const QString& KeyName, const TVariants& Values) {
  if (TGorv2FieldDef::AddParamValues(KeyName, Values))
    return true;
  if (ValueIDByName(KeyName) != kBoolID)
    return false;
  // The key replaces the whole list, whereas the graphic element IDs of TGorv2FieldDef are added
  // one by one.
  FBoolFields.clear();
  // A value that yields no integer becomes 0 and is not skipped, because the position in the list
  // counts: 12, an unreadable value and 14 become 12, 0, 14, and 14 keeps index 2.
  for (const QVariant& value : Values)
    FBoolFields.push_back(ParamInteger(value).value_or(0));
  return true;
}

bool TGorv2BitsFieldDefinition::GetParamValues(int32_t Index, QString& ASymbol, TVariants& Values,
                                               bool& IsNull) const {
  if (Index != kBoolID)
    return TGorv2FieldDef::GetParamValues(Index, ASymbol, Values, IsNull);
  if (FBoolFields.empty())
    return AnswerNull(ASymbol, Values, IsNull);
  TVariants ids;
  // Zeros are written too, so the later IDs come back at the same positions.
  for (const int32_t id : FBoolFields)
    ids.append(id);
  return AnswerKey(Index, ids, ASymbol, Values, IsNull);
}

TGorv2CustomFieldData* TGorv2BitsFieldDefinition::CreateDataField(
    TGorv2CustomFormulData* AFormulData) {
  return NewValue<TGorv2BitsData>(this, AFormulData);
}

TGorv2FieldDefinition* TGorv2BitsFieldDefinition::GetSubField(int32_t Index) const {
  platform::Assert(FormulDesign() != nullptr, kUnit);
  // An index outside the list and a position holding 0 both give the ID 0, so the caller gets null
  // in either case and cannot tell them apart.
  const int32_t id = GetSubFieldID(Index);
  return id == 0 ? nullptr : GetDataFieldByID(id);
}

int32_t TGorv2BitsFieldDefinition::GetSubFieldID(int32_t Index) const {
  if (Index < 0 || Index >= SubFieldCount())
    return 0;
  return FBoolFields[static_cast<std::size_t>(Index)];
}

// Gives the first position with this ID, or -1. A search for 0 finds the first position without a
// field.
int32_t TGorv2BitsFieldDefinition::IndexOfSubField(int32_t ASubFieldID) const {
  const auto found = std::find(FBoolFields.begin(), FBoolFields.end(), ASubFieldID);
  return found == FBoolFields.end() ? -1 : static_cast<int32_t>(found - FBoolFields.begin());
}

int32_t TGorv2BitsFieldDefinition::SubFieldCount() const {
  return static_cast<int32_t>(FBoolFields.size());
}

// Replaces an ID at an existing position and cannot lengthen the list. Reading in GetSubFieldID
// answers 0 for a wrong index, but writing raises an error so that the value is not lost
// unnoticed.
void TGorv2BitsFieldDefinition::SetBoolFields(int32_t Index, int32_t Value) {
  if (Index < 0 || Index >= SubFieldCount())
    throw platform::EListError(QStringLiteral("Przekoczenie zakresu."));
  FBoolFields[static_cast<std::size_t>(Index)] = Value;
}

TGorv2BasicGraph* TGorv2BitsFieldDefinition::NewInstance(TGorv2FormulDesign* ADesigner) const {
  return NewDefinition<TGorv2BitsFieldDefinition>(ADesigner);
}

// Binds the classes that can be created by name. TGorv2FieldDef and the numeric and real classes
// are left out because they serve here as bases for the others. A new kind of field needs its own
// line, and the register must already hold the vocabulary, as StartFormDefinitionModel sees to.
void RegisterDataFieldDefinitionClasses(TGorv2ClassesRegister& Register) {
  Register.RegisterFactory<TGorv2StringFieldDefinition>();
  Register.RegisterFactory<TGorv2CurrencyFieldDefinition>();
  Register.RegisterFactory<TGorv2FloatFieldDefinition>();
  Register.RegisterFactory<TGorv2OrdinalFieldDefinition>();
  Register.RegisterFactory<TGorv2DateFieldDefinition>();
  Register.RegisterFactory<TGorv2BooleanFieldDefinition>();
  Register.RegisterFactory<TGorv2BitsFieldDefinition>();
}

}  // namespace blankor::formdef
