// The services' registry of fields, their queues and commands, and the
// operations that reach other documents or belong to other services.
#include "calc/doc/pola_formul_implement.h"

#include <algorithm>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/formul_field_view.h"
#include "calc/doc/services_support.h"
#include "calc/fields/field_alias.h"
#include "calc/fields/formul3_field.h"
#include "calc/fields/text_field.h"
#include "calc/links/outside_procedures.h"
#include "modules/formul3_dll.h"
#include "platform/string_list.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Pads with zeros to five places, so 7 becomes "00007". The largest field number, 65535, also has
// five digits, so sorting these texts as text gives the numeric order.
QString FiveDigits(int32_t number) {
  return QStringLiteral("%1").arg(number, 5, 10, QChar(u'0'));
}

bool IsAlias(TFormul3Field* field) {
  return dynamic_cast<TFormul3FieldAlias*>(field) != nullptr;
}

// Only a field the module gave a printed number is found by it; the
// symbol that stands in for a missing one names no field of its own.
QString IndexedUserSymbol(TFormul3Field* field) {
  if (IsAlias(field) || field->GetNrPolaUzytkownika().isEmpty())
    return QString();
  return field->UserSymbol();
}

// Compares the exact run-time classes: a derived class does not match its base. Both pointers must
// be non-null, because typeid of a dereferenced null pointer throws.
bool SameClass(TFormul3Field* a, TFormul3Field* b) {
  return typeid(*a) == typeid(*b);
}

// Whole numbers as the core reads them: decimal, or hexadecimal after "#".
bool ReadsAsNumber(const QString& text, int32_t& number) {
  bool ok = false;
  // "#1F" gives 31 and "31" gives 31 too; a "#" alone, or any text that does not parse, leaves
  // `ok` false and the number 0.
  number = text.startsWith(u'#') ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok);
  return ok;
}

}  // namespace

// FListStamp is declared before FListaPol, so it already has its starting value when it is handed
// over here. The settings object gets a plain pointer back to the services, which the destructor
// and Set_RObject have to cut again.
TPolaFormul_implement::TPolaFormul_implement()
    : FRObject(core::New<TRObjectPolaFormul_Implement>()), FListaPol(FListStamp) {
  FRObject->SetPolaFormul(this);
}

TPolaFormul_implement::~TPolaFormul_implement() {
  // The settings object is counted and can outlive the services when someone else still holds it,
  // so its way back is cut before anything else is taken down.
  FRObject->SetPolaFormul(nullptr);
  FObjects.reset();
  TGlobalLoadedModules::Instance().Remove(FLoadedModules);
  // Done explicitly while all members still exist, because fields that go may still reach their
  // main fields, and the release order matters.
  ClearFields();
}

HRESULT TPolaFormul_implement::QueryInterface(const TGUID& iid, void** obj) noexcept {
  // One pointer serves all three identifiers, since IPolaFormulInt can be used as either of the
  // other two.
  if (iid == IPolaFormul::IID || iid == IPolaFormulEx::IID || iid == IPolaFormulInt::IID) {
    _AddRef();
    *obj = static_cast<IPolaFormulInt*>(this);
    return S_OK;
  }
  // The ANSI view is a member of this object and not a separate one, so the reference counted here
  // is the services' own and keeps both alive.
  if (iid == IPolaFormulA::IID) {
    _AddRef();
    *obj = static_cast<IPolaFormulA*>(&FAnsi);
    return S_OK;
  }
  return TKemoLibInterfacedObject::QueryInterface(iid, obj);
}

modules::TFormul3DLL* TPolaFormul_implement::Formul3DLL() const {
  return FFormul3Fields == nullptr ? nullptr : FFormul3Fields->Formul3DLL();
}

namespace {

// The number of a field whose symbol is a plain number, or 0.
uint16_t PlainNumberOf(const QString& symbol) {
  bool ok = false;
  const uint16_t number = symbol.toUShort(&ok);
  // Writing the number back and comparing rejects other spellings: "007" reads as 7 but "7"
  // differs from it, so the result is 0. "70000" does not fit and gives 0 as well. The symbol "0"
  // also gives 0, so a caller that cares must look at the symbol itself.
  return ok && QString::number(number) == symbol ? number : 0;
}

// Removes one entry and keeps the order of the rest, which matters because FieldByNumber takes the
// front one. A field that is not listed is ignored.
void EraseOne(std::vector<TFormul3Field*>& fields, TFormul3Field* field) {
  const auto at = std::find(fields.begin(), fields.end(), field);
  if (at != fields.end())
    fields.erase(at);
}

}  // namespace

// The registry holds the counted reference, while the four indexes hold bare pointers to the same
// field. They must therefore change together. The index keys are taken from the symbol and numbers
// the field has at this moment, so these must be set before the call.
void TPolaFormul_implement::AddField(TFormul3Field* field) {
  FListaPol.Edit().emplace_back(field);
  const QString symbol = field->Symbol();
  FListaPol_sorted.emplace(symbol, field);
  // PlainNumberOf answers 0 both for "0" and for a symbol that is no number; the second test lets
  // only the real "0" into the list of number 0.
  if (const uint16_t number = PlainNumberOf(symbol); number != 0 || symbol == u"0"_s)
    FBySymbolNumber[number].push_back(field);
  // Every field enters this index, whatever its symbol. A field with number 12 and symbol "12_A"
  // is listed here but not in FBySymbolNumber.
  FByNumber[field->GetnrPola()].push_back(field);
  LayoutChanged();
  const QString userSymbol = IndexedUserSymbol(field);
  if (!userSymbol.isEmpty()) {
    FListaPolUserSymbol_sorted.emplace(userSymbol, field);
    for (TFormul3Field* same : FieldsByUserSymbol(userSymbol)) {
      if (SameClass(same, field))
        same->SetIsDuplicateField(true);
    }
  }
  field->SetRObject(FRObject.get());
}

// Undoes AddField index by index and gives up the counted reference last. That reference may be
// the final one, so the field can be gone after the last step, and everything that reads it has to
// come before.
void TPolaFormul_implement::RemoveField(TFormul3Field* field) {
  if (obliczanePole == field)
    obliczanePole = nullptr;
  if (FpoleNadawca == field)
    FpoleNadawca = nullptr;
  // Looked up under the key the field has now, else wherever it stands.
  const auto eraseFirst = [field](std::multimap<QString, TFormul3Field*>& index,
                                  const QString& key) {
    const auto [first, last] = index.equal_range(key);
    // Several fields may share a key, so the entry is chosen by its pointer. If the symbol changed
    // after registration, the present key misses it and the whole index is walked; otherwise a
    // pointer to a released field would stay behind.
    auto found =
        std::find_if(first, last, [field](const auto& entry) { return entry.second == field; });
    if (found == last)
      found = std::find_if(index.begin(), index.end(),
                           [field](const auto& entry) { return entry.second == field; });
    if (found != index.end())
      index.erase(found);
  };
  const QString symbol = field->Symbol();
  eraseFirst(FListaPol_sorted, symbol);
  // Takes the plain user symbol without the filter of IndexedUserSymbol. A field that was never
  // indexed is simply not found, and one that was indexed earlier is still removed.
  eraseFirst(FListaPolUserSymbol_sorted, field->UserSymbol());
  if (const auto listed = FBySymbolNumber.find(PlainNumberOf(symbol));
      listed != FBySymbolNumber.end())
    EraseOne(listed->second, field);
  if (const auto listed = FByNumber.find(field->GetnrPola()); listed != FByNumber.end())
    EraseOne(listed->second, field);
  LayoutChanged();
  const QString userSymbol = IndexedUserSymbol(field);
  if (!userSymbol.isEmpty()) {
    std::vector<TFormul3Field*> same = FieldsByUserSymbol(userSymbol);
    std::erase_if(same, [field](TFormul3Field* other) { return !SameClass(other, field); });
    // The leaving field is already out of the index, so `same` holds only the others of its class.
    // Of three duplicates two remain and keep their mark; of two, one remains and loses it.
    if (same.size() < 2) {
      for (TFormul3Field* other : same)
        other->SetIsDuplicateField(false);
    }
  }
  // Searches from the back, so the latest registration is found first. A reverse iterator's base()
  // points one place further on, hence the std::next before it to erase the very item found.
  const auto item = std::find_if(FListaPol->rbegin(), FListaPol->rend(),
                                 [field](const auto& listed) { return listed.get() == field; });
  if (item != FListaPol->rend())
    FListaPol.Edit().erase(std::next(item).base());
}

bool TPolaFormul_implement::RemoveFieldBySymbol(const QString& symbol) {
  bool removed = false;
  // Removes every field of the symbol, not just the first. The loop ends because RemoveField
  // erases the field's entry from the symbol index even when its key is out of date.
  while (TFormul3Field* field = FieldBySymbol(symbol)) {
    RemoveField(field);
    removed = true;
  }
  return removed;
}

// Bare pointers and indexes are emptied before any field is released, so no lookup made during the
// release can return a field that is going.
void TPolaFormul_implement::ClearFields() {
  obliczanePole = nullptr;
  FpoleNadawca = nullptr;
  FListaPol_sorted.clear();
  FListaPolUserSymbol_sorted.clear();
  FBySymbolNumber.clear();
  FByNumber.clear();
  LayoutChanged();
  // Sub-fields reach their main fields while they go: the main fields last.
  std::vector<IntfPtr<TFormul3Field>> fields;
  // The swap leaves the registry empty before the first field goes; code that runs while fields
  // are destroyed sees no half-cleared list. Popping from the back then releases them in reverse
  // order of registration.
  fields.swap(FListaPol.Edit());
  while (!fields.empty())
    fields.pop_back();
}

TFormul3Field* TPolaFormul_implement::FieldBySymbol(const QString& symbol) const {
  // When several fields share the symbol, find() does not promise which of them it returns.
  const auto found = FListaPol_sorted.find(symbol);
  if (found == FListaPol_sorted.end())
    return nullptr;
  return found->second;
}

TFormul3Field* TPolaFormul_implement::FieldByNumber(uint16_t nrPola) const {
  // Looks by symbol, not by the number the field carries. A list can remain with no fields after
  // removals, so it is tested before front(). For number 0 a registered field with the symbol "0"
  // comes before the document's own field.
  if (const auto listed = FBySymbolNumber.find(nrPola);
      listed != FBySymbolNumber.end() && !listed->second.empty())
    return listed->second.front();
  return nrPola == 0 && FFormul3Fields != nullptr ? FFormul3Fields->Pole0() : nullptr;
}

bool TPolaFormul_implement::IsRegistered(TFormul3Field* field) const {
  // Only the list of the field's present number is searched, not the whole registry. The field is
  // read for this, so the pointer must be to a living object.
  const auto listed = FByNumber.find(field->GetnrPola());
  return listed != FByNumber.end() &&
         std::find(listed->second.begin(), listed->second.end(), field) != listed->second.end();
}

TFormul3Field* TPolaFormul_implement::FieldByNrPola(uint16_t nrPola, bool create) {
  if (TFormul3Field* field = FieldByNumber(nrPola))
    return field;
  if (!create || FFormul3Fields == nullptr)
    return nullptr;
  // This local reference keeps the new field alive until AddField has taken its own. Afterwards
  // the registry is the holder, and the bare pointer returned is good only as long as the field
  // stays registered.
  IntfPtr<TTekstField> field(core::New<TTekstField>(FFormul3Fields));
  field->FCreatedInCode = true;
  // Must come before AddField, which files the field under the number it has then.
  field->SetnrPola(nrPola);
  field->SetHide(true);
  field->SetTabStop(false);
  field->SetNoEdit(true);
  // Comes after the other setters, so that the field enters the registry unmodified.
  field->SetModified(false);
  AddField(field.get());
  return field.get();
}

TFormul3Field* TPolaFormul_implement::FieldBySymbolCreating(const QString& symbol) {
  if (TFormul3Field* field = FieldBySymbol(symbol))
    return field;
  int32_t number = 0;
  // Accepts 1 to 65535; 0, negative numbers, larger ones and other texts give null instead of
  // being cut to 16 bits. A different spelling can still reach an existing field: "007" has no
  // symbol match of its own but leads to number 7, and a field is made only if that is missing
  // too.
  if (!ReadsAsNumber(symbol, number) || number <= 0 || number > 0xFFFF)
    return nullptr;
  return FieldByNrPola(static_cast<uint16_t>(number), true);
}

std::vector<TFormul3Field*> TPolaFormul_implement::FieldsByUserSymbol(
    const QString& userSymbol) const {
  // A separate list is returned, so callers can change the registry or the index while they walk
  // it. Fields with equal user symbols come in the order they were indexed.
  std::vector<TFormul3Field*> fields;
  const auto [first, last] = FListaPolUserSymbol_sorted.equal_range(userSymbol);
  for (auto at = first; at != last; ++at)
    fields.push_back(at->second);
  return fields;
}

TFormul3Field* TPolaFormul_implement::NextOfSameNumber(const TFormul3Field* field) const {
  // Only addresses are compared until the field is found, so null or an unregistered pointer gives
  // null. With the numbers 5, 7, 5 the first field leads to the third, and the third to none.
  auto at = std::find_if(FListaPol->begin(), FListaPol->end(),
                         [&](const auto& listed) { return listed.get() == field; });
  if (at == FListaPol->end())
    return nullptr;
  const uint16_t number = (*at)->GetnrPola();
  const auto next = std::find_if(std::next(at), FListaPol->end(),
                                 [&](const auto& listed) { return listed->GetnrPola() == number; });
  return next == FListaPol->end() ? nullptr : next->get();
}

void TPolaFormul_implement::SetIsModified(bool value) noexcept {
  FIsModified = value;
  for (const TRListaPol& field : *FListaPol)
    field->SetModified(value);
}

// ---- Queues and commands ----

void TPolaFormul_implement::ZbudujKolejkeObliczen() {
  // A queue that already has entries is kept; KolejkaObliczenClear must be called first to have it
  // built anew. A line of the module's text that is not a number enters the queue as 0.
  if (FKolejkaObliczen.empty() && Formul3DLL() != nullptr && Formul3DLL()->GetActive()) {
    platform::TStringList lines;
    lines.SetText(Formul3DLL()->GetFieldCalcQueue(this));
    for (qsizetype i = 0; i < lines.Count(); ++i)
      FKolejkaObliczen.push_back(lines.Strings(i).trimmed().toUShort());
    // Set whenever an active module was asked, even if it gave no lines. From then on
    // CzyKoniecObliczen stays false although the module calls Koniec.
    FIgnorujKoniecObliczen = true;
  }
  if (!FKolejkaObliczen.empty())
    return;
  // Without a queue from the module, all registered fields are computed in ascending order of
  // number. Repeated numbers are kept: 12, 3, 3 becomes 3, 3, 12.
  std::vector<uint16_t> numbers;
  numbers.reserve(FListaPol->size());
  for (const TRListaPol& field : *FListaPol)
    numbers.push_back(field->GetnrPola());
  std::stable_sort(numbers.begin(), numbers.end());
  FKolejkaObliczen = std::move(numbers);
}

QStringList TPolaFormul_implement::ZbudujKolejkePoruszania(bool wszystkie) {
  // The module's own order is returned as it stands, unsorted and with repetitions. With
  // `wszystkie` set the module is not asked.
  if (!wszystkie) {
    platform::TStringList lines;
    lines.SetText(ModuleMovingQueueText());
    if (lines.Count() > 0) {
      QStringList queue;
      for (qsizetype i = 0; i < lines.Count(); ++i)
        queue.append(lines.Strings(i));
      return queue;
    }
  }
  QStringList queue;
  for (const TRListaPol& field : *FListaPol) {
    // Sub-fields are left out here because their main field adds them below; a hidden or locked
    // main field therefore takes its sub-fields out with it.
    if (field->Hide() || field->NoEdit() || field->PoleGlowne() != nullptr)
      continue;
    const QString number = FiveDigits(field->GetnrPola());
    queue.append(number);
    // Positions count from 1: field 12 with two sub-fields gives "00012", "00012_00001" and
    // "00012_00002".
    for (size_t i = 0; i < field->SubFieldList().size(); ++i)
      queue.append(number + u'_' + FiveDigits(static_cast<int32_t>(i + 1)));
  }
  // Text order is numeric order thanks to the padding, and a field comes directly before its own
  // sub-fields. Fields that share a number would give the same line twice, so repetitions go
  // afterwards.
  queue.sort();
  queue.removeDuplicates();
  return queue;
}

QString TPolaFormul_implement::ModuleMovingQueueText() {
  return Formul3DLL() != nullptr && Formul3DLL()->GetActive()
             ? Formul3DLL()->GetFieldTabsQueue(this)
             : QString();
}

// Taken after every calculation: the numbers are read again only when the
// module's queue or the fields it is built from changed.
void TPolaFormul_implement::WezKolejkePoruszania() {
  if (!FKolejkaPoruszania.empty())
    return;
  const QString moduleQueue = ModuleMovingQueueText();
  TMovingQueueSource& source = FMovingQueueSource;
  // The generation counter stands for the registered fields and their hidden or locked state.
  // Whatever changes these must call LayoutChanged, or the old numbers are used again.
  if (!source.taken || source.moduleQueue != moduleQueue || source.layout != FLayoutGeneration) {
    source = {true, moduleQueue, FLayoutGeneration, {}};
    platform::TStringList lines;
    lines.SetText(moduleQueue);
    for (qsizetype i = 0; i < lines.Count(); ++i)
      source.numbers.push_back(lines.Strings(i).trimmed().toUShort());
    if (lines.Count() == 0) {
      // Passing true skips the module, whose text has just been found to have no lines.
      for (const QString& line : ZbudujKolejkePoruszania(true))
        source.numbers.push_back(line.trimmed().toUShort());
    }
  }
  // A copy is handed out, so KolejkaPoruszaniaClear empties only the working queue and the next
  // call can refill it without parsing.
  FKolejkaPoruszania = source.numbers;
}

void TPolaFormul_implement::AddCommand(IntfPtr<IRozkaz> command) {
  // Such a command is dropped, not put off until later. Thus the list does not grow while its
  // commands are being carried out.
  if (trwaWykonywanieRozkazow || (Formul3DLL() != nullptr && Formul3DLL()->TrwaBlokadaRozkazow()))
    return;
  FListaRozkazow.push_back(std::move(command));
}

void TPolaFormul_implement::ObliczajPola(uint16_t nrOdPola, uint16_t nrDoPola) noexcept {
  // Nothing is computed here; the request only joins the command list, as with the other notices
  // below, and is subject to the same dropping rule in AddCommand.
  ForModule([&] { AddCommand(core::New<TRozkaz_ObliczajPola>(nrOdPola, nrDoPola)); });
}

void TPolaFormul_implement::ObliczajPolaJakoSender(uint16_t nrOdPola, uint16_t nrDoPola) noexcept {
  ForModule([&] { AddCommand(core::New<TRozkaz_ObliczajPolaJakoSender>(nrOdPola, nrDoPola)); });
}

void TPolaFormul_implement::ZmianaKolPoruszania() noexcept {
  ForModule([&] { AddCommand(core::New<TRozkaz_WezKolPoruszania>()); });
}

void TPolaFormul_implement::ZmianaKolObliczen() noexcept {
  ForModule([&] { AddCommand(core::New<TRozkaz_WezKolObliczen>()); });
}

void TPolaFormul_implement::ZmianaPodpol() noexcept {
  ForModule([&] { AddCommand(core::New<TRozkaz_WezPodpola>()); });
}

// ---- The settings object ----

IRObjectPolaFormul* TPolaFormul_implement::Get_RObject() noexcept {
  // The reference is counted for the caller, who has to release it.
  FRObject->_AddRef();
  return FRObject.get();
}

// Only a settings object of this program can stand in; nil or another
// object keeps the one the document has, so that no run reaches a missing
// object.
void TPolaFormul_implement::Set_RObject(IRObjectPolaFormul* Value) noexcept {
  ForModule([&] {
    TRObjectPolaFormul_Implement* own =
        Value == nullptr ? nullptr : TRObjectPolaFormul_Implement::OwnObject(Value);
    if (own == nullptr || own == FRObject.get())
      return;
    // The old object is detached before the assignment, which may release it; done later, it could
    // keep a pointer to services it no longer belongs to.
    FRObject->SetPolaFormul(nullptr);
    FRObject = own;
    own->SetPolaFormul(this);
    // Each field was given the settings object in AddField, so all of them have to be moved to the
    // new one.
    for (const TRListaPol& field : *FListaPol)
      field->SetRObject(own);
  });
}

// ---- Documents, aliases and fields ----

// Another document's fields are not followed by this one's steps.
TPolaFormul_implement* TPolaFormul_implement::ByAlias(const QString& alias) {
  // The document's own alias is tried before its relatives. An empty alias names no document, not
  // even this one when its own alias is empty.
  if (FFormul3Fields != nullptr && !alias.isEmpty() && alias == FFormul3Fields->GetAlias())
    return this;
  TFormul3Fields* related = nullptr;
  if (FFormul3Fields == nullptr || alias.isEmpty() ||
      !FFormul3Fields->FindFieldSetByAlias(alias, related))
    return nullptr;
  // No reference is counted here; a caller that passes the services on to a module has to add one,
  // as GetPolaFormulEx does.
  return &related->PolaFormul();
}

namespace {

// The services of a related document, counted for the module.
IPolaFormulEx* LentServices(const IntfPtr<IPelvor_Doc>& doc) {
  // A null document and one of another class both end as null here.
  auto* fieldSet = dynamic_cast<TFormul3Fields*>(doc.get());
  if (fieldSet == nullptr)
    return nullptr;
  TPolaFormul_implement& services = fieldSet->PolaFormul();
  services._AddRef();
  return &services;
}

}  // namespace

bool TPolaFormul_implement::CzyJestAlias(const char16_t* Alias) noexcept {
  return ForModule(false, [&] {
    const QString alias = platform::FromWide(Alias);
    // The flag stops endless recursion, as parents are asked through this same method. If A asks
    // its parent B and B leads back to A, the second call on A returns false and the search goes
    // on elsewhere.
    if (alias.isEmpty() || FFormul3Fields == nullptr || trwaCzyJestAlias)
      return false;
    trwaCzyJestAlias = true;
    bool found = alias == FFormul3Fields->GetAlias() || FFormul3Fields->ListsAlias(alias);
    for (TFormul3Fields* parent : FFormul3Fields->Parents())
      found = found || parent->PolaFormul().CzyJestAlias(Alias);
    // Children are asked only for their own lists, without going further down, while the parents'
    // search climbs on through their parents.
    for (TFormul3Fields* child : FFormul3Fields->Children())
      found = found || child->ListsAlias(alias);
    trwaCzyJestAlias = false;
    return found;
  });
}

bool TPolaFormul_implement::CzyWlasnyAlias(const char16_t* AAlias) noexcept {
  return ForModule(false, [&] {
    return FFormul3Fields != nullptr && platform::FromWide(AAlias) == FFormul3Fields->GetAlias();
  });
}

int32_t TPolaFormul_implement::DajStanFormul() noexcept {
  return ForModule(0, [&] {
    return FFormul3Fields == nullptr ? 0 : static_cast<int32_t>(FFormul3Fields->States().Raw());
  });
}

int32_t TPolaFormul_implement::ZalacznikiCount() noexcept {
  return ForModule(0,
                   [&] { return FFormul3Fields == nullptr ? 0 : FFormul3Fields->ChildDocCount(); });
}

IPolaFormulEx* TPolaFormul_implement::GetZalacznik(int32_t index) noexcept {
  return ForModule<IPolaFormulEx*>(nullptr, [&]() -> IPolaFormulEx* {
    return FFormul3Fields == nullptr ? nullptr : LentServices(FFormul3Fields->GetChildDoc(index));
  });
}

IPolaFormul* TPolaFormul_implement::GetPolaFormulEx(const char16_t* Alias) noexcept {
  return ForModule<IPolaFormul*>(nullptr, [&]() -> IPolaFormul* {
    TPolaFormul_implement* services = ByAlias(platform::FromWide(Alias));
    if (services == nullptr)
      return nullptr;
    // Counted for the module even when the alias is this document's own, so the caller releases it
    // the same way in both cases.
    services->_AddRef();
    return static_cast<IPolaFormulInt*>(services);
  });
}

int32_t TPolaFormul_implement::ParentsCount() noexcept {
  return ForModule(
      0, [&] { return FFormul3Fields == nullptr ? 0 : FFormul3Fields->ParentDocCount(); });
}

IPolaFormulEx* TPolaFormul_implement::GetParent(int32_t index) noexcept {
  return ForModule<IPolaFormulEx*>(nullptr, [&]() -> IPolaFormulEx* {
    return FFormul3Fields == nullptr ? nullptr : LentServices(FFormul3Fields->GetParentDoc(index));
  });
}

IPolaFormulEx* TPolaFormul_implement::PolaFormulEx() noexcept {
  // Although it returns this same object, it counts a reference like the other getters of
  // services.
  _AddRef();
  return this;
}

BSTR TPolaFormul_implement::Symbol() noexcept {
  return ForModule<BSTR>(nullptr, [&] {
    return platform::ToBSTR(FFormul3Fields == nullptr ? QString() : FFormul3Fields->GetSymbol());
  });
}

BSTR TPolaFormul_implement::Alias() noexcept {
  return ForModule<BSTR>(nullptr, [&] {
    return platform::ToBSTR(FFormul3Fields == nullptr ? QString() : FFormul3Fields->GetAlias());
  });
}

// An index outside the registry gets nil: a module's mistake must not reach
// past the list.
IFormulField* TPolaFormul_implement::GetField(int32_t index) noexcept {
  return ForModule<IFormulField*>(nullptr, [&]() -> IFormulField* {
    // Valid indexes run from 0 to FieldCount() - 1 in order of registration. Removing a field
    // shifts those after it, so an index must not be kept across changes.
    if (index < 0 || static_cast<size_t>(index) >= FListaPol->size())
      return nullptr;
    return TFormulFieldView::Lend((*FListaPol)[static_cast<size_t>(index)].get());
  });
}

IFormulField* TPolaFormul_implement::GetFieldBySymbol(const char16_t* symbol) noexcept {
  return ForModule<IFormulField*>(nullptr, [&]() -> IFormulField* {
    // Only looks up: a missing field gives null and none is made, unlike FieldBySymbolCreating.
    TFormul3Field* field = FieldBySymbol(platform::FromWide(symbol));
    return field == nullptr ? nullptr : TFormulFieldView::Lend(field);
  });
}

bool TPolaFormul_implement::GetNoSaveField(const char16_t* Symbol) noexcept {
  // A symbol without a field counts as not saved, and the same answer is the fallback.
  return ForModule(true, [&] {
    TFormul3Field* field = FieldBySymbol(platform::FromWide(Symbol));
    return field == nullptr || field->NoSave();
  });
}

void TPolaFormul_implement::SetNoSaveField(const char16_t* Symbol, bool Value) noexcept {
  ForModule([&] {
    if (TFormul3Field* field = FieldBySymbol(platform::FromWide(Symbol)))
      field->SetNoSave(Value);
  });
}

int16_t TPolaFormul_implement::KanalKomunikacji(const char16_t*, const char16_t*,
                                                BSTR* OutText) noexcept {
  if (OutText != nullptr) {
    // The text the caller passed in is freed before the pointer is cleared, so it must be a valid
    // BSTR or null on entry; SysFreeString accepts null.
    SysFreeString(*OutText);
    *OutText = nullptr;
  }
  return 0;
}

// ---- The module's own procedures ----

void* TPolaFormul_implement::Get_ProcDajParamF() noexcept {
  // The address is taken from the module at the first request and then kept. A value written
  // through the setter is returned instead, and writing null makes the next request ask the module
  // again.
  if (FProcDajParamF == nullptr && Formul3DLL() != nullptr)
    FProcDajParamF = reinterpret_cast<void*>(Formul3DLL()->ProcDajParam());
  return FProcDajParamF;
}

void* TPolaFormul_implement::Get_ProcFormatowanie() noexcept {
  // A null result is not remembered as an answer, so the module is asked again each time until it
  // gives an address.
  if (FProcFormatowanie == nullptr && Formul3DLL() != nullptr)
    FProcFormatowanie = ForModule<void*>(
        nullptr, [&] { return reinterpret_cast<void*>(Formul3DLL()->ProcFormatowanie()); });
  return FProcFormatowanie;
}

void* TPolaFormul_implement::Get_ProcInfo() noexcept {
  if (FProcInfo == nullptr && Formul3DLL() != nullptr)
    FProcInfo = ForModule<void*>(nullptr,
                                 [&] { return reinterpret_cast<void*>(Formul3DLL()->ProcInfo()); });
  return FProcInfo;
}

void* TPolaFormul_implement::Get_ProcObliczenia() noexcept {
  if (FProcObliczenia == nullptr && Formul3DLL() != nullptr)
    FProcObliczenia = ForModule<void*>(
        nullptr, [&] { return reinterpret_cast<void*>(Formul3DLL()->ProcObliczenia()); });
  return FProcObliczenia;
}

}  // namespace blankor::calc
