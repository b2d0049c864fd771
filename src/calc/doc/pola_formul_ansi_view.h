// The single-byte view of a document's services (IPolaFormulA) for modules
// that exchange Windows-1250 texts: each operation converts its texts and
// runs the wide one; text results are cut to 255 characters. It shares the
// services' count.
#pragma once

#include <blankor/pola_formul.h>

namespace blankor::calc {

// A forward declaration is enough because the view holds just a reference. The full class is
// needed only where its methods are called, which keeps its header away from users of this one.
class TPolaFormul_implement;

// Adapter between modules that use single-byte texts and the wide services. An object of this
// class is one reference plus a method table, so it is cheap to keep beside the services and has
// no state to bring up to date. An operation added to IPolaFormulA needs a forwarding method here,
// with a conversion for each narrow text it takes or returns.
class TPolaFormulA_view : public IPolaFormulA {
 public:
  // Stores the reference without taking a count, so the wide object must outlive the view. The
  // constructor calls nothing on it, so it may run while the wide object is still being built.
  explicit TPolaFormulA_view(TPolaFormul_implement& wide) : FWide(wide) {}
  // A copy would be a second interface address for the same services, with no count of its own to
  // keep it alive.
  TPolaFormulA_view(const TPolaFormulA_view&) = delete;
  // FWide is a reference and cannot be bound again, so a view stays with one services object for
  // life.
  TPolaFormulA_view& operator=(const TPolaFormulA_view&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override;
  int32_t _Release() noexcept override;

  // The table order modules rely on is set by IPolaFormulA, so the order of these declarations
  // does not matter. The override marks make the compiler reject a signature that no longer
  // matches the interface.
  int32_t Version() noexcept override;
  void AssignFile(int32_t* pl, const TShortString& FileName) noexcept override;
  void CloseFile(int32_t pl) noexcept override;
  long double CompExt(long double e1, long double e2) noexcept override;
  bool CzyJestAlias(const TShortString& Alias) noexcept override;
  // Null is a legal argument here and is kept as null, whereas the short string of CzyJestAlias
  // can at most be empty.
  bool CzyWlasnyAlias(const char* AAlias) noexcept override;
  int32_t DajStanFormul() noexcept override;
  void DodajCzcionke(const TShortString& nPl) noexcept override;
  bool Eof(int32_t pl) noexcept override;
  void Free() noexcept override;
  TShortString Get_Blad0() noexcept override;
  TShortString Get_Blad1() noexcept override;
  TShortString Get_Blad2() noexcept override;
  TShortString Get_BladSys() noexcept override;
  bool Get_BylBlad() noexcept override;
  bool Get_BylZapisWyniku() noexcept override;
  bool Get_CzyTest() noexcept override;
  bool Get_CzyTest0() noexcept override;
  double GetData(uint16_t nrPola) noexcept override;
  double GetDataEx(const char* alias, uint16_t nrPola) noexcept override;
  int32_t GetData_SkladnikEx(const char* alias, uint16_t nrPola,
                             int32_t skladnik) noexcept override;
  // The one getter here besides GetTekstBuf that fills a caller's char buffer. The int32_t result
  // is the wide call's own, passed back unchanged.
  int32_t GetDataStream(const TShortString& symbol, char* buf, int32_t maxLen) noexcept override;
  int32_t GetData_Skladnik(uint16_t nrPola, int32_t skladnik) noexcept override;
  uint16_t GetData_dzien(uint16_t nrPola) noexcept override;
  uint16_t GetData_dzienEx(const char* alias, uint16_t nrPola) noexcept override;
  uint16_t GetData_mies(uint16_t nrPola) noexcept override;
  uint16_t GetData_miesEx(const char* alias, uint16_t nrPola) noexcept override;
  uint16_t GetData_Rok(uint16_t nrPola) noexcept override;
  uint16_t GetData_RokEx(const char* alias, uint16_t nrPola) noexcept override;
  TShortString Get_Info0() noexcept override;
  bool GetIsModified() noexcept override;
  long double GetKwota(uint16_t nrPola) noexcept override;
  long double GetKwotaEx(const char* alias, uint16_t nrPola) noexcept override;
  bool GetModuleDestroyed() noexcept override;
  bool Get_NieDajBleduNiezgodnosci() noexcept override;
  bool Get_niePokazujBleduPola() noexcept override;
  uint8_t Get_NrBladSys() noexcept override;
  uint16_t Get_NrStronicy() noexcept override;
  uint16_t Get_NrStronicyEdytowanej() noexcept override;
  int32_t GetNumer(uint16_t nrPola) noexcept override;
  int32_t GetNumerEx(const char* alias, uint16_t nrPola) noexcept override;
  int32_t Get_NumerPolaOstBledu() noexcept override;
  bool Get_OrgValue() noexcept override;
  long double GetProcent(uint16_t nrPola) noexcept override;
  long double GetProcentEx(const char* alias, uint16_t nrPola) noexcept override;
  bool GetPuste(uint16_t nrPola) noexcept override;
  uint8_t Get_resultOblPodDoch() noexcept override;
  // The caller receives a counted reference and must release it when done.
  IRObjectPolaFormulA* Get_RObject() noexcept override;
  bool Get_sprawdzanieBledow() noexcept override;
  TShortString GetTekst(uint16_t nrPola) noexcept override;
  // Returns buf, or null when buf is null. maxLen does not include the terminating zero, so a
  // buffer of 256 bytes calls for a maxLen of 255.
  char* GetTekstBuf(uint16_t nrPola, char* buf, int32_t maxLen) noexcept override;
  TShortString GetTekstEx(const char* alias, uint16_t nrPola) noexcept override;
  bool Get_UseData0() noexcept override;
  bool Get_WszystkieKwotyNZ() noexcept override;
  int32_t IoResult() noexcept override;
  TShortString KwotaNaTekst(long double AKwota) noexcept override;
  TShortString NrPolaTx(uint16_t nrPola) noexcept override;
  bool JestPole(uint16_t nrPola) noexcept override;
  void ObliczajPola(uint16_t nrOdPola, uint16_t nrDoPola) noexcept override;
  long double OblPodDoch(long double kwota, uint16_t rok) noexcept override;
  long double OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                            TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                            uint16_t LpPrac) noexcept override;
  // tx may be null, which reads past a line without keeping it.
  void ReadLn(int32_t pl, TShortString* tx) noexcept override;
  void Reset(int32_t pl) noexcept override;
  void Rewrite(int32_t pl) noexcept override;
  void Set_Blad0(const TShortString& Value) noexcept override;
  void Set_Blad1(const TShortString& Value) noexcept override;
  void Set_Blad2(const TShortString& Value) noexcept override;
  void Set_BladSys(const TShortString& Value) noexcept override;
  void Set_BylBlad(bool Value) noexcept override;
  int32_t SetDataStream(const TShortString& symbol, const char* buf) noexcept override;
  void Set_Info0(const TShortString& Value) noexcept override;
  void SetIsModified(bool Value) noexcept override;
  void SetKwota(uint16_t nrPola, long double Value) noexcept override;
  void SetKwotaEx(const char* alias, uint16_t nrPola, long double Value) noexcept override;
  void Set_ModuleDestroyed(bool Value) noexcept override;
  void Set_NieDajBleduNiezgodnosci(bool Value) noexcept override;
  void Set_niePokazujBleduPola(bool Value) noexcept override;
  void Set_NrStronicy(uint16_t Value) noexcept override;
  void Set_NumerPolaOstBledu(int32_t Value) noexcept override;
  void Set_OrgValue(bool Value) noexcept override;
  // Ignores null and objects that are not this program's own settings, and gives no sign of it. A
  // caller that needs to know can compare with Get_RObject afterwards, releasing the pointer it
  // gets.
  void Set_RObject(IRObjectPolaFormulA* Value) noexcept override;
  void SetTekst(uint16_t nrPola, const TShortString& Value) noexcept override;
  void Set_UseData0(bool Value) noexcept override;
  void Set_WszystkieKwotyNZ(bool Value) noexcept override;
  void Set_WynikData(double Value) noexcept override;
  void Set_WynikKwota(long double Value) noexcept override;
  long double Get_WynikKwota() noexcept override;
  void Set_WynikKwotaNZ(long double Value) noexcept override;
  void Set_WynikNumer(int32_t Value) noexcept override;
  void Set_WynikProcent(long double Value) noexcept override;
  void Set_WynikProcentNZ(long double Value) noexcept override;
  void Set_WynikTak(const tTakNie& Value) noexcept override;
  void Set_WynikTekst(const TShortString& Value) noexcept override;
  void Set_WynikWzor(const TShortString& Value) noexcept override;
  // Reads its fields from APolaformul and reports to it, so the receiver can be another object
  // than this view. With a null APolaformul nothing happens.
  void SprPESEL(IPolaFormulA* APolaformul, uint16_t nrPolaPESEL, uint16_t nrPolaDataUr,
                const TShortString& kogo, bool testWypelnienia) noexcept override;
  // The sums take a plain pointer and a count, since a module cannot pass a container across this
  // interface. SumaEx and SumaTxEx add an alias as a short string, so for them null is not
  // possible.
  long double Suma(const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  long double SumaEx(const TShortString& alias, const uint16_t* nrPol,
                     int32_t nrPolCount) noexcept override;
  TShortString SumaTx(const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  TShortString SumaTxEx(const TShortString& alias, const uint16_t* nrPol,
                        int32_t nrPolCount) noexcept override;
  bool Tak(uint16_t nrPola, const uint8_t* wartosci, int32_t wartosciCount) noexcept override;
  bool TakEx(const TShortString& alias, uint16_t nrPola, const uint8_t* wartosci,
             int32_t wartosciCount) noexcept override;
  // The amount is the return value and code a separate output, so a result of zero alone does not
  // tell whether the text was a number.
  long double TekstNaKwote(const TShortString& tx, int32_t* code) noexcept override;
  void Writeln(int32_t pl, const TShortString& tx) noexcept override;
  void WypelnijTabPol(const uint16_t* zrodlo, int32_t zrodloCount, uint16_t* cel, int32_t celCount,
                      const tTakNie& wylaczone, uint16_t offset) noexcept override;
  // wylaczone is a pointer here, so the wide call can change the caller's set; WypelnijTabPol
  // takes the same type by const reference and leaves it as it was.
  void WylaczPolaSkreslen(const uint16_t* nrPol, int32_t nrPolCount, uint8_t ile,
                          tTakNie* wylaczone, uint16_t offset) noexcept override;
  int32_t IleWypelnionych(const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  // The two methods with opis take char16_t text, an exception among the narrow strings of this
  // interface. Callers must not pass Windows-1250 bytes here.
  bool SprMozliwosciSkr(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxSkr,
                        const char16_t* opis) noexcept override;
  bool SprWybory(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxWyb,
                 const char16_t* opis) noexcept override;
  long double Zaokraglij(long double ex) noexcept override;
  void ZmianaKolPoruszania() noexcept override;
  void ZmianaPodpol() noexcept override;
  void Koniec() noexcept override;
  bool Obliczanie() noexcept override;
  // Gives the pointer without adding a reference on the view's side.
  IPolaFormulEx* PolaFormulEx() noexcept override;
  long double GetKwotaMax(uint16_t nrPola) noexcept override;
  long double GetKwotaMin(uint16_t nrPola) noexcept override;
  void SetKwotaMax(uint16_t nrPola, long double Value) noexcept override;
  void SetKwotaMin(uint16_t nrPola, long double Value) noexcept override;
  TShortString KwotaSlownie(long double kwota, uint8_t dec, const TShortString& symbolWaluty,
                            const TShortString& symbolWalutyDec) noexcept override;

 private:
  // Not owned and never null. Methods must not use it after a forwarded call that may have ended
  // the services, such as _Release.
  TPolaFormul_implement& FWide;
};

}  // namespace blankor::calc
