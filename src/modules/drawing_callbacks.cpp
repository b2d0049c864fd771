// The drawing objects a module's page procedures draw through.
#include "modules/drawing_callbacks.h"

#include <span>

#include "modules/field_tables.h"
#include "modules/formul3_dll.h"
#include "platform/codepage.h"
#include "platform/wide_text.h"

namespace blankor::modules {

namespace {

// The character set a record carries when the module set none: Central European.
constexpr int32_t kEastEuropeCharset = 238;
// Set in the print object's param while a module draws field texts.
constexpr int32_t kFieldTextFlag = 0x400000;

// Lines of one name after sorting become name_1, name_2, ...
void NumberRepeatedNames(platform::TStringList& list) {
  // Needs lines of equal name to stand next to each other, since it looks for runs: `first` and
  // `end` bound one run, and the next begins where it ended.
  for (qsizetype first = 0; first < list.Count();) {
    const QString name = list.Names(first);
    qsizetype end = first + 1;
    while (end < list.Count() && list.Names(end) == name)
      ++end;
    // A name that occurs once keeps its form. The lines a=1, a=2, b=3 become a_1=1, a_2=2, b=3.
    if (end - first > 1) {
      for (qsizetype i = first; i < end; ++i)
        list.SetStrings(
            i, name + u'_' + QString::number(i - first + 1) + u'=' + list.ValueFromIndex(i));
    }
    first = end;
  }
}

}  // namespace

// --- Picture search -------------------------------------------------------

tRObject_implement& TDruk_Formularz_implement_szukanieWMF::PrintState() {
  // Made on first use, and made afresh after TakeRObject was given null, so callers can rely on a
  // reference to a live object.
  if (!FRObject)
    FRObject = core::New<tRObject_implement>();
  return *FRObject;
}

IRObject* TDruk_Formularz_implement_szukanieWMF::WideRObject() noexcept {
  IRObject* state = &PrintState();
  // The pointer goes out with a reference of its own, which the receiver has to release; FRObject
  // keeps its own share.
  state->_AddRef();
  return state;
}

IRObjectA* TDruk_Formularz_implement_szukanieWMF::AnsiRObject() noexcept {
  IRObjectA* state = &PrintState();
  state->_AddRef();
  return state;
}

void TDruk_Formularz_implement_szukanieWMF::TakeRObject(IInterface* Value) {
  // Null drops the present state with its colours, fonts and angle; the next PrintState call
  // starts a new one.
  if (Value == nullptr) {
    FRObject = nullptr;
    return;
  }
  // The records read both views of the object, which only our own offers.
  if (tRObject_implement* own = tRObject_implement::OwnObject(Value))
    FRObject = own;
}

bool TDruk_Formularz_implement_szukanieWMF::TableFits(int32_t count) {
  // A count equal to the limit still fits.
  if (count <= kMaxTabEntries)
    return true;
  // Keeps the first count that went over the limit; later ones are refused without replacing it.
  if (!FOversizedTable)
    FOversizedTable = count;
  return false;
}

template <class Entry>
std::span<const Entry> TDruk_Formularz_implement_szukanieWMF::Entries(const Entry* tab,
                                                                      int32_t count) {
  // The null and count tests come before TableFits, so a missing table with a huge count is not
  // noted as oversized. The span looks straight into the module's memory and copies nothing.
  if (tab == nullptr || count <= 0 || !TableFits(count))
    return {};
  return std::span(tab, static_cast<std::size_t>(count));
}

QString TDruk_Formularz_implement_szukanieWMF::ModuleText(const void* text) const {
  if (text == nullptr)
    return {};
  // The mode alone decides how the untyped pointer is read, as 16-bit or as 8-bit text. This is
  // what lets the plain and the A browse methods share one body.
  return FModeW ? platform::FromWide(static_cast<const char16_t*>(text))
                : platform::FromAnsi(static_cast<const char*>(text));
}

void TDruk_Formularz_implement_szukanieWMF::RysujRysunki(const tRekRysunku* tab, int32_t count,
                                                         intptr_t, intptr_t, intptr_t) noexcept {
  // An oversized table gives an empty span, so none of its file names are taken, not even the
  // first ones. An entry with a null name is added as an empty text.
  for (const tRekRysunku& entry : Entries(tab, count))
    FWMFFiles.Add(ModuleText(entry.plik));
}

// --- Recording ------------------------------------------------------------

void TDruk_Formularz_implement::SetRObject(IRObject* Value) noexcept {
  // Both overloads end in TakeRObject, so whichever view the module hands back, the one shared
  // state is replaced.
  TakeRObject(Value);
}

void TDruk_Formularz_implement::SetRObject(IRObjectA* Value) noexcept {
  TakeRObject(Value);
}

TDruk_Formularz_implement::TDruk_Formularz_implement(bool modeW, TProjectArr* projectArr,
                                                     TFormul3DLL* module)
    : TDruk_Formularz_implement_szukanieWMF(modeW), FProjectArr(projectArr), FFormul3DLL(module) {}

QString TDruk_Formularz_implement::FontName(Font font) {
  // Resolves byMode to wide or ansi first, so the line below has two cases left. Font::none must
  // not come here, as it would be answered with the ansi name; Record filters it out.
  if (font == Font::byMode)
    font = ModeW() ? Font::wide : Font::ansi;
  return font == Font::wide ? PrintState().WideFontName() : PrintState().AnsiFontName();
}

template <class Header>
TRProjectArr* TDruk_Formularz_implement::Record(TProjectArrTypeId kind, const Header& header,
                                                Font font) {
  // Refuses an oversized table before anything is added, so callers that go on with the result
  // must expect null. A null table or a zero count still makes a record, which Table() later reads
  // as no entries. The header holds the table's address and not its entries, so the module's table
  // has to outlive the reading of the records.
  if (!TableFits(header.ile))
    return nullptr;
  tRObject_implement& state = PrintState();
  // Held in a named variable because the utf16() pointer passed to Add is good only while this
  // string lives.
  const QString fontName = font == Font::none ? QString() : FontName(font);
  TRProjectArr& record = FProjectArr->Add(
      kind, std::as_bytes(std::span(&header, 1)),
      font == Font::none ? nullptr : reinterpret_cast<const char16_t*>(fontName.utf16()));
  if (font != Font::none) {
    // A module that left the character set at 0 gets 238 in the record, while any other value goes
    // in unchanged. Records without a font skip this step.
    const int32_t charSet = state.Get_strKodowa();
    record.CharSet = charSet == 0 ? kEastEuropeCharset : charSet;
  }
  // The colour is taken at the moment of the call, since the module may change the print state
  // before its next drawing.
  record.nrKoloru = state.Get_nrKoloru();
  return &record;
}

void TDruk_Formularz_implement::RecordBrush(TRProjectArr* record) {
  // Null here means that Record refused the table, and there is nothing to complete.
  if (record == nullptr)
    return;
  // The brush is a second step after Record because only areas and rectangles carry one; the pen
  // colour is already in the record.
  record->nrKoloruBrush = PrintState().Get_nrKoloruBrush();
  record->StylBrush = static_cast<int16_t>(PrintState().Get_stylBrush());
}

void TDruk_Formularz_implement::RecordTeksty(TProjectArrTypeId kind, const void* tab, int32_t ile,
                                             int16_t szer, int16_t wys, int16_t gr, int16_t kat,
                                             Font font) {
  Record(kind, TProjectHdrTeksty{tab, ile, szer, wys, gr, kat}, font);
}

void TDruk_Formularz_implement::RecordPola(const void* tab, int32_t ile, int32_t szer, int32_t wys,
                                           uint8_t wyr, uint8_t nrf, uint8_t rowno, int8_t grKratki,
                                           uint8_t str, Font font) {
  // Cleared here as well as in WithoutFieldTextFlag, because a module can call the methods ending
  // in 0, 0A, Ex0 or Ex0A directly and so pass the wrapper by.
  ClearFieldTextFlag();
  Record(TProjectArrTypeId::pat_Pola,
         TProjectHdrPola{tab, ile, szer, wys, wyr, nrf, rowno, grKratki, str}, font);
}

template <class Draw>
void TDruk_Formularz_implement::WithAngle(int16_t kat, Draw&& draw) {
  // The inner drawing method has no angle parameter and reads it from the print state.
  // RysujTeksty1 with kat 90 sets 90, RysujTeksty reads it back through Get_kt and hands it to
  // RysujTeksty0, which records it.
  PrintState().Set_kt(kat);
  draw();
  // Goes back to 0 and not to the angle set before the call, so an angle the module set itself
  // does not survive a call with its own angle.
  PrintState().Set_kt(0);
}

template <class Draw>
void TDruk_Formularz_implement::WithoutFieldTextFlag(Draw&& draw) {
  ClearFieldTextFlag();
  draw();
  // Cleared a second time so that a flag set during the drawing does not reach the calls after it.
  ClearFieldTextFlag();
}

void TDruk_Formularz_implement::ClearFieldTextFlag() {
  // Takes out this one bit and keeps the others: a param of 0x400003 becomes 3.
  PrintState().Set_param(PrintState().Get_param() & ~kFieldTextFlag);
}

void TDruk_Formularz_implement::PrzegladajTypyPol(const tRTypowPol* tab, int32_t count,
                                                  uint8_t str) noexcept {
  PrzegladajTypyPol0(tab, count, str);
}

void TDruk_Formularz_implement::PrzegladajTypyPol0(const tRTypowPol* tab, int32_t ile,
                                                   uint8_t str) noexcept {
  // The record kind is the same for wide and ansi field types, and the arguments differ only in
  // the font. It follows the type of the table here, not ModeW().
  Record(TProjectArrTypeId::pat_TypyPol, TProjectHdrTypyPol{tab, ile, str}, Font::wide);
}

void TDruk_Formularz_implement::PrzegladajTypyPolA(const tRTypowPolA* tab, int32_t count,
                                                   uint8_t str) noexcept {
  PrzegladajTypyPol0A(tab, count, str);
}

void TDruk_Formularz_implement::PrzegladajTypyPol0A(const tRTypowPolA* tab, int32_t ile,
                                                    uint8_t str) noexcept {
  // The 8-bit counterpart: the table's address goes into the same header type, with the ansi font
  // name marking the record.
  Record(TProjectArrTypeId::pat_TypyPol, TProjectHdrTypyPol{tab, ile, str}, Font::ansi);
}

void TDruk_Formularz_implement::RysujKreski(const tRekKreski* tab, int32_t count,
                                            uint8_t str) noexcept {
  RysujKreski0(tab, count, str);
}

void TDruk_Formularz_implement::RysujKreski0(const tRekKreski* tab, int32_t ile, uint8_t) noexcept {
  // Lines need no text, so neither a font name nor a character set is recorded, just the colour.
  // The last parameter is not part of the header and is dropped.
  Record(TProjectArrTypeId::pat_Kreski, TProjectHdrTabela{tab, ile}, Font::none);
}

void TDruk_Formularz_implement::RysujObszary(const tRekObszarow* tab, int32_t count, uint8_t wzor,
                                             uint8_t str) noexcept {
  RysujObszary0(tab, count, wzor, str);
}

void TDruk_Formularz_implement::RysujObszary0(const tRekObszarow* tab, int32_t ile, uint8_t wzor,
                                              uint8_t) noexcept {
  // The pattern travels in the header, while brush colour and style come from the print state, so
  // the module has to set those before it calls.
  RecordBrush(
      Record(TProjectArrTypeId::pat_Obszary, TProjectHdrObszary{tab, ile, wzor}, Font::none));
}

void TDruk_Formularz_implement::RysujRectangle(const tRekRectangle* tab, int32_t count,
                                               uint8_t str) noexcept {
  RysujRectangle0(tab, count, str);
}

void TDruk_Formularz_implement::RysujRectangle0(const tRekRectangle* tab, int32_t ile,
                                                uint8_t) noexcept {
  // Shares the plain table header with the lines and pictures; the record kind is what tells a
  // reader which entry type the address leads to.
  RecordBrush(Record(TProjectArrTypeId::pat_Rectangle, TProjectHdrTabela{tab, ile}, Font::none));
}

void TDruk_Formularz_implement::RysujRamki(const tRekProstokatow* tab, int32_t count, int16_t szer,
                                           int16_t wys, uint8_t nrf, uint8_t str) noexcept {
  RysujRamki0(tab, count, szer, wys, nrf, str);
}

void TDruk_Formularz_implement::RysujRamki0(const tRekProstokatow* tab, int32_t ile, int16_t szer,
                                            int16_t wys, uint8_t nrf, uint8_t str) noexcept {
  // There is one entry type for both modes, so the table cannot tell which font applies and the
  // mode has to.
  Record(TProjectArrTypeId::pat_Ramki, TProjectHdrRamki{tab, ile, szer, wys, nrf, str},
         Font::byMode);
}

void TDruk_Formularz_implement::RysujRysunki(const tRekRysunku* tab, int32_t count,
                                             intptr_t unused1, intptr_t unused2,
                                             intptr_t unused3) noexcept {
  Record(TProjectArrTypeId::pat_Rysunki, TProjectHdrTabela{tab, count}, Font::byMode);
  // The qualified name calls the base version, which collects the file names; unqualified, the
  // call would come back to this method without end. An oversized table is refused by both steps,
  // and its count is noted just once.
  TDruk_Formularz_implement_szukanieWMF::RysujRysunki(tab, count, unused1, unused2, unused3);
}

void TDruk_Formularz_implement::RysujOpisyPol(const tRekTekstow* tab, int32_t count, int16_t szer,
                                              int16_t wys, int16_t gr, uint8_t str) noexcept {
  // The angle is whatever the print state holds: the one RysujOpisyPol1 has just set, or one the
  // module set itself.
  RysujOpisyPol0(tab, count, szer, wys, gr, PrintState().Get_kt(), str);
}

void TDruk_Formularz_implement::RysujOpisyPol0(const tRekTekstow* tab, int32_t ile, int16_t szer,
                                               int16_t wys, int16_t gr, int16_t kat,
                                               uint8_t) noexcept {
  // Field descriptions take the font by mode in both overloads, unlike the plain texts, whose
  // methods fix it by table type.
  RecordTeksty(TProjectArrTypeId::pat_OpisyPol, tab, ile, szer, wys, gr, kat, Font::byMode);
}

void TDruk_Formularz_implement::RysujOpisyPol1(const tRekTekstow* tab, int32_t count, int16_t szer,
                                               int16_t wys, int16_t gr, int16_t kat,
                                               uint8_t str) noexcept {
  WithAngle(kat, [&] { RysujOpisyPol(tab, count, szer, wys, gr, str); });
}

void TDruk_Formularz_implement::RysujOpisyPol(const tRekTekstowA* tab, int32_t count, int16_t szer,
                                              int16_t wys, int16_t gr, uint8_t str) noexcept {
  RysujOpisyPol0(tab, count, szer, wys, gr, PrintState().Get_kt(), str);
}

void TDruk_Formularz_implement::RysujOpisyPol0(const tRekTekstowA* tab, int32_t ile, int16_t szer,
                                               int16_t wys, int16_t gr, int16_t kat,
                                               uint8_t) noexcept {
  // The 8-bit entries too are recorded with the mode's font, so in wide mode this record bears the
  // wide font name.
  RecordTeksty(TProjectArrTypeId::pat_OpisyPol, tab, ile, szer, wys, gr, kat, Font::byMode);
}

void TDruk_Formularz_implement::RysujOpisyPol1(const tRekTekstowA* tab, int32_t count, int16_t szer,
                                               int16_t wys, int16_t gr, int16_t kat,
                                               uint8_t str) noexcept {
  WithAngle(kat, [&] { RysujOpisyPol(tab, count, szer, wys, gr, str); });
}

void TDruk_Formularz_implement::RysujTeksty(const tRekTekstow* tab, int32_t count, int16_t szer,
                                            int16_t wys, int16_t gr, uint8_t str) noexcept {
  // Reads the angle here, before recording, so the header keeps it even though WithAngle sets the
  // state back to 0 straight afterwards.
  RysujTeksty0(tab, count, szer, wys, gr, PrintState().Get_kt(), str);
}

void TDruk_Formularz_implement::RysujTeksty0(const tRekTekstow* tab, int32_t ile, int16_t szer,
                                             int16_t wys, int16_t gr, int16_t kat,
                                             uint8_t) noexcept {
  // Fixed to the wide font whatever the mode, since the entries are wide in this method.
  RecordTeksty(TProjectArrTypeId::pat_Teksty, tab, ile, szer, wys, gr, kat, Font::wide);
}

void TDruk_Formularz_implement::RysujTeksty1(const tRekTekstow* tab, int32_t count, int16_t szer,
                                             int16_t wys, int16_t gr, int16_t kat,
                                             uint8_t str) noexcept {
  WithAngle(kat, [&] { RysujTeksty(tab, count, szer, wys, gr, str); });
}

void TDruk_Formularz_implement::RysujTekstyA(const tRekTekstowA* tab, int32_t count, int16_t szer,
                                             int16_t wys, int16_t gr, uint8_t str) noexcept {
  RysujTeksty0A(tab, count, szer, wys, gr, PrintState().Get_kt(), str);
}

void TDruk_Formularz_implement::RysujTeksty0A(const tRekTekstowA* tab, int32_t ile, int16_t szer,
                                              int16_t wys, int16_t gr, int16_t kat,
                                              uint8_t) noexcept {
  // The same record kind as for wide texts; the ansi font name is what differs.
  RecordTeksty(TProjectArrTypeId::pat_Teksty, tab, ile, szer, wys, gr, kat, Font::ansi);
}

void TDruk_Formularz_implement::RysujTeksty1A(const tRekTekstowA* tab, int32_t count, int16_t szer,
                                              int16_t wys, int16_t gr, int16_t kat,
                                              uint8_t str) noexcept {
  WithAngle(kat, [&] { RysujTekstyA(tab, count, szer, wys, gr, str); });
}

void TDruk_Formularz_implement::RysujTekstyWPolach(const tRekTekstowWPolach* tab, int32_t count,
                                                   int32_t szer, int32_t wys, uint8_t wyr,
                                                   uint8_t nrf, uint8_t str) noexcept {
  // The flag is cleared three times on this path: before the drawing, in RecordPola and after the
  // drawing. The repeats change nothing if the bit is already off.
  WithoutFieldTextFlag([&] { RysujTekstyWPolach0(tab, count, szer, wys, wyr, nrf, str); });
}

void TDruk_Formularz_implement::RysujTekstyWPolach0(const tRekTekstowWPolach* tab, int32_t ile,
                                                    int32_t szer, int32_t wys, uint8_t wyr,
                                                    uint8_t nrf, uint8_t str) noexcept {
  // This form of the call has no row number or grid value, so it records 0 and -1 in their places;
  // the Ex methods pass the module's own values.
  RecordPola(tab, ile, szer, wys, wyr, nrf, 0, -1, str, Font::wide);
}

void TDruk_Formularz_implement::RysujTekstyWPolachEx(const tRekTekstowWPolach* tab, int32_t count,
                                                     int32_t szer, int32_t wys, uint8_t wyr,
                                                     uint8_t nrf, uint8_t rowno, int8_t grKratki,
                                                     uint8_t str) noexcept {
  WithoutFieldTextFlag(
      [&] { RysujTekstyWPolachEx0(tab, count, szer, wys, wyr, nrf, rowno, grKratki, str); });
}

void TDruk_Formularz_implement::RysujTekstyWPolachEx0(const tRekTekstowWPolach* tab, int32_t ile,
                                                      int32_t szer, int32_t wys, uint8_t wyr,
                                                      uint8_t nrf, uint8_t rowno, int8_t grKratki,
                                                      uint8_t str) noexcept {
  // Differs from RysujTekstyWPolach0 just in the row number and grid value, so both end in the
  // same header type and one reader serves them.
  RecordPola(tab, ile, szer, wys, wyr, nrf, rowno, grKratki, str, Font::wide);
}

void TDruk_Formularz_implement::RysujTekstyWPolachA(const tRekTekstowWPolachA* tab, int32_t count,
                                                    int32_t szer, int32_t wys, uint8_t wyr,
                                                    uint8_t nrf, uint8_t str) noexcept {
  WithoutFieldTextFlag([&] { RysujTekstyWPolach0A(tab, count, szer, wys, wyr, nrf, str); });
}

void TDruk_Formularz_implement::RysujTekstyWPolach0A(const tRekTekstowWPolachA* tab, int32_t ile,
                                                     int32_t szer, int32_t wys, uint8_t wyr,
                                                     uint8_t nrf, uint8_t str) noexcept {
  RecordPola(tab, ile, szer, wys, wyr, nrf, 0, -1, str, Font::ansi);
}

void TDruk_Formularz_implement::RysujTekstyWPolachExA(const tRekTekstowWPolachA* tab, int32_t count,
                                                      int32_t szer, int32_t wys, uint8_t wyr,
                                                      uint8_t nrf, uint8_t rowno, int8_t grKratki,
                                                      uint8_t str) noexcept {
  WithoutFieldTextFlag(
      [&] { RysujTekstyWPolachEx0A(tab, count, szer, wys, wyr, nrf, rowno, grKratki, str); });
}

void TDruk_Formularz_implement::RysujTekstyWPolachEx0A(const tRekTekstowWPolachA* tab, int32_t ile,
                                                       int32_t szer, int32_t wys, uint8_t wyr,
                                                       uint8_t nrf, uint8_t rowno, int8_t grKratki,
                                                       uint8_t str) noexcept {
  // All four field text methods that record meet in RecordPola, so a change to the header or to
  // the flag handling belongs there.
  RecordPola(tab, ile, szer, wys, wyr, nrf, rowno, grKratki, str, Font::ansi);
}

// --- Browsing -------------------------------------------------------------

void TDruk_Formularz_implement::BrowseNumbers(const tRekNumeruPola* tab, int32_t count) {
  for (const tRekNumeruPola& entry : Entries(tab, count)) {
    // An entry without a printed number adds no line, so its field is missing from the list
    // instead of standing there with an empty value.
    if (entry.tx != nullptr)
      FListaNumerowPol.Add(MakeFieldSymbol(entry.nrPola, entry.podpole) + u'=' +
                           ModuleText(entry.tx));
  }
  // Sorting has to come before the numbering, because it brings equal names together. The suffixes
  // therefore follow the sorted lines and not the table: texts 12 and 10 of one field become
  // name_1=10 and name_2=12.
  FListaNumerowPol.Sort();
  NumberRepeatedNames(FListaNumerowPol);
}

void TDruk_Formularz_implement::BrowseSymbols(const tRekSymbolu* tab, int32_t count) {
  // The section list belongs to the module object, not to this drawing object, so sections found
  // on earlier pages are met again here.
  platform::TStringList& sections = FFormul3DLL->ListaSekcjiFormularza();
  for (const tRekSymbolu& entry : Entries(tab, count)) {
    const QString section = ModuleText(entry.sekcja);
    qsizetype sectionIndex = sections.IndexOf(section);
    if (sectionIndex < 0) {
      // Packs two numbers into one object pointer: 5 and 2 give 5 + 2 * 65536 = 131077. Only the
      // entry that first names a section stores them; later entries of that section leave them as
      // they are.
      const intptr_t params = entry.wartosc16 + entry.wartosc8 * 65536;
      sectionIndex = sections.AddObject(section, reinterpret_cast<void*>(params));
    }
    const QString symbols = ModuleText(entry.symbole);
    // A lone dash means no symbols for the field. The test comes after the section was registered,
    // so such an entry can still introduce a section.
    if (symbols == u"-")
      continue;
    const QString key = MakeFieldSymbol(entry.nrPola, entry.podpole);
    // Several entries for one field are gathered in one line: A and then B give key=A,B. The
    // section index is passed along with the first entry only, as an index disguised as a pointer
    // and not an address to follow.
    const qsizetype line = FListaSymboli.IndexOfName(key);
    if (line < 0)
      FListaSymboli.AddObject(key + u'=' + symbols, reinterpret_cast<void*>(sectionIndex));
    else
      FListaSymboli.SetStrings(line, FListaSymboli.Strings(line) + u',' + symbols);
  }
}

void TDruk_Formularz_implement::BrowseFieldTexts(const tRekTekstuDoPola* tab, int32_t count) {
  for (const tRekTekstuDoPola& entry : Entries(tab, count)) {
    // Has to be tested before the cast below, which reads the text pointer out of the record.
    if (entry.rekTekstu == nullptr)
      continue;
    // The record is untyped, so the mode picks its layout. ModuleText reads the text by the same
    // mode, and the two choices have to stay in step.
    const void* text =
        ModeW() ? static_cast<const void*>(static_cast<const tRekTekstow*>(entry.rekTekstu)->tx)
                : static_cast<const tRekTekstowA*>(entry.rekTekstu)->tx;
    // Repeated fields are neither joined as in BrowseSymbols nor numbered as in BrowseNumbers:
    // each entry with a record hands over its own line, even if its text is null and the value is
    // empty.
    FTekstyDoPol.Add(MakeFieldSymbol(entry.nrPola, entry.podpole) + u'=' + ModuleText(text));
  }
}

void TDruk_Formularz_implement::PrzegladajNumeryPol(const tRekNumeruPola* tab, int32_t count,
                                                    intptr_t) noexcept {
  BrowseNumbers(tab, count);
}

void TDruk_Formularz_implement::PrzegladajNumeryPolA(const tRekNumeruPola* tab, int32_t count,
                                                     intptr_t) noexcept {
  // Takes the same entry type as the plain method, so the A in the name does not choose the text
  // width; the mode given at construction does.
  BrowseNumbers(tab, count);
}

void TDruk_Formularz_implement::PrzegladajSymbolePol(const tRekSymbolu* tab, int32_t count,
                                                     intptr_t) noexcept {
  BrowseSymbols(tab, count);
}

void TDruk_Formularz_implement::PrzegladajSymbolePolA(const tRekSymbolu* tab, int32_t count,
                                                      intptr_t) noexcept {
  BrowseSymbols(tab, count);
}

void TDruk_Formularz_implement::PrzegladajTekstyDoPol(const tRekTekstuDoPola* tab, int32_t count,
                                                      intptr_t) noexcept {
  BrowseFieldTexts(tab, count);
}

void TDruk_Formularz_implement::PrzegladajTekstyDoPolA(const tRekTekstuDoPola* tab, int32_t count,
                                                       intptr_t) noexcept {
  // As with numbers and symbols, the last parameter is ignored and the mode decides how the texts
  // are read.
  BrowseFieldTexts(tab, count);
}

}  // namespace blankor::modules
