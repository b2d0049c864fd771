/*
 * Keeps what a document field holds beside its typed value, which the derived kinds supply: input
 * and shown texts, errors, notes, flags, parent and sub-fields. A value set by the program goes
 * through TakeAssignedValue and a typed text through StoreInputText; both drop the texts that no
 * longer fit and mark the field modified on a change. GetAsString packs the state into one line,
 * and SetAsString rebuilds it as value, input and shown text in that order, because each step can
 * wipe the later ones. The document pointer may be null, so it is tested before use.
 */
#include "calc/fields/formul3_field.h"

#include <algorithm>
#include <cmath>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/list_of_texts_to_choose.h"
#include "calc/doc/pelvor_error.h"
#include "calc/fields/field_text.h"
#include "calc/fields/sumator.h"
#include "calc/links/address_choice.h"
#include "calc/texts/number_date_texts.h"
#include "core/text/number_texts.h"
#include "modules/formul3_dll.h"
#include "platform/exceptions.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

const QString kWrongKindNumber =
    u"Nastąpiła próba zapisania liczby do pola danych innego rodzaju."_s;
const QString kWrongKindDate = u"Nastąpiła próba zapisania daty do pola danych innego rodzaju."_s;
const QString kWrongKindAmount =
    u"Nastapiła próba zapisania kwoty do pola danych innego rodzaju."_s;
const QString kWrongKindInteger =
    u"Nastapiła próba zapisania liczby do pola danych innego rodzaju."_s;
const QString kWrongKindText = u"Nastąpiła próba zapisania tekstu do pola danych innego rodzaju."_s;
const QString kUnclosedQuote = u"Tekstu pola nie można odczytać: cudzysłów nie został zamknięty."_s;

// Items split at the first equals sign: V=a=b has the name V and the rest a=b, while IT, without
// one, is all name.
QString ItemName(const QString& item) {
  const qsizetype equals = item.indexOf(u'=');
  return equals < 0 ? item : item.left(equals);
}

QString ItemRest(const QString& item) {
  const qsizetype equals = item.indexOf(u'=');
  return equals < 0 ? QString() : item.mid(equals + 1);
}

}  // namespace

void TFormul3Field::SetAsBool(bool) {
  AddErr(TRodzajBledu::rb_bladProgramisty, kWrongKindNumber);
}

void TFormul3Field::SetAsData(TDateTime) {
  AddErr(TRodzajBledu::rb_bladProgramisty, kWrongKindDate);
}

void TFormul3Field::SetAsKwota(Extended) {
  AddErr(TRodzajBledu::rb_bladProgramisty, kWrongKindAmount);
}

void TFormul3Field::SetAsNumer(int64_t) {
  AddErr(TRodzajBledu::rb_bladProgramisty, kWrongKindInteger);
}

void TFormul3Field::SetAsProcent(Extended) {
  AddErr(TRodzajBledu::rb_bladProgramisty, kWrongKindAmount);
}

void TFormul3Field::SetAsTekst(const QString&) {
  AddErr(TRodzajBledu::rb_bladProgramisty, kWrongKindText);
}

void TFormul3Field::MarkDependentFields(uint16_t nrPola) {
  if (nrPola != 0 && FFormul3Fields != nullptr)
    FFormul3Fields->MarkDependentFields(nrPola);
}

// Differences below 1e-8 count as equal, so rounding noise gives exactly 0: 10.000000001 against
// 10 is 0, while 10.01 against 10 is about 0.01.
Extended TFormul3Field::CompareAsKwota(Extended Value) {
  const Extended difference = AsKwota() - Value;
  return std::fabs(difference) < 1e-8L ? 0 : difference;
}

Extended TFormul3Field::CompareAsProcent(Extended Value) {
  const Extended difference = AsProcent() - Value;
  return std::fabs(difference) < 1e-8L ? 0 : difference;
}

void TFormul3Field::CalculateOnRead() {
  if (FFormul3Fields != nullptr)
    FFormul3Fields->RecalculateOnRead(GetnrPola());
}

std::vector<TFormul3Field*> TFormul3Field::TabStopFields() const {
  std::vector<TFormul3Field*> fields;
  if (FFormul3Fields == nullptr)
    return fields;
  // The update must come before the registry is walked. The result keeps the registry's order,
  // which settles ties in the moves below, and holds bare pointers, so it is for immediate use.
  FFormul3Fields->UpdatePolaFormul();
  for (const IntfPtr<TFormul3Field>& field : FFormul3Fields->PolaFormul().Fields()) {
    if (field->TabStop())
      fields.push_back(field.get());
  }
  return fields;
}

// Starts from this field, so the answer is not null, and looks for the lowest positive index. A
// best of 0 means no place in the order and gives way to the next field: from 0, fields with 4 and
// 2 lead to 4 and then to 2.
IntfPtr<IPelvor_DataField> TFormul3Field::GetFirstDataField() {
  TFormul3Field* answer = this;
  int32_t best = OrderIndex();
  for (TFormul3Field* field : TabStopFields()) {
    const int32_t index = field->OrderIndex();
    if ((index < best && index > 0) || best == 0) {
      answer = field;
      best = index;
    }
  }
  return IntfPtr<IPelvor_DataField>(answer);
}

IntfPtr<IPelvor_DataField> TFormul3Field::GetLastDataField() {
  TFormul3Field* answer = this;
  int32_t best = OrderIndex();
  for (TFormul3Field* field : TabStopFields()) {
    const int32_t index = field->OrderIndex();
    if ((index > best && index > 0) || best == 0) {
      answer = field;
      best = index;
    }
  }
  return IntfPtr<IPelvor_DataField>(answer);
}

IntfPtr<IPelvor_DataField> TFormul3Field::GetNextDataField() {
  TFormul3Field* answer = nullptr;
  int32_t best = -1;
  const int32_t own = OrderIndex();
  for (TFormul3Field* field : TabStopFields()) {
    const int32_t index = field->OrderIndex();
    // A sub-field may share its parent's index, and from the parent it still counts as following.
    const bool qualifies =
        index > 0 && (index > own || (index == own && field->PoleGlowne() == this));
    // On equal indexes the later field wins: from 3, fields with 5, 4 and 4 end at the second 4.
    // With no candidate the answer is null.
    if (qualifies && (best == -1 || index <= best)) {
      answer = field;
      best = index;
    }
  }
  return IntfPtr<IPelvor_DataField>(answer);
}

IntfPtr<IPelvor_DataField> TFormul3Field::GetPrevDataField() {
  TFormul3Field* answer = nullptr;
  int32_t best = -1;
  const int32_t own = OrderIndex();
  const std::vector<TFormul3Field*> fields = TabStopFields();
  // Walking backwards and accepting equal indexes makes the earliest of them in registry order
  // win.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    const int32_t index = (*it)->OrderIndex();
    if (index > 0 && index < own && index >= best) {
      answer = *it;
      best = index;
    }
  }
  return IntfPtr<IPelvor_DataField>(answer);
}

IntfPtr<IPelvor_Doc> TFormul3Field::Pelvor_Doc() {
  return IntfPtr<IPelvor_Doc>(FFormul3Fields);
}

TFormul3Field_::TFormul3Field_(TFormul3Fields* owner) : TFormul3Field(owner) {}

// The parent's list holds bare pointers, so the entry must go before this object does.
TFormul3Field_::~TFormul3Field_() {
  if (FPoleGlowne)
    FPoleGlowne->RemoveSubField(this);
}

bool TFormul3Field_::SysValues() const {
  return FFormul3Fields != nullptr && FFormul3Fields->GetSysValues();
}

// Settings given to the field itself win over the document's; with neither the answer is null,
// which callers must test.
TRObjectPolaFormul_Implement* TFormul3Field_::GetRObject() {
  if (FRObject)
    return FRObject.get();
  return FFormul3Fields != nullptr ? &FFormul3Fields->PolaFormul().RObject() : nullptr;
}

IntfPtr<IPelvor_DataFieldAdditionalParameters> TFormul3Field_::AdditionalParams() {
  if (!FParametryGrafiki && FPoleGlowne)
    return FPoleGlowne->AdditionalParams();
  return FParametryGrafiki;
}

void TFormul3Field_::Clear() {
  FUnreadableFieldText = false;
  // The kind's write comes first because it may touch the flags and texts reset below;
  // TakeAssignedValue, for one, marks the field as not empty.
  SetAsTekst(QString());
  FInputText = QString();
  // Assigned directly rather than through SetTekstWyswietlany, so this line does not clear the
  // shown texts of duplicate fields.
  FTekstWyswietlany = QString();
  FBlednyTekst = QString();
  FErrorText.clear();
  SetJestTekstWyswietlany(false);
  FEmptyValue = true;
  SetObliczeniaZablokowane(false);
  SetNotes(QString());
  ErrClear();
  SetWynikowe(false);
  SetObliczone(false);
  SetModified(true);
}

TPelvor_ErrorRange TFormul3Field_::ErrorRange() {
  TPelvor_ErrorRange highest = TPelvor_ErrorRange::er_none;
  for (const TFieldError& error : FErr)
    highest = std::max(highest, ErrorRangeOf(error.ranga));
  return highest;
}

IntfPtr<IPelvor_Error> TFormul3Field_::GetErrors(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= FErr.size())
    return {};
  const TFieldError& error = FErr[static_cast<size_t>(index)];
  return IntfPtr<IPelvor_Error>(TPelvor_Error::Make(ErrorRangeOf(error.ranga), error.tx).get());
}

IntfPtr<IPelvor_Value> TFormul3Field_::GetFieldValue() {
  return {};
}

QString TFormul3Field_::GetOutputText() {
  const QString shown = TekstWyswietlany();
  if (FFormul3Fields != nullptr && FFormul3Fields->GetUpperCaseOutputText() &&
      ValueType() == TPelvor_ValueType::vt_Text && !FNoUpperCase)
    return shown.toUpper();
  return shown;
}

// A table from the caller is used as it is. Otherwise the symbol must be a plain number from 1 to
// 65535 and the module active: 12 is asked for, 12_3 is not.
QString TFormul3Field_::ChoiceTable(const QString& parameters) {
  if (!parameters.isEmpty())
    return parameters;
  bool ok = false;
  const uint16_t number = Symbol().toUShort(&ok);
  modules::TFormul3DLL* module = FFormul3Fields == nullptr ? nullptr : FFormul3Fields->Formul3DLL();
  if (!ok || number == 0 || module == nullptr || !module->GetActive())
    return QString();
  try {
    return module->GetTabWyboru(&FFormul3Fields->PolaFormul(), number);
  } catch (const platform::Exception&) {
    return QString();  // a module that cannot answer offers no list
  }
}

// Sub-fields, aliases and switches (whose symbols are no plain number) have
// no list of their own.
TDataLink& TFormul3Field_::DataLink() {
  if (!FDataLink)
    FDataLink = core::New<TDataLink>();
  return *FDataLink;
}

IntfPtr<IPelvor_DataLink> TFormul3Field_::DefaultDataLink() {
  return IntfPtr<IPelvor_DataLink>(&DataLink());
}

IntfPtr<IListOfTextsToChoose> TFormul3Field_::GetListOfTextsToChoose(const QString& parameters) {
  if (parameters.isEmpty() && FFormul3Fields != nullptr)
    FFormul3Fields->PolaAdresowe().clear();
  bool ok = false;
  if (Symbol().toUShort(&ok) == 0 || !ok)
    return IntfPtr<IListOfTextsToChoose>(TListOfTextsToChoose::FromTable(QString()).get());
  const QString table = ChoiceTable(parameters);
  // The address choice comes last, when neither the caller nor the module gave a table.
  if (table.isEmpty() && parameters.isEmpty() && FFormul3Fields != nullptr)
    return IntfPtr<IListOfTextsToChoose>(AddressChoiceList(*FFormul3Fields, *this).get());
  return IntfPtr<IListOfTextsToChoose>(
      TListOfTextsToChoose::FromTable(table, parameters.isEmpty(), ModuleFile()).get());
}

// Follows the same order of sources as GetListOfTextsToChoose, without building a list or clearing
// PolaAdresowe itself; a change to one must be made in the other.
bool TFormul3Field_::ListOfTextsToChooseExists(const QString& parameters) {
  bool ok = false;
  if (Symbol().toUShort(&ok) == 0 || !ok)
    return false;
  const QString table = ChoiceTable(parameters);
  if (TListOfTextsToChoose::TableOffersList(table, !parameters.isEmpty(), ModuleFile()))
    return true;
  return parameters.isEmpty() && table.isEmpty() && FFormul3Fields != nullptr &&
         AddressChoiceExists(*FFormul3Fields, *this);
}

QString TFormul3Field_::ModuleFile() const {
  modules::TFormul3DLL* module = FFormul3Fields == nullptr ? nullptr : FFormul3Fields->Formul3DLL();
  return module == nullptr ? QString() : module->GetLibFileName();
}

QString TFormul3Field_::GetNotes() {
  if (FFormul3Fields == nullptr)
    return QString();
  const QString* note = FFormul3Fields->FindNotes(this);
  return note != nullptr ? *note : QString();
}

void TFormul3Field_::SetNotes(const QString& Value) {
  if (FFormul3Fields == nullptr)
    return;
  // Notes live in the document, found by field. An empty note for a field that has none is no
  // change, so no entry is made.
  const QString* note = FFormul3Fields->FindNotes(this);
  if (note == nullptr && Value.isEmpty())
    return;
  if (note == nullptr || *note != Value) {
    SetModified(true);
    FFormul3Fields->NewNotes(this) = Value;
  }
}

IntfPtr<IPelvor_DataField> TFormul3Field_::GetSubFields(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= FSubFieldList->size())
    return {};
  return IntfPtr<IPelvor_DataField>((*FSubFieldList)[static_cast<size_t>(index)]);
}

IntfPtr<IPelvor_DataFieldAdder> TFormul3Field_::GetAdder() {
  // The adder is made from the input text once and reused; StoreInputText drops it, so a newly
  // typed text gets a new one.
  if (FAdder == nullptr && IsNumericValueType(ValueType())) {
    IntfPtr<TFormul3DataFieldSumator> adder = core::New<TFormul3DataFieldSumator>();
    adder->SetAsString(GetInputText());
    FAdder = adder;
  }
  return FAdder;
}

bool TFormul3Field_::IsAdder() {
  return IsNumericValueType(ValueType()) && GetInputText().toUpper().contains(u"=SUM("_s);
}

IntfPtr<IPelvor_DataField> TFormul3Field_::ParentField() {
  return IntfPtr<IPelvor_DataField>(PoleGlowne());
}

// Number 12 gives 12, and with sub-number 3 it gives 12_3. The underscore makes toUShort fail,
// which keeps sub-fields away from the module calls that need a plain number.
QString TFormul3Field_::Symbol() {
  QString symbol = QString::number(GetnrPola());
  if (FPodnumer != 0)
    symbol += u'_' + QString::number(FPodnumer);
  return symbol;
}

QString TFormul3Field_::UserSymbol() {
  const QString own = GetNrPolaUzytkownika();
  return own.isEmpty() ? Symbol() : own;
}

bool TFormul3Field_::IsSubfield(IPelvor_DataField* field) {
  if (field == nullptr)
    return false;
  const QString symbol = field->Symbol();
  for (TFormul3Field* sub : SubFieldList()) {
    if (sub->Symbol() == symbol)
      return true;
  }
  if (const IntfPtr<IPelvor_BoolValue> asSwitch =
          IntfPtr<IPelvor_DataField>(field).Query<IPelvor_BoolValue>()) {
    // A switch also counts when its group's field does, so the question is asked again for the
    // group.
    if (const IntfPtr<IPelvor_BitsValue> group = asSwitch->BitsValue()) {
      if (const IntfPtr<IPelvor_DataField> groupField = group.Query<IPelvor_DataField>())
        return IsSubfield(groupField.get());
    }
  }
  return false;
}

bool TFormul3Field_::SpecFunctionExists() {
  bool ok = false;
  const uint16_t number = Symbol().toUShort(&ok);
  if (!ok || number == 0 || FFormul3Fields == nullptr)
    return false;
  return FFormul3Fields->ModuleHasFieldFunction(number);
}

// True means that the call was handed to the document, not that the module has such a function;
// SpecFunctionExists tells that.
bool TFormul3Field_::SpecFunctionExecute(intptr_t ParentWindowHandle) {
  bool ok = false;
  const uint16_t number = Symbol().toUShort(&ok);
  if (!ok || number == 0 || FFormul3Fields == nullptr)
    return false;
  FFormul3Fields->RunModuleFieldFunction(number, ParentWindowHandle);
  return true;
}

void TFormul3Field_::SetModified(bool Value) {
  // A repeated value stops here, so a field already marked does not mark the document again, and a
  // NoSave field keeps its flag. Taking the mark off does not touch the document's.
  if (Value == FModified || NoSave())
    return;
  FModified = Value;
  if (Value && FFormul3Fields != nullptr)
    FFormul3Fields->PolaFormul().MarkModified(true);
}

QChar TFormul3Field_::ModuleDecimal() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  return settings != nullptr ? settings->DecimalChar() : QChar(u',');
}

QChar TFormul3Field_::ModuleThousands() {
  const TRObjectPolaFormul_Implement* settings = GetRObject();
  return settings != nullptr ? settings->ThousandsChar() : QChar();
}

QString TFormul3Field_::ToModuleSeparators(const QString& text) {
  return core::ChangeNumberSeparators(text, EngineDecimalSeparator, EngineThousandSeparator,
                                      ModuleDecimal(), ModuleThousands());
}

void TFormul3Field_::AddLengthError(const QString& shown) {
  const int32_t maximum = GetMaxLength();
  // A maximum of 0 or less means no limit. Separators count too: 1 234,50 takes 8 characters.
  if (maximum <= 0 || shown.size() <= maximum)
    return;
  if (maximum == 1) {
    AddSysErr(2, u"Liczba powinna mieć tylko 1 cyfrę"_s);
    return;
  }
  const int32_t last = maximum % 10;
  const QString text = last >= 2 && last <= 4
                           ? u"Liczba nie powinna mieć więcej niż %1 cyfry i znaki."_s
                           : u"Liczba nie powinna mieć więcej niż %1 cyfr i znaków."_s;
  AddSysErr(2, text.arg(maximum));
}

void TFormul3Field_::SetTekstWyswietlany(const QString& Value) {
  if (Value != FTekstWyswietlany) {
    FTekstWyswietlany = Value;
    SetModified(true);
    // Mirroring lifts the duplicate flag of each target while it is written, so the targets do not
    // mirror back without end.
    MirrorToDuplicates([&](TFormul3Field& other) { other.SetTekstWyswietlany(Value); });
  }
  // Set even when the text is unchanged, so that a shown text set to empty differs from one not
  // set.
  SetJestTekstWyswietlany(true);
}

void TFormul3Field_::SetNoEdit(bool Value) {
  if (Value != FNoEdit) {
    SetModified(true);
    NoteLayoutChange();
  }
  FNoEdit = Value;
}

void TFormul3Field_::SetHide(bool Value) {
  if (Value != FHide)
    NoteLayoutChange();
  FHide = Value;
}

void TFormul3Field_::NoteLayoutChange() {
  if (FFormul3Fields != nullptr)
    FFormul3Fields->PolaFormul().LayoutChanged();
}

void TFormul3Field_::SetTabStop(bool Value) {
  if (Value != FTabStop)
    SetModified(true);
  FTabStop = Value;
}

void TFormul3Field_::SetCzyZeraWidoczne(bool Value) {
  if (Value != FCzyZeraWidoczne)
    SetModified(true);
  FCzyZeraWidoczne = Value;
}

void TFormul3Field_::SetWartoscPelna(bool Value) {
  // Written to FModified directly, so the document is not marked from here; TakeEmptyText calls
  // SetModified itself beforehand.
  if (Value != FWartoscPelna)
    FModified = true;
  FWartoscPelna = Value;
}

void TFormul3Field_::SetPoleGlowne(TFormul3Field* Value) {
  // The old parent must let go before the pointer changes, or its list would keep this field. Null
  // just detaches; setting the same parent again moves the field to the end of its list.
  if (FPoleGlowne)
    FPoleGlowne->RemoveSubField(this);
  FPoleGlowne = Value;
  if (FPoleGlowne)
    FPoleGlowne->AddSubField(this);
}

int32_t TFormul3Field_::AddSubField(TFormul3Field* field) {
  // A field is listed once; adding it again returns its present position.
  const auto found = std::find(FSubFieldList->begin(), FSubFieldList->end(), field);
  if (found != FSubFieldList->end())
    return static_cast<int32_t>(found - FSubFieldList->begin());
  FSubFieldList.Edit().push_back(field);
  NoteLayoutChange();
  return static_cast<int32_t>(FSubFieldList->size() - 1);
}

void TFormul3Field_::RemoveSubField(TFormul3Field* field) {
  if (std::erase(FSubFieldList.Edit(), field) != 0)
    NoteLayoutChange();
}

void TFormul3Field_::AddErr(TRodzajBledu kind, const QString& text) {
  // The text identifies an error: the same text again changes its kind instead of adding an entry.
  for (TFieldError& error : FErr) {
    if (error.tx == text) {
      error.ranga = kind;
      return;
    }
  }
  FErr.push_back({kind, 0, text});
}

void TFormul3Field_::RemoveErr(TRodzajBledu kind) {
  std::erase_if(FErr, [kind](const TFieldError& error) { return error.ranga == kind; });
}

void TFormul3Field_::AddSysErr(uint8_t type, const QString& text) {
  TRodzajBledu kind;
  switch (type) {
    // Types 1 and 2 share a kind but stay apart in rbSys, so RemoveSysErr can take one and leave
    // the other. Type 1 is dropped while NieDajBleduNiezgodnosci is set, and types outside 1 to 4
    // record nothing.
    case 1:
      if (FFormul3Fields != nullptr && FFormul3Fields->PolaFormul().NieDajBleduNiezgodnosci)
        return;
      kind = TRodzajBledu::rb_BladSysHigh;
      break;
    case 2:
      kind = TRodzajBledu::rb_BladSysHigh;
      break;
    case 3:
      kind = TRodzajBledu::rb_BladSysMid;
      break;
    case 4:
      kind = TRodzajBledu::rb_BladSysLow;
      break;
    default:
      return;
  }
  for (TFieldError& error : FErr) {
    if (error.tx == text) {
      error.ranga = kind;
      error.rbSys = type;
      return;
    }
  }
  FErr.push_back({kind, type, text});
}

// Type 0 would match the entries made by AddErr, which carry 0.
void TFormul3Field_::RemoveSysErr(uint8_t type) {
  std::erase_if(FErr, [type](const TFieldError& error) { return error.rbSys == type; });
}

void TFormul3Field_::ErrClear() {
  FErr.clear();
  FPrzetestowane = false;
}

TFieldError TFormul3Field_::GetErrs(size_t index) const {
  return index < FErr.size() ? FErr[index] : TFieldError{};
}

bool TFormul3Field_::IsValueError() {
  const QString invalid = GetInvalidTextValue();
  return !invalid.isEmpty() && !IsCrossMark(invalid);
}

// The flag is written after the text, as the kind's write may set it otherwise. False changes only
// the flag.
void TFormul3Field_::SetEmptyValue(bool Value) {
  if (Value)
    SetTextValue(QString());
  FEmptyValue = Value;
}

void TFormul3Field_::TakeAssignedValue(bool changed) {
  FUnreadableFieldText = false;
  if (changed) {
    SetModified(true);
    MarkDependentFields(GetnrPola());
    if (!GetZmienioneObliczane())
      FInputText = QString();
  }
  // These resets also run for an unchanged value: setting 5 over 5 still removes an invalid text
  // typed in between.
  FEmptyValue = false;
  FBlednyTekst = QString();
  FErrorText.clear();
  FTekstWyswietlany = QString();
  SetJestTekstWyswietlany(false);
}

void TFormul3Field_::TakeEmptyText() {
  SetTekstWyswietlany(QString());
  // Only the first emptying reaches the dependents, since WartoscPelna is off afterwards.
  if (WartoscPelna()) {
    SetModified(true);
    MarkDependentFields(GetnrPola());
  }
  SetWartoscPelna(false);
}

void TFormul3Field_::StoreInputText(const QString& text) {
  FUnreadableFieldText = false;
  if (text != FInputText)
    SetModified(true);
  // SetModified does not reach the document when the field was already marked, so the document's
  // flag is raised here.
  if (GetModified() && FFormul3Fields != nullptr)
    FFormul3Fields->SetModifiedFlag(true);
  FInputText = text;
  FTekstWyswietlany = QString();
  SetJestTekstWyswietlany(false);
  FAdder = nullptr;
  FEmptyValue = false;
}

void TFormul3Field_::SetInputText(const QString& Value) {
  StoreInputText(Value);
}

int32_t TFormul3Field_::ObliczWzor(const QString& formula, Extended& value, QString& errorText) {
  QString evaluated = formula;
  // For a sum only the part before the first equals sign is evaluated: 10+5=SUM(...) gives 15.
  if (formula.toUpper().contains(u"=SUM("_s))
    evaluated = formula.left(formula.indexOf(u'='));
  // The parser is shared, so result, code and message are read out before anyone gives it another
  // formula.
  core::TKemoLIBFormulaParse& parse = SharedFormulaParse();
  parse.SetFormula(evaluated);
  value = parse.ResultValue();
  const auto code = static_cast<int32_t>(parse.ErrorCode());
  errorText = code == 0 ? QString() : parse.ErrorText();
  if (code != 0)
    value = 0;
  return code;
}

TDataStamp TFormul3Field_::DataStamp() {
  TDataStamp stamp = TFormul3Field::DataStamp();
  for (TFormul3Field* sub : *FSubFieldList)
    stamp = std::max(stamp, sub->DataStamp());
  return stamp;
}

// Repeated texts are shortened: value 5, input 5 and shown text 5,00 give V=5,IT,"O=5,00", where
// the comma forces the quotes.
QString TFormul3Field_::GetAsString() {
  QStringList items;
  const QString value = FEmptyValue ? QString() : FieldTextValue();
  if (!FEmptyValue)
    items.append(u"V="_s + EncodeLineBreaks(value));
  const QString input = GetInputText();
  if (!input.isEmpty())
    items.append(input == value ? u"IT"_s : u"I="_s + EncodeLineBreaks(input));
  const QString shown = TekstWyswietlany();
  if (shown != value)
    items.append(u"O="_s + EncodeLineBreaks(shown));
  else if (JestTekstWyswietlany())
    items.append(u"OT"_s);
  const QString note = GetNotes();
  if (!note.isEmpty())
    items.append(u"N="_s + EncodeLineBreaks(note));
  if (GetCalcLock())
    items.append(u"CL"_s);
  return JoinFieldTextItems(items);
}

// The flag outlives ErrClear, so a call after the errors were cleared brings the report back.
void TFormul3Field::TestFieldText() {
  if (FUnreadableFieldText)
    AddSysErr(3, kUnclosedQuote);
}

void TFormul3Field_::SetAsString(const QString& Value) {
  const std::optional<QStringList> items = SplitFieldTextItems(Value);
  // The text is split before anything is cleared, so an unreadable one leaves the field's contents
  // as they were.
  if (!items) {
    FUnreadableFieldText = true;
    TestFieldText();
    return;
  }
  Clear();
  std::optional<QString> value;
  std::optional<QString> input;
  std::optional<QString> shown;
  for (const QString& item : *items) {
    const QString name = ItemName(item);
    if (name == u"V"_s) {
      value = ItemRest(item);
    } else if (name == u"I"_s) {
      input = ItemRest(item);
    } else if (name == u"IT"_s) {
      // IT and OT repeat the value read so far, so V must stand before them, as GetAsString writes
      // it.
      input = value.value_or(QString());
    } else if (name == u"O"_s) {
      shown = ItemRest(item);
    } else if (name == u"OT"_s) {
      shown = value.value_or(QString());
    } else if (name == u"CL"_s) {
      SetCalcLock(true);
    } else if (name == u"N"_s) {
      SetNotes(DecodeLineBreaks(ItemRest(item)));
    }
  }
  auto converted = [this](QString text) {
    if (Convert32To160())
      text.replace(u' ', QChar(0x00A0));
    return DecodeLineBreaks(text);
  };
  // The order matters: a changed value can drop the input and shown texts, and a new input drops
  // the shown text, so each is set before the ones it would wipe.
  if (value)
    SetAsTekst(converted(*value));
  if (input) {
    // The locks are up for this one call, and only when a V item supplied the value.
    FLockTekst = FLockInputCalc = value.has_value();
    SetInputText(converted(*input));
    FLockTekst = FLockInputCalc = false;
  }
  if (shown) {
    SetTekstWyswietlany(converted(*shown));
    SetJestTekstWyswietlany(true);
  } else {
    // Only a shown item marks the shown text set: an empty value, which the
    // number kinds take as a shown text set empty, was written without one.
    SetJestTekstWyswietlany(false);
  }
}

void TFormul3Field_::AddAsString(const QString& text) {
  if (GetCalcLock() || !GetInputText().isEmpty())
    return;
  // Taken before the read, which clears the field. Errors are not part of this text, so undoing
  // restores the value, texts, note and lock but not them.
  const QString kept = GetAsString();
  SetAsString(text);
  if (IsNull())
    SetAsString(kept);
}

}  // namespace blankor::calc
