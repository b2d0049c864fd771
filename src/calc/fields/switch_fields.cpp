/*
 * Keeps check-box switches and their groups in step, whether a write enters through one switch or
 * through the whole group. A group stores no bits of its own: it reads them from its switches and
 * writes by calling SetAsBool on them, while a written switch reports back through SwitchWritten
 * so that the group's cached text is dropped. Bit n belongs to the switch with index n - 1, and
 * character 0 of a bit text is skipped on reading. Switches must be joined by AddBit first, since
 * exclusion and several settings go through the group pointer.
 */
#include "calc/fields/switch_fields.h"

#include "calc/texts/number_date_texts.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Case-insensitive positions from 1 at which `symbol` first agrees with
// `built`, and after that first differs; 0 when there is none.
void AgreementRun(const QString& built, const QString& symbol, qsizetype& agreeAt,
                  qsizetype& differAt) {
  // A zero differAt also covers texts that agree to the end of the shorter one, so a caller has to
  // test both results. For "10.a, " and "10.b" they are 1 and 4.
  agreeAt = differAt = 0;
  const qsizetype length = std::min(built.size(), symbol.size());
  for (qsizetype i = 0; i < length; ++i) {
    const bool same = built[i].toUpper() == symbol[i].toUpper();
    if (same && agreeAt == 0)
      agreeAt = i + 1;
    if (!same && agreeAt != 0) {
      differAt = i + 1;
      return;
    }
  }
}

}  // namespace

QString TPrzelacznikField::AsTekst() {
  if (!FBlednyTekst->isEmpty())
    return FBlednyTekst;
  return FValue ? u"1"_s : u"0"_s;
}

void TPrzelacznikField::SetAsBool(bool Value) {
  // The comparison needs the old FValue, so this call has to come before the assignment.
  TakeAssignedValue(Value != FValue);
  if (!GetZmienioneObliczane())
    FInputText = QString();  // a switch drops it even when its value stays
  FValue = Value;
  ErrClear();
  SetWartoscPelna(true);
  if (FPrzelaczniki != nullptr)
    FPrzelaczniki->SwitchWritten();
  // Turning a switch on clears the others of its choice group; group 0 excludes nothing. The
  // clearing comes back here through SetAsTekst with false, which fails this condition, so the
  // calls end there.
  if (Value && FPrzelaczniki != nullptr && FChoiceGroup != 0) {
    for (const IntfPtr<TPrzelacznikField>& other : FPrzelaczniki->Switches()) {
      if (other.get() != this && other->ChoiceGroup() == FChoiceGroup)
        other->SetTextValue(QString());
    }
  }
  MirrorToDuplicates([&](TFormul3Field& other) { other.SetAsBool(Value); });
}

void TPrzelacznikField::SetAsTekst(const QString& Value) {
  if (FLockTekst)
    return;
  // SetAsBool sets the full flag to true, so the false for "0" has to follow it. Empty text and
  // "0" both switch off and differ in that flag, which GetValueAsText consults.
  if (Value.isEmpty()) {
    SetAsBool(false);
    SetWartoscPelna(true);
  } else if (Value == u"0"_s) {
    SetAsBool(false);
    SetWartoscPelna(false);
  } else if (Value == u"1"_s) {
    SetAsBool(true);
    SetWartoscPelna(true);
  } else {
    // Unreadable text is kept beside a false value: AsTekst then returns it instead of "0", and
    // Test can report it.
    SetAsBool(false);
    FBlednyTekst = Value;
    FErrorText.clear();
    SetWartoscPelna(true);
  }
}

QString TPrzelacznikField::TekstWyswietlany() {
  if (!JestTekstWyswietlany() && FTekstWyswietlany->isEmpty())
    FTekstWyswietlany = AsTekst();
  return FTekstWyswietlany;
}

QString TPrzelacznikField::Symbol() {
  // FIndex counts from 0 and the symbol from 1: field 12 with index 0 gives "12_1".
  return QString::number(GetnrPola()) + u'_' + QString::number(FIndex + 1);
}

QString TPrzelacznikField::UserSymbol() {
  // The switch's own symbol wins, then the group's stored one with the position, then the field
  // number: index 2 in field 12 gives "12[3]". The stored group symbol is asked for because the
  // group's GetNrPolaUzytkownika may return one composed from the switches.
  QString symbol = GetNrPolaUzytkownika();
  const QString position = u'[' + QString::number(FIndex + 1) + u']';
  if (symbol.isEmpty() && FPrzelaczniki != nullptr && !FPrzelaczniki->StoredUserSymbol().isEmpty())
    symbol = FPrzelaczniki->StoredUserSymbol() + position;
  if (symbol.isEmpty())
    symbol = QString::number(GetnrPola()) + position;
  if (symbol.startsWith(u'-'))
    symbol.remove(0, 1);
  return symbol;
}

IntfPtr<IPelvor_DataField> TPrzelacznikField::ParentField() {
  return IntfPtr<IPelvor_DataField>(FPrzelaczniki);
}

QString TPrzelacznikField::GetHelpURL() {
  if (!FHelpURL.isEmpty() || FPrzelaczniki == nullptr)
    return FHelpURL;
  return FPrzelaczniki->GetHelpURL();
}

bool TPrzelacznikField::NoSave() {
  return FNoSave || (FPrzelaczniki != nullptr && FPrzelaczniki->NoSave());
}

bool TPrzelacznikField::GetObliczeniaZablokowane() {
  return FPrzelaczniki != nullptr ? FPrzelaczniki->GetObliczeniaZablokowane()
                                  : FObliczeniaZablokowane;
}

void TPrzelacznikField::SetObliczeniaZablokowane(bool Value) {
  // Written to both the switch and its group, but the getter asks the group whenever there is one,
  // so the switch's own copy counts only outside a group.
  FObliczeniaZablokowane = Value;
  if (FPrzelaczniki != nullptr)
    FPrzelaczniki->SetObliczeniaZablokowane(Value);
}

QString TPrzelacznikField::GetValueAsText() {
  if (!SysValues())
    return AsTekst();
  // An off switch gives "0" only if FEmptyValue is false and the full flag is set; otherwise the
  // text is empty.
  if (FValue || (!FEmptyValue && WartoscPelna()))
    return FValue ? u"1"_s : u"0"_s;
  return QString();
}

void TPrzelacznikField::SetValueAsText(const QString& Value) {
  if (!SysValues()) {
    SetAsTekst(Value);
    return;
  }
  const QString upper = Value.toUpper();
  // With SysValues, any text but these words switches off and none is kept for Test: "tak" is on,
  // "x" is off. Without it, SetAsTekst keeps "x" as unreadable text.
  SetAsBool(upper == u"1"_s || upper == u"TRUE"_s || upper == u"TAK"_s);
}

void TPrzelacznikField::Test() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  if (settings == nullptr || !settings->czyTest || FBlednyTekst->isEmpty() ||
      IsCrossMark(FBlednyTekst))
    return;
  AddErr(TRodzajBledu::rb_blad2,
         u"Tekstu \"%1\" nie można przetłumaczyć na wartość logiczną."_s.arg(FBlednyTekst));
}

IntfPtr<IPelvor_BitsValue> TPrzelacznikField::BitsValue() {
  return IntfPtr<IPelvor_BitsValue>(FPrzelaczniki);
}

void TPrzelacznikiField::AddBit(TPrzelacznikField* field) {
  // The index is compared with the current count, so the order of adding matters. Indexes 2, 0, 1
  // end up as 0, 1, 2, but 2, 1, 0 end up as 0, 2, 1. Adding in rising order from 0 without gaps
  // makes list position and Index() equal.
  const int32_t position = field->Index();
  if (position >= 0 && position < CountBits())
    FListaPrzelacznikow.Edit().insert(FListaPrzelacznikow.Edit().begin() + position,
                                      IntfPtr(field));
  else
    FListaPrzelacznikow.Edit().emplace_back(field);
  field->SetPrzelaczniki(this);
}

bool TPrzelacznikiField::BitExists(int32_t position) const {
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    if (field->Index() == position)
      return true;
  }
  return false;
}

TBitsValue TPrzelacznikiField::AsBits() {
  CalculateOnRead();
  TBitsValue bits;
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    // Index 0 maps to bit 1 and bit 0 stays clear. A switch whose bit falls outside the set is
    // left out of the result.
    const int32_t bit = field->Index() + 1;
    if (field->AsBool() && bit > 0 && bit < static_cast<int32_t>(bits.size()))
      bits.set(static_cast<size_t>(bit));
  }
  return bits;
}

QString TPrzelacznikiField::AsTekst() {
  return ZbiorNaTekstBitow(AsBits());
}

void TPrzelacznikiField::ForgetShownText() {
  // The base setter changes the group's flag alone. The override in this class would pass the
  // change on to the switches, although SwitchWritten also runs when just one of them was written.
  TFormul3Field_::SetJestTekstWyswietlany(false);
  FTekstWyswietlany = QString();
}

// Whichever way a switch is written, the group then holds a value.
void TPrzelacznikiField::SwitchWritten() {
  ForgetShownText();
  FEmptyValue = false;
}

void TPrzelacznikiField::AfterValueWritten() {
  ForgetShownText();
  if (!GetZmienioneObliczane())
    FInputText = QString();
  FEmptyValue = false;
}

void TPrzelacznikiField::SetAsBits(const TBitsValue& Value) {
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    const auto bit = static_cast<size_t>(field->Index() + 1);
    // Switches are written in list order, and one turned on clears its choice group. With bits 1
    // and 2 set for two unlocked switches of one choice group, the first ends off and the second
    // on.
    field->SetAsBool(bit < Value.size() && Value.test(bit));
    if (field->GetModified()) {
      // Dependent fields are marked at the first modified switch; SetModified below then keeps
      // later ones from marking them again.
      if (!GetModified())
        MarkDependentFields(GetnrPola());
      SetModified(true);
    }
  }
  AfterValueWritten();
  ErrClear();
  TFormul3Field_::SetWartoscPelna(true);
  MirrorToDuplicates([&](TFormul3Field& other) { other.SetAsBits(Value); });
}

void TPrzelacznikiField::SetAsTekst(const QString& Value) {
  if (FLockTekst)
    return;
  TBitsValue bits;
  // Character i is bit i, thus switch index i - 1: "0101" turns on indexes 0 and 2.
  for (qsizetype i = 1; i < Value.size() && i < static_cast<qsizetype>(bits.size()); ++i) {
    if (Value[i] == u'1')
      bits.set(static_cast<size_t>(i));
  }
  SetAsBits(bits);
  AfterValueWritten();
  // SetAsBits has just set this flag to true, so an empty text can clear it only afterwards.
  TFormul3Field_::SetWartoscPelna(!Value.isEmpty());
}

void TPrzelacznikiField::SetTextValue(const QString& Value) {
  // Puts back the character that GetTextValue cuts off: "101" becomes "0101". Empty text goes on
  // without it, since "0" would no longer count as empty in SetAsTekst.
  SetAsTekst(Value.isEmpty() ? QString() : u'0' + Value);
}

void TPrzelacznikiField::AddErr(TRodzajBledu kind, const QString& text) {
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->AddErr(kind, text);
  TFormul3Field_::AddErr(kind, text);
}

void TPrzelacznikiField::ErrClear() {
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->ErrClear();
  TFormul3Field_::ErrClear();
}

void TPrzelacznikiField::SetJestTekstWyswietlany(bool Value) {
  TFormul3Field_::SetJestTekstWyswietlany(Value);
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->SetJestTekstWyswietlany(Value);
}

void TPrzelacznikiField::SetKolPorIndex(int32_t Value) {
  TFormul3Field_::SetKolPorIndex(Value);
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->SetKolPorIndex(Value);
}

void TPrzelacznikiField::SetWynikowe(bool Value) {
  TFormul3Field_::SetWynikowe(Value);
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->SetWynikowe(Value);
}

void TPrzelacznikiField::SetTabStop(bool Value) {
  TFormul3Field_::SetTabStop(Value);
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->SetTabStop(Value);
}

// Like a switch's, the group's shown text is its value text unless set.
QString TPrzelacznikiField::TekstWyswietlany() {
  if (!JestTekstWyswietlany() && FTekstWyswietlany->isEmpty())
    FTekstWyswietlany = AsTekst();
  return FTekstWyswietlany;
}

void TPrzelacznikiField::SetTekstWyswietlany(const QString& Value) {
  TFormul3Field_::SetTekstWyswietlany(Value);
  // Characters are dealt out by list position, not by Index(): "01" gives the first switch "1" and
  // the others an empty text.
  for (size_t i = 0; i < FListaPrzelacznikow->size(); ++i) {
    const auto at = static_cast<qsizetype>(i + 1);
    (*FListaPrzelacznikow)[i]->SetTekstWyswietlany(at < Value.size() ? QString(Value[at])
                                                                     : QString());
  }
}

bool TPrzelacznikiField::WartoscPelna() {
  // Answers from the switches and not from the group's own flag. One full switch is enough, and a
  // group without switches is not full.
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    if (field->WartoscPelna())
      return true;
  }
  return false;
}

QString TPrzelacznikiField::GetNrPolaUzytkownika() {
  // A symbol other than the bare field number is returned as it stands, and so is the number when
  // some switch's symbol begins with it. Otherwise the group is named by the symbols of its
  // switches.
  const QString own = FNrPolaUzytkownika.isEmpty() ? Symbol() : FNrPolaUzytkownika;
  const QString plainNumber = QString::number(GetnrPola());
  auto switchSymbol = [](TPrzelacznikField& field) {
    const QString stored = field.TFormul3Field_::GetNrPolaUzytkownika();
    return stored.isEmpty() ? field.Symbol() : stored;
  };
  if (own != plainNumber)
    return own;
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    if (switchSymbol(*field).startsWith(own))
      return own;
  }
  QString built;
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    const QString symbol = switchSymbol(*field);
    if (symbol.isEmpty())
      continue;
    if (!built.isEmpty())
      built += u", "_s;
    qsizetype agreeAt = 0;
    qsizetype differAt = 0;
    AgreementRun(built, symbol, agreeAt, differAt);
    // A long enough shared beginning is left out: "10.a" then "10.b" give 1 and 4, so mid(3) adds
    // "b" and the result is "10.a, b". For "5a" and "5b" the distance is only 1, so the whole
    // symbol is added.
    if (agreeAt != 0 && differAt != 0 && differAt - agreeAt > 2)
      built += symbol.mid(agreeAt + differAt - 2);
    else
      built += symbol;
  }
  return built;
}

QString TPrzelacznikiField::GetValueAsText() {
  if (!SysValues())
    return AsTekst();
  return AsBits().any() ? AsTekst() : QString();
}

void TPrzelacznikiField::Test() {
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow)
    field->Test();
}

TDataStamp TPrzelacznikiField::DataStamp() {
  TDataStamp stamp = TFormul3Field_::DataStamp();
  for (const IntfPtr<TPrzelacznikField>& field : *FListaPrzelacznikow)
    stamp = std::max(stamp, field->DataStamp());
  return stamp;
}

bool TPrzelacznikiField::GetEmptyValue() {
  if (!FEmptyValue)
    return false;
  for (const IntfPtr<TPrzelacznikField>& field : FListaPrzelacznikow) {
    if (!field->GetEmptyValue())
      return false;
  }
  return true;
}

IntfPtr<IPelvor_DataField> TPrzelacznikiField::GetBit(int32_t index) {
  // The index is a list position, which can differ from the switch's Index(), as AddBit shows. Out
  // of range gives an empty pointer.
  if (index < 0 || index >= CountBits())
    return {};
  return IntfPtr<IPelvor_DataField>((*FListaPrzelacznikow)[static_cast<size_t>(index)].get());
}

}  // namespace blankor::calc
