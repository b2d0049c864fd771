// The data field of a calculated document: the base shared by real fields
// and aliases (TFormul3Field) and the state of a real field
// (TFormul3Field_): number, value kind, typed, input and shown texts, notes,
// errors, calculation lock, sub-fields, and the one-line field text.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/module_settings.h"
#include "calc/doc/pelvor_interfaces.h"
#include "calc/links/data_link.h"
#include "calc/values/data_stamp.h"
#include "calc/values/engine_types.h"
#include "core/objects/interfaced_object.h"

namespace blankor::calc {

class TFormul3Fields;
class TFormul3Field;

using TSubFieldList = std::vector<TFormul3Field*>;

struct TFieldError {
  TRodzajBledu ranga = TRodzajBledu::rb_brak;
  uint8_t rbSys = 0;
  QString tx;
};
using TFieldErrors = std::vector<TFieldError>;

class TFormul3Field : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataField> {
  // First, so that it is there before the stamped values that mark it.
  TDataStamp FDataStamp = 0;

 public:
  explicit TFormul3Field(TFormul3Fields* owner) : FFormul3Fields(owner) {}

  // The last write of what the field's line of the data text is made of.
  virtual TDataStamp DataStamp() { return FDataStamp; }

  TFormul3Fields* Formul3Fields() const { return FFormul3Fields; }
  // After a full calculation, what waits for this field is recalculated
  // before its value is read.
  void CalculateOnRead();

  // Typed values. The base reads neutral values; its writes store nothing
  // and record a programmer's error on the field instead.
  virtual TBitsValue AsBits() { return {}; }
  virtual bool AsBool() { return false; }
  virtual TDateTime AsData() { return 0; }
  virtual Extended AsKwota() { return 0; }
  virtual int64_t AsNumer() { return 0; }
  virtual Extended AsProcent() { return 0; }
  virtual QString AsTekst() { return QString(); }
  virtual void SetAsBits(const TBitsValue&) {}
  virtual void SetAsBool(bool Value);
  virtual void SetAsData(TDateTime Value);
  virtual void SetAsKwota(Extended Value);
  virtual void SetAsNumer(int64_t Value);
  virtual void SetAsProcent(Extended Value);
  virtual void SetAsTekst(const QString& Value);

  virtual QString TekstWyswietlany() = 0;
  virtual void SetTekstWyswietlany(const QString& Value) = 0;
  virtual bool JestTekstWyswietlany() = 0;
  virtual void SetJestTekstWyswietlany(bool Value) = 0;

  virtual bool GetIsDuplicateField() { return FIsDuplicateField; }
  virtual void SetIsDuplicateField(bool Value) { FIsDuplicateField = Value; }
  // Records the field number among those waiting for recalculation.
  virtual void MarkDependentFields(uint16_t nrPola);
  // Spaces of the field text become no-break spaces when it is read.
  virtual bool Convert32To160() { return false; }
  virtual bool NoSave() { return FNoSave; }
  void SetNoSave(bool Value) { FNoSave = Value; }

  virtual QString AsWzor() = 0;
  virtual void SetAsWzor(const QString& Value) = 0;
  virtual bool Hide() = 0;
  virtual void SetHide(bool Value) = 0;
  virtual int32_t KolPorIndex() = 0;
  virtual void SetKolPorIndex(int32_t Value) = 0;
  virtual int32_t MaxLines() = 0;
  virtual void SetMaxLines(int32_t Value) = 0;
  virtual bool NoEdit() = 0;
  virtual void SetNoEdit(bool Value) = 0;
  virtual QString OpisPola() = 0;
  virtual void SetOpisPola(const QString& Value) = 0;
  virtual TFormul3Field* PoleGlowne() = 0;
  virtual void SetPoleGlowne(TFormul3Field* Value) = 0;
  virtual const TSubFieldList& SubFieldList() = 0;
  virtual bool TabStop() = 0;
  virtual void SetTabStop(bool Value) = 0;
  virtual bool ValueTest() = 0;
  virtual void SetValueTest(bool Value) = 0;
  virtual bool WartoscPelna() = 0;
  virtual void SetWartoscPelna(bool Value) = 0;

  virtual void AddErr(TRodzajBledu kind, const QString& text) = 0;
  virtual void RemoveErr(TRodzajBledu kind) = 0;
  virtual void AddSysErr(uint8_t type, const QString& text) = 0;
  virtual void RemoveSysErr(uint8_t type) = 0;
  virtual void ErrClear() = 0;
  virtual int32_t AddSubField(TFormul3Field* field) = 0;
  virtual void RemoveSubField(TFormul3Field* field) = 0;
  virtual Extended CompareAsKwota(Extended Value);
  virtual Extended CompareAsProcent(Extended Value);
  virtual bool GetCzyZeraWidoczne() = 0;
  virtual void SetCzyZeraWidoczne(bool Value) = 0;

  // The value interface operations, per kind.
  virtual bool GetEmptyValue() = 0;
  virtual QString GetInvalidTextValue() = 0;
  virtual int32_t GetMaxLength() = 0;
  virtual QString GetTextValue() = 0;
  virtual bool IsValueError() = 0;
  virtual void SetEmptyValue(bool Value) = 0;
  virtual void SetInvalidTextValue(const QString& Value) = 0;
  virtual void SetTextValue(const QString& Value) = 0;
  virtual TPelvor_ValueType ValueType() = 0;
  virtual bool IsNull() = 0;
  virtual void SetMaxLength(int32_t Value) = 0;

  virtual uint16_t GetnrPola() = 0;
  virtual void SetnrPola(uint16_t Value) = 0;
  virtual QString GetNrPolaUzytkownika() = 0;
  virtual void SetNrPolaUzytkownika(const QString& Value) = 0;
  virtual bool GetObliczeniaZablokowane() = 0;
  virtual void SetObliczeniaZablokowane(bool Value) = 0;
  virtual bool GetWynikowe() = 0;
  virtual void SetWynikowe(bool Value) = 0;
  virtual bool GetObliczone() = 0;
  virtual void SetObliczone(bool Value) = 0;
  virtual bool GetZmienioneObliczane() = 0;
  virtual void SetZmienioneObliczane(bool Value) = 0;
  virtual TRObjectPolaFormul_Implement* GetRObject() = 0;
  virtual void SetRObject(TRObjectPolaFormul_Implement* Value) = 0;
  // Reads a field text into the field when it is not locked and has no
  // typed input; a text that leaves the value null is undone.
  virtual void AddAsString(const QString& text) = 0;
  // The kind's checks, run when the module asks for tests.
  virtual void Test() = 0;
  // A field text that could not be read stays reported until the field
  // gets a value again.
  void TestFieldText();

  // Moving between fields by order index over the document's fields.
  IntfPtr<IPelvor_DataField> GetFirstDataField() override;
  IntfPtr<IPelvor_DataField> GetLastDataField() override;
  IntfPtr<IPelvor_DataField> GetNextDataField() override;
  IntfPtr<IPelvor_DataField> GetPrevDataField() override;
  IntfPtr<IPelvor_Doc> Pelvor_Doc() override;
  void SetFieldValue(IPelvor_Value*) override {}
  void SetIsEmpty(bool) override {}

  bool FRemoveSeparatorsInOutputText = false;
  bool FLockTekst = false;
  bool FLockInputCalc = false;
  bool FNiePokazujBleduPola = false;
  bool FNoUpperCase = false;
  TStamped<bool> FCreatedInCode{FDataStamp, false};
  bool FBylZapisWyniku = false;
  bool FBylZapisWynikuWFormatujPole = false;
  bool FPrzetestowane = false;
  bool FUnreadableFieldText = false;

 protected:
  ~TFormul3Field() override = default;
  // The document's fields that take part in moving.
  std::vector<TFormul3Field*> TabStopFields() const;

  TFormul3Fields* FFormul3Fields;
  bool FIsDuplicateField = false;
  TStamped<bool> FNoSave{FDataStamp, false};
  // The owner of the field's stamped values.
  TDataStamp& DataStampOwner() { return FDataStamp; }
};

// The state of a real field; the kinds derive from it.
class TFormul3Field_ : public TFormul3Field {
 public:
  explicit TFormul3Field_(TFormul3Fields* owner);

  // IPelvor_DataField
  IntfPtr<IPelvor_DataFieldAdditionalParameters> AdditionalParams() override;
  void SetAdditionalParams(IntfPtr<IPelvor_DataFieldAdditionalParameters> value) {
    FParametryGrafiki = std::move(value);
  }
  QString Caption() override { return FOpisPola; }
  void Clear() override;
  int32_t ErrorCount() override { return static_cast<int32_t>(FErr.size()); }
  TPelvor_ErrorRange ErrorRange() override;
  // Made for the numeric kinds from the input text, and kept until it changes.
  IntfPtr<IPelvor_DataFieldAdder> GetAdder() override;
  QString GetAsString() override;
  bool GetCalcLock() override { return GetObliczeniaZablokowane(); }
  IntfPtr<IPelvor_Error> GetErrors(int32_t index) override;
  IntfPtr<IPelvor_Value> GetFieldValue() override;
  QString GetHelpURL() override { return FHelpURL; }
  QString GetInputText() override { return FInputText; }
  QString GetOutputText() override;
  bool GetIsEmpty() override { return FEmptyValue; }
  IntfPtr<IListOfTextsToChoose> GetListOfTextsToChoose(const QString& parameters) override;
  QString GetNotes() override;
  IntfPtr<IPelvor_DataField> GetSubFields(int32_t index) override;
  bool HelpExists() override { return !GetHelpURL().isEmpty(); }
  bool IsAdder() override;
  bool IsResultingField() override { return GetWynikowe(); }
  bool ListOfTextsToChooseExists(const QString& parameters) override;
  int32_t OrderIndex() override { return KolPorIndex(); }
  IntfPtr<IPelvor_DataField> ParentField() override;
  void SetAsString(const QString& Value) override;
  void SetCalcLock(bool Value) override { SetObliczeniaZablokowane(Value); }
  void SetHelpURL(const QString& Value) override { FHelpURL = Value; }
  void SetInputText(const QString& Value) override;
  void SetOutputText(const QString& Value) override { SetTekstWyswietlany(Value); }
  void SetNotes(const QString& Value) override;
  bool SpecFunctionExecute(intptr_t ParentWindowHandle) override;
  bool SpecFunctionExists() override;
  int32_t SubFieldCount() override { return static_cast<int32_t>(FSubFieldList->size()); }
  QString Symbol() override;
  QString SymbolAbsolute() override { return Symbol(); }
  bool DoTabStop() override { return TabStop(); }
  bool DoNoEdit() override { return NoEdit(); }
  bool Visible() override { return !Hide(); }
  QString UserSymbol() override;
  QString GetValueAsText() override { return AsTekst(); }
  void SetValueAsText(const QString&) override {}
  bool IsSubfield(IPelvor_DataField* field) override;
  // Made empty on the first request.
  IntfPtr<IPelvor_DataLink> DefaultDataLink() override;
  TDataLink& DataLink();
  // Without making one.
  TDataLink* ExistingDataLink() const { return FDataLink.get(); }
  bool GetModified() override { return !NoSave() && FModified; }
  void SetModified(bool Value) override;

  QString TekstWyswietlany() override { return FTekstWyswietlany; }
  void SetTekstWyswietlany(const QString& Value) override;
  bool JestTekstWyswietlany() override { return FJestTekstWyswietlany; }
  void SetJestTekstWyswietlany(bool Value) override { FJestTekstWyswietlany = Value; }

  QString AsWzor() override { return FAsWzor; }
  void SetAsWzor(const QString& Value) override { FAsWzor = Value; }
  bool Hide() override { return FHide; }
  void SetHide(bool Value) override;
  int32_t KolPorIndex() override { return FKolPorIndex; }
  void SetKolPorIndex(int32_t Value) override { FKolPorIndex = Value; }
  int32_t MaxLines() override { return FMaxLines; }
  void SetMaxLines(int32_t Value) override { FMaxLines = Value; }
  bool NoEdit() override { return FNoEdit; }
  void SetNoEdit(bool Value) override;
  QString OpisPola() override { return FOpisPola; }
  void SetOpisPola(const QString& Value) override { FOpisPola = Value; }
  TFormul3Field* PoleGlowne() override { return FPoleGlowne.get(); }
  void SetPoleGlowne(TFormul3Field* Value) override;
  const TSubFieldList& SubFieldList() override { return FSubFieldList; }
  // With the sub-fields, whose lines follow the field's.
  TDataStamp DataStamp() override;
  bool TabStop() override { return FTabStop; }
  void SetTabStop(bool Value) override;
  bool ValueTest() override { return FValueTest; }
  void SetValueTest(bool Value) override { FValueTest = Value; }
  bool WartoscPelna() override { return FWartoscPelna; }
  void SetWartoscPelna(bool Value) override;

  void AddErr(TRodzajBledu kind, const QString& text) override;
  void RemoveErr(TRodzajBledu kind) override;
  void AddSysErr(uint8_t type, const QString& text) override;
  void RemoveSysErr(uint8_t type) override;
  void ErrClear() override;
  int32_t AddSubField(TFormul3Field* field) override;
  void RemoveSubField(TFormul3Field* field) override;
  bool GetCzyZeraWidoczne() override { return FCzyZeraWidoczne; }
  void SetCzyZeraWidoczne(bool Value) override;

  bool GetEmptyValue() override { return FEmptyValue; }
  QString GetInvalidTextValue() override { return FBlednyTekst; }
  int32_t GetMaxLength() override { return FMaxLength; }
  bool IsValueError() override;
  void SetEmptyValue(bool Value) override;
  void SetInvalidTextValue(const QString& Value) override { FBlednyTekst = Value; }
  void SetMaxLength(int32_t Value) override { FMaxLength = Value; }

  uint16_t GetnrPola() override { return FnrPola; }
  void SetnrPola(uint16_t Value) override { FnrPola = Value; }
  uint16_t Podnumer() const { return FPodnumer; }
  void SetPodnumer(uint16_t Value) { FPodnumer = Value; }
  QString GetNrPolaUzytkownika() override { return FNrPolaUzytkownika; }
  void SetNrPolaUzytkownika(const QString& Value) override { FNrPolaUzytkownika = Value; }
  bool GetObliczeniaZablokowane() override { return FObliczeniaZablokowane; }
  void SetObliczeniaZablokowane(bool Value) override { FObliczeniaZablokowane = Value; }
  bool GetWynikowe() override { return FWynikowe; }
  void SetWynikowe(bool Value) override { FWynikowe = Value; }
  bool GetObliczone() override { return FObliczone; }
  void SetObliczone(bool Value) override { FObliczone = Value; }
  bool GetZmienioneObliczane() override { return FZmienioneObliczane; }
  void SetZmienioneObliczane(bool Value) override { FZmienioneObliczane = Value; }
  TRObjectPolaFormul_Implement* GetRObject() override;
  void SetRObject(TRObjectPolaFormul_Implement* Value) override { FRObject = Value; }
  void AddAsString(const QString& text) override;

  const QString& ErrorText() const { return FErrorText; }
  size_t ErrCount() const { return FErr.size(); }
  TFieldError GetErrs(size_t index) const;
  // Evaluates a typed formula (only the part before "=" of a sum); the
  // evaluator's code, 0 for success, with its message on failure.
  int32_t ObliczWzor(const QString& formula, Extended& value, QString& errorText);

 protected:
  ~TFormul3Field_() override;
  // The base part of every kind's input: modified flags, the text stored,
  // the shown text and adder dropped.
  void StoreInputText(const QString& text);
  // The base part of every kind's new value set by the program: a change
  // marks the field and its dependents and drops the typed text (unless a
  // computed field was changed by hand); invalid, shown and error texts go.
  void TakeAssignedValue(bool changed);
  // After an empty text set the value to 0: no shown text, and a field that
  // was filled in is no longer, which its dependents learn.
  void TakeEmptyText();
  // The moving order must be built again.
  void NoteLayoutChange();
  // Mirrors a change into the other fields of the same user symbol and kind,
  // the kind by which they were marked duplicates: a switch group and a
  // switch of its own that share a symbol do not take each other's texts.
  template <class Write>
  void MirrorToDuplicates(Write write);
  // While the document reads and writes its data text.
  bool SysValues() const;
  // The choice table of the caller, or else of the module for the field.
  QString ChoiceTable(const QString& parameters);
  // The file of the document's module, whose folder outside libraries come from.
  QString ModuleFile() const;
  // The value item of the field text ("V=").
  virtual QString FieldTextValue() { return AsTekst(); }
  // A number text in the engine's separators, in the module's.
  QString ToModuleSeparators(const QString& text);
  // The module's separators, none when the settings give none.
  QChar ModuleDecimal();
  QChar ModuleThousands();
  // Checks a number's shown text against the maximum length.
  void AddLengthError(const QString& shown);
  // Runs `write` with the document in system-values mode for the moment.
  template <class Write>
  void InSysValues(Write write);

  IntfPtr<IPelvor_DataFieldAdder> FAdder;
  QString FAsWzor;
  TStamped<QString> FBlednyTekst{DataStampOwner()};
  TStamped<bool> FCzyZeraWidoczne{DataStampOwner(), false};
  TStamped<bool> FEmptyValue{DataStampOwner(), true};
  TFieldErrors FErr;
  QString FHelpURL;
  bool FHide = false;
  TStamped<QString> FInputText{DataStampOwner()};
  TStamped<bool> FJestTekstWyswietlany{DataStampOwner(), false};
  int32_t FKolPorIndex = 0;
  int32_t FMaxLength = 0;
  int32_t FMaxLines = 0;
  bool FModified = false;
  bool FNoEdit = false;
  TStamped<uint16_t> FnrPola{DataStampOwner(), 0};
  QString FNrPolaUzytkownika;
  TStamped<bool> FObliczeniaZablokowane{DataStampOwner(), false};
  bool FWynikowe = false;
  bool FObliczone = false;
  bool FZmienioneObliczane = false;
  QString FOpisPola;
  TStamped<uint16_t> FPodnumer{DataStampOwner(), 0};
  IntfPtr<TFormul3Field> FPoleGlowne;
  IntfPtr<TRObjectPolaFormul_Implement> FRObject;
  TStamped<TSubFieldList> FSubFieldList{DataStampOwner()};
  bool FTabStop = false;
  TStamped<QString> FTekstWyswietlany{DataStampOwner()};
  bool FValueTest = false;
  TStamped<bool> FWartoscPelna{DataStampOwner(), false};
  QString FErrorText;
  IntfPtr<IPelvor_DataFieldAdditionalParameters> FParametryGrafiki;
  IntfPtr<TDataLink> FDataLink;
};

// Answers IPelvor_Value and the kind's typed interface (and any more) on the
// field's own count, with the value operations of the state below it.
template <class Base, class Typed, class... More>
class TValueField : public core::Implements<Base, Typed, More...> {
  using Parent = core::Implements<Base, Typed, More...>;

 public:
  using Parent::Parent;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    if (iid == IPelvor_Value::IID) {
      Parent::_AddRef();
      *obj = static_cast<IPelvor_Value*>(static_cast<Typed*>(this));
      return S_OK;
    }
    return Parent::QueryInterface(iid, obj);
  }

  IntfPtr<IPelvor_Value> GetFieldValue() override {
    return IntfPtr<IPelvor_Value>(static_cast<Typed*>(this));
  }
  bool GetEmptyValue() override { return Base::GetEmptyValue(); }
  QString GetInvalidTextValue() override { return Base::GetInvalidTextValue(); }
  int32_t GetMaxLength() override { return Base::GetMaxLength(); }
  bool IsValueError() override { return Base::IsValueError(); }
  void SetEmptyValue(bool Value) override { Base::SetEmptyValue(Value); }
  void SetInvalidTextValue(const QString& Value) override { Base::SetInvalidTextValue(Value); }
};

template <class Write>
void TFormul3Field_::MirrorToDuplicates(Write write) {
  if (!GetIsDuplicateField() || FFormul3Fields == nullptr ||
      FFormul3Fields->PolaFormul().CzyTrwaFormatowanieTekstowWyswietlanych)
    return;
  const QString symbol = UserSymbol();
  // The registry's index by user symbol, held while the writes run.
  std::vector<IntfPtr<TFormul3Field>> fields;
  for (TFormul3Field* other : FFormul3Fields->PolaFormul().FieldsByUserSymbol(symbol))
    fields.emplace_back(other);
  for (const IntfPtr<TFormul3Field>& listed : fields) {
    TFormul3Field& other = *listed;
    if (&other == this || !other.GetIsDuplicateField() || typeid(other) != typeid(*this))
      continue;
    other.SetIsDuplicateField(false);
    write(other);
    other.SetIsDuplicateField(true);
  }
}

template <class Write>
void TFormul3Field_::InSysValues(Write write) {
  if (FFormul3Fields == nullptr) {
    write();
    return;
  }
  const bool was = FFormul3Fields->GetSysValues();
  FFormul3Fields->SetSysValues(true);
  write();
  FFormul3Fields->SetSysValues(was);
}

}  // namespace blankor::calc
