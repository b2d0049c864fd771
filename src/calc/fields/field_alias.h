// An alias stands for a real field under its own number: it has its own
// caption, user symbol, visibility, editability, tab stop, order index and
// main field, and hands everything about the value to the field.
#pragma once

#include <algorithm>
#include <cstdint>

#include "calc/fields/amount_fields.h"
#include "calc/fields/formul3_field.h"

namespace blankor::calc {

// Only the members declared private below belong to the alias; a change made to the value through
// it is a change to the field, seen by the field and its other aliases alike. A virtual method of
// TFormul3Field that concerns the value needs an override here too, or the alias would run the
// base's version on itself.
class TFormul3FieldAlias : public TFormul3Field {
 public:
  // Leaves FParentField empty, and the methods below do not test for that, so SetParent has to
  // follow before anything else is called.
  explicit TFormul3FieldAlias(TFormul3Fields* owner) : TFormul3Field(owner) {}

  TFormul3Field* Parent() const { return FParentField.get(); }
  // Replaces the reference that keeps the field alive; a former field is released.
  void SetParent(TFormul3Field* parent) { FParentField = parent; }
  uint16_t AliasNum() const { return FAliasNum; }
  // The number ends up after the "~" in Symbol, so two aliases of one field need different numbers
  // to have different symbols.
  void SetAliasNum(uint16_t value) { FAliasNum = value; }

  // Its own.
  QString Symbol() override;
  // Without the "~" suffix, so the alias and its field give the same answer and cannot be told
  // apart by it.
  QString SymbolAbsolute() override { return FParentField->SymbolAbsolute(); }
  // Goes by way of the getter and not the member, so an alias without a user symbol still answers
  // with the field's, or with the field's Symbol if that is empty too.
  QString UserSymbol() override { return GetNrPolaUzytkownika(); }
  QString GetNrPolaUzytkownika() override;
  // Storing an empty string brings the field's user symbol back; the same holds for the caption in
  // SetOpisPola.
  void SetNrPolaUzytkownika(const QString& Value) override { FNrPolaUzytkownika = Value; }
  QString Caption() override { return OpisPola(); }
  QString OpisPola() override;
  void SetOpisPola(const QString& Value) override { FOpisPola = Value; }
  // Starts as false whatever the field says: a hidden field can have a visible alias and the other
  // way round.
  bool Hide() override { return FHide; }
  void SetHide(bool Value) override;
  bool NoEdit() override { return FNoEdit; }
  void SetNoEdit(bool Value) override;
  bool TabStop() override;
  void SetTabStop(bool Value) override;
  // Calls KolPorIndex so that the fallback for 0 applies: with 0 stored here and 14 in the field
  // the answer is 14.
  int32_t OrderIndex() override { return KolPorIndex(); }
  int32_t KolPorIndex() override;
  void SetKolPorIndex(int32_t Value) override { FKolPorIndex = Value; }
  IntfPtr<IPelvor_DataField> ParentField() override;
  TFormul3Field* PoleGlowne() override;
  void SetPoleGlowne(TFormul3Field* Value) override;
  // A caller that loops up to this count visits no sub-fields through an alias, while GetSubFields
  // and SubFieldList still reach the field's.
  int32_t SubFieldCount() override { return 0; }
  bool IsSubfield(IPelvor_DataField*) override { return false; }
  // Although it stands among the alias's own methods, this writes to the field.
  void SetValueAsText(const QString& Value) override { FParentField->SetValueAsText(Value); }
  // This and the two that follow ask the alias's own virtual methods, so moving between fields and
  // showing them follow the alias's settings and not the field's.
  bool DoTabStop() override { return TabStop(); }
  bool DoNoEdit() override { return NoEdit(); }
  bool Visible() override { return !Hide(); }

  // The field's.
  IntfPtr<IPelvor_DataFieldAdditionalParameters> AdditionalParams() override;
  // Empties the field itself, not just this view of it.
  void Clear() override { FParentField->Clear(); }
  int32_t ErrorCount() override { return FParentField->ErrorCount(); }
  TPelvor_ErrorRange ErrorRange() override { return FParentField->ErrorRange(); }
  IntfPtr<IPelvor_DataFieldAdder> GetAdder() override { return FParentField->GetAdder(); }
  QString GetAsString() override { return FParentField->GetAsString(); }
  // The larger of the two stamps, so that a change on either side shows: 7 for the alias and 12
  // for the field give 12. Returning just one of them would hide changes of the other from a
  // caller that compares stamps.
  TDataStamp DataStamp() override {
    return std::max(TFormul3Field::DataStamp(), FParentField->DataStamp());
  }
  bool GetCalcLock() override { return FParentField->GetCalcLock(); }
  IntfPtr<IPelvor_Error> GetErrors(int32_t index) override;
  IntfPtr<IPelvor_Value> GetFieldValue() override { return FParentField->GetFieldValue(); }
  QString GetHelpURL() override { return FParentField->GetHelpURL(); }
  QString GetInputText() override { return FParentField->GetInputText(); }
  QString GetOutputText() override { return FParentField->GetOutputText(); }
  bool GetIsEmpty() override { return FParentField->GetIsEmpty(); }
  IntfPtr<IListOfTextsToChoose> GetListOfTextsToChoose(const QString& parameters) override;
  QString GetNotes() override { return FParentField->GetNotes(); }
  IntfPtr<IPelvor_DataField> GetSubFields(int32_t index) override;
  bool HelpExists() override { return FParentField->HelpExists(); }
  bool IsAdder() override { return FParentField->IsAdder(); }
  bool IsResultingField() override { return FParentField->IsResultingField(); }
  bool ListOfTextsToChooseExists(const QString& parameters) override;
  void SetAsString(const QString& Value) override { FParentField->SetAsString(Value); }
  void SetCalcLock(bool Value) override { FParentField->SetCalcLock(Value); }
  void SetHelpURL(const QString& Value) override { FParentField->SetHelpURL(Value); }
  // The field's own class interprets the text, so for a date field this runs
  // TDataField::SetInputText with its pictures and error text.
  void SetInputText(const QString& Value) override { FParentField->SetInputText(Value); }
  void SetOutputText(const QString& Value) override { FParentField->SetOutputText(Value); }
  void SetNotes(const QString& Value) override { FParentField->SetNotes(Value); }
  bool SpecFunctionExecute(intptr_t handle) override;
  bool SpecFunctionExists() override { return FParentField->SpecFunctionExists(); }
  QString GetValueAsText() override { return FParentField->GetValueAsText(); }
  IntfPtr<IPelvor_DataLink> DefaultDataLink() override { return FParentField->DefaultDataLink(); }
  IntfPtr<IPelvor_Doc> Pelvor_Doc() override { return FParentField->Pelvor_Doc(); }
  // The alias answers with the field's flag, so saving or resetting it through either one affects
  // both.
  bool GetModified() override { return FParentField->GetModified(); }
  void SetModified(bool Value) override { FParentField->SetModified(Value); }

  // The typed readers run on the field, including what it does on reading: for a date field AsData
  // calls CalculateOnRead first.
  TBitsValue AsBits() override { return FParentField->AsBits(); }
  bool AsBool() override { return FParentField->AsBool(); }
  TDateTime AsData() override { return FParentField->AsData(); }
  Extended AsKwota() override { return FParentField->AsKwota(); }
  int64_t AsNumer() override { return FParentField->AsNumer(); }
  Extended AsProcent() override { return FParentField->AsProcent(); }
  QString AsTekst() override { return FParentField->AsTekst(); }
  void SetAsBits(const TBitsValue& Value) override { FParentField->SetAsBits(Value); }
  void SetAsBool(bool Value) override { FParentField->SetAsBool(Value); }
  // For a date field this reaches TDataField::SetAsData, which also passes the date on to the
  // field's duplicates.
  void SetAsData(TDateTime Value) override { FParentField->SetAsData(Value); }
  void SetAsKwota(Extended Value) override { FParentField->SetAsKwota(Value); }
  void SetAsNumer(int64_t Value) override { FParentField->SetAsNumer(Value); }
  void SetAsProcent(Extended Value) override { FParentField->SetAsProcent(Value); }
  void SetAsTekst(const QString& Value) override { FParentField->SetAsTekst(Value); }
  // The text is built and kept in the field, so its aliases show the same text and have no picture
  // or separator of their own.
  QString TekstWyswietlany() override { return FParentField->TekstWyswietlany(); }
  void SetTekstWyswietlany(const QString& Value) override;
  bool JestTekstWyswietlany() override { return FParentField->JestTekstWyswietlany(); }
  void SetJestTekstWyswietlany(bool Value) override;
  bool GetIsDuplicateField() override { return FParentField->GetIsDuplicateField(); }
  void SetIsDuplicateField(bool Value) override { FParentField->SetIsDuplicateField(Value); }
  bool Convert32To160() override { return FParentField->Convert32To160(); }
  bool NoSave() override { return FParentField->NoSave(); }
  QString AsWzor() override { return FParentField->AsWzor(); }
  void SetAsWzor(const QString& Value) override { FParentField->SetAsWzor(Value); }
  int32_t MaxLines() override { return FParentField->MaxLines(); }
  void SetMaxLines(int32_t Value) override { FParentField->SetMaxLines(Value); }
  // A reference to the field's own list, valid no longer than the field; FParentField keeps the
  // field alive while the alias lives and keeps its parent.
  const TSubFieldList& SubFieldList() override { return FParentField->SubFieldList(); }
  bool ValueTest() override { return FParentField->ValueTest(); }
  void SetValueTest(bool Value) override { FParentField->SetValueTest(Value); }
  bool WartoscPelna() override { return FParentField->WartoscPelna(); }
  void SetWartoscPelna(bool Value) override { FParentField->SetWartoscPelna(Value); }
  void AddErr(TRodzajBledu kind, const QString& text) override;
  // Does nothing, unlike AddErr, which puts the error on the field: an error added through the
  // alias has to be removed on the field. ErrClear is passed on.
  void RemoveErr(TRodzajBledu) override {}
  void AddSysErr(uint8_t type, const QString& text) override;
  // Empty for the same reason as RemoveErr; AddSysErr does reach the field.
  void RemoveSysErr(uint8_t) override {}
  void ErrClear() override { FParentField->ErrClear(); }
  // A field that takes an alias as its main field is thus listed under the real field.
  // RemoveSubField goes to the same place, so the pair used by SetPoleGlowne stays balanced.
  int32_t AddSubField(TFormul3Field* field) override { return FParentField->AddSubField(field); }
  void RemoveSubField(TFormul3Field* field) override { FParentField->RemoveSubField(field); }
  bool GetCzyZeraWidoczne() override { return FParentField->GetCzyZeraWidoczne(); }
  void SetCzyZeraWidoczne(bool Value) override { FParentField->SetCzyZeraWidoczne(Value); }
  bool GetEmptyValue() override { return FParentField->GetEmptyValue(); }
  QString GetInvalidTextValue() override { return FParentField->GetInvalidTextValue(); }
  int32_t GetMaxLength() override { return FParentField->GetMaxLength(); }
  QString GetTextValue() override { return FParentField->GetTextValue(); }
  bool IsValueError() override { return FParentField->IsValueError(); }
  void SetEmptyValue(bool Value) override { FParentField->SetEmptyValue(Value); }
  void SetInvalidTextValue(const QString& Value) override;
  void SetTextValue(const QString& Value) override { FParentField->SetTextValue(Value); }
  TPelvor_ValueType ValueType() override { return FParentField->ValueType(); }
  bool IsNull() override { return FParentField->IsNull(); }
  void SetMaxLength(int32_t Value) override { FParentField->SetMaxLength(Value); }
  uint16_t GetnrPola() override { return FParentField->GetnrPola(); }
  void SetnrPola(uint16_t Value) override { FParentField->SetnrPola(Value); }
  bool GetObliczeniaZablokowane() override { return FParentField->GetObliczeniaZablokowane(); }
  void SetObliczeniaZablokowane(bool Value) override;
  bool GetWynikowe() override { return FParentField->GetWynikowe(); }
  void SetWynikowe(bool Value) override { FParentField->SetWynikowe(Value); }
  bool GetObliczone() override { return FParentField->GetObliczone(); }
  // Ignored, while GetObliczone reads the field: only a call on the field itself can change that
  // state.
  void SetObliczone(bool) override {}
  bool GetZmienioneObliczane() override { return FParentField->GetZmienioneObliczane(); }
  void SetZmienioneObliczane(bool Value) override;
  // The settings are shared with the field, so SetRObject on an alias replaces them for the field
  // as well.
  TRObjectPolaFormul_Implement* GetRObject() override { return FParentField->GetRObject(); }
  void SetRObject(TRObjectPolaFormul_Implement* Value) override { FParentField->SetRObject(Value); }
  void AddAsString(const QString& text) override { FParentField->AddAsString(text); }
  void Test() override { FParentField->Test(); }
  // Empty, so a caller that wants dependent fields marked has to call this on the field.
  void MarkDependentFields(uint16_t) override {}

 protected:
  // Protected, so that outside code cannot delete an alias directly; it ends when its last counted
  // reference is released.
  ~TFormul3FieldAlias() override;

  // Held, so that an alias someone still holds never outlives its field.
  IntfPtr<TFormul3Field> FParentField;

 private:
  // This flag and FNoEdit are compared with the new value in their setters to decide on
  // LayoutChanged, so writing them directly would skip that notice.
  bool FHide = false;
  bool FNoEdit = false;
  // Read only while FNoEdit differs from the field's NoEdit.
  bool FTabStop = false;
  uint16_t FAliasNum = 0;
  // 0 means that the field's index is used.
  int32_t FKolPorIndex = 0;
  // Empty means that the field's is used, as for FOpisPola.
  QString FNrPolaUzytkownika;
  QString FOpisPola;
  // A counted reference, so the main field still exists when the destructor takes the alias off
  // its list. It is empty when the alias has no main field of its own, and PoleGlowne then answers
  // with the field's.
  IntfPtr<TFormul3Field> FPoleGlowne;
};

// The alias of one value kind answers that kind's typed interface by asking
// the field's.
template <class Typed>
class TTypedFieldAlias : public core::Implements<TFormul3FieldAlias, Typed> {
  using Parent = core::Implements<TFormul3FieldAlias, Typed>;

 public:
  using Parent::Parent;

  // Settles which view is given out for the common value interface; other ids go to the parent
  // class.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    if (iid == IPelvor_Value::IID) {
      // The caller receives a counted pointer and has to release it, so the count goes up before
      // the pointer is handed out.
      Parent::_AddRef();
      *obj = static_cast<IPelvor_Value*>(static_cast<Typed*>(this));
      return S_OK;
    }
    return Parent::QueryInterface(iid, obj);
  }
  // TFormul3FieldAlias and Typed both declare methods with these names, and one override here
  // serves both. The qualified calls are not virtual, which keeps them from coming straight back
  // to this class.
  bool GetEmptyValue() override { return TFormul3FieldAlias::GetEmptyValue(); }
  QString GetInvalidTextValue() override { return TFormul3FieldAlias::GetInvalidTextValue(); }
  int32_t GetMaxLength() override { return TFormul3FieldAlias::GetMaxLength(); }
  QString GetTextValue() override { return TFormul3FieldAlias::GetTextValue(); }
  bool IsValueError() override { return TFormul3FieldAlias::IsValueError(); }
  void SetEmptyValue(bool Value) override { TFormul3FieldAlias::SetEmptyValue(Value); }
  void SetInvalidTextValue(const QString& Value) override {
    TFormul3FieldAlias::SetInvalidTextValue(Value);
  }
  void SetTextValue(const QString& Value) override { TFormul3FieldAlias::SetTextValue(Value); }
  TPelvor_ValueType ValueType() override { return TFormul3FieldAlias::ValueType(); }
  bool IsNull() override { return TFormul3FieldAlias::IsNull(); }

 protected:
  // The field's typed view; the alias is made only for a field of its kind.
  IntfPtr<Typed> Field() const {
    // Asks the field anew on each call. The temporary pointer lives to the end of the calling
    // expression, so Field()->GetValue() holds the interface while it runs. The callers use the
    // result unchecked, so a field of another kind must not be given to the alias.
    return IntfPtr<TFormul3Field>(this->FParentField).template Query<Typed>();
  }
};

// Serves amounts directly and is also the base of the percent alias. The limits travel as Currency
// but the value as Extended.
class TKwotaFieldAlias : public TTypedFieldAlias<IPelvor_CurrencyValue> {
 public:
  using TTypedFieldAlias::TTypedFieldAlias;
  uint8_t DecimalLen() override { return Field()->DecimalLen(); }
  Currency GetMax() override { return Field()->GetMax(); }
  Currency GetMin() override { return Field()->GetMin(); }
  Extended GetValue() override { return Field()->GetValue(); }
  // Limits belong to the field, so narrowing them through one alias narrows them for the others
  // too.
  void SetMax(Currency Value) override { Field()->SetMax(Value); }
  void SetMin(Currency Value) override { Field()->SetMin(Value); }
  void SetValue(Extended Value) override { Field()->SetValue(Value); }
};

// Values and limits are all int64_t here, so nothing is rounded on the way to the field.
class TNumerFieldAlias : public TTypedFieldAlias<IPelvor_IntValue> {
 public:
  using TTypedFieldAlias::TTypedFieldAlias;
  int64_t GetMax() override { return Field()->GetMax(); }
  int64_t GetMin() override { return Field()->GetMin(); }
  int64_t GetValue() override { return Field()->GetValue(); }
  void SetMax(int64_t Value) override { Field()->SetMax(Value); }
  void SetMin(int64_t Value) override { Field()->SetMin(Value); }
  void SetValue(int64_t Value) override { Field()->SetValue(Value); }
};

class TPrzelacznikiFieldAlias : public TTypedFieldAlias<IPelvor_BitsValue> {
 public:
  using TTypedFieldAlias::TTypedFieldAlias;
  int32_t CountBits() override { return Field()->CountBits(); }
  // Hands on what the field returns; the alias does not wrap a single switch in an alias of its
  // own.
  IntfPtr<IPelvor_DataField> GetBit(int32_t index) override { return Field()->GetBit(index); }
  TBitsValue GetValue() override { return Field()->GetValue(); }
  void SetValue(const TBitsValue& Value) override { Field()->SetValue(Value); }
};

// Also the class that NewFieldAlias takes for a kind code it does not list, so the field behind
// such a code has to answer the text interface.
class TTekstFieldAlias : public TTypedFieldAlias<IPelvor_TextValue> {
 public:
  using TTypedFieldAlias::TTypedFieldAlias;
  QString GetValue() override { return Field()->GetValue(); }
  void SetValue(const QString& Value) override { Field()->SetValue(Value); }
};

class TDataFieldAlias : public TTypedFieldAlias<IPelvor_DateValue> {
 public:
  using TTypedFieldAlias::TTypedFieldAlias;
  QString DateFormat() override { return Field()->DateFormat(); }
  QChar DateSeparator() override { return Field()->DateSeparator(); }
  // TDataField derives this from its picture: under "mm-yyyy" there is no day, and the alias says
  // the same.
  bool DayExists() override { return Field()->DayExists(); }
  TDateTime GetValue() override { return Field()->GetValue(); }
  bool MonthExists() override { return Field()->MonthExists(); }
  // Ends in SetAsData of the date field, so errors are cleared and duplicates follow just as with
  // a direct assignment.
  void SetValue(TDateTime Value) override { Field()->SetValue(Value); }
  bool YearExists() override { return Field()->YearExists(); }
};

// The percent alias answers the float view beside the amount's.
class TProcentFieldAlias : public core::Implements<TKwotaFieldAlias, TFloatValueAdapter> {
 public:
  using Implements::Implements;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  // The adapter brings in the value methods a second time, so they are overridden again here and
  // led to the amount side.
  bool GetEmptyValue() override { return TKwotaFieldAlias::GetEmptyValue(); }
  QString GetInvalidTextValue() override { return TKwotaFieldAlias::GetInvalidTextValue(); }
  int32_t GetMaxLength() override { return TKwotaFieldAlias::GetMaxLength(); }
  QString GetTextValue() override { return TKwotaFieldAlias::GetTextValue(); }
  bool IsValueError() override { return TKwotaFieldAlias::IsValueError(); }
  void SetEmptyValue(bool Value) override { TKwotaFieldAlias::SetEmptyValue(Value); }
  void SetInvalidTextValue(const QString& Value) override {
    TKwotaFieldAlias::SetInvalidTextValue(Value);
  }
  void SetTextValue(const QString& Value) override { TKwotaFieldAlias::SetTextValue(Value); }
  TPelvor_ValueType ValueType() override { return TKwotaFieldAlias::ValueType(); }
  bool IsNull() override { return TKwotaFieldAlias::IsNull(); }
  uint8_t DecimalLen() override { return TKwotaFieldAlias::DecimalLen(); }
  Extended GetValue() override { return TKwotaFieldAlias::GetValue(); }
  void SetValue(Extended Value) override { TKwotaFieldAlias::SetValue(Value); }
  // Declaring SetMax and SetMin here would hide the Currency versions of the base; the using lines
  // below keep both callable, and the argument type picks between them.
  void SetMax(Extended Value) override { FloatField()->SetMax(Value); }
  void SetMin(Extended Value) override { FloatField()->SetMin(Value); }
  using TKwotaFieldAlias::SetMax;
  using TKwotaFieldAlias::SetMin;

 protected:
  // The limits for the float view come from the field's float interface, not from the Currency
  // limits that the inherited GetMax and GetMin return.
  Extended FloatMax() override { return FloatField()->GetMax(); }
  Extended FloatMin() override { return FloatField()->GetMin(); }

 private:
  IntfPtr<IPelvor_FloatValue> FloatField() const {
    // Field() would give the currency interface, so the float one is queried separately from the
    // same field; it has to be a percent field that answers it.
    return IntfPtr<TFormul3Field>(FParentField).Query<IPelvor_FloatValue>();
  }
};

// The alias class for the kind code of a module's alias table: 1 amount,
// 2 percent, 3 number, 4 date, 5 switch group, anything else text.
IntfPtr<TFormul3FieldAlias> NewFieldAlias(TFormul3Fields* owner, uint8_t kindCode,
                                          TFormul3Field* parent, uint16_t aliasNum);

}  // namespace blankor::calc
