/*
 * Answers calls on the single-byte interface by handing them to the wide services object behind
 * FWide. Calls with nothing to convert go straight through. For text, an incoming short string or
 * char pointer becomes a QString local, W gives the form the wide call takes, and a returned BSTR
 * goes back through ToShort. These steps run inside ForModule, because the methods are noexcept
 * and an exception getting out would end the program. The view keeps no values of its own, so both
 * interfaces act on the same state. SprPESEL differs: it works on the interface it is given, not
 * on FWide.
 */
#include "calc/doc/pola_formul_ansi_view.h"

#include <algorithm>
#include <cstring>

#include "calc/doc/pola_formul_implement.h"
#include "calc/doc/services_support.h"
#include "calc/services/pesel.h"
#include "platform/codepage.h"

namespace blankor::calc {

// Both interfaces answer from the same place, so a module gets the same result for an iid
// whichever one it holds. COM requires this: one object must not show two identities.
HRESULT TPolaFormulA_view::QueryInterface(const TGUID& iid, void** obj) noexcept {
  return FWide.QueryInterface(iid, obj);
}

// With a counter of its own, a module could hold this interface while the wide object behind it
// was already gone. Counting on FWide ties the two lifetimes together.
int32_t TPolaFormulA_view::_AddRef() noexcept {
  return FWide._AddRef();
}

// The view does not delete itself here. Once the last reference is dropped, neither this pointer
// nor a wide one may be used, since they stand on the same count.
int32_t TPolaFormulA_view::_Release() noexcept {
  return FWide._Release();
}

// Copies the field's text with maxLen as the limit, not the 255 characters of a short string. The
// terminator comes on top of maxLen, so buf must have room for maxLen + 1 bytes: with maxLen 10
// and a text of 14 characters, bytes 0 to 9 are filled and buf[10] becomes zero.
char* TPolaFormulA_view::GetTekstBuf(uint16_t nrPola, char* buf, int32_t maxLen) noexcept {
  // Leaves before the wide call, so with no buffer the text is not even fetched.
  if (buf == nullptr)
    return nullptr;
  ForModule([&] {
    // The cut follows the conversion because maxLen counts bytes, and a Windows-1250 character is
    // one byte, so none is split. A negative maxLen is raised to 0, which gives an empty text and
    // writes just the terminator to buf[0].
    const QByteArray text =
        platform::ToAnsi(platform::TakeBSTR(FWide.GetTekst(nrPola))).left(std::max(maxLen, 0));
    std::memcpy(buf, text.constData(), static_cast<size_t>(text.size()));
    buf[text.size()] = '\0';
  });
  // This is the caller's own pointer, not a new allocation, so there is nothing to free.
  return buf;
}

// Returns the single-byte side of the settings object the wide services hold, not a copy, so
// changes made through it reach that same object.
IRObjectPolaFormulA* TPolaFormulA_view::Get_RObject() noexcept {
  IRObjectPolaFormulA* settings = FWide.RObject().Ansi();
  // This reference belongs to the caller, who has to release it. Without it, the caller's release
  // would take away a count held by someone else.
  settings->_AddRef();
  return settings;
}

// Only a settings object of this program stands in, as in the wide write.
void TPolaFormulA_view::Set_RObject(IRObjectPolaFormulA* Value) noexcept {
  ForModule([&] {
    // A null Value is not passed to OwnObject, and a foreign object yields null from it. In both
    // cases the settings in use stay as they are, so passing null does not clear them.
    if (TRObjectPolaFormul_Implement* own =
            Value == nullptr ? nullptr : TRObjectPolaFormul_Implement::OwnObject(Value))
      FWide.Set_RObject(own);
  });
}

void TPolaFormulA_view::ReadLn(int32_t pl, TShortString* tx) noexcept {
  ForModule([&] {
    // Starts as null so that the code below has a defined pointer even if the wide call stores
    // nothing; SysFreeString accepts null.
    BSTR line = nullptr;
    FWide.ReadLn(pl, &line);
    // With a null tx the line is still read and its text dropped, so the file position moves on
    // either way. The BSTR must be disposed of on both branches: ToShort takes it over on one, and
    // the other frees it by hand.
    if (tx != nullptr)
      *tx = ToShort(line);
    else
      SysFreeString(line);
  });
}

// Read and reported through the interface given, in its single-byte texts.
void TPolaFormulA_view::SprPESEL(IPolaFormulA* APolaformul, uint16_t nrPolaPESEL,
                                 uint16_t nrPolaDataUr, const TShortString& kogo,
                                 bool testWypelnienia) noexcept {
  // Checked before the reference below is formed, since binding a reference to a null pointer is
  // undefined behaviour.
  if (APolaformul == nullptr)
    return;
  ForModule([&] {
    IPolaFormulA& s = *APolaformul;
    // The readers call back through s, so a module that passes its own IPolaFormulA has its own
    // fields checked. Get_sprawdzanieBledow is read once, while fields is being built; the lambdas
    // read a field when they are called. They capture s by reference, so fields must not outlive
    // this body.
    const TPeselFields fields{[&](uint16_t n) { return FromShort(s.GetTekst(n)); },
                              [&](uint16_t n) { return FromShort(s.NrPolaTx(n)); },
                              [&](uint16_t n) { return s.GetData(n); }, s.Get_sprawdzanieBledow()};
    // Every message gets its own Set_Blad0 call, in the order PeselMessages gives them: two
    // messages mean two calls, and what becomes of the first is up to the receiver. With no
    // messages, Set_Blad0 is not called at all.
    for (const QString& message :
         PeselMessages(fields, nrPolaPESEL, nrPolaDataUr, FromShort(kogo), testWypelnienia)) {
      // Kept in a local because the string_view below only borrows its bytes, and the pointer and
      // the length have to come from the same array.
      const QByteArray ansi = platform::ToAnsi(message);
      s.Set_Blad0(TShortString::From(std::string_view(ansi.constData(), size_t(ansi.size()))));
    }
  });
}

// Handed out as the wide call returns it, with no _AddRef added, unlike Get_RObject. A caller must
// treat the pointer just as one obtained from the wide interface.
IPolaFormulEx* TPolaFormulA_view::PolaFormulEx() noexcept {
  return FWide.PolaFormulEx();
}

int32_t TPolaFormulA_view::Version() noexcept {
  return FWide.Version();
}

// The QString local lives until the wide call has returned, so the text W hands over stays valid
// throughout; the other text parameters follow the same pattern. The view neither reads nor sets
// the number behind pl, it only passes the pointer on.
void TPolaFormulA_view::AssignFile(int32_t* pl, const TShortString& FileName) noexcept {
  ForModule([&] {
    const QString wFileName = FromShort(FileName);
    FWide.AssignFile(pl, W(wFileName));
  });
}

// The view has no file table, so pl means the same here as in the wide services.
void TPolaFormulA_view::CloseFile(int32_t pl) noexcept {
  FWide.CloseFile(pl);
}

long double TPolaFormulA_view::CompExt(long double e1, long double e2) noexcept {
  return FWide.CompExt(e1, e2);
}

// The alias comes as a short string reference, so there is no null case to handle, unlike the
// methods that take a char pointer.
bool TPolaFormulA_view::CzyJestAlias(const TShortString& Alias) noexcept {
  return ForModule<bool>(bool{}, [&] {
    const QString wAlias = FromShort(Alias);
    return FWide.CzyJestAlias(W(wAlias));
  });
}

// A null alias goes on as null itself, whatever the conversion made of it. FromAnsiText runs
// before that test, so it receives the null too and has to accept it. The methods below with a
// const char* alias work the same way.
bool TPolaFormulA_view::CzyWlasnyAlias(const char* AAlias) noexcept {
  return ForModule<bool>(bool{}, [&] {
    const QString wAAlias = FromAnsiText(AAlias);
    return FWide.CzyWlasnyAlias((AAlias == nullptr ? nullptr : W(wAAlias)));
  });
}

int32_t TPolaFormulA_view::DajStanFormul() noexcept {
  return FWide.DajStanFormul();
}

void TPolaFormulA_view::DodajCzcionke(const TShortString& nPl) noexcept {
  ForModule([&] {
    const QString wnPl = FromShort(nPl);
    FWide.DodajCzcionke(W(wnPl));
  });
}

bool TPolaFormulA_view::Eof(int32_t pl) noexcept {
  return FWide.Eof(pl);
}

// Passes the request to the wide services; the view has nothing of its own to free.
void TPolaFormulA_view::Free() noexcept {
  FWide.Free();
}

// The BSTR goes to ToShort with no free after it, so ToShort has to dispose of it; a SysFreeString
// added here would free it twice. A 300-character message comes back as its first 255 characters.
TShortString TPolaFormulA_view::Get_Blad0() noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.Get_Blad0()); });
}

TShortString TPolaFormulA_view::Get_Blad1() noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.Get_Blad1()); });
}

TShortString TPolaFormulA_view::Get_Blad2() noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.Get_Blad2()); });
}

TShortString TPolaFormulA_view::Get_BladSys() noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.Get_BladSys()); });
}

bool TPolaFormulA_view::Get_BylBlad() noexcept {
  return FWide.Get_BylBlad();
}

// This interface has no setter for the flag, so modules on this side can only read it.
bool TPolaFormulA_view::Get_BylZapisWyniku() noexcept {
  return FWide.Get_BylZapisWyniku();
}

bool TPolaFormulA_view::Get_CzyTest() noexcept {
  return FWide.Get_CzyTest();
}

bool TPolaFormulA_view::Get_CzyTest0() noexcept {
  return FWide.Get_CzyTest0();
}

double TPolaFormulA_view::GetData(uint16_t nrPola) noexcept {
  return FWide.GetData(nrPola);
}

// Just the alias needs converting; the field number and the double have the same form in both
// interfaces.
double TPolaFormulA_view::GetDataEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<double>(0.0, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetDataEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

int32_t TPolaFormulA_view::GetData_SkladnikEx(const char* alias, uint16_t nrPola,
                                              int32_t skladnik) noexcept {
  return ForModule<int32_t>(int32_t{}, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetData_SkladnikEx((alias == nullptr ? nullptr : W(walias)), nrPola, skladnik);
  });
}

// The symbol stays a short string because the wide call takes that type too. The content of buf
// gets no code page conversion, which could alter data that is not text.
int32_t TPolaFormulA_view::GetDataStream(const TShortString& symbol, char* buf,
                                         int32_t maxLen) noexcept {
  return FWide.GetDataStream(symbol, buf, maxLen);
}

int32_t TPolaFormulA_view::GetData_Skladnik(uint16_t nrPola, int32_t skladnik) noexcept {
  return FWide.GetData_Skladnik(nrPola, skladnik);
}

// The part is asked of the wide services rather than worked out here from GetData, so the
// treatment of an empty date stays in one place.
uint16_t TPolaFormulA_view::GetData_dzien(uint16_t nrPola) noexcept {
  return FWide.GetData_dzien(nrPola);
}

uint16_t TPolaFormulA_view::GetData_dzienEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<uint16_t>(uint16_t{}, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetData_dzienEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

uint16_t TPolaFormulA_view::GetData_mies(uint16_t nrPola) noexcept {
  return FWide.GetData_mies(nrPola);
}

uint16_t TPolaFormulA_view::GetData_miesEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<uint16_t>(uint16_t{}, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetData_miesEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

uint16_t TPolaFormulA_view::GetData_Rok(uint16_t nrPola) noexcept {
  return FWide.GetData_Rok(nrPola);
}

uint16_t TPolaFormulA_view::GetData_RokEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<uint16_t>(uint16_t{}, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetData_RokEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

TShortString TPolaFormulA_view::Get_Info0() noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.Get_Info0()); });
}

bool TPolaFormulA_view::GetIsModified() noexcept {
  return FWide.GetIsModified();
}

long double TPolaFormulA_view::GetKwota(uint16_t nrPola) noexcept {
  return FWide.GetKwota(nrPola);
}

long double TPolaFormulA_view::GetKwotaEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<long double>(0.0L, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetKwotaEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

// The flag lives in the wide object, so a value set through either interface is seen through both.
bool TPolaFormulA_view::GetModuleDestroyed() noexcept {
  return FWide.GetModuleDestroyed();
}

bool TPolaFormulA_view::Get_NieDajBleduNiezgodnosci() noexcept {
  return FWide.Get_NieDajBleduNiezgodnosci();
}

bool TPolaFormulA_view::Get_niePokazujBleduPola() noexcept {
  return FWide.Get_niePokazujBleduPola();
}

uint8_t TPolaFormulA_view::Get_NrBladSys() noexcept {
  return FWide.Get_NrBladSys();
}

uint16_t TPolaFormulA_view::Get_NrStronicy() noexcept {
  return FWide.Get_NrStronicy();
}

// Unlike Get_NrStronicy, this has no setter beside it in the interface.
uint16_t TPolaFormulA_view::Get_NrStronicyEdytowanej() noexcept {
  return FWide.Get_NrStronicyEdytowanej();
}

int32_t TPolaFormulA_view::GetNumer(uint16_t nrPola) noexcept {
  return FWide.GetNumer(nrPola);
}

int32_t TPolaFormulA_view::GetNumerEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<int32_t>(int32_t{}, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetNumerEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

int32_t TPolaFormulA_view::Get_NumerPolaOstBledu() noexcept {
  return FWide.Get_NumerPolaOstBledu();
}

bool TPolaFormulA_view::Get_OrgValue() noexcept {
  return FWide.Get_OrgValue();
}

long double TPolaFormulA_view::GetProcent(uint16_t nrPola) noexcept {
  return FWide.GetProcent(nrPola);
}

long double TPolaFormulA_view::GetProcentEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<long double>(0.0L, [&] {
    const QString walias = FromAnsiText(alias);
    return FWide.GetProcentEx((alias == nullptr ? nullptr : W(walias)), nrPola);
  });
}

bool TPolaFormulA_view::GetPuste(uint16_t nrPola) noexcept {
  return FWide.GetPuste(nrPola);
}

uint8_t TPolaFormulA_view::Get_resultOblPodDoch() noexcept {
  return FWide.Get_resultOblPodDoch();
}

bool TPolaFormulA_view::Get_sprawdzanieBledow() noexcept {
  return FWide.Get_sprawdzanieBledow();
}

// A field text of 400 characters comes back as 255. GetTekstBuf with maxLen 400 and a buffer of
// 401 bytes gives it whole.
TShortString TPolaFormulA_view::GetTekst(uint16_t nrPola) noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.GetTekst(nrPola)); });
}

// Converts in both directions, the alias going in and the text coming out. GetTekstBuf has no form
// with an alias, so here the short string limit cannot be avoided.
TShortString TPolaFormulA_view::GetTekstEx(const char* alias, uint16_t nrPola) noexcept {
  return ForModule<TShortString>(TShortString{}, [&] {
    const QString walias = FromAnsiText(alias);
    return ToShort(FWide.GetTekstEx((alias == nullptr ? nullptr : W(walias)), nrPola));
  });
}

bool TPolaFormulA_view::Get_UseData0() noexcept {
  return FWide.Get_UseData0();
}

bool TPolaFormulA_view::Get_WszystkieKwotyNZ() noexcept {
  return FWide.Get_WszystkieKwotyNZ();
}

int32_t TPolaFormulA_view::IoResult() noexcept {
  return FWide.IoResult();
}

// The digits and separators come from the wide services, so an amount reads the same through both
// interfaces.
TShortString TPolaFormulA_view::KwotaNaTekst(long double AKwota) noexcept {
  return ForModule<TShortString>(TShortString{},
                                 [&] { return ToShort(FWide.KwotaNaTekst(AKwota)); });
}

TShortString TPolaFormulA_view::NrPolaTx(uint16_t nrPola) noexcept {
  return ForModule<TShortString>(TShortString{}, [&] { return ToShort(FWide.NrPolaTx(nrPola)); });
}

bool TPolaFormulA_view::JestPole(uint16_t nrPola) noexcept {
  return FWide.JestPole(nrPola);
}

// The range goes on as given; its order and bounds are not checked here.
void TPolaFormulA_view::ObliczajPola(uint16_t nrOdPola, uint16_t nrDoPola) noexcept {
  FWide.ObliczajPola(nrOdPola, nrDoPola);
}

long double TPolaFormulA_view::OblPodDoch(long double kwota, uint16_t rok) noexcept {
  return FWide.OblPodDoch(kwota, rok);
}

// The enum types are shared by both interfaces, so they need no mapping, and a new enum value
// needs no change here.
long double TPolaFormulA_view::OblSkladkeZUS(long double podstawa, uint16_t rok, uint16_t mies,
                                             TRodzUbezpZUS rodzUbezp, TWynikZUS typWyniku,
                                             uint16_t LpPrac) noexcept {
  return FWide.OblSkladkeZUS(podstawa, rok, mies, rodzUbezp, typWyniku, LpPrac);
}

void TPolaFormulA_view::Reset(int32_t pl) noexcept {
  FWide.Reset(pl);
}

void TPolaFormulA_view::Rewrite(int32_t pl) noexcept {
  FWide.Rewrite(pl);
}

// Value is a short string, so a message set from this side is never longer than 255 characters.
void TPolaFormulA_view::Set_Blad0(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_Blad0(W(wValue));
  });
}

void TPolaFormulA_view::Set_Blad1(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_Blad1(W(wValue));
  });
}

void TPolaFormulA_view::Set_Blad2(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_Blad2(W(wValue));
  });
}

void TPolaFormulA_view::Set_BladSys(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_BladSys(W(wValue));
  });
}

void TPolaFormulA_view::Set_BylBlad(bool Value) noexcept {
  FWide.Set_BylBlad(Value);
}

// No length comes with buf, so the view cannot check its size; the caller must supply as much data
// as the wide call will read for the symbol.
int32_t TPolaFormulA_view::SetDataStream(const TShortString& symbol, const char* buf) noexcept {
  return FWide.SetDataStream(symbol, buf);
}

void TPolaFormulA_view::Set_Info0(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_Info0(W(wValue));
  });
}

void TPolaFormulA_view::SetIsModified(bool Value) noexcept {
  FWide.SetIsModified(Value);
}

void TPolaFormulA_view::SetKwota(uint16_t nrPola, long double Value) noexcept {
  FWide.SetKwota(nrPola, Value);
}

void TPolaFormulA_view::SetKwotaEx(const char* alias, uint16_t nrPola, long double Value) noexcept {
  ForModule([&] {
    const QString walias = FromAnsiText(alias);
    FWide.SetKwotaEx((alias == nullptr ? nullptr : W(walias)), nrPola, Value);
  });
}

void TPolaFormulA_view::Set_ModuleDestroyed(bool Value) noexcept {
  FWide.Set_ModuleDestroyed(Value);
}

void TPolaFormulA_view::Set_NieDajBleduNiezgodnosci(bool Value) noexcept {
  FWide.Set_NieDajBleduNiezgodnosci(Value);
}

void TPolaFormulA_view::Set_niePokazujBleduPola(bool Value) noexcept {
  FWide.Set_niePokazujBleduPola(Value);
}

void TPolaFormulA_view::Set_NrStronicy(uint16_t Value) noexcept {
  FWide.Set_NrStronicy(Value);
}

void TPolaFormulA_view::Set_NumerPolaOstBledu(int32_t Value) noexcept {
  FWide.Set_NumerPolaOstBledu(Value);
}

void TPolaFormulA_view::Set_OrgValue(bool Value) noexcept {
  FWide.Set_OrgValue(Value);
}

// The text is limited on the way in as well: one read by GetTekst from a 400-character field and
// written back here is 255 characters long.
void TPolaFormulA_view::SetTekst(uint16_t nrPola, const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.SetTekst(nrPola, W(wValue));
  });
}

void TPolaFormulA_view::Set_UseData0(bool Value) noexcept {
  FWide.Set_UseData0(Value);
}

void TPolaFormulA_view::Set_WszystkieKwotyNZ(bool Value) noexcept {
  FWide.Set_WszystkieKwotyNZ(Value);
}

void TPolaFormulA_view::Set_WynikData(double Value) noexcept {
  FWide.Set_WynikData(Value);
}

void TPolaFormulA_view::Set_WynikKwota(long double Value) noexcept {
  FWide.Set_WynikKwota(Value);
}

// Of the values set by the Set_Wynik methods, this is the one that can be read back through this
// interface.
long double TPolaFormulA_view::Get_WynikKwota() noexcept {
  return FWide.Get_WynikKwota();
}

void TPolaFormulA_view::Set_WynikKwotaNZ(long double Value) noexcept {
  FWide.Set_WynikKwotaNZ(Value);
}

void TPolaFormulA_view::Set_WynikNumer(int32_t Value) noexcept {
  FWide.Set_WynikNumer(Value);
}

void TPolaFormulA_view::Set_WynikProcent(long double Value) noexcept {
  FWide.Set_WynikProcent(Value);
}

void TPolaFormulA_view::Set_WynikProcentNZ(long double Value) noexcept {
  FWide.Set_WynikProcentNZ(Value);
}

// tTakNie is the same type on both sides and holds no text, so the reference is passed on
// directly.
void TPolaFormulA_view::Set_WynikTak(const tTakNie& Value) noexcept {
  FWide.Set_WynikTak(Value);
}

void TPolaFormulA_view::Set_WynikTekst(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_WynikTekst(W(wValue));
  });
}

void TPolaFormulA_view::Set_WynikWzor(const TShortString& Value) noexcept {
  ForModule([&] {
    const QString wValue = FromShort(Value);
    FWide.Set_WynikWzor(W(wValue));
  });
}

// nrPol must point to nrPolCount field numbers; the pair goes on unchecked.
long double TPolaFormulA_view::Suma(const uint16_t* nrPol, int32_t nrPolCount) noexcept {
  return FWide.Suma(nrPol, nrPolCount);
}

long double TPolaFormulA_view::SumaEx(const TShortString& alias, const uint16_t* nrPol,
                                      int32_t nrPolCount) noexcept {
  return ForModule<long double>(0.0L, [&] {
    const QString walias = FromShort(alias);
    return FWide.SumaEx(W(walias), nrPol, nrPolCount);
  });
}

TShortString TPolaFormulA_view::SumaTx(const uint16_t* nrPol, int32_t nrPolCount) noexcept {
  return ForModule<TShortString>(TShortString{},
                                 [&] { return ToShort(FWide.SumaTx(nrPol, nrPolCount)); });
}

TShortString TPolaFormulA_view::SumaTxEx(const TShortString& alias, const uint16_t* nrPol,
                                         int32_t nrPolCount) noexcept {
  return ForModule<TShortString>(TShortString{}, [&] {
    const QString walias = FromShort(alias);
    return ToShort(FWide.SumaTxEx(W(walias), nrPol, nrPolCount));
  });
}

// The bytes in wartosci are values to compare, not characters, so they must not go through the
// code page.
bool TPolaFormulA_view::Tak(uint16_t nrPola, const uint8_t* wartosci,
                            int32_t wartosciCount) noexcept {
  return FWide.Tak(nrPola, wartosci, wartosciCount);
}

bool TPolaFormulA_view::TakEx(const TShortString& alias, uint16_t nrPola, const uint8_t* wartosci,
                              int32_t wartosciCount) noexcept {
  return ForModule<bool>(bool{}, [&] {
    const QString walias = FromShort(alias);
    return FWide.TakEx(W(walias), nrPola, wartosci, wartosciCount);
  });
}

// The view never writes to code itself; whatever the caller finds there comes from the wide call.
long double TPolaFormulA_view::TekstNaKwote(const TShortString& tx, int32_t* code) noexcept {
  return ForModule<long double>(0.0L, [&] {
    const QString wtx = FromShort(tx);
    return FWide.TekstNaKwote(W(wtx), code);
  });
}

void TPolaFormulA_view::Writeln(int32_t pl, const TShortString& tx) noexcept {
  ForModule([&] {
    const QString wtx = FromShort(tx);
    FWide.Writeln(pl, W(wtx));
  });
}

// Works directly on the caller's arrays: zrodlo is read-only, and cel is filled in place with no
// copy in between, so each count must match its own array.
void TPolaFormulA_view::WypelnijTabPol(const uint16_t* zrodlo, int32_t zrodloCount, uint16_t* cel,
                                       int32_t celCount, const tTakNie& wylaczone,
                                       uint16_t offset) noexcept {
  FWide.WypelnijTabPol(zrodlo, zrodloCount, cel, celCount, wylaczone, offset);
}

void TPolaFormulA_view::WylaczPolaSkreslen(const uint16_t* nrPol, int32_t nrPolCount, uint8_t ile,
                                           tTakNie* wylaczone, uint16_t offset) noexcept {
  FWide.WylaczPolaSkreslen(nrPol, nrPolCount, ile, wylaczone, offset);
}

int32_t TPolaFormulA_view::IleWypelnionych(const uint16_t* nrPol, int32_t nrPolCount) noexcept {
  return FWide.IleWypelnionych(nrPol, nrPolCount);
}

// opis is UTF-16 even in this interface, so it goes on without conversion; running it through
// FromAnsiText would garble it.
bool TPolaFormulA_view::SprMozliwosciSkr(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxSkr,
                                         const char16_t* opis) noexcept {
  return FWide.SprMozliwosciSkr(nrPol, nrPolCount, maxSkr, opis);
}

bool TPolaFormulA_view::SprWybory(const uint16_t* nrPol, int32_t nrPolCount, uint8_t maxWyb,
                                  const char16_t* opis) noexcept {
  return FWide.SprWybory(nrPol, nrPolCount, maxWyb, opis);
}

// Rounding is left to the wide services so that both interfaces give the same amount to the last
// digit.
long double TPolaFormulA_view::Zaokraglij(long double ex) noexcept {
  return FWide.Zaokraglij(ex);
}

void TPolaFormulA_view::ZmianaKolPoruszania() noexcept {
  FWide.ZmianaKolPoruszania();
}

void TPolaFormulA_view::ZmianaPodpol() noexcept {
  FWide.ZmianaPodpol();
}

void TPolaFormulA_view::Koniec() noexcept {
  FWide.Koniec();
}

bool TPolaFormulA_view::Obliczanie() noexcept {
  return FWide.Obliczanie();
}

long double TPolaFormulA_view::GetKwotaMax(uint16_t nrPola) noexcept {
  return FWide.GetKwotaMax(nrPola);
}

long double TPolaFormulA_view::GetKwotaMin(uint16_t nrPola) noexcept {
  return FWide.GetKwotaMin(nrPola);
}

// The value is not compared here with the lower limit, so at this level the two limits can be set
// in either order.
void TPolaFormulA_view::SetKwotaMax(uint16_t nrPola, long double Value) noexcept {
  FWide.SetKwotaMax(nrPola, Value);
}

void TPolaFormulA_view::SetKwotaMin(uint16_t nrPola, long double Value) noexcept {
  FWide.SetKwotaMin(nrPola, Value);
}

// Both currency symbols need a QString of their own, as both converted texts must be alive during
// the one wide call. The finished wording is subject to the short string limit, which a long
// amount with long symbols can reach.
TShortString TPolaFormulA_view::KwotaSlownie(long double kwota, uint8_t dec,
                                             const TShortString& symbolWaluty,
                                             const TShortString& symbolWalutyDec) noexcept {
  return ForModule<TShortString>(TShortString{}, [&] {
    const QString wsymbolWaluty = FromShort(symbolWaluty);
    const QString wsymbolWalutyDec = FromShort(symbolWalutyDec);
    return ToShort(FWide.KwotaSlownie(kwota, dec, W(wsymbolWaluty), W(wsymbolWalutyDec)));
  });
}

}  // namespace blankor::calc
