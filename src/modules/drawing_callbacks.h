// The drawing objects a form module's page procedure draws through. They draw
// nothing: TDruk_Formularz_implement records every drawing call as a
// drawing-project record of the page and gathers what the browse calls tell;
// TDruk_Formularz_implement_szukanieWMF only collects the picture files the
// pages use.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <QString>

#include <blankor/druk_formularz.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "modules/print_state.h"
#include "modules/project_arr_list.h"
#include "platform/string_list.h"

namespace blankor::modules {

class TFormul3DLL;

// Headers of the drawing-project records (InfoHdr). `tab` is the module's
// table, `ile` its entry count; text tables hold wide or single-byte entries
// by the module's text kind.
struct TProjectHdrTabela {  // pat_Kreski, pat_Rectangle, pat_Rysunki
  const void* tab;
  int32_t ile;
};
struct TProjectHdrObszary {
  const void* tab;
  int32_t ile;
  uint8_t wzor;
};
struct TProjectHdrTypyPol {
  const void* tab;
  int32_t ile;
  uint8_t str;
};
struct TProjectHdrTeksty {  // pat_Teksty, pat_OpisyPol
  const void* tab;
  int32_t ile;
  int16_t szer, wys, gr, kat;
};
struct TProjectHdrRamki {
  const void* tab;
  int32_t ile;
  int32_t szer, wys;
  uint8_t nrf, str;
};
struct TProjectHdrPola {
  const void* tab;
  int32_t ile;
  int32_t szer, wys;
  uint8_t wyr, nrf, rowno;
  int8_t grKratki;
  uint8_t str;
};

// The two interfaces declare GetRObject with one name and different result
// types; these sides give each a name of its own.
class DrukWideSide : public IDruk_Formularz {
 protected:
  virtual IRObject* WideRObject() noexcept = 0;

 private:
  IRObject* GetRObject() noexcept final { return WideRObject(); }
};

class DrukAnsiSide : public IDruk_FormularzA {
 protected:
  virtual IRObjectA* AnsiRObject() noexcept = 0;

 private:
  IRObjectA* GetRObject() noexcept final { return AnsiRObject(); }
};

// Both drawing interfaces, every operation doing nothing, except that the
// print object is made on first use and picture names are collected.
class TDruk_Formularz_implement_szukanieWMF
    : public core::Implements<core::TKemoLibInterfacedObject, DrukWideSide, DrukAnsiSide> {
 public:
  // modeW: the module's text kind, which its table texts are read in.
  explicit TDruk_Formularz_implement_szukanieWMF(bool modeW) : FModeW(modeW) {}

  const platform::TStringList& WMFFiles() const { return FWMFFiles; }
  // The entry count of the first table the module handed over with more
  // entries than a table holds; such a table is neither read nor recorded.
  std::optional<int32_t> OversizedTable() const { return FOversizedTable; }
  // The print object, made when missing.
  tRObject_implement& PrintState();

  void SetRObject(IRObject*) noexcept override {}
  void SetRObject(IRObjectA*) noexcept override {}
  void PrzegladajNumeryPol(const tRekNumeruPola*, int32_t, intptr_t) noexcept override {}
  void PrzegladajSymbolePol(const tRekSymbolu*, int32_t, intptr_t) noexcept override {}
  void PrzegladajTekstyDoPol(const tRekTekstuDoPola*, int32_t, intptr_t) noexcept override {}
  void PrzegladajTypyPol(const tRTypowPol*, int32_t, uint8_t) noexcept override {}
  void PrzegladajTypyPol0(const tRTypowPol*, int32_t, uint8_t) noexcept override {}
  void RysujKreski(const tRekKreski*, int32_t, uint8_t) noexcept override {}
  void RysujKreski0(const tRekKreski*, int32_t, uint8_t) noexcept override {}
  void RysujObszary(const tRekObszarow*, int32_t, uint8_t, uint8_t) noexcept override {}
  void RysujObszary0(const tRekObszarow*, int32_t, uint8_t, uint8_t) noexcept override {}
  void RysujOpisyPol(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t,
                     uint8_t) noexcept override {}
  void RysujOpisyPol0(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t, int16_t,
                      uint8_t) noexcept override {}
  void RysujOpisyPol1(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t, int16_t,
                      uint8_t) noexcept override {}
  void RysujRamki(const tRekProstokatow*, int32_t, int16_t, int16_t, uint8_t,
                  uint8_t) noexcept override {}
  void RysujRamki0(const tRekProstokatow*, int32_t, int16_t, int16_t, uint8_t,
                   uint8_t) noexcept override {}
  void RysujRectangle(const tRekRectangle*, int32_t, uint8_t) noexcept override {}
  void RysujRectangle0(const tRekRectangle*, int32_t, uint8_t) noexcept override {}
  void RysujRysunki(const tRekRysunku* tab, int32_t count, intptr_t, intptr_t,
                    intptr_t) noexcept override;
  void RysujTeksty(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t,
                   uint8_t) noexcept override {}
  void RysujTeksty0(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t, int16_t,
                    uint8_t) noexcept override {}
  void RysujTeksty1(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t, int16_t,
                    uint8_t) noexcept override {}
  void RysujTekstyWPolach(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                          uint8_t) noexcept override {}
  void RysujTekstyWPolach0(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                           uint8_t) noexcept override {}
  void RysujTekstyWPolachEx(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                            uint8_t, int8_t, uint8_t) noexcept override {}
  void RysujTekstyWPolachEx0(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                             uint8_t, int8_t, uint8_t) noexcept override {}

  void PrzegladajNumeryPolA(const tRekNumeruPola*, int32_t, intptr_t) noexcept override {}
  void PrzegladajSymbolePolA(const tRekSymbolu*, int32_t, intptr_t) noexcept override {}
  void PrzegladajTekstyDoPolA(const tRekTekstuDoPola*, int32_t, intptr_t) noexcept override {}
  void PrzegladajTypyPolA(const tRTypowPolA*, int32_t, uint8_t) noexcept override {}
  void PrzegladajTypyPol0A(const tRTypowPolA*, int32_t, uint8_t) noexcept override {}
  void RysujOpisyPol(const tRekTekstowA*, int32_t, int16_t, int16_t, int16_t,
                     uint8_t) noexcept override {}
  void RysujOpisyPol0(const tRekTekstowA*, int32_t, int16_t, int16_t, int16_t, int16_t,
                      uint8_t) noexcept override {}
  void RysujOpisyPol1(const tRekTekstowA*, int32_t, int16_t, int16_t, int16_t, int16_t,
                      uint8_t) noexcept override {}
  void RysujTekstyA(const tRekTekstowA*, int32_t, int16_t, int16_t, int16_t,
                    uint8_t) noexcept override {}
  void RysujTeksty0A(const tRekTekstowA*, int32_t, int16_t, int16_t, int16_t, int16_t,
                     uint8_t) noexcept override {}
  void RysujTeksty1A(const tRekTekstowA*, int32_t, int16_t, int16_t, int16_t, int16_t,
                     uint8_t) noexcept override {}
  void RysujTekstyWPolachA(const tRekTekstowWPolachA*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                           uint8_t) noexcept override {}
  void RysujTekstyWPolach0A(const tRekTekstowWPolachA*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                            uint8_t) noexcept override {}
  void RysujTekstyWPolachExA(const tRekTekstowWPolachA*, int32_t, int32_t, int32_t, uint8_t,
                             uint8_t, uint8_t, int8_t, uint8_t) noexcept override {}
  void RysujTekstyWPolachEx0A(const tRekTekstowWPolachA*, int32_t, int32_t, int32_t, uint8_t,
                              uint8_t, uint8_t, int8_t, uint8_t) noexcept override {}

 protected:
  // A table text in the module's text kind.
  QString ModuleText(const void* text) const;
  bool ModeW() const { return FModeW; }
  // Only the program's own print objects are taken; others are refused.
  void TakeRObject(IInterface* Value);
  // Whether a table of `count` entries fits the protocol; one that does not
  // is noted.
  bool TableFits(int32_t count);
  // The entries of a module table that fits; none otherwise.
  template <class Entry>
  std::span<const Entry> Entries(const Entry* tab, int32_t count);

 private:
  IRObject* WideRObject() noexcept override;
  IRObjectA* AnsiRObject() noexcept override;

  bool FModeW;
  IntfPtr<tRObject_implement> FRObject;
  platform::TStringList FWMFFiles;
  std::optional<int32_t> FOversizedTable;
};

// Records each drawing call of one page into that page's record list.
class TDruk_Formularz_implement : public TDruk_Formularz_implement_szukanieWMF {
 public:
  // projectArr: the page's records; module: the module object whose form
  // sections the symbol browse enters. Neither is owned.
  TDruk_Formularz_implement(bool modeW, TProjectArr* projectArr, TFormul3DLL* module);

  // Lines symbol=printed number, key=data-link symbols (object: section
  // index) and symbol=text for fields.
  const platform::TStringList& ListaNumerowPol() const { return FListaNumerowPol; }
  const platform::TStringList& ListaSymboli() const { return FListaSymboli; }
  const platform::TStringList& TekstyDoPol() const { return FTekstyDoPol; }

  void SetRObject(IRObject* Value) noexcept override;
  void SetRObject(IRObjectA* Value) noexcept override;

  void PrzegladajNumeryPol(const tRekNumeruPola* tab, int32_t count, intptr_t) noexcept override;
  void PrzegladajSymbolePol(const tRekSymbolu* tab, int32_t count, intptr_t) noexcept override;
  void PrzegladajTekstyDoPol(const tRekTekstuDoPola* tab, int32_t count,
                             intptr_t) noexcept override;
  void PrzegladajTypyPol(const tRTypowPol* tab, int32_t count, uint8_t str) noexcept override;
  void PrzegladajTypyPol0(const tRTypowPol* tab, int32_t ile, uint8_t str) noexcept override;
  void RysujKreski(const tRekKreski* tab, int32_t count, uint8_t str) noexcept override;
  void RysujKreski0(const tRekKreski* tab, int32_t ile, uint8_t str) noexcept override;
  void RysujObszary(const tRekObszarow* tab, int32_t count, uint8_t wzor,
                    uint8_t str) noexcept override;
  void RysujObszary0(const tRekObszarow* tab, int32_t ile, uint8_t wzor,
                     uint8_t str) noexcept override;
  void RysujOpisyPol(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                     uint8_t str) noexcept override;
  void RysujOpisyPol0(const tRekTekstow* tab, int32_t ile, int16_t szer, int16_t wys, int16_t gr,
                      int16_t kat, uint8_t str) noexcept override;
  void RysujOpisyPol1(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                      int16_t kat, uint8_t str) noexcept override;
  void RysujRamki(const tRekProstokatow* tab, int32_t count, int16_t szer, int16_t wys, uint8_t nrf,
                  uint8_t str) noexcept override;
  void RysujRamki0(const tRekProstokatow* tab, int32_t ile, int16_t szer, int16_t wys, uint8_t nrf,
                   uint8_t str) noexcept override;
  void RysujRectangle(const tRekRectangle* tab, int32_t count, uint8_t str) noexcept override;
  void RysujRectangle0(const tRekRectangle* tab, int32_t ile, uint8_t str) noexcept override;
  void RysujRysunki(const tRekRysunku* tab, int32_t count, intptr_t unused1, intptr_t unused2,
                    intptr_t unused3) noexcept override;
  void RysujTeksty(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                   uint8_t str) noexcept override;
  void RysujTeksty0(const tRekTekstow* tab, int32_t ile, int16_t szer, int16_t wys, int16_t gr,
                    int16_t kat, uint8_t str) noexcept override;
  void RysujTeksty1(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                    int16_t kat, uint8_t str) noexcept override;
  void RysujTekstyWPolach(const tRekTekstowWPolach* tab, int32_t count, int32_t szer, int32_t wys,
                          uint8_t wyr, uint8_t nrf, uint8_t str) noexcept override;
  void RysujTekstyWPolach0(const tRekTekstowWPolach* tab, int32_t ile, int32_t szer, int32_t wys,
                           uint8_t wyr, uint8_t nrf, uint8_t str) noexcept override;
  void RysujTekstyWPolachEx(const tRekTekstowWPolach* tab, int32_t count, int32_t szer, int32_t wys,
                            uint8_t wyr, uint8_t nrf, uint8_t rowno, int8_t grKratki,
                            uint8_t str) noexcept override;
  void RysujTekstyWPolachEx0(const tRekTekstowWPolach* tab, int32_t ile, int32_t szer, int32_t wys,
                             uint8_t wyr, uint8_t nrf, uint8_t rowno, int8_t grKratki,
                             uint8_t str) noexcept override;

  void PrzegladajNumeryPolA(const tRekNumeruPola* tab, int32_t count, intptr_t) noexcept override;
  void PrzegladajSymbolePolA(const tRekSymbolu* tab, int32_t count, intptr_t) noexcept override;
  void PrzegladajTekstyDoPolA(const tRekTekstuDoPola* tab, int32_t count,
                              intptr_t) noexcept override;
  void PrzegladajTypyPolA(const tRTypowPolA* tab, int32_t count, uint8_t str) noexcept override;
  void PrzegladajTypyPol0A(const tRTypowPolA* tab, int32_t ile, uint8_t str) noexcept override;
  void RysujOpisyPol(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                     uint8_t str) noexcept override;
  void RysujOpisyPol0(const tRekTekstowA* tab, int32_t ile, int16_t szer, int16_t wys, int16_t gr,
                      int16_t kat, uint8_t str) noexcept override;
  void RysujOpisyPol1(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                      int16_t kat, uint8_t str) noexcept override;
  void RysujTekstyA(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                    uint8_t str) noexcept override;
  void RysujTeksty0A(const tRekTekstowA* tab, int32_t ile, int16_t szer, int16_t wys, int16_t gr,
                     int16_t kat, uint8_t str) noexcept override;
  void RysujTeksty1A(const tRekTekstowA* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                     int16_t kat, uint8_t str) noexcept override;
  void RysujTekstyWPolachA(const tRekTekstowWPolachA* tab, int32_t count, int32_t szer, int32_t wys,
                           uint8_t wyr, uint8_t nrf, uint8_t str) noexcept override;
  void RysujTekstyWPolach0A(const tRekTekstowWPolachA* tab, int32_t ile, int32_t szer, int32_t wys,
                            uint8_t wyr, uint8_t nrf, uint8_t str) noexcept override;
  void RysujTekstyWPolachExA(const tRekTekstowWPolachA* tab, int32_t count, int32_t szer,
                             int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t rowno, int8_t grKratki,
                             uint8_t str) noexcept override;
  void RysujTekstyWPolachEx0A(const tRekTekstowWPolachA* tab, int32_t ile, int32_t szer,
                              int32_t wys, uint8_t wyr, uint8_t nrf, uint8_t rowno, int8_t grKratki,
                              uint8_t str) noexcept override;

 private:
  // Which font buffer of the print object a call's record reads.
  enum class Font { none, wide, ansi, byMode };
  // Appends a record of the current print state with a copy of `header`;
  // none for a table that does not fit.
  template <class Header>
  TRProjectArr* Record(TProjectArrTypeId kind, const Header& header, Font font);
  void RecordBrush(TRProjectArr* record);
  void RecordTeksty(TProjectArrTypeId kind, const void* tab, int32_t ile, int16_t szer, int16_t wys,
                    int16_t gr, int16_t kat, Font font);
  void RecordPola(const void* tab, int32_t ile, int32_t szer, int32_t wys, uint8_t wyr, uint8_t nrf,
                  uint8_t rowno, int8_t grKratki, uint8_t str, Font font);
  // Draws with the print object's angle set to `kat`, which returns to 0.
  template <class Draw>
  void WithAngle(int16_t kat, Draw&& draw);
  // The field-text operations drop the print object's field-text flag, the
  // open-array forms once more after their twin.
  template <class Draw>
  void WithoutFieldTextFlag(Draw&& draw);
  void ClearFieldTextFlag();
  void BrowseNumbers(const tRekNumeruPola* tab, int32_t count);
  void BrowseSymbols(const tRekSymbolu* tab, int32_t count);
  void BrowseFieldTexts(const tRekTekstuDoPola* tab, int32_t count);
  QString FontName(Font font);

  TProjectArr* FProjectArr;
  TFormul3DLL* FFormul3DLL;
  platform::TStringList FListaNumerowPol;
  platform::TStringList FListaSymboli;
  platform::TStringList FTekstyDoPol;
};

}  // namespace blankor::modules
