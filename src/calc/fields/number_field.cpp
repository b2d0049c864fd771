/*
 * Stores a whole number and converts it to and from amounts, raw text and the text shown on
 * screen. The setters lead to SetAsNumer, which replaces the value, clears errors and passes the
 * number on to duplicates. Text that does not convert is kept beside the number, and the readers
 * look at it before they format the value. Limits are not applied on assignment; Test reports them
 * later.
 */
#include "calc/fields/number_field.h"

#include <cmath>

#include "calc/fields/field_checks.h"
#include "calc/texts/number_date_texts.h"
#include "platform/number_conversion.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Passed to RangeError by Test only: the setters store 64-bit values beyond these bounds.
constexpr int64_t kTechnicalMax = 2147483646;
constexpr int64_t kTechnicalMin = -2147483646;

QString Grouped(int64_t value, QChar grouping) {
  // Negating INT64_MIN directly would overflow, so 1 is added before the negation and given back
  // in unsigned arithmetic: -5 becomes 4 + 1 = 5.
  QString digits = QString::number(value < 0 ? -(value + 1) + uint64_t{1} : uint64_t(value));
  if (!grouping.isNull()) {
    // Works from the right, so earlier insertions do not shift later positions: 1234567 is split
    // at 4, then at 1. Stopping at 0 avoids a leading separator.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
      digits.insert(at, grouping);
  }
  return value < 0 ? u'-' + digits : digits;
}

}  // namespace

void TNumerField::SetAsKwota(Extended Value) {
  // The negated test also catches NaN, which ends up as INT64_MAX. Casting an out-of-range
  // floating value to int64_t would be undefined.
  if (!(std::fabs(Value) < 0x1p62L)) {
    SetAsNumer(Value < 0 ? INT64_MIN : INT64_MAX);
    return;
  }
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  SetAsNumer(static_cast<int64_t>(std::round(Value)));
}

void TNumerField::SetAsNumer(int64_t Value) {
  // The comparison needs the old number, so this comes before the assignment.
  TakeAssignedValue(Value != FValue);
  FValue = Value;
  if (GetCzyZeraWidoczne())
    SetWartoscPelna(true);
  ErrClear();
  MirrorToDuplicates([&](TFormul3Field& other) { other.SetAsNumer(FValue); });
}

void TNumerField::SetAsTekst(const QString& Value) {
  if (FLockTekst)
    return;
  int32_t blad = 0;
  if (!Value.isEmpty()) {
    // Text made of blanks alone is passed on untrimmed, not turned into an empty string.
    QString trimmed = Value.trimmed().isEmpty() ? Value : Value.trimmed();
    // The module's grouping of the value text reads back as well.
    if (!SysValues() && !ModuleThousands().isNull())
      trimmed.remove(ModuleThousands());
    SetAsNumer(TekstNaLiczbeCalkowita(trimmed, blad, EngineThousandSeparator));
    // Must follow SetAsNumer, which may have set this flag to true; blank text sets it back to
    // false.
    SetWartoscPelna(!trimmed.trimmed().isEmpty());
  } else {
    SetAsNumer(0);
    TakeEmptyText();
  }
  // The text is kept as it was given, before trimming and removal of separators, so AsTekst can
  // return it unchanged.
  FBlednyTekst = blad != 0 ? Value : QString();
  FErrorText.clear();
}

void TNumerField::SetInputText(const QString& Value) {
  if (Value != FInputText)
    SetModified(true);
  if (!FLockInputCalc) {
    // The input is first tried as a formula with its spaces removed. If that fails, or the field
    // holds a cross mark, it is read as plain text instead.
    Extended result = 0;
    QString message;
    const bool evaluated =
        !IsCrossMark(FBlednyTekst) && ObliczWzor(QString(Value).remove(u' '), result, message) == 0;
    if (evaluated) {
      SetAsKwota(result);
      SetWartoscPelna(!Value.trimmed().isEmpty());
      FBlednyTekst = QString();
      FErrorText.clear();
    } else {
      InSysValues([&] { SetAsTekst(Value); });
      if (!FBlednyTekst->isEmpty())
        AddErr(TRodzajBledu::rb_BladSysMid, message);
      // SetAsTekst clears FErrorText, so the formula's message is stored only after that call.
      FErrorText = message;
    }
  }
  StoreInputText(Value);
}

// Any input text, even a typed "0", makes a zero visible.
bool TNumerField::GetCzyZeraWidoczne() {
  return FCzyZeraWidoczne || !FInputText->isEmpty() ||
         (FFormul3Fields != nullptr && FFormul3Fields->GetAlwaysNullVisibleInNumbersResult());
}

// A number within a width, one digit a cell, has no room for grouping: it
// is written without it wherever it goes, the stored value as the shown text.
QChar TNumerField::Grouping() {
  return GetMaxLength() <= 0 ? EngineThousandSeparator : QChar();
}

QString TNumerField::Formatted() {
  return ToModuleSeparators(Grouped(FValue, Grouping()));
}

QString TNumerField::AsTekst() {
  // Runs first because the calculation may change both the value and the bad text read below.
  CalculateOnRead();
  if (!FBlednyTekst->isEmpty())
    return FBlednyTekst;
  // A zero is written out only when zeros are visible and the value counts as filled in; otherwise
  // the result is empty.
  if (FValue == 0 && !(GetCzyZeraWidoczne() && WartoscPelna()))
    return QString();
  return SysValues() ? Grouped(FValue, Grouping()) : Formatted();
}

QString TNumerField::TekstWyswietlany() {
  // The text is built once and then returned from the stored copy.
  if (JestTekstWyswietlany() || !FTekstWyswietlany->isEmpty())
    return FTekstWyswietlany;
  const bool locked = GetObliczeniaZablokowane();
  // The order of branches matters. Bad text is shown only in these three cases and otherwise falls
  // through; a locked field shows its input text instead of the formatted value.
  if (!FBlednyTekst->isEmpty() && (locked || FNiePokazujBleduPola || IsCrossMark(FBlednyTekst)))
    FTekstWyswietlany = ToModuleSeparators(FBlednyTekst);
  else if (!(GetCzyZeraWidoczne() && WartoscPelna()) && FInputText->trimmed().isEmpty() &&
           FValue == 0)
    FTekstWyswietlany = FInputText;
  else if (locked)
    FTekstWyswietlany = ToModuleSeparators(FInputText);
  else
    FTekstWyswietlany = Formatted();
  return FTekstWyswietlany;
}

QString TNumerField::GetValueAsText() {
  if (!SysValues())
    return AsTekst();
  // Here the digits carry no grouping, and a zero depends on the filled-in flag and FEmptyValue,
  // not on zero visibility.
  if (FValue != 0 || (!FEmptyValue && WartoscPelna()))
    return QString::number(FValue);
  return QString();
}

void TNumerField::SetValueAsText(const QString& Value) {
  if (!SysValues()) {
    SetAsTekst(Value);
    return;
  }
  SetAsNumer(platform::StrToIntDef(Value, 0));
}

void TNumerField::Test() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  if (settings == nullptr || !settings->czyTest)
    return;
  // Bad text ends the test, since range and length checks would judge a number the user did not
  // enter. A cross mark is let through to those checks.
  if (!FBlednyTekst->isEmpty() && !IsCrossMark(FBlednyTekst)) {
    AddSysErr(2, InvalidTextError(FBlednyTekst, FErrorText, UserSymbol(), u"liczbę"_s));
    return;
  }
  const QString rangeError = RangeError(
      {static_cast<Extended>(FValue), static_cast<Extended>(FMin), static_cast<Extended>(FMax), 0,
       static_cast<Extended>(kTechnicalMin), static_cast<Extended>(kTechnicalMax),
       FFormul3Fields != nullptr && FFormul3Fields->KontrolaUjemnychWartosci(),
       [](Extended limit) { return QString::number(static_cast<int64_t>(limit)); }});
  if (!rangeError.isEmpty())
    AddSysErr(2, rangeError);
  AddLengthError(TekstWyswietlany());
}

}  // namespace blankor::calc
