// The form-module protocol: the query codes of DajParamF and the decoding of
// its answers (texts, global blocks, packed dates, separators, margins and
// page pairs).
#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>

namespace blankor::modules {

// Query codes the program sends; no other code is ever sent.
namespace dp {
inline constexpr uint8_t ModuleVersion = 0;
inline constexpr uint8_t PrintMargins = 1;
inline constexpr uint8_t PageCount = 2;
inline constexpr uint8_t WideMode = 4;
inline constexpr uint8_t PagePair = 8;
inline constexpr uint8_t SetFont1 = 9;
inline constexpr uint8_t SetFont2 = 10;
inline constexpr uint8_t Font1 = 11;
inline constexpr uint8_t ProposedCaption = 41;
inline constexpr uint8_t ColourCount = 42;
inline constexpr uint8_t Colour = 43;
inline constexpr uint8_t Font2 = 47;
inline constexpr uint8_t FormSymbol = 51;
inline constexpr uint8_t FamilySymbol = 52;
inline constexpr uint8_t ShortCaption = 53;
inline constexpr uint8_t Caption = 54;
inline constexpr uint8_t CalcQueue = 57;
inline constexpr uint8_t TabsQueue = 65;
inline constexpr uint8_t CrossEmptyFields = 66;
inline constexpr uint8_t PageOrientation = 67;
inline constexpr uint8_t HelpTable = 75;
inline constexpr uint8_t ChoiceTable = 76;
inline constexpr uint8_t Subfields = 81;
inline constexpr uint8_t AutoEnterSubfields = 82;
inline constexpr uint8_t AliasTable = 83;
inline constexpr uint8_t DependencyTable = 84;
inline constexpr uint8_t Groups = 86;
inline constexpr uint8_t Subgroups = 87;
inline constexpr uint8_t FormVersion = 88;
inline constexpr uint8_t FieldFunction = 90;
inline constexpr uint8_t LinkedFields = 92;
inline constexpr uint8_t ValidUntil = 94;
inline constexpr uint8_t ValidFrom = 95;
inline constexpr uint8_t DefaultColour = 96;
inline constexpr uint8_t FamilyCaption = 97;
inline constexpr uint8_t DatePicture = 104;
inline constexpr uint8_t Separators = 109;
inline constexpr uint8_t StrictDependencies = 115;
inline constexpr uint8_t ProcObliczenia = 211;
inline constexpr uint8_t ProcFormatowanie = 212;
inline constexpr uint8_t ProcInfo = 213;
inline constexpr uint8_t DataStreamDefault = 214;
inline constexpr uint8_t DataStream = 215;
inline constexpr uint8_t DigXName = 216;
inline constexpr uint8_t ChecksNegativeValues = 217;
inline constexpr uint8_t DigXPackID = 218;
inline constexpr uint8_t LibraryPath = 219;
inline constexpr uint8_t Scripts = 220;
inline constexpr uint8_t ChildAttached = 222;
inline constexpr uint8_t ChildDetached = 223;
inline constexpr uint8_t CalcMode = 224;
inline constexpr uint8_t ToCalculate = 225;
inline constexpr uint8_t InitValues = 226;
inline constexpr uint8_t UpdateBeforeClose = 227;
}  // namespace dp

// A number answer: the low 32 bits of the pointer-sized answer.
inline int32_t AnswerNumber(intptr_t answer) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uintptr_t>(answer)));
}

// The argument of the queries that name a field (76, 90).
inline intptr_t FieldArgument(uint16_t nrPola) {
  return static_cast<intptr_t>(uint32_t{nrPola} << 16);
}

// Copies a text the module keeps at the answered address (0: empty), in the
// module's text kind: UTF-16 when wide, Windows-1250 otherwise.
QString TextAtAddress(intptr_t answer, bool modeW);
// Copies the text of an answered global block, never reading past the block,
// and frees the block.
QString TakeGlobalBlock(intptr_t answer, bool modeW);

// A text the program hands a module for one call, in the module's text kind.
class TModuleText {
 public:
  TModuleText(const QString& text, bool modeW);
  intptr_t Address() const { return reinterpret_cast<intptr_t>(bytes_.constData()); }

 private:
  QByteArray bytes_;  // with its terminating zero
};

struct FreeBlock {
  void operator()(void* block) const;
};
// A global block of the program (global_block.h).
using TGlobalBlock = std::unique_ptr<void, FreeBlock>;

// A global block holding `text` as UTF-16 and a terminating zero.
TGlobalBlock NewWideGlobalBlock(const QString& text);

// Packed date: day in bits 0-7, month 8-15, year 16-31; a null date for 0,
// for a year outside 1-9999 and for a day that the month does not have.
QDate DecodePackedDate(int32_t answer);

struct TModuleSeparators {
  QChar Decimal;
  QChar Thousands;
  bool UseThousands = true;
  bool AmountsEndWithoutDecimals = false;
};
TModuleSeparators DecodeSeparators(int32_t answer);

// Print margins: X in the high 16 bits, Y in the low 16 bits.
struct TPrintMargins {
  uint16_t X = 0;
  uint16_t Y = 0;
};
TPrintMargins DecodePrintMargins(int32_t answer);
// The argument of the margins query: the page and the caller's two-pages option.
intptr_t PrintMarginsArgument(uint16_t page, bool twoPages);

// Page pair of a two-page spread: the first page in the low 16 bits.
struct TPagePair {
  uint16_t First = 0;
  uint16_t Second = 0;
};
TPagePair DecodePagePair(int32_t answer);

}  // namespace blankor::modules
