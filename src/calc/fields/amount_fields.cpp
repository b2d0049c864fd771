/*
 * Turns typed texts, formulas and assigned numbers into a field's amount, and the amount back into
 * texts and error messages. SetInputText tries the text as a formula and falls back to SetAsTekst,
 * which reads it as a plain number; accepted results of both go to SetAsKwota, which rounds,
 * stores and passes the amount to duplicates. A result beyond the kind's limits goes to
 * RefuseOutOfReach instead, and the bad text waits there for Test to report. The percent field
 * runs through the same code with its own Checks.
 */
#include "calc/fields/amount_fields.h"

#include <cfloat>
#include <cmath>

#include "calc/fields/field_checks.h"
#include "calc/texts/number_date_texts.h"
#include "platform/number_conversion.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// The largest Currency: INT64_MAX ticks of one ten-thousandth each.
constexpr Extended kCurrencyMax = 922337203685477.5807L;
constexpr Extended kZeroTolerance = 1e-9L;

// The comparisons are negated so that NaN is caught as well; it ends at the upper bound. The lower
// bound is INT64_MIN + 1, the exact negative of the upper one.
Currency ClampedCurrency(Extended value) {
  if (!(value < kCurrencyMax))
    return Currency::FromTicks(INT64_MAX);
  if (!(value > -kCurrencyMax))
    return Currency::FromTicks(INT64_MIN + 1);
  return Currency::FromUnits(value);
}

}  // namespace

TKwotaField::TKwotaField(TFormul3Fields* owner) : TValueField(owner), FMax(kCurrencyMax) {}

void TKwotaField::SetLimits(Extended min, Extended max) {
  FMin = min;
  FMax = max;
}

// Gives the amount as assigned, before rounding, while GetZmienioneObliczane holds, and the
// rounded one otherwise.
Extended TKwotaField::AsKwota() {
  CalculateOnRead();
  return GetZmienioneObliczane() ? FOrgValue : FValue;
}

int64_t TKwotaField::AsNumer() {
  const Extended value = AsKwota();
  // Keeps values that std::llrint could not represent away from it. The negated test also catches
  // NaN, which gives INT64_MAX.
  if (!(std::fabs(value) < 0x1p62L))
    return value < 0 ? INT64_MIN : INT64_MAX;
  // Rounds by the current floating-point mode, by default halves to even: 2.5 gives 2 and 3.5
  // gives 4.
  return std::llrint(value);
}

Extended TKwotaField::RoundedByField(Extended value) const {
  return ZaokraglijKwote(FTrunc, value, FRound);
}

void TKwotaField::SetAsKwota(Extended Value) {
  FOutOfReach = false;
  FOrgValue = Value;
  const Extended rounded = RoundedByField(Value);
  // Compared before FValue is overwritten, or the change would never be noticed.
  TakeAssignedValue(rounded != FValue);
  FValue = rounded;
  if (GetCzyZeraWidoczne())
    SetWartoscPelna(true);
  ErrClear();
  // Duplicates receive the rounded amount, not the one originally assigned.
  MirrorToDuplicates([&](TFormul3Field& other) { other.SetAsKwota(FValue); });
}

void TKwotaField::SetAsTekst(const QString& Value) {
  if (FLockTekst)
    return;
  int32_t blad = 0;
  if (!Value.isEmpty()) {
    const QString trimmed = Value.trimmed().isEmpty() ? Value : Value.trimmed();
    const Extended amount =
        SysValues() ? TekstNaLiczbe(trimmed, blad, EngineDecimalSeparator, EngineThousandSeparator)
                    : TekstNaLiczbe(trimmed, blad, ModuleDecimal(), ModuleThousands());
    // A stored text is held to the same reach as a typed one, and kept as a
    // typed one is, so that a save writes it again.
    if (blad == 0 && !Fits(amount)) {
      // The amount is not assigned here, and the early return keeps the refused text: blad is 0,
      // so the lines at the end would wipe it.
      RefuseOutOfReach(Value, amount);
      if (FInputText->isEmpty())
        FInputText = Value;
      FEmptyValue = false;
      return;
    }
    SetAsKwota(amount);
    // A text of blanks alone passes through the parser but leaves the field marked as not filled.
    SetWartoscPelna(!trimmed.trimmed().isEmpty());
  } else {
    SetAsKwota(0);
    TakeEmptyText();
  }
  // An unreadable text is kept as written, although SetAsKwota has already stored whatever number
  // the parser returned.
  FBlednyTekst = blad != 0 ? Value : QString();
  FErrorText.clear();
}

void TKwotaField::SetInputText(const QString& Value) {
  // An adder takes only an empty text or one containing =SUM( in any letter case.
  if (!Value.isEmpty() && IsAdder() && !Value.toUpper().contains(u"=SUM("_s))
    return;
  if (Value != FInputText)
    SetModified(true);
  if (!FLockInputCalc) {
    Extended result = 0;
    QString message;
    // Spaces go before evaluation, so "1 000 + 5" is evaluated as "1000+5". A cross mark is never
    // tried as a formula.
    const bool evaluated =
        !IsCrossMark(Value) && ObliczWzor(QString(Value).remove(u' '), result, message) == 0;
    if (evaluated && !Fits(result)) {
      RefuseOutOfReach(Value, result);
    } else if (evaluated) {
      SetAsKwota(result);
      SetWartoscPelna(!Value.trimmed().isEmpty());
      FBlednyTekst = QString();
      FErrorText.clear();
    } else {
      InSysValues([&] { SetAsTekst(Value); });
      // Set after SetAsTekst, which clears FErrorText. A text refused for its size already carries
      // its own reason.
      if (!FBlednyTekst->isEmpty() && !FOutOfReach)
        FErrorText = message;
    }
  }
  // The text is stored even when it was refused or the calculation is locked.
  StoreInputText(Value);
}

bool TKwotaField::GetCzyZeraWidoczne() {
  return FCzyZeraWidoczne || !FInputText->isEmpty() ||
         (FFormul3Fields != nullptr && FFormul3Fields->GetAlwaysNullVisibleInCurrencyResult());
}

QString TKwotaField::AsTekst() {
  CalculateOnRead();
  if (!FBlednyTekst->isEmpty())
    return FBlednyTekst;
  // Amounts within 1e-9 of zero give an empty text unless zeros are visible and the field is
  // filled.
  if (!(std::fabs(FValue) > kZeroTolerance) && !(GetCzyZeraWidoczne() && WartoscPelna()))
    return QString();
  if (SysValues())
    return KwotaNaTekstFormat(0, FDec, EngineDecimalSeparator, false, QChar(), FValue);
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  const bool dash = settings != nullptr && settings->zakanczanieKwotBezDec;
  return ToModuleSeparators(
      KwotaNaTekstFormat(0, FDec, EngineDecimalSeparator, dash, QChar(), FValue));
}

// The text is built once and returned from FTekstWyswietlany until that is emptied.
QString TKwotaField::TekstWyswietlany() {
  if (JestTekstWyswietlany() || !FTekstWyswietlany->isEmpty())
    return FTekstWyswietlany;
  const bool nothingShown =
      !(GetCzyZeraWidoczne() && WartoscPelna()) && !(std::fabs(FValue) > kZeroTolerance);
  if (nothingShown && (FOutOfReach || FInputText->trimmed().isEmpty())) {
    FTekstWyswietlany = FOutOfReach ? QString() : *FInputText;
    return FTekstWyswietlany;
  }
  // The amount is shown unless calculations are blocked for a field that is no adder, the bad text
  // is a cross mark, or FNiePokazujBleduPola is set while there is a bad text. A bad text starting
  // with ERROR=SUM( shows the amount in any case.
  const bool showsValue =
      ((!GetObliczeniaZablokowane() || IsAdder()) && !IsCrossMark(FBlednyTekst) &&
       (!FNiePokazujBleduPola || FBlednyTekst->isEmpty())) ||
      FBlednyTekst->startsWith(u"ERROR=SUM("_s);
  if (showsValue) {
    const TRObjectPolaFormul_Implement* settings = GetRObject();
    const bool dash = settings != nullptr && settings->zakanczanieKwotBezDec;
    // Grouping would lengthen the text whose length Test checks: 1234567.00 has 10 characters, and
    // 12 with two separators. Fields with a length limit therefore go without it.
    const QChar grouping = GetMaxLength() <= 0 ? EngineThousandSeparator : QChar();
    FTekstWyswietlany = ToModuleSeparators(
        KwotaNaTekstFormat(0, FDec, EngineDecimalSeparator, dash, grouping, FValue));
  } else {
    FTekstWyswietlany = ToModuleSeparators(FBlednyTekst->isEmpty() ? FInputText : FBlednyTekst);
  }
  return FTekstWyswietlany;
}

// The other amount is rounded by this field's rule first, and differences below 0.0001 count as
// equal; otherwise the sign tells which is greater.
Extended TKwotaField::CompareAsKwota(Extended Value) {
  const Extended difference = AsKwota() - RoundedByField(Value);
  return std::fabs(difference) < 0.0001L ? 0 : difference;
}

// The tolerance is finer than for amounts: a difference of 0.00005 is zero there but counts here.
Extended TKwotaField::CompareAsProcent(Extended Value) {
  const Extended difference = AsProcent() - RoundedByField(Value);
  return std::fabs(difference) < 1e-9L ? 0 : difference;
}

QString TKwotaField::GetValueAsText() {
  if (!SysValues())
    return AsTekst();
  // A zero is written only for a filled field, so that an empty one reads back as empty and not as
  // 0.
  if (FValue != 0 || (!FEmptyValue && WartoscPelna())) {
    platform::TFormatSettings plain;
    plain.DecimalSeparator = u'.';
    return platform::FloatToStr(FValue, plain);
  }
  return QString();
}

void TKwotaField::SetValueAsText(const QString& Value) {
  if (!SysValues()) {
    SetAsTekst(Value);
    return;
  }
  int32_t blad = 0;
  // Reads the form GetValueAsText writes, with a point and no grouping. An unreadable text leaves
  // the amount alone.
  const Extended amount = TekstNaLiczbe(Value, blad, u'.', QChar());
  if (blad == 0)
    SetAsKwota(amount);
}

const TKwotaField::TKindChecks& TKwotaField::Checks() const {
  static const TKindChecks checks{
      u"kwotę"_s,
      922337203685476.5807L,
      -922337203685476.5807L,
      0.0001L,
  };
  return checks;
}

// Both limits are included, and NaN fits neither.
bool TKwotaField::Fits(Extended value) const {
  return value <= Checks().technicalMax && value >= Checks().technicalMin;
}

// Refused as written rather than rounded into what the kind can hold: the
// last accepted amount stays, and the text with the reason.
void TKwotaField::RefuseOutOfReach(const QString& text, Extended value) {
  FBlednyTekst = text;
  FErrorText = OutOfReachError(value);
  FOutOfReach = true;
}

QString TKwotaField::OutOfReachError(Extended value) {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  const bool above = value > Checks().technicalMax;
  const Extended limit = above ? Checks().technicalMax : Checks().technicalMin;
  const QString text = settings != nullptr ? FormatujLimitKwoty(*settings, limit)
                                           : KwotaNaTekstFormat(0, 4, EngineDecimalSeparator, false,
                                                                EngineThousandSeparator, limit);
  return (above ? u"Wartość nie może być większa od %1."_s
                : u"Wartość nie może być mniejsza niż %1."_s)
      .arg(text);
}

void TKwotaField::Test() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  if (settings == nullptr || !settings->czyTest)
    return;
  const TKindChecks& checks = Checks();
  // A bad text is reported alone, because the checks below look at the stored amount and not at
  // that text. A cross mark is no error.
  if (!FBlednyTekst->isEmpty() && !IsCrossMark(FBlednyTekst)) {
    AddSysErr(2, InvalidTextError(FBlednyTekst, FErrorText, UserSymbol(), checks.kindWords));
    return;
  }
  const QString rangeError = RangeError(
      {FValue, FMin, FMax, checks.aboveMaxTolerance, checks.technicalMin, checks.technicalMax,
       FFormul3Fields != nullptr && FFormul3Fields->KontrolaUjemnychWartosci(),
       [settings](Extended limit) { return FormatujLimitKwoty(*settings, limit); }});
  if (!rangeError.isEmpty())
    AddSysErr(2, rangeError);
  AddLengthError(TekstWyswietlany());
}

Currency TKwotaField::GetMax() {
  return ClampedCurrency(FMax);
}

Currency TKwotaField::GetMin() {
  return ClampedCurrency(FMin);
}

TProcentField::TProcentField(TFormul3Fields* owner) : Implements(owner) {
  FMax = LDBL_MAX / 10 - 1;
}

// Both bases lead to IPelvor_Value, so one of them must answer for it consistently; other
// interfaces take the usual way.
HRESULT TProcentField::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid == IPelvor_Value::IID)
    return TKwotaField::QueryInterface(iid, obj);
  return Implements::QueryInterface(iid, obj);
}

// The limits lie near the ends of the Extended range, so Fits refuses hardly anything but
// infinities and NaN.
const TKwotaField::TKindChecks& TProcentField::Checks() const {
  static const TKindChecks checks{
      u"wartość liczbową"_s,
      LDBL_MAX / 10 - 1,
      -LDBL_MAX + 1,
      0,
  };
  return checks;
}

}  // namespace blankor::calc
