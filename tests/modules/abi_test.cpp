// The binary layout a form module is built against: slot numbers of the
// interface operations and the layouts of the small value types.
#include <cstddef>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <blankor/form_module.h>

namespace blankor {
namespace {

// Under the Itanium C++ ABI of x86-64 Linux a pointer to a virtual member
// function holds one more than the byte offset of its table slot.
template <class I, class R, class... A>
std::ptrdiff_t Slot(R (I::*op)(A...) noexcept) {
  // Mirrors the two words of a member pointer under this ABI: the function word and the adjustment
  // of the object pointer. The adjustment plays no part in the slot number.
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } repr;
  // Stops the build where member pointers have another size, since the copy below would then read
  // the wrong bytes.
  static_assert(sizeof op == sizeof repr);
  // The language has no cast from a member pointer to an integer, so its bytes are copied.
  std::memcpy(&repr, &op, sizeof repr);
  // With 8-byte pointers, slot 3 lies at byte 24 and is stored as 25; taking off the one and
  // dividing by 8 gives 3 again. The result has a meaning for virtual functions alone.
  return static_cast<std::ptrdiff_t>((repr.ptr - 1) / sizeof(void*));
}

struct SlotCase {
  std::ptrdiff_t actual;
  std::ptrdiff_t expected;
  const char* name;
};

// Uses the non-fatal check, so one run lists every slot that moved, with its name.
void ExpectSlots(const std::vector<SlotCase>& cases) {
  for (const SlotCase& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.name;
}

// Operation n of the services (counted from 1) stands in slot n + 2.
TEST(ModuleAbi, ServicesOperationsStandInTableOrder) {
  // The first three slots belong to QueryInterface, _AddRef and _Release, hence the offset of 2:
  // Version is operation 1 in slot 3. The extended interfaces continue the same table, Ex from 141
  // after ClearObjects in 140 and Int from 159 after OpenWWW in 158. Inserting an operation in the
  // middle would shift all later ones and break modules already built. The A variants must agree
  // slot for slot.
  ExpectSlots({
      {Slot(&IPolaFormul::QueryInterface), 0, "QueryInterface"},
      {Slot(&IPolaFormul::Version), 3, "Version"},
      {Slot(&IPolaFormul::Free), 12, "Free"},
      {Slot(&IPolaFormul::Get_RObject), 50, "Get_RObject"},
      {Slot(&IPolaFormul::GetTekst), 52, "GetTekst"},
      {Slot(&IPolaFormul::SetTekst), 84, "SetTekst"},
      {Slot(&IPolaFormul::Set_WynikKwota), 88, "Set_WynikKwota"},
      {Slot(&IPolaFormul::Get_WynikKwota), 89, "Get_WynikKwota"},
      {Slot(&IPolaFormul::Suma), 98, "Suma"},
      {Slot(&IPolaFormul::KwotaSlownie), 121, "KwotaSlownie"},
      {Slot(&IPolaFormul::ClearObjects), 140, "ClearObjects"},
      {Slot(&IPolaFormulEx::GetProc), 141, "GetProc"},
      {Slot(&IPolaFormulEx::Get_ProcDajParamF), 146, "Get_ProcDajParamF"},
      {Slot(&IPolaFormulEx::OpenWWW), 158, "OpenWWW"},
      {Slot(&IPolaFormulInt::ObliczajPolaJakoSender), 159, "ObliczajPolaJakoSender"},
      {Slot(&IPolaFormulInt::ClearObjectsInt), 160, "ClearObjectsInt"},
      {Slot(&IPolaFormulInt::ClearObjects), 140, "ClearObjects through Int"},
      {Slot(&IPolaFormulA::Version), 3, "A Version"},
      {Slot(&IPolaFormulA::Get_RObject), 50, "A Get_RObject"},
      {Slot(&IPolaFormulA::SprWybory), 110, "A SprWybory"},
      {Slot(&IPolaFormulA::KwotaSlownie), 121, "A KwotaSlownie"},
      {Slot(&IFormulField::Caption), 3, "Caption"},
      {Slot(&IFormulField::SpecFunctionExecute), 25, "SpecFunctionExecute"},
      {Slot(&IFormulField::SetModified), 37, "SetModified"},
  });
}

// 57 reads, then the 57 writes in the same order.
TEST(ModuleAbi, SettingsObjectListsReadsThenWrites) {
  // The 57 reads fill slots 3 to 59, so a write stands 57 slots after its read: alias 3 and 60,
  // OrgValue 37 and 94, znakTysiecy 59 and 116.
  ExpectSlots({
      {Slot(&IRObjectPolaFormul::Get_alias), 3, "Get_alias"},
      {Slot(&IRObjectPolaFormul::Get_classProc), 11, "Get_classProc"},
      {Slot(&IRObjectPolaFormul::Get_OrgValue), 37, "Get_OrgValue"},
      {Slot(&IRObjectPolaFormul::Get_znakTysiecy), 59, "Get_znakTysiecy"},
      {Slot(&IRObjectPolaFormul::Set_alias), 60, "Set_alias"},
      {Slot(&IRObjectPolaFormul::Set_OrgValue), 94, "Set_OrgValue"},
      {Slot(&IRObjectPolaFormul::Set_znakTysiecy), 116, "Set_znakTysiecy"},
      {Slot(&IRObjectPolaFormulA::Get_formatDaty), 21, "A Get_formatDaty"},
      {Slot(&IRObjectPolaFormulA::Set_znakTysiecy), 116, "A Set_znakTysiecy"},
  });
}

// Reads in slots 3 to 71, writes from 72 with none for czcionka (slot 11).
TEST(ModuleAbi, PrintStateObjectSlots) {
  // The missing write changes the distance between a read and its write. Before czcionka it is 69,
  // as for bezBlokady with 3 and 72; after it the distance is 68, as for znakDec with 71 and 139.
  // Set_coIlePetla in 79 and Set_czyLiczenie in 80 are the neighbours on both sides of the gap.
  ExpectSlots({
      {Slot(&IRObject::Get_bezBlokady), 3, "Get_bezBlokady"},
      {Slot(&IRObject::Get_czcionka), 11, "Get_czcionka"},
      {Slot(&IRObject::Get_kt), 25, "Get_kt"},
      {Slot(&IRObject::Get_strKodowa), 53, "Get_strKodowa"},
      {Slot(&IRObject::Get_zaokr), 70, "Get_zaokr"},
      {Slot(&IRObject::Get_znakDec), 71, "Get_znakDec"},
      {Slot(&IRObject::Set_bezBlokady), 72, "Set_bezBlokady"},
      {Slot(&IRObject::Set_coIlePetla), 79, "Set_coIlePetla"},
      {Slot(&IRObject::Set_czyLiczenie), 80, "Set_czyLiczenie"},
      {Slot(&IRObject::Set_znakDec), 139, "Set_znakDec"},
      {Slot(&IRObjectA::Get_czcionka), 11, "A Get_czcionka"},
      {Slot(&IRObjectA::Set_czyLiczenie), 80, "A Set_czyLiczenie"},
      {Slot(&IRObjectA::Set_znakDec), 139, "A Set_znakDec"},
  });
}

TEST(ModuleAbi, DrawingInterfaceSlots) {
  // The A interface carries other names in places, yet the slots must match: RysujTeksty and
  // RysujTekstyA both stand in 21, and SetRObject closes both lists in 28.
  ExpectSlots({
      {Slot(&IDruk_Formularz::GetRObject), 3, "GetRObject"},
      {Slot(&IDruk_Formularz::PrzegladajTypyPol), 7, "PrzegladajTypyPol"},
      {Slot(&IDruk_Formularz::RysujOpisyPol1), 15, "RysujOpisyPol1"},
      {Slot(&IDruk_Formularz::RysujRysunki), 20, "RysujRysunki"},
      {Slot(&IDruk_Formularz::RysujTeksty), 21, "RysujTeksty"},
      {Slot(&IDruk_Formularz::RysujTekstyWPolachEx0), 27, "RysujTekstyWPolachEx0"},
      {Slot(&IDruk_Formularz::SetRObject), 28, "SetRObject"},
      {Slot(&IDruk_FormularzA::PrzegladajTypyPol0A), 8, "A PrzegladajTypyPol0A"},
      {Slot(&IDruk_FormularzA::RysujKreski), 9, "A RysujKreski"},
      {Slot(&IDruk_FormularzA::RysujTekstyA), 21, "A RysujTekstyA"},
      {Slot(&IDruk_FormularzA::SetRObject), 28, "A SetRObject"},
  });
}

// A drawing object a page procedure calls as a module would: through the
// interface pointer only, with its tables.
class RecordingDruk final : public IDruk_Formularz {
 public:
  // One entry for a noted call, in the order of arrival: the operation's name followed by selected
  // arguments and record members.
  std::vector<std::string> calls;

  // Clears the result before refusing, as COM asks, so the caller is not left with an undefined
  // pointer.
  HRESULT QueryInterface(const TGUID&, void** obj) noexcept override {
    *obj = nullptr;
    return E_NOINTERFACE;
  }
  // The count is fixed because the object lives on the test's stack; a release must not delete it.
  int32_t _AddRef() noexcept override { return 1; }
  int32_t _Release() noexcept override { return 1; }
  // The overrides from here on follow slots 3 to 28, which makes them easy to compare with the
  // interface. The table order itself comes from the interface, so moving an override here changes
  // no slot.
  IRObject* GetRObject() noexcept override { return Note("GetRObject", nullptr); }
  // Reads the last entry, not the first, so a record size that differs between caller and callee
  // would show up as a wrong number. The count must be at least 1.
  void PrzegladajNumeryPol(const tRekNumeruPola* tab, int32_t count, intptr_t) noexcept override {
    Note("PrzegladajNumeryPol " + std::to_string(tab[count - 1].nrPola));
  }
  // The overrides with empty bodies leave no entry, so a sample page that starts to use one of
  // them needs a Note there first.
  void PrzegladajSymbolePol(const tRekSymbolu*, int32_t, intptr_t) noexcept override {}
  void PrzegladajTekstyDoPol(const tRekTekstuDoPola*, int32_t, intptr_t) noexcept override {}
  void PrzegladajTypyPol(const tRTypowPol*, int32_t, uint8_t) noexcept override {}
  void PrzegladajTypyPol0(const tRTypowPol* tab, int32_t ile, uint8_t str) noexcept override {
    Note("PrzegladajTypyPol0 " + std::to_string(ile) + " " + std::to_string(str) + " " +
         std::to_string(static_cast<int>(tab[0].typ)));
  }
  // Forwards to the variant with the 0, so a call of RysujKreski is logged under the name
  // RysujKreski0.
  void RysujKreski(const tRekKreski* tab, int32_t count, uint8_t str) noexcept override {
    RysujKreski0(tab, count, str);
  }
  // Takes gr from the second line, which again tests the step from one record to the next; the
  // table needs at least two entries.
  void RysujKreski0(const tRekKreski* tab, int32_t ile, uint8_t str) noexcept override {
    Note("RysujKreski0 " + std::to_string(ile) + " " + std::to_string(str) + " " +
         std::to_string(tab[1].gr));
  }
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
  void RysujRysunki(const tRekRysunku*, int32_t, intptr_t, intptr_t, intptr_t) noexcept override {}
  void RysujTeksty(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t,
                   uint8_t) noexcept override {}
  void RysujTeksty0(const tRekTekstow*, int32_t, int16_t, int16_t, int16_t, int16_t,
                    uint8_t) noexcept override {}
  // The first character is logged as its code unit, so the expected text stays plain ASCII and
  // does not depend on an encoding.
  void RysujTeksty1(const tRekTekstow* tab, int32_t count, int16_t szer, int16_t wys, int16_t gr,
                    int16_t kat, uint8_t str) noexcept override {
    Note("RysujTeksty1 " + std::to_string(count) + " " + std::to_string(szer) + " " +
         std::to_string(wys) + " " + std::to_string(gr) + " " + std::to_string(kat) + " " +
         std::to_string(str) + " " + std::to_string(tab[0].tx[0]));
  }
  void RysujTekstyWPolach(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                          uint8_t) noexcept override {}
  void RysujTekstyWPolach0(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                           uint8_t) noexcept override {}
  void RysujTekstyWPolachEx(const tRekTekstowWPolach*, int32_t, int32_t, int32_t, uint8_t, uint8_t,
                            uint8_t, int8_t, uint8_t) noexcept override {}
  // Three arguments are unnamed and go unrecorded: the height and the two bytes after it. The two
  // members of miejsce are read to check the nested layout.
  void RysujTekstyWPolachEx0(const tRekTekstowWPolach* tab, int32_t ile, int32_t szer, int32_t,
                             uint8_t, uint8_t, uint8_t rowno, int8_t grKratki,
                             uint8_t str) noexcept override {
    Note("RysujTekstyWPolachEx0 " + std::to_string(ile) + " " + std::to_string(szer) + " " +
         std::to_string(rowno) + " " + std::to_string(grKratki) + " " + std::to_string(str) + " " +
         std::to_string(tab[0].miejsce.maxZn) + " " +
         std::to_string(tab[0].miejsce.maska.paramPola));
  }
  void SetRObject(IRObject*) noexcept override { Note("SetRObject"); }

 private:
  // The result type follows the second argument and defaults to a null pointer. This lets
  // GetRObject log and return null in one statement, while the void operations ignore the value.
  // The callers are noexcept, so an exception while storing the text would end the program.
  template <class T = std::nullptr_t>
  T Note(std::string call, T result = {}) {
    calls.push_back(std::move(call));
    return result;
  }
};

// A page procedure as a module writes one.
void DrawSamplePage(IDruk_Formularz* druk, int32_t) {
  static const tRekKreski lines[] = {{0, 0, 100, 0, 2}, {0, 10, 100, 10, 5}};
  static const tRekTekstow texts[] = {{10, 20, 90, u'L', 0, 0, u"Ź", 0}};
  // Zeroed first and then filled by member name, because miejsce shares its place in the record
  // with tx, as ValueTypeLayouts checks.
  static tRekTekstowWPolach fields[1] = {};
  fields[0].nrp = 7;
  fields[0].miejsce.maxZn = 12;
  fields[0].miejsce.maska = {3, 1};
  static const tRTypowPol types[] = {{7, tTypPola::tp_kwota, 0.01L, 2, 0, 0}};
  static const tRekNumeruPola numbers[] = {{5, 0, u"1"}, {7, 2, u"2"}};
  druk->RysujKreski(lines, 2, 1);
  // The negative angle and the -1 passed as grKratki in the next call show that signed small
  // arguments keep their sign across the interface.
  druk->RysujTeksty1(texts, 1, 30, 40, 700, -90, 2);
  druk->RysujTekstyWPolachEx0(fields, 1, 50, 60, 1, 2, 1, -1, 3);
  druk->PrzegladajTypyPol0(types, 1, 4);
  druk->PrzegladajNumeryPol(numbers, 2, 0);
  // The inner call runs first, so GetRObject is logged before SetRObject, which is handed the null
  // it returned.
  druk->SetRObject(druk->GetRObject());
}

TEST(ModuleAbi, APageProcedureDrawsThroughTheInterface) {
  RecordingDruk druk;
  // Assigning to the module's procedure type checks the signature at compile time, and the call
  // goes through the pointer as the host would make it.
  const TPageProc page = &DrawSamplePage;
  page(&druk, 0);
  // The numbers can be traced to the sample tables: 5 is gr of the second line, 377 is the code of
  // Ź (U+0179), 12 and 3 at the end of the third entry are maxZn and paramPola, and the final 7 is
  // the number in the second record.
  EXPECT_EQ(druk.calls, (std::vector<std::string>{
                            "RysujKreski0 2 1 5",
                            "RysujTeksty1 1 30 40 700 -90 2 377",
                            "RysujTekstyWPolachEx0 1 50 1 -1 3 12 3",
                            "PrzegladajTypyPol0 1 4 1",
                            "PrzegladajNumeryPol 7",
                            "GetRObject",
                            "SetRObject",
                        }));
}

TEST(ModuleAbi, ValueTypeLayouts) {
  // Members with equal offsets share storage, so a write through one name changes what the other
  // reads. Modules rely on both names starting at the same byte.
  EXPECT_EQ(offsetof(tRekTekstowWPolach, miejsce), offsetof(tRekTekstowWPolach, tx));
  EXPECT_EQ(offsetof(tMiejscePola, maska), offsetof(tMiejscePola, zapas));
  // A procedure value takes two pointers, which is 16 bytes on x86-64.
  EXPECT_EQ(sizeof(TClassProcPytanieDoProg), 2 * sizeof(void*));

  // The length has to fit into one byte, so of 300 characters the first 255 are kept and the rest
  // is cut off without an error.
  const std::string longText(300, 'x');
  const TShortString cut = TShortString::From(longText);
  EXPECT_EQ(cut.Length, 255);
  EXPECT_EQ(cut.View(), std::string_view(longText).substr(0, 255));
  EXPECT_EQ(TShortString::From("abc").View(), "abc");

  // Value n is bit n % 8 of byte n / 8. So 9 sets bit 1 of byte 1, giving 2, and 255 sets the top
  // bit of byte 31, giving 0x80.
  tTakNie set;
  set.Include(0);
  set.Include(9);
  set.Include(255);
  EXPECT_EQ(set.Bits[0], 1);
  EXPECT_EQ(set.Bits[1], 2);
  EXPECT_EQ(set.Bits[31], 0x80);
  EXPECT_TRUE(set.Contains(9));
  // 8 lies in the same byte as 9, so this fails if Contains looks at the byte instead of the
  // single bit.
  EXPECT_FALSE(set.Contains(8));
}

}  // namespace
}  // namespace blankor
