// The drawing interface a form module's page procedure draws a page through:
// IDruk_Formularz for a wide module, IDruk_FormularzA for a single-byte one,
// and the tables the module hands it. Units are tenths of a millimetre.
// Tables are read by address and entry count (at most kMaxTabEntries: the
// program reads no table with more and refuses the page that hands it one)
// and must stay valid while the module is loaded. Conventions in
// form_module.h.
#pragma once

#include <cstdint>

#include <blankor/interface.h>
#include <blankor/module_types.h>
#include <blankor/robject.h>

namespace blankor {

// Declares the tables a module's page procedure fills and the two parallel interfaces it passes
// them to. The page procedure receives one of the interfaces with a mode and calls its operations,
// each taking a table address and an entry count. Most Rysuj operations place lines, areas,
// frames, texts or pictures by coordinates, while the Przegladaj operations carry field numbers,
// symbols, texts and types. Records and the order of virtual members form a binary contract with
// separately built modules, so changing either means rebuilding both sides.
inline constexpr int32_t kMaxTabEntries = 2000;

// Five 16-bit values without padding, 10 bytes an entry. In tenths of a millimetre a coordinate of
// 2100 is 210 mm, and the type ends at 32767, or 3276.7 mm. The rectangle table is an alias of
// this type, so the compiler does not notice a line table passed to a rectangle operation.
struct tRekKreski {
  int16_t x1, y1, x2, y2, gr;
};
using tRekRectangle = tRekKreski;

struct tRekObszarow {
  int16_t x1, y1, x2, y2;
};

// tx null with nrRes not 0 names a text resource of the module.
struct tRekTekstow {
  int16_t x1, y1, x2;
  // A UTF-16 unit here and a single byte in the A record. Alignment still puts akapit at offset 8
  // in both, so a table cast to the wrong kind keeps its coordinates but has its texts misread.
  char16_t tw;
  uint16_t akapit;
  int16_t szerZnaku;
  // Only the address is stored, so the text it points to must live as long as the table itself.
  const char16_t* tx;
  int16_t nrRes;
};

// Has the same member order as tRekTekstow; a member added to one belongs at the same place in the
// other.
struct tRekTekstowA {
  int16_t x1, y1, x2;
  char tw;
  uint16_t akapit;
  int16_t szerZnaku;
  const char* tx;
  int16_t nrRes;
};

struct tRekProstokatow {
  uint16_t nrp;
  uint8_t nrRamki;
  int16_t x1, y1, gr;
  uint8_t p;
  uint8_t typ;
};

// Two bytes that overlay the 16-bit zapas in tMiejscePola. On little-endian x86-64, zapas 0x0102
// reads back as paramPola 0x02 and maskaHi 0x01.
struct tMaskaPola {
  uint8_t paramPola;
  uint8_t maskaHi;
};

// A field whose text is not given: its length and a reserve or a mask.
struct tMiejscePola {
  uint16_t maxZn;
  // Both members share the same two bytes, so writing one replaces the other; the whole record
  // stays 4 bytes.
  union {
    uint16_t zapas;
    tMaskaPola maska;
  };
};

struct tRekTekstowWPolach {
  uint16_t nrp;
  int16_t xl, xp, xs, y1;
  uint8_t maxLin;
  // The 4 bytes of miejsce lie over the first half of the 8-byte tx, so an entry holds one or the
  // other. A miejsce entry read as tx would give a meaningless address. Plain brace initialisation
  // fills tx, the first member; miejsce has to be named or assigned.
  union {
    const char16_t* tx;
    tMiejscePola miejsce;
  };
};

// Differs from the wide record only in the character type of tx; miejsce is the same type in both,
// so its lengths and masks need no conversion.
struct tRekTekstowWPolachA {
  uint16_t nrp;
  int16_t xl, xp, xs, y1;
  uint8_t maxLin;
  union {
    const char* tx;
    tMiejscePola miejsce;
  };
};

struct tRTypowPol {
  uint16_t nrPola;
  tTypPola typ;
  // An 80-bit value stored in 16 bytes and aligned to 16 on x86-64, so a table built in raw memory
  // needs that alignment too. Replacing it with double would move every later member.
  long double zaokr;
  uint8_t dokl;
  uint8_t obcGr;
  tSkladnikiDaty skladDaty;
};
// The entries hold no text, so both text kinds share the layout.
using tRTypowPolA = tRTypowPol;

// The tables of the browse operations and of the pictures. Their texts are
// UTF-16 in a wide module and Windows-1250 in a single-byte one, whichever
// interface is called, hence untyped addresses.
struct tRekNumeruPola {
  uint16_t nrPola;
  uint8_t podpole;
  const void* tx;
};

// Holds two separate text addresses, and both texts must stay valid along with the table.
struct tRekSymbolu {
  uint16_t nrPola;
  uint8_t podpole;
  const void* symbole;
  const void* sekcja;
  uint16_t wartosc16;
  uint8_t wartosc8;
};

// rekTekstu: a tRekTekstow, or a tRekTekstowA in a single-byte module.
struct tRekTekstuDoPola {
  uint16_t nrPola;
  uint8_t podpole;
  // Points to a further record that in turn points to its text, so all three levels must outlive
  // the call. The untyped address hides a wrong record kind from the compiler.
  const void* rekTekstu;
};

struct tRekRysunku {
  int16_t x1, y1, x2, y2;
  uint8_t b;
  // Untyped like the other text addresses here: the module's text kind, not the interface called,
  // decides how the bytes are read.
  const void* plik;
};

// An operation without the "0" suffix and its "0" twin take the same
// arguments (table, count); the pair stays for the table order. GetRObject
// answers the print-state object with a reference added for the caller.
class IDruk_Formularz : public IInterface {
 public:
  // QueryInterface tells the wide and single-byte interfaces apart by this value, so it must stay
  // different from that of IDruk_FormularzA and unchanged for modules already built.
  static constexpr TGUID IID = MakeGUID("{DF51FAAB-7ECC-4FF7-9EFA-B212BD9732C9}");

  // The caller owns the added reference and must call _Release on it, or the print-state object is
  // never freed.
  virtual IRObject* GetRObject() noexcept = 0;
  // The unused argument has no default, so callers must still pass a value; removing it would
  // change the call that built modules make.
  virtual void PrzegladajNumeryPol(const tRekNumeruPola* tab, int32_t count,
                                   intptr_t unused) noexcept = 0;
  virtual void PrzegladajSymbolePol(const tRekSymbolu* tab, int32_t count,
                                    intptr_t unused) noexcept = 0;
  virtual void PrzegladajTekstyDoPol(const tRekTekstuDoPola* tab, int32_t count,
                                     intptr_t unused) noexcept = 0;
  // Here the third argument is the 8-bit str, not the unused pointer-sized one of the three browse
  // operations above.
  virtual void PrzegladajTypyPol(const tRTypowPol* tab, int32_t count, uint8_t str) noexcept = 0;
  virtual void PrzegladajTypyPol0(const tRTypowPol* tab, int32_t ile, uint8_t str) noexcept = 0;
  virtual void RysujKreski(const tRekKreski* tab, int32_t count, uint8_t str) noexcept = 0;
  virtual void RysujKreski0(const tRekKreski* tab, int32_t ile, uint8_t str) noexcept = 0;
  // wzor and str are both uint8_t and adjacent, so swapping them compiles without complaint.
  virtual void RysujObszary(const tRekObszarow* tab, int32_t count, uint8_t wzor,
                            uint8_t str) noexcept = 0;
  virtual void RysujObszary0(const tRekObszarow* tab, int32_t ile, uint8_t wzor,
                             uint8_t str) noexcept = 0;
  virtual void RysujOpisyPol(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys,
                             int16_t gr, uint8_t str) noexcept = 0;
  // Takes kat before str, which RysujOpisyPol lacks, so moving a call between the two means adding
  // or dropping that argument. RysujOpisyPol1 has this same signature.
  virtual void RysujOpisyPol0(const tRekTekstow* tab, int32_t ile, int16_t szer, int16_t wys,
                              int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujOpisyPol1(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys,
                              int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujRamki(const tRekProstokatow* tab, int32_t count, int16_t szer, int16_t wys,
                          uint8_t nrf, uint8_t str) noexcept = 0;
  virtual void RysujRamki0(const tRekProstokatow* tab, int32_t ile, int16_t szer, int16_t wys,
                           uint8_t nrf, uint8_t str) noexcept = 0;
  virtual void RysujRectangle(const tRekRectangle* tab, int32_t count, uint8_t str) noexcept = 0;
  virtual void RysujRectangle0(const tRekRectangle* tab, int32_t ile, uint8_t str) noexcept = 0;
  virtual void RysujRysunki(const tRekRysunku* tab, int32_t count, intptr_t unused1,
                            intptr_t unused2, intptr_t unused3) noexcept = 0;
  virtual void RysujTeksty(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys,
                           int16_t gr, uint8_t str) noexcept = 0;
  virtual void RysujTeksty0(const tRekTekstow* tab, int32_t ile, int16_t szer, int16_t wys,
                            int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujTeksty1(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys,
                            int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  // szer and wys are 32-bit here but 16-bit in RysujTeksty, so a function pointer or override
  // copied from there does not match.
  virtual void RysujTekstyWPolach(const tRekTekstowWPolach* tab, int32_t count, int32_t szer,
                                  int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t str) noexcept = 0;
  virtual void RysujTekstyWPolach0(const tRekTekstowWPolach* tab, int32_t ile, int32_t szer,
                                   int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t str) noexcept = 0;
  // Adds rowno and grKratki between nrf and str. grKratki is signed, unlike its 8-bit neighbours,
  // so a value above 127 does not fit.
  virtual void RysujTekstyWPolachEx(const tRekTekstowWPolach* tab, int32_t count, int32_t szer,
                                    int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t rowno,
                                    int8_t grKratki, uint8_t str) noexcept = 0;
  virtual void RysujTekstyWPolachEx0(const tRekTekstowWPolach* tab, int32_t ile, int32_t szer,
                                     int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t rowno,
                                     int8_t grKratki, uint8_t str) noexcept = 0;
  // The argument is lent for the call; an implementation that keeps the object must add its own
  // reference.
  virtual void SetRObject(IRObject* Value) noexcept = 0;

 protected:
  // Protected, so a holder of the interface cannot delete through it and has to give it up with
  // _Release.
  ~IDruk_Formularz() = default;
};

// Repeats the operations of IDruk_Formularz in the same order, so an operation added to one needs
// its counterpart at the same position in the other. The interfaces are unrelated types, and their
// GetRObject members differ only in return type, so one class deriving from both could not give
// each its own override.
class IDruk_FormularzA : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{72A29584-9B7A-4C42-9306-BDE0AD2085D5}");

  virtual IRObjectA* GetRObject() noexcept = 0;
  virtual void PrzegladajNumeryPolA(const tRekNumeruPola* tab, int32_t count,
                                    intptr_t unused) noexcept = 0;
  virtual void PrzegladajSymbolePolA(const tRekSymbolu* tab, int32_t count,
                                     intptr_t unused) noexcept = 0;
  virtual void PrzegladajTekstyDoPolA(const tRekTekstuDoPola* tab, int32_t count,
                                      intptr_t unused) noexcept = 0;
  virtual void PrzegladajTypyPolA(const tRTypowPolA* tab, int32_t count, uint8_t str) noexcept = 0;
  virtual void PrzegladajTypyPol0A(const tRTypowPolA* tab, int32_t ile, uint8_t str) noexcept = 0;
  virtual void RysujKreski(const tRekKreski* tab, int32_t count, uint8_t str) noexcept = 0;
  virtual void RysujKreski0(const tRekKreski* tab, int32_t ile, uint8_t str) noexcept = 0;
  virtual void RysujObszary(const tRekObszarow* tab, int32_t count, uint8_t wzor,
                            uint8_t str) noexcept = 0;
  virtual void RysujObszary0(const tRekObszarow* tab, int32_t ile, uint8_t wzor,
                             uint8_t str) noexcept = 0;
  // Has no A suffix although it takes the single-byte record; only the table type separates it
  // from the wide operation of the same name.
  virtual void RysujOpisyPol(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys,
                             int16_t gr, uint8_t str) noexcept = 0;
  virtual void RysujOpisyPol0(const tRekTekstowA* tab, int32_t ile, int16_t szer, int16_t wys,
                              int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujOpisyPol1(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys,
                              int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujRamki(const tRekProstokatow* tab, int32_t count, int16_t szer, int16_t wys,
                          uint8_t nrf, uint8_t str) noexcept = 0;
  virtual void RysujRamki0(const tRekProstokatow* tab, int32_t ile, int16_t szer, int16_t wys,
                           uint8_t nrf, uint8_t str) noexcept = 0;
  virtual void RysujRectangle(const tRekRectangle* tab, int32_t count, uint8_t str) noexcept = 0;
  virtual void RysujRectangle0(const tRekRectangle* tab, int32_t ile, uint8_t str) noexcept = 0;
  virtual void RysujRysunki(const tRekRysunku* tab, int32_t count, intptr_t unused1,
                            intptr_t unused2, intptr_t unused3) noexcept = 0;
  virtual void RysujTekstyA(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys,
                            int16_t gr, uint8_t str) noexcept = 0;
  virtual void RysujTeksty0A(const tRekTekstowA* tab, int32_t ile, int16_t szer, int16_t wys,
                             int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujTeksty1A(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys,
                             int16_t gr, int16_t kat, uint8_t str) noexcept = 0;
  virtual void RysujTekstyWPolachA(const tRekTekstowWPolachA* tab, int32_t count, int32_t szer,
                                   int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t str) noexcept = 0;
  virtual void RysujTekstyWPolach0A(const tRekTekstowWPolachA* tab, int32_t ile, int32_t szer,
                                    int32_t wys, uint8_t wyr, uint8_t nrf,
                                    uint8_t str) noexcept = 0;
  virtual void RysujTekstyWPolachExA(const tRekTekstowWPolachA* tab, int32_t count, int32_t szer,
                                     int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t rowno,
                                     int8_t grKratki, uint8_t str) noexcept = 0;
  virtual void RysujTekstyWPolachEx0A(const tRekTekstowWPolachA* tab, int32_t ile, int32_t szer,
                                      int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t rowno,
                                      int8_t grKratki, uint8_t str) noexcept = 0;
  // Takes the single-byte print-state interface, so an IRObject from the wide interface cannot be
  // passed here without a conversion.
  virtual void SetRObject(IRObjectA* Value) noexcept = 0;

 protected:
  ~IDruk_FormularzA() = default;
};

}  // namespace blankor
