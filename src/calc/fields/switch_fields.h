// A switch (TPrzelacznikField, kind vt_Bool) is one check box of a form; a
// switch group (TPrzelacznikiField, kind vt_Bits) holds the switches that
// belong together, and switches sharing a choice group exclude each other.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/fields/formul3_field.h"

namespace blankor::calc {

class TPrzelacznikiField;

class TPrzelacznikField : public TValueField<TFormul3Field_, IPelvor_BoolValue> {
 public:
  explicit TPrzelacznikField(TFormul3Fields* owner) : TValueField(owner) {}

  TPrzelacznikiField* Przelaczniki() const { return FPrzelaczniki; }
  void SetPrzelaczniki(TPrzelacznikiField* group) { FPrzelaczniki = group; }
  void SetIndex(int32_t value) { FIndex = value; }
  void SetChoiceGroup(uint8_t value) { FChoiceGroup = value; }

  bool AsBool() override {
    CalculateOnRead();
    return FValue;
  }
  QString AsTekst() override;
  void SetAsBool(bool Value) override;
  void SetAsTekst(const QString& Value) override;
  QString TekstWyswietlany() override;
  QString Symbol() override;
  QString UserSymbol() override;
  IntfPtr<IPelvor_DataField> ParentField() override;
  QString GetHelpURL() override;
  bool NoSave() override;
  bool GetObliczeniaZablokowane() override;
  void SetObliczeniaZablokowane(bool Value) override;
  QString GetValueAsText() override;
  void SetValueAsText(const QString& Value) override;
  void Test() override;

  QString GetTextValue() override { return AsTekst(); }
  void SetTextValue(const QString& Value) override { SetAsTekst(Value); }
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Bool; }
  bool IsNull() override { return !FValue; }

  // IPelvor_BoolValue
  IntfPtr<IPelvor_BitsValue> BitsValue() override;
  uint8_t ChoiceGroup() override { return FChoiceGroup; }
  bool GetValue() override { return AsBool(); }
  int32_t Index() override { return FIndex; }
  void SetValue(bool Value) override { SetAsBool(Value); }

 private:
  uint8_t FChoiceGroup = 0;
  TStamped<int32_t> FIndex{DataStampOwner(), 0};
  TPrzelacznikiField* FPrzelaczniki = nullptr;
  TStamped<bool> FValue{DataStampOwner(), false};
};

class TPrzelacznikiField : public TValueField<TFormul3Field_, IPelvor_BitsValue> {
 public:
  explicit TPrzelacznikiField(TFormul3Fields* owner) : TValueField(owner) {}

  // Puts the switch at its position when that lies within the list, else
  // at the end, and makes this group its group.
  void AddBit(TPrzelacznikField* field);
  bool BitExists(int32_t position) const;
  const std::vector<IntfPtr<TPrzelacznikField>>& Switches() const { return FListaPrzelacznikow; }
  // The group's own shown text is built again; the switches keep theirs.
  void ForgetShownText();
  // A switch of the group was written.
  void SwitchWritten();
  // The user symbol as stored, without the one built from the switches.
  QString StoredUserSymbol() const { return FNrPolaUzytkownika; }

  TBitsValue AsBits() override;
  QString AsTekst() override;
  void SetAsBits(const TBitsValue& Value) override;
  void SetAsTekst(const QString& Value) override;
  void AddErr(TRodzajBledu kind, const QString& text) override;
  void ErrClear() override;
  void SetJestTekstWyswietlany(bool Value) override;
  void SetKolPorIndex(int32_t Value) override;
  void SetWynikowe(bool Value) override;
  void SetTabStop(bool Value) override;
  QString TekstWyswietlany() override;
  void SetTekstWyswietlany(const QString& Value) override;
  bool WartoscPelna() override;
  QString GetNrPolaUzytkownika() override;
  QString GetValueAsText() override;
  void SetValueAsText(const QString& Value) override { SetAsTekst(Value); }
  void Test() override;
  bool GetEmptyValue() override;
  // The group's text is made of its switches.
  TDataStamp DataStamp() override;

  // The text value leaves out the first character, which stands for bit 0.
  QString GetTextValue() override { return AsTekst().mid(1); }
  void SetTextValue(const QString& Value) override;
  TPelvor_ValueType ValueType() override { return TPelvor_ValueType::vt_Bits; }
  bool IsNull() override { return AsBits().none(); }

  // IPelvor_BitsValue
  int32_t CountBits() override { return static_cast<int32_t>(FListaPrzelacznikow->size()); }
  IntfPtr<IPelvor_DataField> GetBit(int32_t index) override;
  TBitsValue GetValue() override { return AsBits(); }
  void SetValue(const TBitsValue& Value) override { SetAsBits(Value); }

 private:
  void AfterValueWritten();

  TStamped<std::vector<IntfPtr<TPrzelacznikField>>> FListaPrzelacznikow{DataStampOwner()};
};

}  // namespace blankor::calc
