// The text field (TTekstField, kind vt_Text): free text of one or more
// lines, also read and written as an amount, a number, a date or bits.
#pragma once

#include "calc/fields/formul3_field.h"

namespace blankor::calc {

class TTekstField : public TValueField<TFormul3Field_, IPelvor_TextValue> {
 public:
  explicit TTekstField(TFormul3Fields* owner) : TValueField(owner) {}

  QString AsTekst() override {
    CalculateOnRead();
    return FValue;
  }
  Extended AsKwota() override;
  int64_t AsNumer() override;
  TDateTime AsData() override;
  TBitsValue AsBits() override;
  void SetAsTekst(const QString& Value) override;
  void SetAsKwota(Extended Value) override;
  void SetAsNumer(int64_t Value) override;
  void SetAsData(TDateTime Value) override;
  void SetAsBits(const TBitsValue& Value) override;
  QString TekstWyswietlany() override;
  void SetInputText(const QString& Value) override;
  void SetValueAsText(const QString& Value) override { SetAsTekst(Value); }
  bool Convert32To160() override { return MaxLines() >= 2; }
  void Test() override;

  QString GetTextValue() override { return AsTekst(); }
  void SetTextValue(const QString& Value) override { SetAsTekst(Value); }
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Text; }
  bool IsNull() override { return FValue->isEmpty(); }

  // IPelvor_TextValue
  QString GetValue() override { return AsTekst(); }
  void SetValue(const QString& Value) override { SetAsTekst(Value); }

 private:
  bool SameText(const QString& a, const QString& b) const;

  TStamped<QString> FValue{DataStampOwner()};
};

}  // namespace blankor::calc
