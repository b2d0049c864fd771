// The number field (TNumerField, kind vt_Int): whole numbers typed or
// computed, with limits and the same text rules as amounts.
#pragma once

#include <cstdint>

#include "calc/fields/formul3_field.h"

namespace blankor::calc {

// Reads through AsNumer calculate first, and the typed, amount and interface setters all end in
// SetAsNumer, so its side effects apply whichever way a value arrives.
class TNumerField : public TValueField<TFormul3Field_, IPelvor_IntValue> {
 public:
  explicit TNumerField(TFormul3Fields* owner) : TValueField(owner) {}

  Extended AsKwota() override { return static_cast<Extended>(AsNumer()); }
  int64_t AsNumer() override {
    CalculateOnRead();
    return FValue;
  }
  QString AsTekst() override;
  void SetAsKwota(Extended Value) override;
  void SetAsNumer(int64_t Value) override;
  void SetAsTekst(const QString& Value) override;
  QString TekstWyswietlany() override;
  void SetInputText(const QString& Value) override;
  bool GetCzyZeraWidoczne() override;
  QString GetValueAsText() override;
  void SetValueAsText(const QString& Value) override;
  void Test() override;

  QString GetTextValue() override { return AsTekst(); }
  void SetTextValue(const QString& Value) override { SetAsTekst(Value); }
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Int; }
  // Judges the number alone, so a typed zero counts as null just like an empty field.
  bool IsNull() override { return FValue == 0; }

  // IPelvor_IntValue
  int64_t GetMax() override { return FMax; }
  int64_t GetMin() override { return FMin; }
  int64_t GetValue() override { return AsNumer(); }
  // Stores the limit without checking or clamping the current value; Test compares them.
  void SetMax(int64_t Value) override { FMax = Value; }
  void SetMin(int64_t Value) override { FMin = Value; }
  void SetValue(int64_t Value) override { SetAsNumer(Value); }

 private:
  QChar Grouping();
  QString Formatted();

  // Assigned in SetAsNumer only, which keeps errors and duplicates in step with it.
  TStamped<int64_t> FValue{DataStampOwner(), 0};
  int64_t FMax = 2147483646;
  // With this default a negative value lies below the minimum until SetMin lowers it.
  int64_t FMin = 0;
};

}  // namespace blankor::calc
