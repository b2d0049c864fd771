/*
 * Holds the settings a form module reads and changes while a field is calculated: signs, date
 * formats, rounding and the tax scale. Some setters also pass the value on to the amount field
 * being calculated or to the field set. Each object enters itself in a list of living ones when
 * built and leaves it when destroyed, which lets OwnObject recognise a pointer the module hands
 * back. The tax scale block is built on first request and then kept.
 */
#include "calc/doc/module_settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <blankor/global_block.h>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/pola_formul_implement.h"
#include "calc/doc/services_support.h"
#include "calc/fields/amount_fields.h"
#include "modules/formul3_dll.h"
#include "platform/codepage.h"
#include "platform/string_list.h"
#include "platform/wide_text.h"

namespace blankor::calc {

using namespace Qt::StringLiterals;

namespace {

// Holds plain pointers without references; the constructor and destructor keep the list true.
std::vector<TRObjectPolaFormul_Implement*>& Living() {
  static std::vector<TRObjectPolaFormul_Implement*> living;
  return living;
}

template <class Intf>
TRObjectPolaFormul_Implement* FindLiving(Intf* intf, Intf* (*of)(TRObjectPolaFormul_Implement*)) {
  const auto& living = Living();
  const auto found =
      std::find_if(living.begin(), living.end(),
                   [&](TRObjectPolaFormul_Implement* own) { return of(own) == intf; });
  return found != living.end() ? *found : nullptr;
}

// Points into the string itself, so it is valid only until that string changes or goes away, and
// the receiver must not free it.
const char16_t* HeldText(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

TRObjectPolaFormul_Implement::TRObjectPolaFormul_Implement() {
  Living().push_back(this);
}

// Only objects of this program are compared, never asked what they are: a
// module may hand back anything.
TRObjectPolaFormul_Implement* TRObjectPolaFormul_Implement::OwnObject(IRObjectPolaFormul* intf) {
  return FindLiving<IRObjectPolaFormul>(
      intf, [](TRObjectPolaFormul_Implement* own) -> IRObjectPolaFormul* { return own; });
}

TRObjectPolaFormul_Implement* TRObjectPolaFormul_Implement::OwnObject(IRObjectPolaFormulA* intf) {
  return FindLiving<IRObjectPolaFormulA>(
      intf, [](TRObjectPolaFormul_Implement* own) { return own->Ansi(); });
}

HRESULT TRObjectPolaFormul_Implement::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid != IRObjectPolaFormulA::IID)
    return Implements::QueryInterface(iid, obj);
  // The reference is counted on this object before the pointer from Ansi() is handed out.
  _AddRef();
  *obj = Ansi();
  return S_OK;
}

TRObjectPolaFormul_Implement::~TRObjectPolaFormul_Implement() {
  GlobalFree(reinterpret_cast<HGLOBAL>(FhStrukPodDoch));
  // From here on OwnObject can no longer find this object.
  std::erase(Living(), this);
  Keep(FTabNumPol, nullptr);
  Keep(FTabPodpol, nullptr);
  Keep(FTabPodpol2, nullptr);
}

QString TRObjectPolaFormul_Implement::ZnakDziesietny() const {
  return FZnakDziesietny.isEmpty() ? QStringLiteral(",") : FZnakDziesietny;
}

QString TRObjectPolaFormul_Implement::ZnakTysiecy() const {
  QString sign = FZnakTysiecy;
  // A sign that was never set becomes U+0000, while FJestZnakTysiecy marks an empty one that was
  // set on purpose.
  if (sign.isEmpty() && !FJestZnakTysiecy)
    sign = QString(QChar(0));
  // The two signs must differ: with "." set for both, the thousands sign becomes ",", and with ","
  // for both it becomes ".".
  if (sign == FZnakDziesietny)
    sign = FZnakDziesietny == u"."_s ? u","_s : u"."_s;
  return sign;
}

void TRObjectPolaFormul_Implement::SetZnakTysiecy(const QString& value) {
  FZnakTysiecy = value;
  FJestZnakTysiecy = true;
}

QChar TRObjectPolaFormul_Implement::DecimalChar() const {
  // The first character is there because an unset decimal sign is answered as a comma.
  return ZnakDziesietny()[0];
}

// An empty sign and U+0000 both come out as the null character.
QChar TRObjectPolaFormul_Implement::ThousandsChar() const {
  const QString sign = ZnakTysiecy();
  return sign.isEmpty() || sign[0].isNull() ? QChar() : sign[0];
}

// The added reference belongs to the caller.
IStringListForModules* TRObjectPolaFormul_Implement::Lend(IStringListForModules* list) {
  if (list != nullptr)
    list->_AddRef();
  return list;
}

void TRObjectPolaFormul_Implement::Keep(IStringListForModules*& held,
                                        IStringListForModules* value) {
  // Counting the new list before releasing the old one matters when both are the same object:
  // releasing first could destroy it.
  if (value != nullptr)
    value->_AddRef();
  if (held != nullptr)
    held->_Release();
  held = value;
}

TKwotaField* TRObjectPolaFormul_Implement::ComputedAmountField() const {
  if (FPolaFormul == nullptr || FPolaFormul->obliczanePole == nullptr)
    return nullptr;
  // Gives null when the field being calculated is not an amount field, and the setters then only
  // store their value.
  return dynamic_cast<TKwotaField*>(FPolaFormul->obliczanePole);
}

const char16_t* TRObjectPolaFormul_Implement::Get_alias() noexcept {
  return HeldText(FAlias);
}

void TRObjectPolaFormul_Implement::Set_alias(const char16_t* Value) noexcept {
  FAlias = platform::FromWide(Value);
}

const char16_t* TRObjectPolaFormul_Implement::Get_bufTx() noexcept {
  return HeldText(FBufTx);
}

void TRObjectPolaFormul_Implement::Set_bufTx(const char16_t* Value) noexcept {
  FBufTx = platform::FromWide(Value);
}

void TRObjectPolaFormul_Implement::Set_dokladnoscKwot(uint8_t Value) noexcept {
  dokladnoscKwot = Value;
  if (TKwotaField* field = ComputedAmountField())
    field->SetDec(Value);
}

void TRObjectPolaFormul_Implement::Set_dokladnoscProc(uint8_t Value) noexcept {
  dokladnoscProc = Value;
  if (TKwotaField* field = ComputedAmountField())
    field->SetDec(Value);
}

// Unlike Get_alias, this gives a separate BSTR, which later changes of formatDaty do not touch.
BSTR TRObjectPolaFormul_Implement::Get_formatDaty() noexcept {
  return platform::ToBSTR(formatDaty);
}

void TRObjectPolaFormul_Implement::Set_formatDaty(const char16_t* Value) noexcept {
  formatDaty = platform::FromWide(Value);
}

BSTR TRObjectPolaFormul_Implement::Get_formatDatyFormul() noexcept {
  return platform::ToBSTR(formatDatyFormul);
}

void TRObjectPolaFormul_Implement::Set_formatDatyFormul(const char16_t* Value) noexcept {
  formatDatyFormul = platform::FromWide(Value);
}

// Straight into the field set's flag: its own write would push the value
// back here and into the fields.
void TRObjectPolaFormul_Implement::Set_zakanczanieKwotBezDec(bool Value) noexcept {
  zakanczanieKwotBezDec = Value;
  if (FPolaFormul != nullptr && FPolaFormul->Formul3Fields() != nullptr)
    FPolaFormul->Formul3Fields()->StoreTerminatesAmountWithoutDecimal(Value);
}

void TRObjectPolaFormul_Implement::Set_zaokraglenieKwot(long double Value) noexcept {
  zaokraglenieKwot = Value;
  // The setting keeps the full long double; the field gets it narrowed to double.
  if (TKwotaField* field = ComputedAmountField())
    field->SetRound(static_cast<double>(Value));
}

uintptr_t TRObjectPolaFormul_Implement::Get_hStrukPodDoch() noexcept {
  // ForModule turns a failure into 0, and 0 is not taken as kept, so the next request tries again.
  if (FhStrukPodDoch == 0 && FPolaFormul != nullptr)
    FhStrukPodDoch = ForModule(uintptr_t{0}, [&] { return TaxScaleBlock(); });
  return FhStrukPodDoch;
}

// The object takes over the new block and frees it later, in the destructor or at the next change.
void TRObjectPolaFormul_Implement::Set_hStrukPodDoch(uintptr_t Value) noexcept {
  GlobalFree(reinterpret_cast<HGLOBAL>(FhStrukPodDoch));
  FhStrukPodDoch = Value;
}

// A scale of one line is a comma text of its items; the module reads the
// items one to a line, with the form's decimal sign.
uintptr_t TRObjectPolaFormul_Implement::TaxScaleBlock() const {
  for (const IntfPtr<IPelvor_DataStream>& stream : FPolaFormul->DataStreams()) {
    if (stream->GetDataStreamSymbol().toUpper() != u"PROGRESSIVEPIT"_s)
      continue;
    QString scale = stream->GetDataStream();
    // The last character is left out of the search, so a closing line break does not make a second
    // line: "0.18,100" with a break after it still counts as one line.
    if (!scale.left(scale.size() - 1).contains(u'\n')) {
      platform::TStringList items;
      items.SetCommaText(scale);
      scale = items.Text();
    }
    // This must follow the split at commas: "0.18,100" gives the items 0.18 and 100, and then
    // 0,18. Replaced first, it would split into three.
    if (const QString decimal = ZnakDziesietny(); decimal != u"."_s)
      scale.replace(u'.', decimal);
    const modules::TFormul3DLL* module = FPolaFormul->Formul3DLL();
    // A wide module gets UTF-16 and others the ANSI code page, both with a closing zero: ten
    // characters take 22 bytes in UTF-16.
    const QByteArray bytes = module != nullptr && module->ModeW()
                                 ? QByteArray(reinterpret_cast<const char*>(scale.utf16()),
                                              (scale.size() + 1) * qsizetype{sizeof(char16_t)})
                                 : platform::ToAnsi(scale) + '\0';
    const HGLOBAL block = GlobalAlloc(static_cast<size_t>(bytes.size()));
    if (block != nullptr)
      std::memcpy(GlobalLock(block), bytes.constData(), static_cast<size_t>(bytes.size()));
    // Only the first stream with this symbol is used; a failed allocation gives 0.
    return reinterpret_cast<uintptr_t>(block);
  }
  return 0;
}

// Gives the sign in effect, so the module sees a comma when none was set.
BSTR TRObjectPolaFormul_Implement::Get_znakDziesietny() noexcept {
  return platform::ToBSTR(ZnakDziesietny());
}

void TRObjectPolaFormul_Implement::Set_znakDziesietny(const char16_t* Value) noexcept {
  SetZnakDziesietny(platform::FromWide(Value));
}

BSTR TRObjectPolaFormul_Implement::Get_znakTysiecy() noexcept {
  return platform::ToBSTR(ZnakTysiecy());
}

void TRObjectPolaFormul_Implement::Set_znakTysiecy(const char16_t* Value) noexcept {
  SetZnakTysiecy(platform::FromWide(Value));
}

}  // namespace blankor::calc
