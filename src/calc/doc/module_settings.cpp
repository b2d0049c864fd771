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

std::vector<TModuleSettings*>& Living() {
  static std::vector<TModuleSettings*> living;
  return living;
}

template <class Intf>
TModuleSettings* FindLiving(Intf* intf, Intf* (*of)(TModuleSettings*)) {
  const auto& living = Living();
  const auto found = std::find_if(living.begin(), living.end(),
                                  [&](TModuleSettings* own) { return of(own) == intf; });
  return found != living.end() ? *found : nullptr;
}

const char16_t* HeldText(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

TModuleSettings::TModuleSettings() {
  Living().push_back(this);
}

// Only objects of this program are compared, never asked what they are: a
// module may hand back anything.
TModuleSettings* TModuleSettings::OwnObject(IRObjectPolaFormul* intf) {
  return FindLiving<IRObjectPolaFormul>(
      intf, [](TModuleSettings* own) -> IRObjectPolaFormul* { return own; });
}

TModuleSettings* TModuleSettings::OwnObject(IRObjectPolaFormulA* intf) {
  return FindLiving<IRObjectPolaFormulA>(intf, [](TModuleSettings* own) { return own->Ansi(); });
}

HRESULT TModuleSettings::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid != IRObjectPolaFormulA::IID)
    return Implements::QueryInterface(iid, obj);
  _AddRef();
  *obj = Ansi();
  return S_OK;
}

TModuleSettings::~TModuleSettings() {
  GlobalFree(reinterpret_cast<HGLOBAL>(FhStrukPodDoch));
  std::erase(Living(), this);
  Keep(FTabNumPol, nullptr);
  Keep(FTabPodpol, nullptr);
  Keep(FTabPodpol2, nullptr);
}

QString TModuleSettings::ZnakDziesietny() const {
  return FZnakDziesietny.isEmpty() ? QStringLiteral(",") : FZnakDziesietny;
}

QString TModuleSettings::ZnakTysiecy() const {
  QString sign = FZnakTysiecy;
  if (sign.isEmpty() && !FJestZnakTysiecy)
    sign = QString(QChar(0));
  if (sign == FZnakDziesietny)
    sign = FZnakDziesietny == u"."_s ? u","_s : u"."_s;
  return sign;
}

void TModuleSettings::SetZnakTysiecy(const QString& value) {
  FZnakTysiecy = value;
  FJestZnakTysiecy = true;
}

QChar TModuleSettings::DecimalChar() const {
  return ZnakDziesietny()[0];
}

QChar TModuleSettings::ThousandsChar() const {
  const QString sign = ZnakTysiecy();
  return sign.isEmpty() || sign[0].isNull() ? QChar() : sign[0];
}

IStringListForModules* TModuleSettings::Lend(IStringListForModules* list) {
  if (list != nullptr)
    list->_AddRef();
  return list;
}

void TModuleSettings::Keep(IStringListForModules*& held, IStringListForModules* value) {
  if (value != nullptr)
    value->_AddRef();
  if (held != nullptr)
    held->_Release();
  held = value;
}

TKwotaField* TModuleSettings::ComputedAmountField() const {
  if (FPolaFormul == nullptr || FPolaFormul->obliczanePole == nullptr)
    return nullptr;
  return dynamic_cast<TKwotaField*>(FPolaFormul->obliczanePole);
}

const char16_t* TModuleSettings::Get_alias() noexcept {
  return HeldText(FAlias);
}

void TModuleSettings::Set_alias(const char16_t* Value) noexcept {
  FAlias = platform::FromWide(Value);
}

const char16_t* TModuleSettings::Get_bufTx() noexcept {
  return HeldText(FBufTx);
}

void TModuleSettings::Set_bufTx(const char16_t* Value) noexcept {
  FBufTx = platform::FromWide(Value);
}

void TModuleSettings::Set_dokladnoscKwot(uint8_t Value) noexcept {
  dokladnoscKwot = Value;
  if (TKwotaField* field = ComputedAmountField())
    field->SetDec(Value);
}

void TModuleSettings::Set_dokladnoscProc(uint8_t Value) noexcept {
  dokladnoscProc = Value;
  if (TKwotaField* field = ComputedAmountField())
    field->SetDec(Value);
}

BSTR TModuleSettings::Get_formatDaty() noexcept {
  return platform::ToBSTR(formatDaty);
}

void TModuleSettings::Set_formatDaty(const char16_t* Value) noexcept {
  formatDaty = platform::FromWide(Value);
}

BSTR TModuleSettings::Get_formatDatyFormul() noexcept {
  return platform::ToBSTR(formatDatyFormul);
}

void TModuleSettings::Set_formatDatyFormul(const char16_t* Value) noexcept {
  formatDatyFormul = platform::FromWide(Value);
}

// Straight into the field set's flag: its own write would push the value
// back here and into the fields.
void TModuleSettings::Set_zakanczanieKwotBezDec(bool Value) noexcept {
  zakanczanieKwotBezDec = Value;
  if (FPolaFormul != nullptr && FPolaFormul->Formul3Fields() != nullptr)
    FPolaFormul->Formul3Fields()->StoreTerminatesAmountWithoutDecimal(Value);
}

void TModuleSettings::Set_zaokraglenieKwot(long double Value) noexcept {
  zaokraglenieKwot = Value;
  if (TKwotaField* field = ComputedAmountField())
    field->SetRound(static_cast<double>(Value));
}

uintptr_t TModuleSettings::Get_hStrukPodDoch() noexcept {
  if (FhStrukPodDoch == 0 && FPolaFormul != nullptr)
    FhStrukPodDoch = ForModule(uintptr_t{0}, [&] { return TaxScaleBlock(); });
  return FhStrukPodDoch;
}

void TModuleSettings::Set_hStrukPodDoch(uintptr_t Value) noexcept {
  GlobalFree(reinterpret_cast<HGLOBAL>(FhStrukPodDoch));
  FhStrukPodDoch = Value;
}

// A scale of one line is a comma text of its items; the module reads the
// items one to a line, with the form's decimal sign.
uintptr_t TModuleSettings::TaxScaleBlock() const {
  for (const IntfPtr<IPelvor_DataStream>& stream : FPolaFormul->DataStreams()) {
    if (stream->GetDataStreamSymbol().toUpper() != u"PROGRESSIVEPIT"_s)
      continue;
    QString scale = stream->GetDataStream();
    if (!scale.left(scale.size() - 1).contains(u'\n')) {
      platform::TStringList items;
      items.SetCommaText(scale);
      scale = items.Text();
    }
    if (const QString decimal = ZnakDziesietny(); decimal != u"."_s)
      scale.replace(u'.', decimal);
    const modules::TFormul3DLL* module = FPolaFormul->Formul3DLL();
    const QByteArray bytes = module != nullptr && module->ModeW()
                                 ? QByteArray(reinterpret_cast<const char*>(scale.utf16()),
                                              (scale.size() + 1) * qsizetype{sizeof(char16_t)})
                                 : platform::ToAnsi(scale) + '\0';
    const HGLOBAL block = GlobalAlloc(static_cast<size_t>(bytes.size()));
    if (block != nullptr)
      std::memcpy(GlobalLock(block), bytes.constData(), static_cast<size_t>(bytes.size()));
    return reinterpret_cast<uintptr_t>(block);
  }
  return 0;
}

BSTR TModuleSettings::Get_znakDziesietny() noexcept {
  return platform::ToBSTR(ZnakDziesietny());
}

void TModuleSettings::Set_znakDziesietny(const char16_t* Value) noexcept {
  SetZnakDziesietny(platform::FromWide(Value));
}

BSTR TModuleSettings::Get_znakTysiecy() noexcept {
  return platform::ToBSTR(ZnakTysiecy());
}

void TModuleSettings::Set_znakTysiecy(const char16_t* Value) noexcept {
  SetZnakTysiecy(platform::FromWide(Value));
}

}  // namespace blankor::calc
