/*
 * Carries out the parts of an alias that need more than a plain hand-over, and creates the alias
 * fitting a kind code. Its own caption, user symbol and order index win when set and otherwise
 * fall back to the field's. Its main field is linked both ways, so SetPoleGlowne and the
 * destructor keep the sub-field list there in step. Nearly every method goes through FParentField
 * unchecked, so SetParent has to come before any use, as NewFieldAlias does it.
 */
#include "calc/fields/field_alias.h"

#include "calc/fields/amount_fields.h"

namespace blankor::calc {

TFormul3FieldAlias::~TFormul3FieldAlias() {
  // SetPoleGlowne put this alias on the main field's list, so it has to be taken off before it is
  // gone.
  if (FPoleGlowne)
    FPoleGlowne->RemoveSubField(this);
}

// Both decide whether the alias takes part in moving.
void TFormul3FieldAlias::SetHide(bool Value) {
  // Tested before FHide is overwritten, so setting the same value again does not report a layout
  // change.
  if (Value != FHide && FFormul3Fields != nullptr)
    FFormul3Fields->PolaFormul().LayoutChanged();
  FHide = Value;
}

void TFormul3FieldAlias::SetNoEdit(bool Value) {
  if (Value != FNoEdit && FFormul3Fields != nullptr)
    FFormul3Fields->PolaFormul().LayoutChanged();
  FNoEdit = Value;
}

QString TFormul3FieldAlias::Symbol() {
  // Alias 3 of a field with the symbol "A" answers "A~3".
  return FParentField->Symbol() + u'~' + QString::number(FAliasNum);
}

QString TFormul3FieldAlias::GetNrPolaUzytkownika() {
  if (!FNrPolaUzytkownika.isEmpty())
    return FNrPolaUzytkownika;
  const QString stored = FParentField->GetNrPolaUzytkownika();
  return stored.isEmpty() ? FParentField->Symbol() : stored;
}

QString TFormul3FieldAlias::OpisPola() {
  return FOpisPola.isEmpty() ? FParentField->OpisPola() : FOpisPola;
}

bool TFormul3FieldAlias::TabStop() {
  // The alias's own tab stop counts only while its editability differs from the field's; otherwise
  // both share the field's.
  return FNoEdit != FParentField->NoEdit() ? FTabStop : FParentField->TabStop();
}

void TFormul3FieldAlias::SetTabStop(bool Value) {
  // With equal editability the field itself is changed, since TabStop reads from there; the
  // alias's copy is kept for when the two differ.
  if (FNoEdit == FParentField->NoEdit())
    FParentField->SetTabStop(Value);
  FTabStop = Value;
}

int32_t TFormul3FieldAlias::KolPorIndex() {
  // 0 stands for "not set", so an alias cannot ask for order index 0 of its own.
  return FKolPorIndex != 0 ? FKolPorIndex : FParentField->KolPorIndex();
}

IntfPtr<IPelvor_DataField> TFormul3FieldAlias::ParentField() {
  // Gives only the alias's own main field, without the fallback to the field's that PoleGlowne
  // has.
  return IntfPtr<IPelvor_DataField>(FPoleGlowne.get());
}

TFormul3Field* TFormul3FieldAlias::PoleGlowne() {
  return FPoleGlowne ? FPoleGlowne.get() : FParentField->PoleGlowne();
}

void TFormul3FieldAlias::SetPoleGlowne(TFormul3Field* Value) {
  // The old main field is left before the pointer changes, as it could not be reached afterwards.
  // Null just unlinks.
  if (FPoleGlowne)
    FPoleGlowne->RemoveSubField(this);
  FPoleGlowne = Value;
  if (FPoleGlowne)
    FPoleGlowne->AddSubField(this);
}

IntfPtr<IPelvor_DataFieldAdditionalParameters> TFormul3FieldAlias::AdditionalParams() {
  return FParentField->AdditionalParams();
}

IntfPtr<IPelvor_Error> TFormul3FieldAlias::GetErrors(int32_t index) {
  return FParentField->GetErrors(index);
}

IntfPtr<IListOfTextsToChoose> TFormul3FieldAlias::GetListOfTextsToChoose(
    const QString& parameters) {
  return FParentField->GetListOfTextsToChoose(parameters);
}

IntfPtr<IPelvor_DataField> TFormul3FieldAlias::GetSubFields(int32_t index) {
  return FParentField->GetSubFields(index);
}

bool TFormul3FieldAlias::ListOfTextsToChooseExists(const QString& parameters) {
  return FParentField->ListOfTextsToChooseExists(parameters);
}

bool TFormul3FieldAlias::SpecFunctionExecute(intptr_t handle) {
  return FParentField->SpecFunctionExecute(handle);
}

void TFormul3FieldAlias::SetTekstWyswietlany(const QString& Value) {
  FParentField->SetTekstWyswietlany(Value);
}

void TFormul3FieldAlias::SetJestTekstWyswietlany(bool Value) {
  FParentField->SetJestTekstWyswietlany(Value);
}

void TFormul3FieldAlias::AddErr(TRodzajBledu kind, const QString& text) {
  FParentField->AddErr(kind, text);
}

void TFormul3FieldAlias::AddSysErr(uint8_t type, const QString& text) {
  FParentField->AddSysErr(type, text);
}

void TFormul3FieldAlias::SetInvalidTextValue(const QString& Value) {
  FParentField->SetInvalidTextValue(Value);
}

void TFormul3FieldAlias::SetObliczeniaZablokowane(bool Value) {
  FParentField->SetObliczeniaZablokowane(Value);
}

void TFormul3FieldAlias::SetZmienioneObliczane(bool Value) {
  FParentField->SetZmienioneObliczane(Value);
}

HRESULT TProcentFieldAlias::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // The amount side answers for the common value interface, which both bases could offer.
  if (iid == IPelvor_Value::IID)
    return TKwotaFieldAlias::QueryInterface(iid, obj);
  return Implements::QueryInterface(iid, obj);
}

IntfPtr<TFormul3FieldAlias> NewFieldAlias(TFormul3Fields* owner, uint8_t kindCode,
                                          TFormul3Field* parent, uint16_t aliasNum) {
  IntfPtr<TFormul3FieldAlias> alias;
  switch (kindCode) {
    case 1:
      alias = core::New<TKwotaFieldAlias>(owner);
      break;
    case 2:
      alias = core::New<TProcentFieldAlias>(owner);
      break;
    case 3:
      alias = core::New<TNumerFieldAlias>(owner);
      break;
    case 4:
      alias = core::New<TDataFieldAlias>(owner);
      break;
    case 5:
      alias = core::New<TPrzelacznikiFieldAlias>(owner);
      break;
    default:
      alias = core::New<TTekstFieldAlias>(owner);
      break;
  }
  alias->SetParent(parent);
  alias->SetAliasNum(aliasNum);
  return alias;
}

}  // namespace blankor::calc
