// The print-state object: one set of properties seen through the wide and the
// single-byte interface, with the texts converted or kept apart as a module
// of either kind expects.
#include "modules/print_state.h"

#include <gtest/gtest.h>

#include <blankor/intf_ptr.h>

#include "core/objects/string_list_intf.h"
#include "platform/codepage.h"

namespace blankor::modules {
namespace {

using namespace Qt::StringLiterals;

// Both references are bound to the one object behind `state`, which is therefore declared first.
// They take no count of their own and must not be used once `state` is cleared.
class PrintStateTest : public testing::Test {
 protected:
  IntfPtr<tRObject_implement> state = core::New<tRObject_implement>();
  IRObject& wide = *state;
  IRObjectA& ansi = *state;

  static QByteArray Ansi(const QString& text) { return platform::ToAnsi(text); }
  static QString Wide(const char16_t* text) { return QString::fromUtf16(text); }
};

// The two buffers have the same size in bytes: 50 single-byte characters, or 25 of char16_t at 2
// bytes each.
TEST_F(PrintStateTest, FontBuffersAreMadeZeroedOnceAndApartPerTextKind) {
  char16_t* wideFont = wide.Get_czcionka();
  char* ansiFont = ansi.Get_czcionka();
  EXPECT_EQ(wide.Get_czcionka(), wideFont);
  EXPECT_EQ(ansi.Get_czcionka(), ansiFont);
  EXPECT_NE(static_cast<void*>(wideFont), static_cast<void*>(ansiFont));
  EXPECT_EQ(std::count(ansiFont, ansiFont + 50, '\0'), 50);
  EXPECT_EQ(std::count(wideFont, wideFont + 25, u'\0'), 25);

  std::u16string_view name = u"Arial CE";
  std::copy(name.begin(), name.end(), wideFont);
  // The copy wrote 8 characters and no terminator; the name ends there only because the buffer was
  // zeroed when it was made.
  EXPECT_EQ(state->WideFontName(), u"Arial CE"_s);
  EXPECT_EQ(state->AnsiFontName(), QString());
}

// With no zero among the 50 bytes, the reader has to stop at the buffer's size and not search on
// for a terminator.
TEST_F(PrintStateTest, AFontNameFillingTheWholeBufferIsReadWithinIt) {
  char* ansiFont = ansi.Get_czcionka();
  std::fill(ansiFont, ansiFont + tRObject_implement::kFontBufferBytes, 'x');
  EXPECT_EQ(state->AnsiFontName(), QString(50, u'x'));
}

TEST_F(PrintStateTest, ConvertedTextsReadTheSameThroughBothInterfaces) {
  const QByteArray lodz = Ansi(u"Łódź"_s);
  ansi.Set_bufTx(lodz.constData());
  EXPECT_EQ(Wide(wide.Get_bufTx()), u"Łódź"_s);

  wide.Set_nPlFont(u"Times New Roman CE");
  wide.Set_nPlfont2(u"Żółw");
  EXPECT_STREQ(ansi.Get_nPlFont(), "Times New Roman CE");
  EXPECT_EQ(QByteArray(ansi.Get_nPlfont2()), Ansi(u"Żółw"_s));

  // A single-byte read hands out the same copy until the next write.
  const char* first = ansi.Get_bufTx();
  EXPECT_EQ(ansi.Get_bufTx(), first);
  EXPECT_EQ(QByteArray(first), lodz);

  // A null text clears the property: both kinds then read as empty, and the single-byte getter
  // still returns a valid pointer.
  wide.Set_nPlFont(nullptr);
  ansi.Set_nPlfont2(nullptr);
  EXPECT_EQ(Wide(wide.Get_nPlFont()), QString());
  EXPECT_STREQ(ansi.Get_nPlfont2(), "");
}

TEST_F(PrintStateTest, SectionAndFooterTextsKeepOneValuePerTextKind) {
  wide.Set_dlaSekcji(u"Sekcja A");
  EXPECT_STREQ(ansi.Get_dlaSekcji(), "");
  ansi.Set_trescStopki("Stopka 1/2");
  EXPECT_EQ(Wide(wide.Get_trescStopki()), QString());

  ansi.Set_dlaSekcji("Sekcja B");
  EXPECT_EQ(Wide(wide.Get_dlaSekcji()), u"Sekcja A"_s);
  EXPECT_STREQ(ansi.Get_dlaSekcji(), "Sekcja B");
}

TEST_F(PrintStateTest, CharactersConvertWhenReadSingleByteButNotWhenWritten) {
  wide.Set_znakDec(u'ł');
  // The letter is U+0142 and has the code B3 in Windows-1250. The cast to unsigned char keeps a
  // signed char from comparing as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(ansi.Get_znakDec()), 0xB3);
  // The single-byte write takes the code as it stands.
  ansi.Set_separatorDaty('\xB3');
  // A converted B3 would have been U+0142, and a sign-extended one U+FFB3; the expected value is
  // the bare code widened with zeros.
  EXPECT_EQ(wide.Get_separatorDaty(), u'\u00B3');
  ansi.Set_separatorDaty('-');
  EXPECT_EQ(wide.Get_separatorDaty(), u'-');
}

TEST_F(PrintStateTest, PlainPropertiesAreOneValueForBothInterfaces) {
  EXPECT_EQ(wide.Get_kt(), 0);
  EXPECT_EQ(wide.Get_zaokr(), 0.0L);
  ansi.Set_kt(90);
  ansi.Set_zaokr(0.01L);
  ansi.Set_rysRect({1, 2, 3, 4});
  wide.Set_param(0x400001);
  EXPECT_EQ(wide.Get_kt(), 90);
  EXPECT_EQ(wide.Get_zaokr(), 0.01L);
  EXPECT_EQ(wide.Get_rysRect().Bottom, 4);
  EXPECT_EQ(ansi.Get_param(), 0x400001);
}

// The setter and the getter each add a reference. Counts run 1 for `words`, 2 after the set, 3
// with the extra one and back to 2.
TEST_F(PrintStateTest, TheWordListIsHeldByACountedReference) {
  IntfPtr<core::TStringList_> words = core::New<core::TStringList_>();
  IStringListForModules* list = words.get();
  wide.Set_listaSw(list);
  EXPECT_EQ(list->_AddRef(), 3);  // ours, the print object's and this one
  list->_Release();

  IStringListForModules* read = ansi.Get_listaSw();
  EXPECT_EQ(read, list);
  // The getter raised the count to 3 for its caller, who must release it.
  EXPECT_EQ(read->_Release(), 2);

  state = nullptr;
  // The print object gave up its reference when it was destroyed, leaving 1, so this call makes 2.
  EXPECT_EQ(list->_AddRef(), 2);
  list->_Release();
}

}  // namespace
}  // namespace blankor::modules
