// The drawing objects: what each drawing call leaves as a record of the page,
// what the browse calls gather, and the picture search.
#include "modules/drawing_callbacks.h"

#include <deque>
#include <gtest/gtest.h>

#include <blankor/intf_ptr.h>

#include "modules/formul3_dll.h"
#include "platform/codepage.h"
#include "support/string_list_lines.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Drives one drawing object through its wide and its single-byte interface, with the module's
// texts stored in either kind. Drawing calls append records to the page that the fixture lends,
// and the browse calls fill lists on the drawing object and the section list of the module. Both
// interfaces share one print object, so colours, fonts and angles set there before a call turn up
// in the record. A record points to an untyped header, which the tests cast back according to the
// record's type.
template <class Header>
const Header& HeaderOf(const TRProjectArr& record) {
  // Nothing checks this cast. The caller has to name the header type that goes with the record's
  // IdType.
  return *static_cast<const Header*>(record.InfoHdr);
}

QString FontOf(const TRProjectArr& record) {
  // A null name means the record carries no font, which must stay distinct from an empty name.
  return record.FontName == nullptr ? u"(none)"_s : QString::fromUtf16(record.FontName);
}

class DrawingCallbacksTest : public testing::TestWithParam<bool> {
 protected:
  // Members are initialised in the order of declaration: druk takes modeW, the page and the
  // module, so these three have to stand before it.
  bool modeW = GetParam();
  IntfPtr<TFormul3DLL> module = core::New<TFormul3DLL>();
  TProjectArr page;
  IntfPtr<TDruk_Formularz_implement> druk =
      core::New<TDruk_Formularz_implement>(modeW, &page, module.get());
  // Both references lead to the same object, so calls through either one land on the same page.
  IDruk_Formularz& wide = *druk;
  IDruk_FormularzA& ansi = *druk;
  // This is the print object held when the fixture is built. After SetRObject it has to be fetched
  // again through PrintState.
  tRObject_implement& state = druk->PrintState();

  // A text as the module's kind stores it; kept alive by the fixture.
  const void* Tx(const QString& text) {
    // The result is untyped because the record fields are the same in both modes, while the
    // characters behind them are 16-bit or 8-bit.
    if (modeW)
      return kept16.emplace_back(text.toStdU16String()).c_str();
    return kept8.emplace_back(platform::ToAnsi(text).toStdString()).c_str();
  }

 private:
  // A deque leaves its elements in place when it grows at the end. A vector would move the
  // strings, and the pointers given out by Tx to short ones would dangle.
  std::deque<std::u16string> kept16;
  std::deque<std::string> kept8;
};

TEST_P(DrawingCallbacksTest, TextsAreRecordedWithTheFontAndAngleOfTheMoment) {
  const tRekTekstow texts[2] = {};
  std::u16string_view arial = u"Arial CE";
  // Only the characters are copied, without a closing zero, so the name read back relies on the
  // rest of the buffer being zero.
  std::copy(arial.begin(), arial.end(), static_cast<IRObject&>(state).Get_czcionka());
  // The two buffers get different names to show which of them a call reads.
  std::copy_n("Tahoma", 6, static_cast<IRObjectA&>(state).Get_czcionka());
  state.Set_nrKoloru(3);

  wide.RysujTeksty1(texts, 2, 10, 40, 2, 90, 1);
  // The angle 90 passed to the call goes into the header and does not stay behind in the print
  // object.
  EXPECT_EQ(state.Get_kt(), 0);
  state.Set_kt(45);
  state.Set_strKodowa(186);
  // This call has no angle argument, so the 45 set on the print object applies.
  ansi.RysujTekstyA(nullptr, 0, 0, 20, 1, 1);

  ASSERT_EQ(page.Count(), 2);
  const TRProjectArr& upright = page.Items(0);
  EXPECT_EQ(upright.IdType, TProjectArrTypeId::pat_Teksty);
  const auto& header = HeaderOf<TProjectHdrTeksty>(upright);
  // The header keeps the caller's pointer and not a copy, so the table must live as long as the
  // record is read.
  EXPECT_EQ(header.tab, texts);
  EXPECT_EQ(header.ile, 2);
  EXPECT_EQ(header.szer, 10);
  EXPECT_EQ(header.wys, 40);
  EXPECT_EQ(header.kat, 90);
  EXPECT_EQ(FontOf(upright), u"Arial CE"_s);
  EXPECT_EQ(upright.CharSet, 238);  // none set: Central European
  EXPECT_EQ(upright.nrKoloru, 3);

  // The single-byte slot reads the single-byte font buffer.
  const TRProjectArr& slanted = page.Items(1);
  EXPECT_EQ(HeaderOf<TProjectHdrTeksty>(slanted).kat, 45);
  EXPECT_EQ(FontOf(slanted), u"Tahoma"_s);
  EXPECT_EQ(slanted.CharSet, 186);
}

TEST_P(DrawingCallbacksTest, SharedSlotsReadTheFontOfTheModulesTextKind) {
  std::u16string_view wideName = u"Wide";
  std::copy(wideName.begin(), wideName.end(), static_cast<IRObject&>(state).Get_czcionka());
  std::copy_n("Ansi", 4, static_cast<IRObjectA&>(state).Get_czcionka());

  // Both calls go through the wide interface in either mode; the font buffer read still depends on
  // the text kind the object was built with.
  wide.RysujRamki(nullptr, 0, 40, 40, 1, 2);
  wide.RysujOpisyPol1(nullptr, 0, 0, 25, 1, 30, 2);

  ASSERT_EQ(page.Count(), 2);
  const QString expected = modeW ? u"Wide"_s : u"Ansi"_s;
  EXPECT_EQ(FontOf(page.Items(0)), expected);
  EXPECT_EQ(FontOf(page.Items(1)), expected);
  const auto& frames = HeaderOf<TProjectHdrRamki>(page.Items(0));
  EXPECT_EQ(frames.szer, 40);
  EXPECT_EQ(frames.nrf, 1);
  EXPECT_EQ(frames.str, 2);
  EXPECT_EQ(page.Items(1).IdType, TProjectArrTypeId::pat_OpisyPol);
  // Field descriptions share the header type of plain texts, with the 30 from the call as their
  // angle.
  EXPECT_EQ(HeaderOf<TProjectHdrTeksty>(page.Items(1)).kat, 30);
}

TEST_P(DrawingCallbacksTest, LinesAndAreasCarryColoursButNoFont) {
  state.Set_nrKoloru(1);
  state.Set_nrKoloruBrush(2);
  state.Set_stylBrush(7);
  const tRekObszarow areas[1] = {};
  wide.RysujKreski(nullptr, 0, 1);
  wide.RysujObszary(areas, 1, 5, 1);
  ansi.RysujRectangle(nullptr, 0, 1);

  ASSERT_EQ(page.Count(), 3);
  EXPECT_EQ(page.Items(0).IdType, TProjectArrTypeId::pat_Kreski);
  EXPECT_EQ(page.Items(0).FontName, nullptr);
  EXPECT_EQ(page.Items(0).nrKoloru, 1);
  const TRProjectArr& area = page.Items(1);
  EXPECT_EQ(area.IdType, TProjectArrTypeId::pat_Obszary);
  // The pattern 5 comes from the call, whereas the brush colour and style are taken from the print
  // object.
  EXPECT_EQ(HeaderOf<TProjectHdrObszary>(area).wzor, 5);
  EXPECT_EQ(area.nrKoloruBrush, 2);
  EXPECT_EQ(area.StylBrush, 7);
  EXPECT_EQ(page.Items(2).IdType, TProjectArrTypeId::pat_Rectangle);
  EXPECT_EQ(page.Items(2).StylBrush, 7);
}

TEST_P(DrawingCallbacksTest, FieldTextsDropTheFieldTextFlagAndKeepTheirCells) {
  // 0x400001 is the flag 0x400000 plus 1. The call clears the flag and must leave the lower bit,
  // so 1 remains.
  state.Set_param(0x400001);
  wide.RysujTekstyWPolach(nullptr, 0, 100, 35, 1, 2, 1);
  EXPECT_EQ(state.Get_param(), 1);
  state.Set_param(0x400000);
  ansi.RysujTekstyWPolachExA(nullptr, 0, 100, 35, 2, 1, 1, 3, 1);
  EXPECT_EQ(state.Get_param(), 0);

  ASSERT_EQ(page.Count(), 2);
  const auto& plain = HeaderOf<TProjectHdrPola>(page.Items(0));
  EXPECT_EQ(page.Items(0).IdType, TProjectArrTypeId::pat_Pola);
  EXPECT_EQ(plain.szer, 100);
  EXPECT_EQ(plain.wyr, 1);
  EXPECT_EQ(plain.rowno, 0);
  // The plain call has no argument for this, and -1 marks it as not given, since 0 could be a real
  // value.
  EXPECT_EQ(plain.grKratki, -1);
  const auto& comb = HeaderOf<TProjectHdrPola>(page.Items(1));
  EXPECT_EQ(comb.rowno, 1);
  EXPECT_EQ(comb.grKratki, 3);
  EXPECT_EQ(comb.str, 1);
}

TEST_P(DrawingCallbacksTest, PrintedNumbersOfOneFieldAreNumberedInTurn) {
  // Field 5 occurs twice and gets the suffixes _1 and _2, where "a" comes first although "b"
  // precedes it in the table. Field 6 brings its own second number, field 7 is alone and needs no
  // suffix, and field 9 has a null text and is left out.
  const tRekNumeruPola numbers[] = {{7, 0, Tx(u"c"_s)},
                                    {5, 0, Tx(u"b"_s)},
                                    {9, 0, nullptr},
                                    {5, 0, Tx(u"a"_s)},
                                    {6, 2, Tx(u"6.2"_s)}};
  wide.PrzegladajNumeryPol(numbers, 5, 0);
  EXPECT_EQ(test::LinesOf(druk->ListaNumerowPol()),
            (QStringList{u"5_1=a"_s, u"5_2=b"_s, u"6_2=6.2"_s, u"7=c"_s}));
}

TEST_P(DrawingCallbacksTest, SymbolsJoinPerFieldAndEnterTheirSections) {
  platform::TStringList& sections = module->ListaSekcjiFormularza();
  sections.Add(u"Podpis"_s);
  // Field 9 joins X1 and X2 with a comma. The symbol "-" adds no line for field 10, yet its
  // section is entered. The null symbol of field 11 still gives a line, with an empty value.
  const tRekSymbolu symbols[] = {{9, 0, Tx(u"X1"_s), Tx(u"Dane podatnika"_s), 3, 1},
                                 {9, 0, Tx(u"X2"_s), Tx(u"DANE PODATNIKA"_s), 0, 0},
                                 {10, 0, Tx(u"-"_s), Tx(u"Przychody"_s), 4, 2},
                                 {11, 1, nullptr, Tx(u"podpis"_s), 0, 0}};
  ansi.PrzegladajSymbolePolA(symbols, 4, 0);

  EXPECT_EQ(test::LinesOf(druk->ListaSymboli()), (QStringList{u"9=X1,X2"_s, u"11_1="_s}));
  // The last number of the X1 entry is kept; the 0 that comes with X2 does not replace it.
  EXPECT_EQ(druk->ListaSymboli().Objects(0), reinterpret_cast<void*>(1));
  EXPECT_EQ(druk->ListaSymboli().Objects(1), reinterpret_cast<void*>(0));
  // Section names are compared without regard to case: "DANE PODATNIKA" and "podpis" find the
  // entries already there, whose spelling and place stay as they were.
  EXPECT_EQ(test::LinesOf(sections),
            (QStringList{u"Podpis"_s, u"Dane podatnika"_s, u"Przychody"_s}));
  // Two numbers share one pointer-sized value, the second in the upper 16 bits: 3 + 1 * 65536 =
  // 65539. The zeros of the later entry for this section leave it unchanged.
  EXPECT_EQ(sections.Objects(1), reinterpret_cast<void*>(3 + 1 * 65536));
  EXPECT_EQ(sections.Objects(2), reinterpret_cast<void*>(4 + 2 * 65536));
}

TEST_P(DrawingCallbacksTest, TextsForFieldsAreReadFromTheirTextEntries) {
  const QString description = u"12. Dochód"_s;
  tRekTekstow wideEntry{};
  wideEntry.tx = static_cast<const char16_t*>(Tx(description));
  tRekTekstowA ansiEntry{};
  ansiEntry.tx = static_cast<const char*>(Tx(description));
  // The entry is passed untyped, so its layout must fit the mode. A wide record in the single-byte
  // mode would have its text read with the wrong character size.
  const void* entry = modeW ? static_cast<const void*>(&wideEntry) : &ansiEntry;
  // Field 13 has no entry and yields no line; a second number of 3 turns the key 12 into 12_3.
  const tRekTekstuDoPola texts[] = {{12, 0, entry}, {13, 0, nullptr}, {12, 3, entry}};
  wide.PrzegladajTekstyDoPol(texts, 3, 0);
  EXPECT_EQ(test::LinesOf(druk->TekstyDoPol()),
            (QStringList{u"12=12. Dochód"_s, u"12_3=12. Dochód"_s}));
}

TEST_P(DrawingCallbacksTest, PicturesAreRecordedAndTheirFilesCollected) {
  const tRekRysunku pictures[] = {{0, 0, 10, 10, 0, Tx(u"godło.wmf"_s)},
                                  {0, 0, 10, 10, 0, Tx(u"logo.wmf"_s)}};
  ansi.RysujRysunki(pictures, 2, 0, 0, 0);
  ASSERT_EQ(page.Count(), 1);
  EXPECT_EQ(page.Items(0).IdType, TProjectArrTypeId::pat_Rysunki);
  // The whole table makes one record with a count of 2, not one record for each picture.
  EXPECT_EQ(HeaderOf<TProjectHdrTabela>(page.Items(0)).ile, 2);
  EXPECT_EQ(test::LinesOf(druk->WMFFiles()), (QStringList{u"godło.wmf"_s, u"logo.wmf"_s}));

  // The picture search records nothing and collects the same names.
  IntfPtr<TDruk_Formularz_implement_szukanieWMF> search =
      core::New<TDruk_Formularz_implement_szukanieWMF>(modeW);
  static_cast<IDruk_Formularz&>(*search).RysujRysunki(pictures, 2, 0, 0, 0);
  // A text call with a null table must pass without effect here, as the file names compared next
  // are the same as before it.
  static_cast<IDruk_Formularz&>(*search).RysujTeksty(nullptr, 0, 0, 0, 0, 0);
  EXPECT_EQ(test::LinesOf(search->WMFFiles()), test::LinesOf(druk->WMFFiles()));
}

// A module table holds at most kMaxTabEntries entries: a longer count is
// neither read nor recorded, and the drawing object tells of it.
TEST_P(DrawingCallbacksTest, TablesLongerThanTheProtocolAllowsAreRefused) {
  // The tables below have a single element, so a call that believed this count would read far past
  // the array.
  const int32_t beyond = kMaxTabEntries + 1;
  const tRekNumeruPola numbers[] = {{5, 0, Tx(u"a"_s)}};
  const tRekSymbolu symbols[] = {{9, 0, Tx(u"X1"_s), Tx(u"Dane"_s), 0, 0}};
  const tRekTekstuDoPola texts[] = {{12, 0, nullptr}};
  const tRekRysunku pictures[] = {{0, 0, 10, 10, 0, Tx(u"godło.wmf"_s)}};
  const tRekKreski lines[1] = {};
  wide.PrzegladajNumeryPol(numbers, beyond, 0);
  ansi.PrzegladajSymbolePolA(symbols, beyond, 0);
  wide.PrzegladajTekstyDoPol(texts, beyond, 0);
  wide.RysujRysunki(pictures, beyond, 0, 0, 0);
  // One more than the other counts, so that OversizedTable shows whether the first refusal was
  // kept or overwritten.
  wide.RysujKreski(lines, beyond + 1, 0);
  EXPECT_EQ(druk->ListaNumerowPol().Count(), 0);
  EXPECT_EQ(druk->ListaSymboli().Count(), 0);
  EXPECT_EQ(module->ListaSekcjiFormularza().Count(), 0);
  EXPECT_EQ(druk->WMFFiles().Count(), 0);
  EXPECT_EQ(page.Count(), 0);
  EXPECT_EQ(druk->OversizedTable(), beyond) << "the first one is told";

  // A refusal leaves no lasting block: the same tables with a true count are read and recorded.
  wide.PrzegladajNumeryPol(numbers, 1, 0);
  wide.RysujKreski(lines, 1, 0);
  EXPECT_EQ(druk->ListaNumerowPol().Count(), 1);
  EXPECT_EQ(page.Count(), 1);
}

TEST_P(DrawingCallbacksTest, ThePrintObjectIsAlwaysAtHandAndOnlyOursIsTaken) {
  IRObject* lent = wide.GetRObject();
  IRObjectA* lentA = ansi.GetRObject();
  EXPECT_EQ(lent, static_cast<IRObject*>(&state));
  EXPECT_EQ(lentA, static_cast<IRObjectA*>(&state));
  // GetRObject hands out a counted reference, so each of the two has to be released here.
  lent->_Release();
  lentA->_Release();

  IntfPtr<tRObject_implement> other = core::New<tRObject_implement>();
  ansi.SetRObject(static_cast<IRObjectA*>(other.get()));
  // The object itself is taken over, not a copy of its values.
  EXPECT_EQ(&druk->PrintState(), other.get());

  wide.SetRObject(nullptr);
  tRObject_implement& fresh = druk->PrintState();
  // The test still holds the other object, so its address cannot have been reused and the
  // comparison means something.
  EXPECT_NE(&fresh, other.get());
  EXPECT_EQ(fresh.Get_kt(), 0);
}

INSTANTIATE_TEST_SUITE_P(TextKinds, DrawingCallbacksTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           // The parameter is modeW, and these names become the endings of the
                           // test names.
                           return info.param ? "Wide" : "Ansi";
                         });

}  // namespace
}  // namespace blankor::modules
