// The calculation services of one document: the registry of its fields with
// their lookups, the errors that calculations leave, the data streams, the
// three queues (calculation, moving, commands) and the field being computed.
// A form module reaches it through IPolaFormul (usable as IPolaFormulEx and
// IPolaFormulInt); no exception of the engine crosses into the module.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>
#include <blankor/pola_formul.h>

#include "calc/doc/module_commands.h"
#include "calc/doc/module_settings.h"
#include "calc/doc/module_text_files.h"
#include "calc/doc/pelvor_interfaces.h"
#include "calc/doc/pola_formul_ansi_view.h"
#include "calc/doc/private_fonts.h"
#include "calc/doc/shared_objects.h"
#include "calc/services/tax_scale.h"
#include "calc/services/zus_rates.h"
#include "calc/values/data_stamp.h"
#include "calc/values/engine_types.h"
#include "core/objects/interfaced_object.h"

namespace blankor::modules {
class TFormul3DLL;
}

namespace blankor::calc {

class TFormul3Field;
class TFormul3Fields;

// An error that a calculation left for a field (0: the document).
struct TRListaBledow {
  uint16_t nrPola = 0;
  TRodzajBledu kind = TRodzajBledu::rb_brak;
  QString text;
};

// One registry item: the counted reference that keeps a registered field
// alive; the field it holds is its ItemObj.
using TRListaPol = IntfPtr<TFormul3Field>;

class TPolaFormul_implement : public core::TKemoLibInterfacedObject, public IPolaFormulInt {
 public:
  TPolaFormul_implement();

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override { return TKemoLibInterfacedObject::_AddRef(); }
  int32_t _Release() noexcept override { return TKemoLibInterfacedObject::_Release(); }

  TFormul3Fields* Formul3Fields() const { return FFormul3Fields; }
  void SetFormul3Fields(TFormul3Fields* owner) { FFormul3Fields = owner; }
  modules::TFormul3DLL* Formul3DLL() const;
  // Never null: a module writing nil keeps the object it had.
  TRObjectPolaFormul_Implement& RObject() const { return *FRObject; }

  // The registry, in registration order; it holds the fields.
  const std::vector<TRListaPol>& Fields() const { return FListaPol; }
  // The last change of the registry.
  TDataStamp ListStamp() const { return FListStamp; }
  void AddField(TFormul3Field* field);
  void RemoveField(TFormul3Field* field);
  bool RemoveFieldBySymbol(const QString& symbol);
  void ClearFields();
  void RemoveField(const QString& symbol) { RemoveFieldBySymbol(symbol); }
  TFormul3Field* FieldBySymbol(const QString& symbol) const;
  // The first field of the number; number 0 is the document's own field.
  TFormul3Field* FieldByNumber(uint16_t nrPola) const;
  // As FieldByNumber; a missing field is made as a hidden text field when
  // `create` is set.
  TFormul3Field* FieldByNrPola(uint16_t nrPola, bool create);
  TFormul3Field* FieldBySymbolCreating(const QString& symbol);
  std::vector<TFormul3Field*> FieldsByUserSymbol(const QString& userSymbol) const;
  // The next registered field with the same number, or none.
  TFormul3Field* NextOfSameNumber(const TFormul3Field* field) const;
  bool IsRegistered(TFormul3Field* field) const;
  // Counts the changes of what the moving order is built from: the fields
  // registered, hidden, not editable, and their sub-fields.
  uint64_t LayoutGeneration() const { return FLayoutGeneration; }
  void LayoutChanged() { ++FLayoutGeneration; }

  // Errors of the module (Blad0 … BladSys) and of reading.
  std::vector<TRListaBledow>& Errors() { return FErrors; }
  void DodajBlad(TRodzajBledu ranga, const QString& text);
  void DodajBladSys(uint8_t poziom, const QString& text);
  void ErrClear();
  // Hands the errors of known fields to them; the others stay.
  void PrzeniesBledyDoPol();

  std::vector<IntfPtr<IPelvor_DataStream>>& DataStreams() { return FDataStreams; }

  bool GetIsModified() noexcept override { return FIsModified; }
  void SetIsModified(bool value) noexcept override;
  // Only the services' own flag, the fields keep theirs.
  void MarkModified(bool value) { FIsModified = value; }

  // The calculation run's state, kept for the driver.
  bool CzyTrwaFormatowanieTekstowWyswietlanych = false;
  bool NieDajBleduNiezgodnosci = false;
  bool FCzyTest = false;
  bool FCzyTest0 = false;
  bool FBylBlad = false;
  bool FsprawdzanieBledow = false;
  bool FUseData0 = false;
  bool FKoniecObliczen = false;
  bool FIgnorujKoniecObliczen = false;
  bool FModuleDestroyed = false;
  uint16_t nrPolaZmienianego = 0;
  TFormul3Field* obliczanePole = nullptr;
  TFormul3Field* FpoleNadawca = nullptr;
  uint16_t FObliczanePoleTempNrPola = 0;

  // Queues.
  std::vector<uint16_t>& KolejkaObliczen() { return FKolejkaObliczen; }
  void ZbudujKolejkeObliczen();
  void KolejkaObliczenClear() { FKolejkaObliczen.clear(); }
  // Field numbers (five digits) with their sub-fields ("_" and position).
  QStringList ZbudujKolejkePoruszania(bool wszystkie);
  const std::vector<uint16_t>& KolejkaPoruszania() const { return FKolejkaPoruszania; }
  void WezKolejkePoruszania();
  void KolejkaPoruszaniaClear() { FKolejkaPoruszania.clear(); }
  bool CzyKoniecObliczen() const { return FKoniecObliczen && !FIgnorujKoniecObliczen; }
  std::vector<IntfPtr<IRozkaz>>& ListaRozkazow() { return FListaRozkazow; }
  bool trwaWykonywanieRozkazow = false;

  // IPolaFormul
  int32_t Version() noexcept override { return 3; }
  void AssignFile(int32_t* pl, const char16_t* FileName) noexcept override;
  void CloseFile(int32_t pl) noexcept override;
  long double CompExt(long double e1, long double e2) noexcept override;
  bool CzyJestAlias(const char16_t* Alias) noexcept override;
  bool CzyWlasnyAlias(const char16_t* AAlias) noexcept override;
  int32_t DajStanFormul() noexcept override;
  void DodajCzcionke(const char16_t* nPl) noexcept override;
  bool Eof(int32_t pl) noexcept override;
  void Free() noexcept override {}
  BSTR Get_Blad0() noexcept override;
  BSTR Get_Blad1() noexcept override;
  BSTR Get_Blad2() noexcept override;
  BSTR Get_BladSys() noexcept override;
  bool Get_BylBlad() noexcept override { return FBylBlad; }
  bool Get_BylZapisWyniku() noexcept override { return FRObject->bylZapisWyniku; }
  bool Get_CzyTest() noexcept override { return FCzyTest; }
  bool Get_CzyTest0() noexcept override { return FCzyTest0; }
  double GetData(uint16_t nrPola) noexcept override;
  double GetDataEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  int32_t GetData_SkladnikEx(const char16_t* alias, uint16_t nrPola,
                             int32_t skladnik) noexcept override;
  int32_t GetDataStream(const TShortString& symbol, char* buf, int32_t maxLen) noexcept override;
  int32_t GetData_Skladnik(uint16_t nrPola, int32_t skladnik) noexcept override;
  uint16_t GetData_dzien(uint16_t nrPola) noexcept override;
  uint16_t GetData_dzienEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  uint16_t GetData_mies(uint16_t nrPola) noexcept override;
  uint16_t GetData_miesEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  uint16_t GetData_Rok(uint16_t nrPola) noexcept override;
  uint16_t GetData_RokEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  BSTR Get_Info0() noexcept override;
  long double GetKwota(uint16_t nrPola) noexcept override;
  long double GetKwotaEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  bool GetModuleDestroyed() noexcept override { return FModuleDestroyed; }
  bool Get_NieDajBleduNiezgodnosci() noexcept override { return NieDajBleduNiezgodnosci; }
  bool Get_niePokazujBleduPola() noexcept override;
  uint8_t Get_NrBladSys() noexcept override { return FRObject->bladSys; }
  uint16_t Get_NrStronicy() noexcept override { return 0; }
  uint16_t Get_NrStronicyEdytowanej() noexcept override { return 0; }
  int32_t GetNumer(uint16_t nrPola) noexcept override;
  int32_t GetNumerEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  int32_t Get_NumerPolaOstBledu() noexcept override;
  bool Get_OrgValue() noexcept override { return FRObject->OrgValue; }
  long double GetProcent(uint16_t nrPola) noexcept override;
  long double GetProcentEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  bool GetPuste(uint16_t nrPola) noexcept override;
  uint8_t Get_resultOblPodDoch() noexcept override { return FRObject->resultOblPodDoch; }
  IRObjectPolaFormul* Get_RObject() noexcept override;
  bool Get_sprawdzanieBledow() noexcept override { return FsprawdzanieBledow; }
  BSTR GetTekst(uint16_t nrPola) noexcept override;
  char16_t* GetTekstBuf(uint16_t nrPola, char16_t* buf, int32_t maxLen) noexcept override;
  BSTR GetTekstEx(const char16_t* alias, uint16_t nrPola) noexcept override;
  bool Get_UseData0() noexcept override { return FUseData0; }
  bool Get_WszystkieKwotyNZ() noexcept override { return FRObject->wszystkieKwotyNZ; }
  int32_t IoResult() noexcept override { return FFiles.IoResult(); }
  BSTR KwotaNaTekst(long double AKwota) noexcept override;
  BSTR NrPolaTx(uint16_t nrPola) noexcept override;
  bool JestPole(uint16_t nrPola) noexcept override;
  void ObliczajPola(uint16_t nrOdPola, uint16_t nrDoPola) noexcept override;
  long double OblPodDoch(long double kwota, uint16_t rok) noexcept override;
  long double OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                            TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                            uint16_t LpPrac) noexcept override;
  void ReadLn(int32_t pl, BSTR* tx) noexcept override;
  void Reset(int32_t pl) noexcept override;
  void Rewrite(int32_t pl) noexcept override;
  void Set_Blad0(const char16_t* Value) noexcept override;
  void Set_Blad1(const char16_t* Value) noexcept override;
  void Set_Blad2(const char16_t* Value) noexcept override;
  void Set_BladSys(const char16_t* Value) noexcept override;
  void Set_BylBlad(bool Value) noexcept override { FBylBlad = Value; }
  int32_t SetDataStream(const TShortString& symbol, const char* buf) noexcept override;
  void Set_Info0(const char16_t* Value) noexcept override;
  void SetKwota(uint16_t nrPola, long double Value) noexcept override;
  void SetKwotaEx(const char16_t* alias, uint16_t nrPola, long double Value) noexcept override;
  void Set_ModuleDestroyed(bool Value) noexcept override { FModuleDestroyed = Value; }
  void Set_NieDajBleduNiezgodnosci(bool Value) noexcept override;
  void Set_niePokazujBleduPola(bool Value) noexcept override;
  void Set_NrStronicy(uint16_t) noexcept override {}
  void Set_NumerPolaOstBledu(int32_t Value) noexcept override;
  void Set_OrgValue(bool Value) noexcept override { FRObject->OrgValue = Value; }
  void Set_RObject(IRObjectPolaFormul* Value) noexcept override;
  void SetTekst(uint16_t nrPola, const char16_t* Value) noexcept override;
  void Set_UseData0(bool Value) noexcept override { FUseData0 = Value; }
  void Set_WszystkieKwotyNZ(bool Value) noexcept override { FRObject->wszystkieKwotyNZ = Value; }
  void Set_WynikData(double Value) noexcept override;
  void Set_WynikKwota(long double Value) noexcept override;
  long double Get_WynikKwota() noexcept override;
  void Set_WynikKwotaNZ(long double Value) noexcept override;
  void Set_WynikNumer(int32_t Value) noexcept override;
  void Set_WynikProcent(long double Value) noexcept override;
  void Set_WynikProcentNZ(long double Value) noexcept override;
  void Set_WynikTak(const tTakNie& Value) noexcept override;
  void Set_WynikTekst(const char16_t* Value) noexcept override;
  void Set_WynikWzor(const char16_t* Value) noexcept override;
  void SprPESEL(IPolaFormul* APolaformul, uint16_t nrPolaPESEL, uint16_t nrPolaDataUr,
                const char16_t* kogo, bool testWypelnienia) noexcept override;
  long double Suma(const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  long double SumaEx(const char16_t* alias, const uint16_t* nrPol,
                     int32_t nrPolCount) noexcept override;
  BSTR SumaTx(const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  BSTR SumaTxEx(const char16_t* alias, const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  bool Tak(uint16_t nrPola, const uint8_t* wartosci, int32_t wartosciCount) noexcept override;
  bool TakEx(const char16_t* alias, uint16_t nrPola, const uint8_t* wartosci,
             int32_t wartosciCount) noexcept override;
  long double TekstNaKwote(const char16_t* tx, int32_t* code) noexcept override;
  void Writeln(int32_t pl, const char16_t* tx) noexcept override;
  void WypelnijTabPol(const uint16_t* zrodlo, int32_t zrodloCount, uint16_t* cel, int32_t celCount,
                      const tTakNie& wylaczone, uint16_t offset) noexcept override;
  void WylaczPolaSkreslen(const uint16_t* nrPol, int32_t nrPolCount, uint8_t ile,
                          tTakNie* wylaczone, uint16_t offset) noexcept override;
  int32_t IleWypelnionych(const uint16_t* nrPol, int32_t nrPolCount) noexcept override;
  bool SprMozliwosciSkr(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxSkr,
                        const char16_t* opis) noexcept override;
  bool SprWybory(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxWyb,
                 const char16_t* opis) noexcept override;
  long double Zaokraglij(long double ex) noexcept override;
  void ZmianaKolPoruszania() noexcept override;
  void ZmianaPodpol() noexcept override;
  void Koniec() noexcept override { FKoniecObliczen = true; }
  bool Obliczanie() noexcept override { return !FCzyTest && !FCzyTest0; }
  IPolaFormulEx* PolaFormulEx() noexcept override;
  long double GetKwotaMax(uint16_t nrPola) noexcept override;
  long double GetKwotaMin(uint16_t nrPola) noexcept override;
  void SetKwotaMax(uint16_t nrPola, long double Value) noexcept override;
  void SetKwotaMin(uint16_t nrPola, long double Value) noexcept override;
  BSTR KwotaSlownie(long double kwota, uint8_t dec, const char16_t* symbolWaluty,
                    const char16_t* symbolWalutyDec) noexcept override;
  int32_t ZalacznikiCount() noexcept override;
  IPolaFormulEx* GetZalacznik(int32_t index) noexcept override;
  IPolaFormul* GetPolaFormulEx(const char16_t* Alias) noexcept override;
  int32_t ParentsCount() noexcept override;
  IPolaFormulEx* GetParent(int32_t index) noexcept override;
  BSTR Symbol() noexcept override;
  BSTR Alias() noexcept override;
  int32_t FieldCount() noexcept override { return static_cast<int32_t>(FListaPol->size()); }
  IFormulField* GetField(int32_t index) noexcept override;
  IFormulField* GetFieldBySymbol(const char16_t* symbol) noexcept override;
  void ZmianaKolObliczen() noexcept override;
  int16_t KanalKomunikacji(const char16_t* id, const char16_t* Text,
                           BSTR* OutText) noexcept override;
  void AddObject(const char16_t* id, IInterface* obj) noexcept override;
  void AddObjectEx(const char16_t* alias, const char16_t* id, IInterface* obj) noexcept override;
  IInterface* GetObject(const char16_t* id) noexcept override;
  IInterface* GetObjectEx(const char16_t* alias, const char16_t* id) noexcept override;
  void RemoveObject(const char16_t* id) noexcept override;
  void RemoveObjectEx(const char16_t* alias, const char16_t* id) noexcept override;
  void ClearObjects() noexcept override;

  // IPolaFormulEx
  void* GetProc(const char16_t* ModuleName, const char16_t* ProcName) noexcept override;
  void Set_ProcDajParamF(void* Value) noexcept override { FProcDajParamF = Value; }
  void Set_ProcFormatowanie(void* Value) noexcept override { FProcFormatowanie = Value; }
  void Set_ProcInfo(void* Value) noexcept override { FProcInfo = Value; }
  void Set_ProcObliczenia(void* Value) noexcept override { FProcObliczenia = Value; }
  void* Get_ProcDajParamF() noexcept override;
  void* Get_ProcFormatowanie() noexcept override;
  void* Get_ProcInfo() noexcept override;
  void* Get_ProcObliczenia() noexcept override;
  bool GetNoSaveField(const char16_t* Symbol) noexcept override;
  void SetNoSaveField(const char16_t* Symbol, bool Value) noexcept override;
  void RefreshUserinterface() noexcept override;
  void CloseUserinterface() noexcept override;
  uintptr_t WindowHandleUserInterface() noexcept override;
  uintptr_t AppHandle() noexcept override;
  TSaveFormulsResult SaveFormuls(bool SaveAs, uintptr_t ParentWindowHandle) noexcept override;
  int32_t MessageBox(const char16_t* Text, const char16_t* Caption,
                     uint32_t uType) noexcept override;
  void OpenWWW(const char16_t* url) noexcept override;
  // Outside libraries this document's module took procedures from.
  const QStringList& LoadedModules() const { return FLoadedModules; }
  const std::vector<IntfPtr<IRDodanaCzcionka>>& DodaneCzcionki() const { return FDodaneCzcionki; }
  // Until the services are being destroyed.
  TSharedObjects& SharedObjects() { return *FObjects; }

  // IPolaFormulInt
  void ObliczajPolaJakoSender(uint16_t nrOdPola, uint16_t nrDoPola) noexcept override;
  void ClearObjectsInt() noexcept override { ClearObjects(); }

 protected:
  ~TPolaFormul_implement() override;

 private:
  // The field being computed, looked up (and made) by its number when only
  // the number is known; null when none.
  TFormul3Field* ComputedField();
  // The services of the document of an alias; this one for its own.
  TPolaFormul_implement* ByAlias(const QString& alias);
  // A field's value read for the module; `fallback` for a missing field.
  template <class Result, class Read>
  Result ReadField(uint16_t nrPola, Result fallback, Read read);
  // The operation on the services of the alias's document; `fallback` for
  // an unknown alias.
  template <class Result, class Operation>
  Result OnAlias(const char16_t* alias, Result fallback, Operation operation);
  QString TekstOf(uint16_t nrPola);
  QString LastErrorOf(bool (*matches)(TRodzajBledu)) const;
  BSTR LastErrorText(bool (*matches)(TRodzajBledu)) noexcept;
  void AddCommand(IntfPtr<IRozkaz> command);
  // The text of the document's (or the program's) data stream; empty when
  // there is none.
  QString DataStreamText(const QString& symbol);
  // The year's brackets from "PL_PITScale<year>", else every year of
  // "PL_PITScaleFrom1992".
  void LoadTaxScale(uint16_t rok);
  // The module's own moving queue, empty when it gives none.
  QString ModuleMovingQueueText();
  // Marks the document modified when a write changed the field.
  void NoteWrite(TFormul3Field& field);
  void LockError(TFormul3Field& field, const QString& format);
  // The checking-run frame of a result: equal → mismatch and lock errors go.
  void ResultMatches(TFormul3Field& field);
  void ResultDiffers(TFormul3Field& field, const QString& lockText, const QString& mismatchText);
  void AfterResult(TFormul3Field* field);
  void ZeroDisplayAfterAmount(TFormul3Field& field);
  bool WynikTekstDiffers(TFormul3Field& field, const QString& text);
  bool IsSender(TFormul3Field& field) const;
  template <class Compare, class Mismatch, class Write>
  void WriteResult(const QString& lockText, Compare equal, Mismatch mismatch, Write write);

  TFormul3Fields* FFormul3Fields = nullptr;
  IntfPtr<TRObjectPolaFormul_Implement> FRObject;
  TDataStamp FListStamp = 0;
  // Made in the constructor, where the fields are complete.
  TStamped<std::vector<TRListaPol>> FListaPol;
  std::multimap<QString, TFormul3Field*> FListaPol_sorted;
  std::multimap<QString, TFormul3Field*> FListaPolUserSymbol_sorted;
  // Numeric indexes beside the registry, in registration order: the fields
  // whose symbol is the plain number, and every field of a number.
  std::unordered_map<uint16_t, std::vector<TFormul3Field*>> FBySymbolNumber;
  std::unordered_map<uint16_t, std::vector<TFormul3Field*>> FByNumber;
  uint64_t FLayoutGeneration = 0;
  // The moving queue last taken and what it was taken from.
  struct TMovingQueueSource {
    bool taken = false;
    QString moduleQueue;
    uint64_t layout = 0;
    std::vector<uint16_t> numbers;
  } FMovingQueueSource;
  std::vector<TRListaBledow> FErrors;
  std::vector<IntfPtr<IPelvor_DataStream>> FDataStreams;
  std::vector<uint16_t> FKolejkaObliczen;
  std::vector<uint16_t> FKolejkaPoruszania;
  std::vector<IntfPtr<IRozkaz>> FListaRozkazow;
  bool FIsModified = false;
  bool trwaCzyJestAlias = false;
  void* FProcDajParamF = nullptr;
  void* FProcFormatowanie = nullptr;
  void* FProcInfo = nullptr;
  void* FProcObliczenia = nullptr;
  TPolaFormulA_view FAnsi{*this};
  TModuleTextFiles FFiles;
  std::unique_ptr<TSharedObjects> FObjects = std::make_unique<TSharedObjects>();
  std::vector<IntfPtr<IRDodanaCzcionka>> FDodaneCzcionki;
  QStringList FLoadedModules;
  // Made at the first request that finds a scale text or the rates.
  IntfPtr<TFormul3TaxScale> FTaxScale;
  std::unique_ptr<TZusRates> FZusList;
};

}  // namespace blankor::calc
