// The calculation services a form module calls back into while it computes
// one document: IPolaFormul (wide texts) with its extensions IPolaFormulEx
// and IPolaFormulInt, and the single-byte twin IPolaFormulA, which has the
// first 119 operations of IPolaFormul in the same order. The program
// implements them; conventions in form_module.h.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/module_types.h>
#include <blankor/robject.h>
#include <blankor/wide_string.h>

namespace blankor {

// Declares the function tables through which a form module and the program meet, so the order and
// signatures of the members are a binary contract rather than a matter of style. IPolaFormulEx and
// IPolaFormulInt grow out of IPolaFormul by single inheritance, each appending its slots after
// those of its base. IPolaFormulA stands apart with the same operations on single-byte texts and
// leads back to the wide side through PolaFormulEx. A caller reads fields by number, by alias and
// number, or as IFormulField objects, and hands computed values back through the setters. The
// bodies live in the implementing classes; the only data here are the interface identifiers.
class IPolaFormulEx;

// A field as the module sees it; texts as in IPolaFormul. It has no identity
// of its own to ask for.
class IFormulField : public IInterface {
 public:
  static constexpr TGUID IID{};

  // Every operation here is noexcept, so an implementation has to catch its own failures: an
  // exception that left one would end the process through std::terminate instead of reaching the
  // module. An override must repeat noexcept, or it does not compile.
  virtual BSTR Caption() noexcept = 0;
  virtual void Clear() noexcept = 0;
  virtual int32_t ErrorCount() noexcept = 0;
  // The field has four text views, each with a setter further down: AsString, InputText,
  // OutputText and ValueAsText. Their getters share one signature, so swapping two of them in this
  // list still compiles and silently gives a module built earlier the wrong text.
  virtual BSTR GetAsString() noexcept = 0;
  // These are plain C++ bool values, unlike the 16-bit WordBool of the print manager and the HTML
  // viewer. The two must not be exchanged in a signature, because the callee would then read or
  // write a value of another width.
  virtual bool GetCalcLock() noexcept = 0;
  virtual BSTR GetHelpURL() noexcept = 0;
  virtual BSTR GetInputText() noexcept = 0;
  virtual BSTR GetOutputText() noexcept = 0;
  virtual bool GetIsEmpty() noexcept = 0;
  virtual BSTR GetNotes() noexcept = 0;
  virtual bool HelpExists() noexcept = 0;
  virtual bool IsAdder() noexcept = 0;
  virtual bool IsResultingField() noexcept = 0;
  virtual bool ListOfTextsToChooseExists(const char16_t* parameters) noexcept = 0;
  virtual int32_t OrderIndex() noexcept = 0;
  virtual void SetAsString(const char16_t* Value) noexcept = 0;
  virtual void SetCalcLock(bool Value) noexcept = 0;
  virtual void SetHelpURL(const char16_t* Value) noexcept = 0;
  virtual void SetInputText(const char16_t* Value) noexcept = 0;
  virtual void SetOutputText(const char16_t* Value) noexcept = 0;
  virtual void SetIsEmpty(bool Value) noexcept = 0;
  virtual void SetNotes(const char16_t* Value) noexcept = 0;
  // The window handle is an integer as wide as a pointer, so it passes unharmed in 32-bit and
  // 64-bit builds alike; a 32-bit type here would cut it on the latter. SpecFunctionExists answers
  // beforehand whether there is something to execute.
  virtual bool SpecFunctionExecute(uintptr_t ParentWindowHandle) noexcept = 0;
  virtual bool SpecFunctionExists() noexcept = 0;
  virtual int32_t SubFieldCount() noexcept = 0;
  virtual BSTR Symbol() noexcept = 0;
  virtual BSTR SymbolAbsolute() noexcept = 0;
  virtual bool DoTabStop() noexcept = 0;
  virtual bool DoNoEdit() noexcept = 0;
  virtual bool Visible() noexcept = 0;
  virtual BSTR UserSymbol() noexcept = 0;
  virtual BSTR GetValueAsText() noexcept = 0;
  virtual void SetValueAsText(const char16_t* Value) noexcept = 0;
  virtual bool GetModified() noexcept = 0;
  virtual void SetModified(bool Value) noexcept = 0;

 protected:
  // Protected and without virtual, so that code holding only an interface pointer cannot delete
  // the object; its life is governed by the reference counting of IInterface. The other interfaces
  // here follow the same pattern.
  ~IFormulField() = default;
};

class IPolaFormul : public IInterface {
 public:
  // Built at compile time from the text and used to ask an object for this interface. Each derived
  // interface declares an IID of its own that hides this one, so the class named before the ::
  // decides which identifier is meant. Changing the digits cuts off the modules that ask for the
  // old value.
  static constexpr TGUID IID = MakeGUID("{6B967093-C223-451F-9C7B-CA51F29E0F97}");

  // The first own slot, following the three entries of IInterface. Counting from 0, Version is
  // therefore entry 3 and AssignFile entry 4, which lies 32 bytes into the table where pointers
  // take 8 bytes. Inserting, removing or moving a member shifts all later entries, including those
  // of the derived interfaces, and modules already built would then call the wrong operation.
  virtual int32_t Version() noexcept = 0;
  // pl is passed by pointer here and by value in CloseFile, Eof, ReadLn, Reset, Rewrite and
  // Writeln, so this call supplies the number the others work with and has to come first. The
  // names are those of Pascal's file routines, where Reset opens an existing file and Rewrite
  // creates one, both after AssignFile and before the first read or write.
  virtual void AssignFile(int32_t* pl, const char16_t* FileName) noexcept = 0;
  virtual void CloseFile(int32_t pl) noexcept = 0;
  // The size and format of long double depend on the compiler: 8 bytes with Microsoft's, usually
  // the 80-bit x87 format with GCC on x86. Both sides of the table must be built with the same
  // choice, or the arguments and results that use it are misread.
  virtual long double CompExt(long double e1, long double e2) noexcept = 0;
  virtual bool CzyJestAlias(const char16_t* Alias) noexcept = 0;
  virtual bool CzyWlasnyAlias(const char16_t* AAlias) noexcept = 0;
  virtual int32_t DajStanFormul() noexcept = 0;
  virtual void DodajCzcionke(const char16_t* nPl) noexcept = 0;
  virtual bool Eof(int32_t pl) noexcept = 0;
  virtual void Free() noexcept = 0;
  virtual BSTR Get_Blad0() noexcept = 0;
  virtual BSTR Get_Blad1() noexcept = 0;
  virtual BSTR Get_Blad2() noexcept = 0;
  virtual BSTR Get_BladSys() noexcept = 0;
  virtual bool Get_BylBlad() noexcept = 0;
  virtual bool Get_BylZapisWyniku() noexcept = 0;
  virtual bool Get_CzyTest() noexcept = 0;
  virtual bool Get_CzyTest0() noexcept = 0;
  // Field numbers are 16-bit throughout this interface, so the highest is 65535. A larger integer
  // is narrowed on the way in without an error: 70000 arrives as 4464, which may be another field.
  virtual double GetData(uint16_t nrPola) noexcept = 0;
  // The Ex form puts an alias before the field number and otherwise matches the plain operation.
  // It has a name of its own instead of being an overload, which matters for the table, since some
  // compilers do not lay out overloads in the order of their declaration.
  virtual double GetDataEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual int32_t GetData_SkladnikEx(const char16_t* alias, uint16_t nrPola,
                                     int32_t skladnik) noexcept = 0;
  // The symbol is a single-byte ShortString even in this wide interface, and the data are bytes,
  // so the signature is identical in IPolaFormulA. maxLen tells the callee how much room buf
  // offers. SetDataStream takes no length at all, so there the end must be recognisable from the
  // data themselves.
  virtual int32_t GetDataStream(const TShortString& symbol, char* buf, int32_t maxLen) noexcept = 0;
  virtual int32_t GetData_Skladnik(uint16_t nrPola, int32_t skladnik) noexcept = 0;
  virtual uint16_t GetData_dzien(uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_dzienEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_mies(uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_miesEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_Rok(uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_RokEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual BSTR Get_Info0() noexcept = 0;
  virtual bool GetIsModified() noexcept = 0;
  virtual long double GetKwota(uint16_t nrPola) noexcept = 0;
  virtual long double GetKwotaEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  // Paired with Set_ModuleDestroyed despite the missing underscore. The spelling of getters varies
  // between Get and Get_, so search for both before concluding that a value lacks a getter or a
  // setter.
  virtual bool GetModuleDestroyed() noexcept = 0;
  virtual bool Get_NieDajBleduNiezgodnosci() noexcept = 0;
  virtual bool Get_niePokazujBleduPola() noexcept = 0;
  virtual uint8_t Get_NrBladSys() noexcept = 0;
  virtual uint16_t Get_NrStronicy() noexcept = 0;
  virtual uint16_t Get_NrStronicyEdytowanej() noexcept = 0;
  virtual int32_t GetNumer(uint16_t nrPola) noexcept = 0;
  virtual int32_t GetNumerEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual int32_t Get_NumerPolaOstBledu() noexcept = 0;
  virtual bool Get_OrgValue() noexcept = 0;
  virtual long double GetProcent(uint16_t nrPola) noexcept = 0;
  virtual long double GetProcentEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual bool GetPuste(uint16_t nrPola) noexcept = 0;
  virtual uint8_t Get_resultOblPodDoch() noexcept = 0;
  virtual IRObjectPolaFormul* Get_RObject() noexcept = 0;
  virtual bool Get_sprawdzanieBledow() noexcept = 0;
  virtual BSTR GetTekst(uint16_t nrPola) noexcept = 0;
  // The buffer belongs to the caller, so there is no BSTR to free, in contrast to GetTekst, which
  // returns one.
  virtual char16_t* GetTekstBuf(uint16_t nrPola, char16_t* buf, int32_t maxLen) noexcept = 0;
  virtual BSTR GetTekstEx(const char16_t* alias, uint16_t nrPola) noexcept = 0;
  virtual bool Get_UseData0() noexcept = 0;
  virtual bool Get_WszystkieKwotyNZ() noexcept = 0;
  virtual int32_t IoResult() noexcept = 0;
  virtual BSTR KwotaNaTekst(long double AKwota) noexcept = 0;
  virtual BSTR NrPolaTx(uint16_t nrPola) noexcept = 0;
  virtual bool JestPole(uint16_t nrPola) noexcept = 0;
  virtual void ObliczajPola(uint16_t nrOdPola, uint16_t nrDoPola) noexcept = 0;
  virtual long double OblPodDoch(long double kwota, uint16_t rok) noexcept = 0;
  virtual long double OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                                    TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                                    uint16_t LpPrac) noexcept = 0;
  virtual void ReadLn(int32_t pl, BSTR* tx) noexcept = 0;
  virtual void Reset(int32_t pl) noexcept = 0;
  virtual void Rewrite(int32_t pl) noexcept = 0;
  virtual void Set_Blad0(const char16_t* Value) noexcept = 0;
  virtual void Set_Blad1(const char16_t* Value) noexcept = 0;
  virtual void Set_Blad2(const char16_t* Value) noexcept = 0;
  virtual void Set_BladSys(const char16_t* Value) noexcept = 0;
  virtual void Set_BylBlad(bool Value) noexcept = 0;
  virtual int32_t SetDataStream(const TShortString& symbol, const char* buf) noexcept = 0;
  virtual void Set_Info0(const char16_t* Value) noexcept = 0;
  virtual void SetIsModified(bool Value) noexcept = 0;
  virtual void SetKwota(uint16_t nrPola, long double Value) noexcept = 0;
  virtual void SetKwotaEx(const char16_t* alias, uint16_t nrPola, long double Value) noexcept = 0;
  virtual void Set_ModuleDestroyed(bool Value) noexcept = 0;
  virtual void Set_NieDajBleduNiezgodnosci(bool Value) noexcept = 0;
  virtual void Set_niePokazujBleduPola(bool Value) noexcept = 0;
  virtual void Set_NrStronicy(uint16_t Value) noexcept = 0;
  virtual void Set_NumerPolaOstBledu(int32_t Value) noexcept = 0;
  virtual void Set_OrgValue(bool Value) noexcept = 0;
  virtual void Set_RObject(IRObjectPolaFormul* Value) noexcept = 0;
  virtual void SetTekst(uint16_t nrPola, const char16_t* Value) noexcept = 0;
  virtual void Set_UseData0(bool Value) noexcept = 0;
  virtual void Set_WszystkieKwotyNZ(bool Value) noexcept = 0;
  virtual void Set_WynikData(double Value) noexcept = 0;
  // Among the Set_Wynik operations this is the one whose value can be read back, and its getter
  // stands directly after it, between the plain and the NZ setter. Keep that odd place:
  // IPolaFormulA has the getter in the same position.
  virtual void Set_WynikKwota(long double Value) noexcept = 0;
  virtual long double Get_WynikKwota() noexcept = 0;
  virtual void Set_WynikKwotaNZ(long double Value) noexcept = 0;
  virtual void Set_WynikNumer(int32_t Value) noexcept = 0;
  virtual void Set_WynikProcent(long double Value) noexcept = 0;
  virtual void Set_WynikProcentNZ(long double Value) noexcept = 0;
  virtual void Set_WynikTak(const tTakNie& Value) noexcept = 0;
  virtual void Set_WynikTekst(const char16_t* Value) noexcept = 0;
  virtual void Set_WynikWzor(const char16_t* Value) noexcept = 0;
  // The first argument is a formula object in its own right, apart from the one the method is
  // called on, and the two field numbers come with it. IPolaFormulA takes its own kind here; a
  // pointer of one kind cast to the other would lead to operations that expect texts in another
  // form.
  virtual void SprPESEL(IPolaFormul* APolaformul, uint16_t nrPolaPESEL, uint16_t nrPolaDataUr,
                        const char16_t* kogo, bool testWypelnienia) noexcept = 0;
  // A list travels as a pointer to its first element and the number of elements. Pascal's own open
  // arrays pass the highest index instead, so a port must add one: the fields 10, 11 and 12 go
  // with the count 3, not 2.
  virtual long double Suma(const uint16_t* nrPol, int32_t nrPolCount) noexcept = 0;
  virtual long double SumaEx(const char16_t* alias, const uint16_t* nrPol,
                             int32_t nrPolCount) noexcept = 0;
  virtual BSTR SumaTx(const uint16_t* nrPol, int32_t nrPolCount) noexcept = 0;
  virtual BSTR SumaTxEx(const char16_t* alias, const uint16_t* nrPol,
                        int32_t nrPolCount) noexcept = 0;
  virtual bool Tak(uint16_t nrPola, const uint8_t* wartosci, int32_t wartosciCount) noexcept = 0;
  virtual bool TakEx(const char16_t* alias, uint16_t nrPola, const uint8_t* wartosci,
                     int32_t wartosciCount) noexcept = 0;
  virtual long double TekstNaKwote(const char16_t* tx, int32_t* code) noexcept = 0;
  virtual void Writeln(int32_t pl, const char16_t* tx) noexcept = 0;
  // The source and the target list each have a count of their own, and the target count is the
  // bound for writing to cel. wylaczone is read-only here but passed by pointer for writing in
  // WylaczPolaSkreslen, so a set can be prepared by that call and then used by this one. Both also
  // take an offset.
  virtual void WypelnijTabPol(const uint16_t* zrodlo, int32_t zrodloCount, uint16_t* cel,
                              int32_t celCount, const tTakNie& wylaczone,
                              uint16_t offset) noexcept = 0;
  virtual void WylaczPolaSkreslen(const uint16_t* nrPol, int32_t nrPolCount, uint8_t ile,
                                  tTakNie* wylaczone, uint16_t offset) noexcept = 0;
  virtual int32_t IleWypelnionych(const uint16_t* nrPol, int32_t nrPolCount) noexcept = 0;
  virtual bool SprMozliwosciSkr(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxSkr,
                                const char16_t* opis) noexcept = 0;
  virtual bool SprWybory(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxWyb,
                         const char16_t* opis) noexcept = 0;
  virtual long double Zaokraglij(long double ex) noexcept = 0;
  virtual void ZmianaKolPoruszania() noexcept = 0;
  virtual void ZmianaPodpol() noexcept = 0;
  virtual void Koniec() noexcept = 0;
  virtual bool Obliczanie() noexcept = 0;
  // Gives the extended interface without a query by identifier. The return type is declared only
  // by name at the top of the file, because IPolaFormulEx derives from this class and cannot be
  // complete yet.
  virtual IPolaFormulEx* PolaFormulEx() noexcept = 0;
  virtual long double GetKwotaMax(uint16_t nrPola) noexcept = 0;
  virtual long double GetKwotaMin(uint16_t nrPola) noexcept = 0;
  virtual void SetKwotaMax(uint16_t nrPola, long double Value) noexcept = 0;
  virtual void SetKwotaMin(uint16_t nrPola, long double Value) noexcept = 0;
  virtual BSTR KwotaSlownie(long double kwota, uint8_t dec, const char16_t* symbolWaluty,
                            const char16_t* symbolWalutyDec) noexcept = 0;
  // From here to the end of the class the operations have no counterpart in IPolaFormulA; the
  // common run ends with KwotaSlownie. A holder of the single-byte interface reaches them through
  // its PolaFormulEx.
  virtual int32_t ZalacznikiCount() noexcept = 0;
  virtual IPolaFormulEx* GetZalacznik(int32_t index) noexcept = 0;
  // Returns the plain interface in spite of its name, and looks it up by alias. GetZalacznik and
  // GetParent, which go by index, return the extended one, as does PolaFormulEx without an
  // argument.
  virtual IPolaFormul* GetPolaFormulEx(const char16_t* Alias) noexcept = 0;
  virtual int32_t ParentsCount() noexcept = 0;
  virtual IPolaFormulEx* GetParent(int32_t index) noexcept = 0;
  virtual BSTR Symbol() noexcept = 0;
  virtual BSTR Alias() noexcept = 0;
  virtual int32_t FieldCount() noexcept = 0;
  virtual IFormulField* GetField(int32_t index) noexcept = 0;
  virtual IFormulField* GetFieldBySymbol(const char16_t* symbol) noexcept = 0;
  virtual void ZmianaKolObliczen() noexcept = 0;
  virtual int16_t KanalKomunikacji(const char16_t* id, const char16_t* Text,
                                   BSTR* OutText) noexcept = 0;
  // Objects are filed under a text id, and GetObject hands them back as bare IInterface pointers,
  // so the reader has to ask for the interface it needs. Add, get and remove each have an Ex form
  // with an alias; ClearObjects has none.
  virtual void AddObject(const char16_t* id, IInterface* obj) noexcept = 0;
  virtual void AddObjectEx(const char16_t* alias, const char16_t* id, IInterface* obj) noexcept = 0;
  virtual IInterface* GetObject(const char16_t* id) noexcept = 0;
  virtual IInterface* GetObjectEx(const char16_t* alias, const char16_t* id) noexcept = 0;
  virtual void RemoveObject(const char16_t* id) noexcept = 0;
  virtual void RemoveObjectEx(const char16_t* alias, const char16_t* id) noexcept = 0;
  virtual void ClearObjects() noexcept = 0;

 protected:
  ~IPolaFormul() = default;
};

// Its slots start right after the last one of IPolaFormul, so an addition to the base would move
// all of them. With single inheritance, a pointer to this interface also serves wherever an
// IPolaFormul is expected.
class IPolaFormulEx : public IPolaFormul {
 public:
  static constexpr TGUID IID = MakeGUID("{667B0D73-938E-4AC6-88BB-9669EE01F5E0}");

  // The procedure comes back as an untyped address, and the Set_Proc and Get_Proc operations below
  // pass addresses the same way. The compiler cannot check them, so both sides must agree on
  // parameters and calling convention, and an address is usable only while the library it lies in
  // stays loaded.
  virtual void* GetProc(const char16_t* ModuleName, const char16_t* ProcName) noexcept = 0;
  virtual void Set_ProcDajParamF(void* Value) noexcept = 0;
  virtual void Set_ProcFormatowanie(void* Value) noexcept = 0;
  virtual void Set_ProcInfo(void* Value) noexcept = 0;
  virtual void Set_ProcObliczenia(void* Value) noexcept = 0;
  virtual void* Get_ProcDajParamF() noexcept = 0;
  virtual void* Get_ProcFormatowanie() noexcept = 0;
  virtual void* Get_ProcInfo() noexcept = 0;
  virtual void* Get_ProcObliczenia() noexcept = 0;
  virtual bool GetNoSaveField(const char16_t* Symbol) noexcept = 0;
  virtual void SetNoSaveField(const char16_t* Symbol, bool Value) noexcept = 0;
  virtual void RefreshUserinterface() noexcept = 0;
  virtual void CloseUserinterface() noexcept = 0;
  virtual uintptr_t WindowHandleUserInterface() noexcept = 0;
  virtual uintptr_t AppHandle() noexcept = 0;
  virtual TSaveFormulsResult SaveFormuls(bool SaveAs, uintptr_t ParentWindowHandle) noexcept = 0;
  // windows.h defines MessageBox as a macro for MessageBoxA or MessageBoxW, and GetObject of the
  // base likewise. The slot is unaffected, but the member's name changes, so a source that
  // includes windows.h after this header will not find the name declared here.
  virtual int32_t MessageBox(const char16_t* Text, const char16_t* Caption,
                             uint32_t uType) noexcept = 0;
  virtual void OpenWWW(const char16_t* url) noexcept = 0;

 protected:
  ~IPolaFormulEx() = default;
};

// The last link of the chain: a pointer to it serves as IPolaFormulEx and as IPolaFormul too, with
// the same table entries for the inherited operations.
class IPolaFormulInt : public IPolaFormulEx {
 public:
  static constexpr TGUID IID = MakeGUID("{4F2A51BE-9F99-4A98-BBAD-3333D113D436}");

  virtual void ObliczajPolaJakoSender(uint16_t nrOdPola, uint16_t nrDoPola) noexcept = 0;
  // The table's second ClearObjects: under its own name, since a second
  // declaration of the same name would override the first, not add a slot.
  virtual void ClearObjectsInt() noexcept = 0;

 protected:
  ~IPolaFormulInt() = default;
};

// Texts in Windows-1250: ShortString arguments and results, `const char*`
// for the wide form's `const char16_t*`. SprMozliwosciSkr and SprWybory take
// the same UTF-16 description as the wide form.
class IPolaFormulA : public IInterface {
 public:
  // This interface derives from IInterface directly, so no C++ conversion leads from IPolaFormul
  // to it or back, and an object has to be asked for it by this identifier. A change to the common
  // run of operations must be made in both classes at the same place.
  static constexpr TGUID IID = MakeGUID("{6FDA1BD9-3AD1-420B-8DED-3A0DEC6808C0}");

  virtual int32_t Version() noexcept = 0;
  virtual void AssignFile(int32_t* pl, const TShortString& FileName) noexcept = 0;
  virtual void CloseFile(int32_t pl) noexcept = 0;
  virtual long double CompExt(long double e1, long double e2) noexcept = 0;
  // The alias is a ShortString here but a `const char*` in the next operation and in the Get and
  // Set operations ending in Ex. The forms are not interchangeable: a ShortString begins with its
  // length byte, which would be read as the first character.
  virtual bool CzyJestAlias(const TShortString& Alias) noexcept = 0;
  virtual bool CzyWlasnyAlias(const char* AAlias) noexcept = 0;
  virtual int32_t DajStanFormul() noexcept = 0;
  virtual void DodajCzcionke(const TShortString& nPl) noexcept = 0;
  virtual bool Eof(int32_t pl) noexcept = 0;
  virtual void Free() noexcept = 0;
  // A ShortString holds its length in one byte, so a text result has at most 255 characters, and
  // characters outside Windows-1250 cannot be carried. The result is a value, not a BSTR, so there
  // is nothing to free.
  virtual TShortString Get_Blad0() noexcept = 0;
  virtual TShortString Get_Blad1() noexcept = 0;
  virtual TShortString Get_Blad2() noexcept = 0;
  virtual TShortString Get_BladSys() noexcept = 0;
  virtual bool Get_BylBlad() noexcept = 0;
  virtual bool Get_BylZapisWyniku() noexcept = 0;
  virtual bool Get_CzyTest() noexcept = 0;
  virtual bool Get_CzyTest0() noexcept = 0;
  virtual double GetData(uint16_t nrPola) noexcept = 0;
  virtual double GetDataEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual int32_t GetData_SkladnikEx(const char* alias, uint16_t nrPola,
                                     int32_t skladnik) noexcept = 0;
  virtual int32_t GetDataStream(const TShortString& symbol, char* buf, int32_t maxLen) noexcept = 0;
  virtual int32_t GetData_Skladnik(uint16_t nrPola, int32_t skladnik) noexcept = 0;
  virtual uint16_t GetData_dzien(uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_dzienEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_mies(uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_miesEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_Rok(uint16_t nrPola) noexcept = 0;
  virtual uint16_t GetData_RokEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual TShortString Get_Info0() noexcept = 0;
  virtual bool GetIsModified() noexcept = 0;
  virtual long double GetKwota(uint16_t nrPola) noexcept = 0;
  virtual long double GetKwotaEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual bool GetModuleDestroyed() noexcept = 0;
  virtual bool Get_NieDajBleduNiezgodnosci() noexcept = 0;
  virtual bool Get_niePokazujBleduPola() noexcept = 0;
  virtual uint8_t Get_NrBladSys() noexcept = 0;
  virtual uint16_t Get_NrStronicy() noexcept = 0;
  virtual uint16_t Get_NrStronicyEdytowanej() noexcept = 0;
  virtual int32_t GetNumer(uint16_t nrPola) noexcept = 0;
  virtual int32_t GetNumerEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual int32_t Get_NumerPolaOstBledu() noexcept = 0;
  virtual bool Get_OrgValue() noexcept = 0;
  virtual long double GetProcent(uint16_t nrPola) noexcept = 0;
  virtual long double GetProcentEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual bool GetPuste(uint16_t nrPola) noexcept = 0;
  virtual uint8_t Get_resultOblPodDoch() noexcept = 0;
  virtual IRObjectPolaFormulA* Get_RObject() noexcept = 0;
  virtual bool Get_sprawdzanieBledow() noexcept = 0;
  virtual TShortString GetTekst(uint16_t nrPola) noexcept = 0;
  // Not bound to the 255 characters of a ShortString as GetTekst is; the room given by maxLen sets
  // the limit.
  virtual char* GetTekstBuf(uint16_t nrPola, char* buf, int32_t maxLen) noexcept = 0;
  virtual TShortString GetTekstEx(const char* alias, uint16_t nrPola) noexcept = 0;
  virtual bool Get_UseData0() noexcept = 0;
  virtual bool Get_WszystkieKwotyNZ() noexcept = 0;
  virtual int32_t IoResult() noexcept = 0;
  virtual TShortString KwotaNaTekst(long double AKwota) noexcept = 0;
  virtual TShortString NrPolaTx(uint16_t nrPola) noexcept = 0;
  virtual bool JestPole(uint16_t nrPola) noexcept = 0;
  virtual void ObliczajPola(uint16_t nrOdPola, uint16_t nrDoPola) noexcept = 0;
  virtual long double OblPodDoch(long double kwota, uint16_t rok) noexcept = 0;
  virtual long double OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                                    TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                                    uint16_t LpPrac) noexcept = 0;
  // The target has a fixed size, so a line of more than 255 characters cannot arrive whole,
  // whereas the wide form allots a BSTR to fit.
  virtual void ReadLn(int32_t pl, TShortString* tx) noexcept = 0;
  virtual void Reset(int32_t pl) noexcept = 0;
  virtual void Rewrite(int32_t pl) noexcept = 0;
  virtual void Set_Blad0(const TShortString& Value) noexcept = 0;
  virtual void Set_Blad1(const TShortString& Value) noexcept = 0;
  virtual void Set_Blad2(const TShortString& Value) noexcept = 0;
  virtual void Set_BladSys(const TShortString& Value) noexcept = 0;
  virtual void Set_BylBlad(bool Value) noexcept = 0;
  virtual int32_t SetDataStream(const TShortString& symbol, const char* buf) noexcept = 0;
  virtual void Set_Info0(const TShortString& Value) noexcept = 0;
  virtual void SetIsModified(bool Value) noexcept = 0;
  virtual void SetKwota(uint16_t nrPola, long double Value) noexcept = 0;
  virtual void SetKwotaEx(const char* alias, uint16_t nrPola, long double Value) noexcept = 0;
  virtual void Set_ModuleDestroyed(bool Value) noexcept = 0;
  virtual void Set_NieDajBleduNiezgodnosci(bool Value) noexcept = 0;
  virtual void Set_niePokazujBleduPola(bool Value) noexcept = 0;
  virtual void Set_NrStronicy(uint16_t Value) noexcept = 0;
  virtual void Set_NumerPolaOstBledu(int32_t Value) noexcept = 0;
  virtual void Set_OrgValue(bool Value) noexcept = 0;
  virtual void Set_RObject(IRObjectPolaFormulA* Value) noexcept = 0;
  virtual void SetTekst(uint16_t nrPola, const TShortString& Value) noexcept = 0;
  virtual void Set_UseData0(bool Value) noexcept = 0;
  virtual void Set_WszystkieKwotyNZ(bool Value) noexcept = 0;
  virtual void Set_WynikData(double Value) noexcept = 0;
  virtual void Set_WynikKwota(long double Value) noexcept = 0;
  virtual long double Get_WynikKwota() noexcept = 0;
  virtual void Set_WynikKwotaNZ(long double Value) noexcept = 0;
  virtual void Set_WynikNumer(int32_t Value) noexcept = 0;
  virtual void Set_WynikProcent(long double Value) noexcept = 0;
  virtual void Set_WynikProcentNZ(long double Value) noexcept = 0;
  virtual void Set_WynikTak(const tTakNie& Value) noexcept = 0;
  virtual void Set_WynikTekst(const TShortString& Value) noexcept = 0;
  virtual void Set_WynikWzor(const TShortString& Value) noexcept = 0;
  virtual void SprPESEL(IPolaFormulA* APolaformul, uint16_t nrPolaPESEL, uint16_t nrPolaDataUr,
                        const TShortString& kogo, bool testWypelnienia) noexcept = 0;
  virtual long double Suma(const uint16_t* nrPol, int32_t nrPolCount) noexcept = 0;
  // SumaEx, SumaTxEx and TakEx take the alias as a ShortString, unlike GetKwotaEx and the other
  // field getters with an alias.
  virtual long double SumaEx(const TShortString& alias, const uint16_t* nrPol,
                             int32_t nrPolCount) noexcept = 0;
  virtual TShortString SumaTx(const uint16_t* nrPol, int32_t nrPolCount) noexcept = 0;
  virtual TShortString SumaTxEx(const TShortString& alias, const uint16_t* nrPol,
                                int32_t nrPolCount) noexcept = 0;
  virtual bool Tak(uint16_t nrPola, const uint8_t* wartosci, int32_t wartosciCount) noexcept = 0;
  virtual bool TakEx(const TShortString& alias, uint16_t nrPola, const uint8_t* wartosci,
                     int32_t wartosciCount) noexcept = 0;
  virtual long double TekstNaKwote(const TShortString& tx, int32_t* code) noexcept = 0;
  virtual void Writeln(int32_t pl, const TShortString& tx) noexcept = 0;
  virtual void WypelnijTabPol(const uint16_t* zrodlo, int32_t zrodloCount, uint16_t* cel,
                              int32_t celCount, const tTakNie& wylaczone,
                              uint16_t offset) noexcept = 0;
  virtual void WylaczPolaSkreslen(const uint16_t* nrPol, int32_t nrPolCount, uint8_t ile,
                                  tTakNie* wylaczone, uint16_t offset) noexcept = 0;
  virtual int32_t IleWypelnionych(const uint16_t* nrPol, int32_t nrPolCount) noexcept = 0;
  virtual bool SprMozliwosciSkr(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxSkr,
                                const char16_t* opis) noexcept = 0;
  virtual bool SprWybory(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxWyb,
                         const char16_t* opis) noexcept = 0;
  virtual long double Zaokraglij(long double ex) noexcept = 0;
  virtual void ZmianaKolPoruszania() noexcept = 0;
  virtual void ZmianaPodpol() noexcept = 0;
  virtual void Koniec() noexcept = 0;
  virtual bool Obliczanie() noexcept = 0;
  // Returns the wide interface, not a single-byte one, so texts passed on from here are UTF-16
  // again.
  virtual IPolaFormulEx* PolaFormulEx() noexcept = 0;
  virtual long double GetKwotaMax(uint16_t nrPola) noexcept = 0;
  virtual long double GetKwotaMin(uint16_t nrPola) noexcept = 0;
  virtual void SetKwotaMax(uint16_t nrPola, long double Value) noexcept = 0;
  virtual void SetKwotaMin(uint16_t nrPola, long double Value) noexcept = 0;
  // The last of the operations shared with IPolaFormul, and the end of this table. The two
  // currency symbols are ShortStrings, while the wide form takes UTF-16 pointers.
  virtual TShortString KwotaSlownie(long double kwota, uint8_t dec,
                                    const TShortString& symbolWaluty,
                                    const TShortString& symbolWalutyDec) noexcept = 0;

 protected:
  ~IPolaFormulA() = default;
};

}  // namespace blankor
