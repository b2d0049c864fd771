// Services of a calculation document for the module tests, standing in for
// the calculation engine: every operation answers a neutral value, and a test
// gives the few it needs a body of its own. The wide services answer the
// IPolaFormul and IPolaFormulEx views; the single-byte view IPolaFormulA is
// offered when the test asks for it and shares the object's count.
#pragma once

#include <blankor/pola_formul.h>

#include "core/objects/interfaced_object.h"

namespace blankor::modules::fixtures {

// Base for a test's single-byte view. An operation with a result returns a value-initialised one
// (0, false, a null pointer or a default TShortString), and one without a result does nothing.
// There is no state, so a setter never changes what its getter answers: after SetKwota(5, 100)
// GetKwota(5) is still 0. A test derives from the class, overrides what it needs and also supplies
// the reference counting, which is not defined here. An override has to stay noexcept, so an
// exception that leaves its body ends the program.
class TNeutralPolaFormulA : public IPolaFormulA {
 public:
  // Code that asks for a minimum version sees 0 here, so a test of a path open only to higher
  // versions overrides this.
  int32_t Version() noexcept override { return {}; }
  // The int32_t is not written: the caller's variable keeps the value it had before the call.
  void AssignFile(int32_t*, const TShortString&) noexcept override {}
  void CloseFile(int32_t) noexcept override {}
  // The two values are not looked at, so 1 and 2 give 0 just as 1 and 1 do. Code that tells
  // amounts apart through this call needs a real body.
  long double CompExt(long double, long double) noexcept override { return {}; }
  bool CzyJestAlias(const TShortString&) noexcept override { return {}; }
  bool CzyWlasnyAlias(const char*) noexcept override { return {}; }
  int32_t DajStanFormul() noexcept override { return {}; }
  void DodajCzcionke(const TShortString&) noexcept override {}
  // A loop that runs until this answers true does not end on the neutral value, so a test of
  // reading code must override it.
  bool Eof(int32_t) noexcept override { return {}; }
  // Does not end the object's life; whoever owns the view still has to release it.
  void Free() noexcept override {}
  TShortString Get_Blad0() noexcept override { return {}; }
  TShortString Get_Blad1() noexcept override { return {}; }
  TShortString Get_Blad2() noexcept override { return {}; }
  TShortString Get_BladSys() noexcept override { return {}; }
  bool Get_BylBlad() noexcept override { return {}; }
  bool Get_BylZapisWyniku() noexcept override { return {}; }
  bool Get_CzyTest() noexcept override { return {}; }
  bool Get_CzyTest0() noexcept override { return {}; }
  // GetDataEx and the GetData_ operations below are answered on their own and not worked out from
  // this value. A test that gives this one a body must also override those its module reads, or
  // they stay 0.
  double GetData(uint16_t) noexcept override { return {}; }
  double GetDataEx(const char*, uint16_t) noexcept override { return {}; }
  int32_t GetData_SkladnikEx(const char*, uint16_t, int32_t) noexcept override { return {}; }
  // The buffer stays as the caller left it, and the 0 returned goes with that: nothing was put in.
  int32_t GetDataStream(const TShortString&, char*, int32_t) noexcept override { return {}; }
  int32_t GetData_Skladnik(uint16_t, int32_t) noexcept override { return {}; }
  uint16_t GetData_dzien(uint16_t) noexcept override { return {}; }
  uint16_t GetData_dzienEx(const char*, uint16_t) noexcept override { return {}; }
  uint16_t GetData_mies(uint16_t) noexcept override { return {}; }
  uint16_t GetData_miesEx(const char*, uint16_t) noexcept override { return {}; }
  uint16_t GetData_Rok(uint16_t) noexcept override { return {}; }
  uint16_t GetData_RokEx(const char*, uint16_t) noexcept override { return {}; }
  TShortString Get_Info0() noexcept override { return {}; }
  bool GetIsModified() noexcept override { return {}; }
  // GetKwotaEx does not come through here, so a body given to one of the two leaves the other at
  // 0.
  long double GetKwota(uint16_t) noexcept override { return {}; }
  long double GetKwotaEx(const char*, uint16_t) noexcept override { return {}; }
  bool GetModuleDestroyed() noexcept override { return {}; }
  bool Get_NieDajBleduNiezgodnosci() noexcept override { return {}; }
  bool Get_niePokazujBleduPola() noexcept override { return {}; }
  uint8_t Get_NrBladSys() noexcept override { return {}; }
  uint16_t Get_NrStronicy() noexcept override { return {}; }
  uint16_t Get_NrStronicyEdytowanej() noexcept override { return {}; }
  int32_t GetNumer(uint16_t) noexcept override { return {}; }
  int32_t GetNumerEx(const char*, uint16_t) noexcept override { return {}; }
  int32_t Get_NumerPolaOstBledu() noexcept override { return {}; }
  bool Get_OrgValue() noexcept override { return {}; }
  long double GetProcent(uint16_t) noexcept override { return {}; }
  long double GetProcentEx(const char*, uint16_t) noexcept override { return {}; }
  // The answer is false even though GetTekst gives a default string and GetKwota gives 0. The
  // neutral values are not matched to one another, so code that asks several of them about one
  // field may need several overrides.
  bool GetPuste(uint16_t) noexcept override { return {}; }
  uint8_t Get_resultOblPodDoch() noexcept override { return {}; }
  IRObjectPolaFormulA* Get_RObject() noexcept override { return {}; }
  bool Get_sprawdzanieBledow() noexcept override { return {}; }
  TShortString GetTekst(uint16_t) noexcept override { return {}; }
  // Returns null and not the buffer passed in. Code that reads the text through the result needs
  // an override that fills the buffer and returns it.
  char* GetTekstBuf(uint16_t, char*, int32_t) noexcept override { return {}; }
  TShortString GetTekstEx(const char*, uint16_t) noexcept override { return {}; }
  bool Get_UseData0() noexcept override { return {}; }
  bool Get_WszystkieKwotyNZ() noexcept override { return {}; }
  int32_t IoResult() noexcept override { return {}; }
  TShortString KwotaNaTekst(long double) noexcept override { return {}; }
  TShortString NrPolaTx(uint16_t) noexcept override { return {}; }
  // Code that asks this before using a field takes its false branch for every number, so a test
  // that overrides only the getters may find them never called.
  bool JestPole(uint16_t) noexcept override { return {}; }
  void ObliczajPola(uint16_t, uint16_t) noexcept override {}
  long double OblPodDoch(long double, uint16_t) noexcept override { return {}; }
  long double OblSkladkeZUS(long double, uint16_t, uint16_t, TRodzUbezpZUS, TWynikZUS,
                            uint16_t) noexcept override {
    return {};
  }
  // The string is not assigned, so it still holds the caller's earlier text after the call.
  void ReadLn(int32_t, TShortString*) noexcept override {}
  void Reset(int32_t) noexcept override {}
  void Rewrite(int32_t) noexcept override {}
  void Set_Blad0(const TShortString&) noexcept override {}
  void Set_Blad1(const TShortString&) noexcept override {}
  void Set_Blad2(const TShortString&) noexcept override {}
  void Set_BladSys(const TShortString&) noexcept override {}
  void Set_BylBlad(bool) noexcept override {}
  int32_t SetDataStream(const TShortString&, const char*) noexcept override { return {}; }
  void Set_Info0(const TShortString&) noexcept override {}
  void SetIsModified(bool) noexcept override {}
  void SetKwota(uint16_t, long double) noexcept override {}
  void SetKwotaEx(const char*, uint16_t, long double) noexcept override {}
  void Set_ModuleDestroyed(bool) noexcept override {}
  void Set_NieDajBleduNiezgodnosci(bool) noexcept override {}
  void Set_niePokazujBleduPola(bool) noexcept override {}
  void Set_NrStronicy(uint16_t) noexcept override {}
  void Set_NumerPolaOstBledu(int32_t) noexcept override {}
  void Set_OrgValue(bool) noexcept override {}
  // The pointer is neither kept nor counted, and Get_RObject goes on answering null.
  void Set_RObject(IRObjectPolaFormulA*) noexcept override {}
  void SetTekst(uint16_t, const TShortString&) noexcept override {}
  void Set_UseData0(bool) noexcept override {}
  void Set_WszystkieKwotyNZ(bool) noexcept override {}
  void Set_WynikData(double) noexcept override {}
  void Set_WynikKwota(long double) noexcept override {}
  // Does not give back what Set_WynikKwota received. A test that checks a calculated result
  // overrides the setter to record its argument, and this getter too if the module reads the
  // result again.
  long double Get_WynikKwota() noexcept override { return {}; }
  void Set_WynikKwotaNZ(long double) noexcept override {}
  void Set_WynikNumer(int32_t) noexcept override {}
  void Set_WynikProcent(long double) noexcept override {}
  void Set_WynikProcentNZ(long double) noexcept override {}
  void Set_WynikTak(const tTakNie&) noexcept override {}
  void Set_WynikTekst(const TShortString&) noexcept override {}
  void Set_WynikWzor(const TShortString&) noexcept override {}
  void SprPESEL(IPolaFormulA*, uint16_t, uint16_t, const TShortString&, bool) noexcept override {}
  // The array and the count are ignored and GetKwota is not called. With GetKwota overridden to
  // answer 10 for fields 1 and 2, the sum over both is still 0 until this is overridden as well.
  long double Suma(const uint16_t*, int32_t) noexcept override { return {}; }
  long double SumaEx(const TShortString&, const uint16_t*, int32_t) noexcept override { return {}; }
  TShortString SumaTx(const uint16_t*, int32_t) noexcept override { return {}; }
  TShortString SumaTxEx(const TShortString&, const uint16_t*, int32_t) noexcept override {
    return {};
  }
  // No set of options matches, not even an empty one, so a branch that depends on a true answer is
  // reached only with an override.
  bool Tak(uint16_t, const uint8_t*, int32_t) noexcept override { return {}; }
  bool TakEx(const TShortString&, uint16_t, const uint8_t*, int32_t) noexcept override {
    return {};
  }
  // The text is not parsed and the int32_t is not written, so a caller that inspects it sees its
  // own initial value.
  long double TekstNaKwote(const TShortString&, int32_t*) noexcept override { return {}; }
  void Writeln(int32_t, const TShortString&) noexcept override {}
  // The second array, the one that is not const, is left unfilled; its entries are what the caller
  // put there.
  void WypelnijTabPol(const uint16_t*, int32_t, uint16_t*, int32_t, const tTakNie&,
                      uint16_t) noexcept override {}
  void WylaczPolaSkreslen(const uint16_t*, int32_t, uint8_t, tTakNie*, uint16_t) noexcept override {
  }
  int32_t IleWypelnionych(const uint16_t*, int32_t) noexcept override { return {}; }
  // The last parameter is char16_t text even in this single-byte view, as it is in SprWybory. An
  // override has to repeat that type, or it no longer matches the interface.
  bool SprMozliwosciSkr(const uint16_t*, int32_t, uint8_t, const char16_t*) noexcept override {
    return {};
  }
  bool SprWybory(const uint16_t*, int32_t, uint8_t, const char16_t*) noexcept override {
    return {};
  }
  // Gives 0 and not its argument: 12.34 comes back as 0. A test whose amounts pass through this
  // call needs at least a body that returns the value unchanged, or its results are all 0.
  long double Zaokraglij(long double) noexcept override { return {}; }
  void ZmianaKolPoruszania() noexcept override {}
  void ZmianaPodpol() noexcept override {}
  void Koniec() noexcept override {}
  bool Obliczanie() noexcept override { return {}; }
  // A module that holds only the single-byte view gets no extended services this way unless the
  // test overrides this to return the wide object.
  IPolaFormulEx* PolaFormulEx() noexcept override { return {}; }
  long double GetKwotaMax(uint16_t) noexcept override { return {}; }
  long double GetKwotaMin(uint16_t) noexcept override { return {}; }
  void SetKwotaMax(uint16_t, long double) noexcept override {}
  void SetKwotaMin(uint16_t, long double) noexcept override {}
  TShortString KwotaSlownie(long double, uint8_t, const TShortString&,
                            const TShortString&) noexcept override {
    return {};
  }

 protected:
  // Protected and not virtual, so a view cannot be deleted through a pointer to this class. Its
  // lifetime belongs to the derived object or to whatever contains it.
  ~TNeutralPolaFormulA() = default;
};

// Counted object that stands for the whole document. It answers the wide interfaces itself and can
// hand out a separate single-byte view under the same reference count. AnsiView is a plain pointer
// that is neither counted nor freed here, so the view must stay valid while the object can be
// queried or a caller still holds it. Calls on the view do not reach the wide operations: an
// override in this class has no effect on the single-byte side, and a test of both kinds gives a
// body to each.
class TNeutralPolaFormulEx
    : public core::Implements<core::TKemoLibInterfacedObject, IPolaFormulEx> {
 public:
  // The single-byte view the object offers, or null for none.
  IPolaFormulA* AnsiView = nullptr;

  // Answers two identifiers here and leaves the rest to Implements. Each successful answer adds
  // one reference, which the caller has to release.
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    // The cast comes before the conversion to void*, because the caller will use the stored
    // address as an IPolaFormul*. Once it is a void* the compiler can no longer adjust it to the
    // right base.
    if (iid == IPolaFormul::IID)
      return Found(static_cast<IPolaFormul*>(this), obj);
    // With AnsiView null the identifier falls through to Implements like one this method does not
    // know, so setting the pointer is what turns the view on. Set it before the module under test
    // asks.
    if (iid == IPolaFormulA::IID && AnsiView != nullptr)
      return Found(AnsiView, obj);
    // IPolaFormulEx, the one interface named in the Implements base, is answered from here.
    return Implements::QueryInterface(iid, obj);
  }

  int32_t Version() noexcept override { return {}; }
  void AssignFile(int32_t*, const char16_t*) noexcept override {}
  void CloseFile(int32_t) noexcept override {}
  long double CompExt(long double, long double) noexcept override { return {}; }
  bool CzyJestAlias(const char16_t*) noexcept override { return {}; }
  bool CzyWlasnyAlias(const char16_t*) noexcept override { return {}; }
  int32_t DajStanFormul() noexcept override { return {}; }
  void DodajCzcionke(const char16_t*) noexcept override {}
  bool Eof(int32_t) noexcept override { return {}; }
  void Free() noexcept override {}
  // A null BSTR counts as an empty string by COM convention, and SysFreeString accepts it, so the
  // caller may treat it as a string of length 0. Code that dereferences the pointer directly needs
  // an override with an allocated string.
  BSTR Get_Blad0() noexcept override { return {}; }
  BSTR Get_Blad1() noexcept override { return {}; }
  BSTR Get_Blad2() noexcept override { return {}; }
  BSTR Get_BladSys() noexcept override { return {}; }
  bool Get_BylBlad() noexcept override { return {}; }
  bool Get_BylZapisWyniku() noexcept override { return {}; }
  bool Get_CzyTest() noexcept override { return {}; }
  bool Get_CzyTest0() noexcept override { return {}; }
  double GetData(uint16_t) noexcept override { return {}; }
  double GetDataEx(const char16_t*, uint16_t) noexcept override { return {}; }
  int32_t GetData_SkladnikEx(const char16_t*, uint16_t, int32_t) noexcept override { return {}; }
  // The name and the data stay single-byte in the wide interface as well, here and in
  // SetDataStream, so an override must not switch them to char16_t.
  int32_t GetDataStream(const TShortString&, char*, int32_t) noexcept override { return {}; }
  int32_t GetData_Skladnik(uint16_t, int32_t) noexcept override { return {}; }
  uint16_t GetData_dzien(uint16_t) noexcept override { return {}; }
  uint16_t GetData_dzienEx(const char16_t*, uint16_t) noexcept override { return {}; }
  uint16_t GetData_mies(uint16_t) noexcept override { return {}; }
  uint16_t GetData_miesEx(const char16_t*, uint16_t) noexcept override { return {}; }
  uint16_t GetData_Rok(uint16_t) noexcept override { return {}; }
  uint16_t GetData_RokEx(const char16_t*, uint16_t) noexcept override { return {}; }
  BSTR Get_Info0() noexcept override { return {}; }
  bool GetIsModified() noexcept override { return {}; }
  long double GetKwota(uint16_t) noexcept override { return {}; }
  long double GetKwotaEx(const char16_t*, uint16_t) noexcept override { return {}; }
  bool GetModuleDestroyed() noexcept override { return {}; }
  bool Get_NieDajBleduNiezgodnosci() noexcept override { return {}; }
  bool Get_niePokazujBleduPola() noexcept override { return {}; }
  uint8_t Get_NrBladSys() noexcept override { return {}; }
  uint16_t Get_NrStronicy() noexcept override { return {}; }
  uint16_t Get_NrStronicyEdytowanej() noexcept override { return {}; }
  int32_t GetNumer(uint16_t) noexcept override { return {}; }
  int32_t GetNumerEx(const char16_t*, uint16_t) noexcept override { return {}; }
  int32_t Get_NumerPolaOstBledu() noexcept override { return {}; }
  bool Get_OrgValue() noexcept override { return {}; }
  long double GetProcent(uint16_t) noexcept override { return {}; }
  long double GetProcentEx(const char16_t*, uint16_t) noexcept override { return {}; }
  bool GetPuste(uint16_t) noexcept override { return {}; }
  uint8_t Get_resultOblPodDoch() noexcept override { return {}; }
  // Null until a test overrides it, even after Set_RObject, so a module that calls through the
  // result without a check needs an object supplied here.
  IRObjectPolaFormul* Get_RObject() noexcept override { return {}; }
  bool Get_sprawdzanieBledow() noexcept override { return {}; }
  BSTR GetTekst(uint16_t) noexcept override { return {}; }
  char16_t* GetTekstBuf(uint16_t, char16_t*, int32_t) noexcept override { return {}; }
  BSTR GetTekstEx(const char16_t*, uint16_t) noexcept override { return {}; }
  bool Get_UseData0() noexcept override { return {}; }
  bool Get_WszystkieKwotyNZ() noexcept override { return {}; }
  int32_t IoResult() noexcept override { return {}; }
  BSTR KwotaNaTekst(long double) noexcept override { return {}; }
  BSTR NrPolaTx(uint16_t) noexcept override { return {}; }
  bool JestPole(uint16_t) noexcept override { return {}; }
  void ObliczajPola(uint16_t, uint16_t) noexcept override {}
  long double OblPodDoch(long double, uint16_t) noexcept override { return {}; }
  // The six arguments have no influence: a base of 1000 gives 0 like a base of 0.
  long double OblSkladkeZUS(long double, uint16_t, uint16_t, TRodzUbezpZUS, TWynikZUS,
                            uint16_t) noexcept override {
    return {};
  }
  void ReadLn(int32_t, BSTR*) noexcept override {}
  void Reset(int32_t) noexcept override {}
  void Rewrite(int32_t) noexcept override {}
  void Set_Blad0(const char16_t*) noexcept override {}
  void Set_Blad1(const char16_t*) noexcept override {}
  void Set_Blad2(const char16_t*) noexcept override {}
  void Set_BladSys(const char16_t*) noexcept override {}
  void Set_BylBlad(bool) noexcept override {}
  // Takes nothing in and answers 0, so data written here cannot be read back through
  // GetDataStream.
  int32_t SetDataStream(const TShortString&, const char*) noexcept override { return {}; }
  void Set_Info0(const char16_t*) noexcept override {}
  void SetIsModified(bool) noexcept override {}
  void SetKwota(uint16_t, long double) noexcept override {}
  void SetKwotaEx(const char16_t*, uint16_t, long double) noexcept override {}
  void Set_ModuleDestroyed(bool) noexcept override {}
  void Set_NieDajBleduNiezgodnosci(bool) noexcept override {}
  void Set_niePokazujBleduPola(bool) noexcept override {}
  void Set_NrStronicy(uint16_t) noexcept override {}
  void Set_NumerPolaOstBledu(int32_t) noexcept override {}
  void Set_OrgValue(bool) noexcept override {}
  void Set_RObject(IRObjectPolaFormul*) noexcept override {}
  void SetTekst(uint16_t, const char16_t*) noexcept override {}
  void Set_UseData0(bool) noexcept override {}
  void Set_WszystkieKwotyNZ(bool) noexcept override {}
  void Set_WynikData(double) noexcept override {}
  void Set_WynikKwota(long double) noexcept override {}
  long double Get_WynikKwota() noexcept override { return {}; }
  void Set_WynikKwotaNZ(long double) noexcept override {}
  void Set_WynikNumer(int32_t) noexcept override {}
  void Set_WynikProcent(long double) noexcept override {}
  void Set_WynikProcentNZ(long double) noexcept override {}
  void Set_WynikTak(const tTakNie&) noexcept override {}
  void Set_WynikTekst(const char16_t*) noexcept override {}
  void Set_WynikWzor(const char16_t*) noexcept override {}
  // The check reports nothing: no error text or flag is set through the document passed in,
  // whatever the field holds.
  void SprPESEL(IPolaFormul*, uint16_t, uint16_t, const char16_t*, bool) noexcept override {}
  long double Suma(const uint16_t*, int32_t) noexcept override { return {}; }
  long double SumaEx(const char16_t*, const uint16_t*, int32_t) noexcept override { return {}; }
  BSTR SumaTx(const uint16_t*, int32_t) noexcept override { return {}; }
  BSTR SumaTxEx(const char16_t*, const uint16_t*, int32_t) noexcept override { return {}; }
  bool Tak(uint16_t, const uint8_t*, int32_t) noexcept override { return {}; }
  bool TakEx(const char16_t*, uint16_t, const uint8_t*, int32_t) noexcept override { return {}; }
  long double TekstNaKwote(const char16_t*, int32_t*) noexcept override { return {}; }
  void Writeln(int32_t, const char16_t*) noexcept override {}
  void WypelnijTabPol(const uint16_t*, int32_t, uint16_t*, int32_t, const tTakNie&,
                      uint16_t) noexcept override {}
  // The tTakNie array is not touched, so fields the caller has set stay set.
  void WylaczPolaSkreslen(const uint16_t*, int32_t, uint8_t, tTakNie*, uint16_t) noexcept override {
  }
  int32_t IleWypelnionych(const uint16_t*, int32_t) noexcept override { return {}; }
  bool SprMozliwosciSkr(const uint16_t*, int32_t, uint8_t, const char16_t*) noexcept override {
    return {};
  }
  // Answers false without looking at the fields or showing the text, which sends the caller down
  // the same path for each selection.
  bool SprWybory(const uint16_t*, int32_t, uint8_t, const char16_t*) noexcept override {
    return {};
  }
  long double Zaokraglij(long double) noexcept override { return {}; }
  void ZmianaKolPoruszania() noexcept override {}
  void ZmianaPodpol() noexcept override {}
  void Koniec() noexcept override {}
  bool Obliczanie() noexcept override { return {}; }
  // Returns null and not this object, although the object is itself an IPolaFormulEx. A test whose
  // module gets its extended services by this call, and not by QueryInterface, overrides it.
  IPolaFormulEx* PolaFormulEx() noexcept override { return {}; }
  long double GetKwotaMax(uint16_t) noexcept override { return {}; }
  long double GetKwotaMin(uint16_t) noexcept override { return {}; }
  void SetKwotaMax(uint16_t, long double) noexcept override {}
  void SetKwotaMin(uint16_t, long double) noexcept override {}
  BSTR KwotaSlownie(long double, uint8_t, const char16_t*, const char16_t*) noexcept override {
    return {};
  }
  // A loop over this count makes no pass, so the null from GetZalacznik is not met. Override the
  // two together: a count of 1 with the neutral getter would hand the module a null document.
  int32_t ZalacznikiCount() noexcept override { return {}; }
  IPolaFormulEx* GetZalacznik(int32_t) noexcept override { return {}; }
  IPolaFormul* GetPolaFormulEx(const char16_t*) noexcept override { return {}; }
  // The same pairing holds for GetParent: a document with 0 parents looks like the top of its
  // tree.
  int32_t ParentsCount() noexcept override { return {}; }
  IPolaFormulEx* GetParent(int32_t) noexcept override { return {}; }
  BSTR Symbol() noexcept override { return {}; }
  BSTR Alias() noexcept override { return {}; }
  // Raising this alone makes GetField return null for an index the module believes valid.
  // GetFieldBySymbol is separate again and does not search through GetField.
  int32_t FieldCount() noexcept override { return {}; }
  IFormulField* GetField(int32_t) noexcept override { return {}; }
  IFormulField* GetFieldBySymbol(const char16_t*) noexcept override { return {}; }
  void ZmianaKolObliczen() noexcept override {}
  // The BSTR is not assigned. A caller that frees or reads it afterwards must have set it to null
  // before the call.
  int16_t KanalKomunikacji(const char16_t*, const char16_t*, BSTR*) noexcept override { return {}; }
  // The object is not stored and no reference is taken, so it lives only as long as its owner
  // keeps it.
  void AddObject(const char16_t*, IInterface*) noexcept override {}
  void AddObjectEx(const char16_t*, const char16_t*, IInterface*) noexcept override {}
  // Gives null even for a name just passed to AddObject. A test of modules that share objects
  // through the document needs its own storage behind the add, get and remove operations.
  IInterface* GetObject(const char16_t*) noexcept override { return {}; }
  IInterface* GetObjectEx(const char16_t*, const char16_t*) noexcept override { return {}; }
  void RemoveObject(const char16_t*) noexcept override {}
  void RemoveObjectEx(const char16_t*, const char16_t*) noexcept override {}
  void ClearObjects() noexcept override {}
  // A null address must not be called, so a module that uses the result without a check needs a
  // real function from an override.
  void* GetProc(const char16_t*, const char16_t*) noexcept override { return {}; }
  // The address is dropped and Get_ProcDajParamF still answers null. The other three pairs below
  // act the same way, so no registered procedure is ever called from here.
  void Set_ProcDajParamF(void*) noexcept override {}
  void Set_ProcFormatowanie(void*) noexcept override {}
  void Set_ProcInfo(void*) noexcept override {}
  void Set_ProcObliczenia(void*) noexcept override {}
  void* Get_ProcDajParamF() noexcept override { return {}; }
  void* Get_ProcFormatowanie() noexcept override { return {}; }
  void* Get_ProcInfo() noexcept override { return {}; }
  void* Get_ProcObliczenia() noexcept override { return {}; }
  bool GetNoSaveField(const char16_t*) noexcept override { return {}; }
  void SetNoSaveField(const char16_t*, bool) noexcept override {}
  void RefreshUserinterface() noexcept override {}
  void CloseUserinterface() noexcept override {}
  // A zero handle means no window in Win32; code that passes it on as an owner gets a window
  // without one.
  uintptr_t WindowHandleUserInterface() noexcept override { return {}; }
  uintptr_t AppHandle() noexcept override { return {}; }
  // Nothing is saved. The result is the value-initialised TSaveFormulsResult, so a test that
  // depends on a particular outcome returns it from an override.
  TSaveFormulsResult SaveFormuls(bool, uintptr_t) noexcept override { return {}; }
  // No window opens, so a test does not stop for input. The 0 is none of the Win32 button codes
  // such as IDOK, which is 1; a test that needs a choice made returns it from an override.
  int32_t MessageBox(const char16_t*, const char16_t*, uint32_t) noexcept override { return {}; }
  // Starts no browser. A test that checks the address records it in an override.
  void OpenWWW(const char16_t*) noexcept override {}

 private:
  // Hands out a view with its reference; obj must point to writable storage.
  HRESULT Found(void* view, void** obj) noexcept {
    // The reference is counted on this object whichever view is given. The caller later releases
    // through the view it got, so a single-byte view must pass its _AddRef and _Release on to this
    // object, or the count never comes back down.
    _AddRef();
    *obj = view;
    return S_OK;
  }
};

}  // namespace blankor::modules::fixtures
