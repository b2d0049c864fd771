/*
 * Turns the raw pointer-sized and 32-bit answers of a form module into Qt texts, dates and small
 * structs, and packs texts and numbers for the way back. The text functions choose between UTF-16
 * and single-byte text by `modeW` and give back copies, so no result points into the module's
 * memory or a freed block. The numeric decoders go through uint32_t before they shift, so that a
 * set top bit does not spread down as a sign.
 */
#include "modules/module_protocol.h"

#include <cstring>
#include <string_view>

#include <blankor/global_block.h>

#include "platform/codepage.h"

namespace blankor::modules {

QString TextAtAddress(intptr_t answer, bool modeW) {
  if (answer == 0)
    return {};
  if (modeW)
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(answer));
  return platform::FromAnsi(QByteArrayView(reinterpret_cast<const char*>(answer)));
}

// The text of a block runs to its terminating zero or, without one, to the
// end of the block.
QString TakeGlobalBlock(intptr_t answer, bool modeW) {
  // Owning the block from the first line frees it on every return path, the early one for an empty
  // block included.
  const TGlobalBlock block(reinterpret_cast<HGLOBAL>(answer));
  const void* data = GlobalLock(block.get());
  const std::size_t bytes = GlobalSize(block.get());
  if (data == nullptr || bytes == 0)
    return {};
  if (modeW) {
    // The division drops an odd last byte: 5 bytes give 2 units. Where find meets no zero it
    // answers npos, and substr keeps the whole view.
    const std::u16string_view units(static_cast<const char16_t*>(data), bytes / sizeof(char16_t));
    return QStringView(units.substr(0, units.find(u'\0'))).toString();
  }
  const std::string_view chars(static_cast<const char*>(data), bytes);
  return platform::FromAnsi(QByteArrayView(chars.substr(0, chars.find('\0'))));
}

TModuleText::TModuleText(const QString& text, bool modeW) {
  if (modeW) {
    bytes_ = QByteArray(reinterpret_cast<const char*>(text.utf16()),
                        (text.size() + 1) * qsizetype{sizeof(char16_t)});
  } else {
    bytes_ = platform::ToAnsi(text);
    bytes_.append('\0');
  }
}

void FreeBlock::operator()(void* block) const {
  GlobalFree(block);
}

TGlobalBlock NewWideGlobalBlock(const QString& text) {
  const std::size_t bytes = (static_cast<std::size_t>(text.size()) + 1) * sizeof(char16_t);
  TGlobalBlock block(GlobalAlloc(bytes));
  if (!block)
    throw std::bad_alloc();
  std::memcpy(GlobalLock(block.get()), text.utf16(), bytes - sizeof(char16_t));
  return block;
}

QDate DecodePackedDate(int32_t answer) {
  const auto bits = static_cast<uint32_t>(answer);
  // 0x07E8021D gives day 0x1D = 29, month 2 and year 0x07E8 = 2024, a valid leap day; with year
  // 0x07E7 the result is a null date.
  const int day = static_cast<int>(bits & 0xFF);
  const int month = static_cast<int>((bits >> 8) & 0xFF);
  const int year = static_cast<int>(bits >> 16);
  // Dates are only taken within the calendar years the program works with.
  if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
    return {};
  return QDate(year, month, day);
}

TModuleSeparators DecodeSeparators(int32_t answer) {
  const auto bits = static_cast<uint32_t>(answer);
  TModuleSeparators result;
  // 0x02012E2C gives ',' and '.', UseThousands false (1 - 1) and AmountsEndWithoutDecimals true (2
  // - 1).
  result.Decimal = QChar(static_cast<char16_t>(bits & 0xFF));
  result.Thousands = QChar(static_cast<char16_t>((bits >> 8) & 0xFF));
  if ((bits >> 16) != 0) {
    // Each flag is sent plus one, so that 0 above bit 15 keeps the defaults.
    result.UseThousands = ((bits >> 16) & 0xFF) - 1 != 0;
    result.AmountsEndWithoutDecimals = ((bits >> 24) & 0xFF) - 1 != 0;
  }
  return result;
}

TPrintMargins DecodePrintMargins(int32_t answer) {
  const auto bits = static_cast<uint32_t>(answer);
  return {static_cast<uint16_t>(bits >> 16), static_cast<uint16_t>(bits & 0xFFFF)};
}

intptr_t PrintMarginsArgument(uint16_t page, bool twoPages) {
  return static_cast<intptr_t>(uint32_t{page} | (uint32_t{twoPages} << 16));
}

TPagePair DecodePagePair(int32_t answer) {
  const auto bits = static_cast<uint32_t>(answer);
  // The halves run opposite to the margins: 0x00030002 is First 2 and Second 3 here, but X 3 and Y
  // 2 there.
  return {static_cast<uint16_t>(bits & 0xFFFF), static_cast<uint16_t>(bits >> 16)};
}

}  // namespace blankor::modules
