// The amount field (TKwotaField, kind vt_Currency) and the percent field
// derived from it (TProcentField): typed texts and formulas, rounding by the
// module's rule, value and shown texts, range and length checks.
#pragma once

#include <cstdint>

#include "calc/fields/formul3_field.h"

namespace blankor::calc {

// An amount kept in two forms, rounded in FValue and as assigned in FOrgValue. The numeric setters
// all end in SetAsKwota, so a change to how amounts are stored belongs there.
class TKwotaField : public TValueField<TFormul3Field_, IPelvor_CurrencyValue> {
 public:
  explicit TKwotaField(TFormul3Fields* owner);

  uint8_t Dec() const { return FDec; }
  void SetDec(uint8_t value) { FDec = value; }
  double Round() const { return FRound; }
  void SetRound(double value) { FRound = value; }
  bool Trunc() const { return FTrunc; }
  void SetTrunc(bool value) { FTrunc = value; }
  Extended Max() const { return FMax; }
  Extended Min() const { return FMin; }
  // The setters do not enforce these limits; an amount outside them is stored, and Test reports
  // it.
  void SetLimits(Extended min, Extended max);
  Extended OrgValue() const { return FOrgValue; }

  Extended AsKwota() override;
  // No scaling takes place between the two views: an amount of 5 is a percent value of 5.
  Extended AsProcent() override { return AsKwota(); }
  int64_t AsNumer() override;
  QString AsTekst() override;
  void SetAsKwota(Extended Value) override;
  void SetAsProcent(Extended Value) override { SetAsKwota(Value); }
  void SetAsNumer(int64_t Value) override { SetAsKwota(static_cast<Extended>(Value)); }
  void SetAsTekst(const QString& Value) override;
  QString TekstWyswietlany() override;
  void SetInputText(const QString& Value) override;
  bool GetCzyZeraWidoczne() override;
  Extended CompareAsKwota(Extended Value) override;
  Extended CompareAsProcent(Extended Value) override;
  QString GetValueAsText() override;
  void SetValueAsText(const QString& Value) override;
  void Test() override;

  QString GetTextValue() override { return AsTekst(); }
  void SetTextValue(const QString& Value) override { SetAsTekst(Value); }
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Currency; }
  // Compares exactly, without the tolerance the shown texts use, and does not tell an empty field
  // from an entered 0.
  bool IsNull() override { return FValue == 0; }

  // IPelvor_CurrencyValue
  uint8_t DecimalLen() override { return FDec; }
  Currency GetMax() override;
  Currency GetMin() override;
  Extended GetValue() override { return AsKwota(); }
  void SetMax(Currency Value) override { FMax = Value.Units(); }
  void SetMin(Currency Value) override { FMin = Value.Units(); }
  void SetValue(Extended Value) override { SetAsKwota(Value); }

 protected:
  // What the checks of the kind say and where its technical limits lie.
  struct TKindChecks {
    QString kindWords;
    Extended technicalMax;
    Extended technicalMin;
    Extended aboveMaxTolerance;
  };
  // Fits, OutOfReachError and Test take their limits from here, so a derived kind changes them all
  // by overriding this one method.
  virtual const TKindChecks& Checks() const;
  Extended RoundedByField(Extended value) const;
  // Within the kind's technical limits; beyond them, what the limit is.
  bool Fits(Extended value) const;
  QString OutOfReachError(Extended value);
  void RefuseOutOfReach(const QString& text, Extended value);

  // Decimals of the formatted texts only; rounding goes by FRound and FTrunc.
  TStamped<uint8_t> FDec{DataStampOwner(), 2};
  Extended FMax;
  Extended FMin = 0;
  // Changing the rounding rule does not touch an amount already stored; it applies from the next
  // assignment.
  double FRound = 0;
  bool FTrunc = false;
  TStamped<Extended> FValue{DataStampOwner(), 0};
  // The last assigned amount before rounding, which AsKwota may return in place of FValue.
  Extended FOrgValue = 0;
  bool FOutOfReach = false;  // the text beyond the kind's reach was refused
};

// Answers the percent view beside the amount's.
class TFloatValueAdapter : public IPelvor_FloatValue {
 public:
  // The amount's GetMax returns Currency and this one Extended. One class cannot override both, as
  // they differ only in the return type, so the adapter passes the question on under another name.
  Extended GetMax() override { return FloatMax(); }
  Extended GetMin() override { return FloatMin(); }

 protected:
  // Protected and not virtual, so nothing can be deleted through a pointer to the adapter.
  ~TFloatValueAdapter() = default;
  virtual Extended FloatMax() = 0;
  virtual Extended FloatMin() = 0;
};

// An amount field that also answers as a floating-point value. It shares the amount's storage,
// parsing and rounding, and differs in its limits and interfaces.
class TProcentField : public core::Implements<TKwotaField, TFloatValueAdapter> {
 public:
  explicit TProcentField(TFormul3Fields* owner);

  // The value interface of both views is the amount's.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  // Both bases declare these methods, so each needs one override here that settles both. The
  // qualified calls pick the amount's version and keep the override from calling itself.
  bool GetEmptyValue() override { return TKwotaField::GetEmptyValue(); }
  QString GetInvalidTextValue() override { return TKwotaField::GetInvalidTextValue(); }
  int32_t GetMaxLength() override { return TKwotaField::GetMaxLength(); }
  QString GetTextValue() override { return TKwotaField::GetTextValue(); }
  bool IsValueError() override { return TKwotaField::IsValueError(); }
  void SetEmptyValue(bool Value) override { TKwotaField::SetEmptyValue(Value); }
  void SetInvalidTextValue(const QString& Value) override {
    TKwotaField::SetInvalidTextValue(Value);
  }
  void SetTextValue(const QString& Value) override { TKwotaField::SetTextValue(Value); }
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Currency; }
  bool IsNull() override { return TKwotaField::IsNull(); }

  // Both views: the decimals, the percent value.
  uint8_t DecimalLen() override { return FDec; }
  Extended GetValue() override { return AsProcent(); }
  void SetValue(Extended Value) override { SetAsProcent(Value); }
  // Declaring SetMax here hides the inherited Currency overload; the using declarations below
  // bring it back, so both views write the same FMax and FMin.
  void SetMax(Extended Value) override { FMax = Value; }
  void SetMin(Extended Value) override { FMin = Value; }
  using TKwotaField::SetMax;
  using TKwotaField::SetMin;

 protected:
  // Gives the limit in full, while the Currency view of the same FMax is clamped to what Currency
  // can hold.
  Extended FloatMax() override { return FMax; }
  Extended FloatMin() override { return FMin; }
  const TKindChecks& Checks() const override;
};

}  // namespace blankor::calc
