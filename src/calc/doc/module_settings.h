// The formatting and checking settings of a form module that the fields of
// a document read: separators, precision, rounding, date picture and parts,
// and the switches of the current calculation. One object per document,
// shared by its fields; the module reaches the same values through
// IRObjectPolaFormul, most of them kept only for the module itself.
#pragma once

#include <cstdint>

#include <QChar>
#include <QString>

#include <blankor/module_types.h>
#include <blankor/robject.h>

#include "calc/doc/module_settings_ansi_view.h"
#include "calc/doc/module_settings_properties.h"
#include "core/objects/interfaced_object.h"
#include "platform/currency.h"

namespace blankor::calc {

class TPolaFormul_implement;

class TRObjectPolaFormul_Implement
    : public core::Implements<core::TKemoLibInterfacedObject, IRObjectPolaFormul> {
 public:
#define BLANKOR_MODULE_SETTINGS_FIELD(Type, Name) Type Name{};
  BLANKOR_MODULE_SETTINGS_PLAIN_PROPERTIES(BLANKOR_MODULE_SETTINGS_FIELD)
#undef BLANKOR_MODULE_SETTINGS_FIELD
  uint8_t dokladnoscKwot = 10;
  uint8_t dokladnoscProc = 10;
  bool zakanczanieKwotBezDec = false;
  platform::Extended zaokraglenieKwot = 0;
  QString formatDaty;
  QString formatDatyFormul;
  QChar separatorDaty;

  TRObjectPolaFormul_Implement();

  // The services whose computed field the precision writes reach; null for
  // a settings object of no document.
  void SetPolaFormul(TPolaFormul_implement* services) {
    FPolaFormul = services;
  }
  // The program's own settings behind an interface a module hands back.
  static TRObjectPolaFormul_Implement* OwnObject(IRObjectPolaFormul* intf);
  static TRObjectPolaFormul_Implement* OwnObject(IRObjectPolaFormulA* intf);
  // The single-byte twin, answered on the same count.
  IRObjectPolaFormulA* Ansi() {
    return &FAnsi;
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;

  // "," while none is stored.
  QString ZnakDziesietny() const;
  void SetZnakDziesietny(const QString& value) {
    FZnakDziesietny = value;
  }
  // Empty when set empty on purpose, a null character (no grouping) when
  // never set; a sign equal to the decimal sign reads as "," or ".".
  QString ZnakTysiecy() const;
  void SetZnakTysiecy(const QString& value);
  bool JestZnakTysiecy() const {
    return FJestZnakTysiecy;
  }
  void SetJestZnakTysiecy(bool value) {
    FJestZnakTysiecy = value;
  }

  // The first characters of the two signs; null for none.
  QChar DecimalChar() const;
  QChar ThousandsChar() const;

#define BLANKOR_MODULE_SETTINGS_ACCESSORS(Type, Name) \
  Type Get_##Name() noexcept override {               \
    return Name;                                      \
  }                                                   \
  void Set_##Name(Type Value) noexcept override {     \
    Name = Value;                                     \
  }
  BLANKOR_MODULE_SETTINGS_PLAIN_PROPERTIES(BLANKOR_MODULE_SETTINGS_ACCESSORS)
#undef BLANKOR_MODULE_SETTINGS_ACCESSORS

  const char16_t* Get_alias() noexcept override;
  void Set_alias(const char16_t* Value) noexcept override;
  const char16_t* Get_bufTx() noexcept override;
  void Set_bufTx(const char16_t* Value) noexcept override;
  uint8_t Get_dokladnoscKwot() noexcept override {
    return dokladnoscKwot;
  }
  void Set_dokladnoscKwot(uint8_t Value) noexcept override;
  uint8_t Get_dokladnoscProc() noexcept override {
    return dokladnoscProc;
  }
  void Set_dokladnoscProc(uint8_t Value) noexcept override;
  BSTR Get_formatDaty() noexcept override;
  void Set_formatDaty(const char16_t* Value) noexcept override;
  BSTR Get_formatDatyFormul() noexcept override;
  void Set_formatDatyFormul(const char16_t* Value) noexcept override;
  // The document's income-tax scale in a global block that the settings
  // hold, built at the first read after a data stream was added.
  uintptr_t Get_hStrukPodDoch() noexcept override;
  void Set_hStrukPodDoch(uintptr_t Value) noexcept override;
  bool Get_jestZnaktysiecy() noexcept override {
    return FJestZnakTysiecy;
  }
  void Set_jestZnaktysiecy(bool Value) noexcept override {
    FJestZnakTysiecy = Value;
  }
  char16_t Get_separatorDaty() noexcept override {
    return separatorDaty.unicode();
  }
  void Set_separatorDaty(char16_t Value) noexcept override {
    separatorDaty = QChar(Value);
  }
  IStringListForModules* Get_tabNumPol() noexcept override {
    return Lend(FTabNumPol);
  }
  IStringListForModules* Get_tabPodpol() noexcept override {
    return Lend(FTabPodpol);
  }
  IStringListForModules* Get_tabPodpol2() noexcept override {
    return Lend(FTabPodpol2);
  }
  void Set_tabNumPol(IStringListForModules* Value) noexcept override {
    Keep(FTabNumPol, Value);
  }
  void Set_tabPodpol(IStringListForModules* Value) noexcept override {
    Keep(FTabPodpol, Value);
  }
  void Set_tabPodpol2(IStringListForModules* Value) noexcept override {
    Keep(FTabPodpol2, Value);
  }
  bool Get_zakanczanieKwotBezDec() noexcept override {
    return zakanczanieKwotBezDec;
  }
  void Set_zakanczanieKwotBezDec(bool Value) noexcept override;
  long double Get_zaokraglenieKwot() noexcept override {
    return zaokraglenieKwot;
  }
  void Set_zaokraglenieKwot(long double Value) noexcept override;
  BSTR Get_znakDziesietny() noexcept override;
  void Set_znakDziesietny(const char16_t* Value) noexcept override;
  BSTR Get_znakTysiecy() noexcept override;
  void Set_znakTysiecy(const char16_t* Value) noexcept override;

 protected:
  ~TRObjectPolaFormul_Implement() override;

 private:
  // Reads hand out a reference of their own; writes keep one.
  static IStringListForModules* Lend(IStringListForModules* list);
  static void Keep(IStringListForModules*& held, IStringListForModules* value);
  // The data stream "PROGRESSIVEPIT" as a tax-scale text in a new block of
  // the module's kind of text; 0 without that stream.
  uintptr_t TaxScaleBlock() const;
  // The amount or percent field being computed now, if any.
  class TKwotaField* ComputedAmountField() const;

  TPolaFormul_implement* FPolaFormul = nullptr;
  QString FZnakDziesietny;
  QString FZnakTysiecy;
  bool FJestZnakTysiecy = false;
  QString FAlias;
  QString FBufTx;
  uintptr_t FhStrukPodDoch = 0;
  IStringListForModules* FTabNumPol = nullptr;
  IStringListForModules* FTabPodpol = nullptr;
  IStringListForModules* FTabPodpol2 = nullptr;
  TRObjectPolaFormulA_view FAnsi{*this};
};

}  // namespace blankor::calc
