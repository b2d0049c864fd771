// Small value types that cross the form-module boundary: the single-byte
// ShortString, sets, enumerations, buffers and the object-bound procedures
// of the form-module interfaces. Layouts are fixed here once; see
// form_module.h for the conventions they follow.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace blankor {

// Delphi's ShortString: a length byte and up to 255 single-byte characters
// (Windows-1250). Passed by reference as an argument, returned by value.
struct TShortString {
  uint8_t Length = 0;
  char Chars[255] = {};

  // Longer texts are cut to 255 characters, as the original does.
  static TShortString From(std::string_view text) {
    TShortString result;
    result.Length = static_cast<uint8_t>(text.size() < 255 ? text.size() : 255);
    std::memcpy(result.Chars, text.data(), result.Length);
    return result;
  }
  std::string_view View() const { return {Chars, Length}; }
};
static_assert(sizeof(TShortString) == 256);

// tTakNie: a set of 0..255, bit n of byte n / 8.
struct tTakNie {
  uint8_t Bits[32] = {};

  bool Contains(uint8_t n) const { return (Bits[n / 8] >> (n % 8)) & 1; }
  void Include(uint8_t n) { Bits[n / 8] = static_cast<uint8_t>(Bits[n / 8] | (1u << (n % 8))); }
};
static_assert(sizeof(tTakNie) == 32);

enum class tTypPola : uint8_t { tp_tekst, tp_kwota, tp_procent, tp_numer, tp_data, tp_przel };

// tSkladnikiDaty: the date parts a date field shows, as flags.
using tSkladnikiDaty = uint8_t;
inline constexpr tSkladnikiDaty sd_rok = 1, sd_mies = 2, sd_dzien = 4, sd_rok3 = 8, sd_rok2 = 16,
                                sd_rok1 = 32;

enum class TRodzUbezpZUS : uint8_t {
  uEmerytalne,
  uRentowe,
  uChorobowe,
  uWypadkowe,
  uFP,
  uFGSP,
  uZdrowotne
};

// No source gives ordinals for these; this order is the boundary's.
enum class TWynikZUS : uint8_t {
  procSkl,
  procUbezpieczony,
  procPlatnik,
  procBudzet,
  procPFRON,
  procKosciol,
  sklUbezpieczony,
  sklPlatnik,
  sklBudzet,
  sklPFRON,
  sklKosciol
};

enum class TSaveFormulsResult : uint8_t { sfr_NoSave, sfr_Saved, sfr_Cancel };

// One entry of the field-number buffer kept for a module (tBufNr: 1001 of them).
struct tRBufDlaNr {
  uint16_t nrPola;
  int32_t offset;
};
using tBufNr = tRBufDlaNr[1001];
using pBufNr = tRBufDlaNr*;

// Ten colours kept for a module.
using tTabKolor = uint32_t[10];
using pTabKolor = uint32_t*;

struct TRect_ {
  int32_t Left, Top, Right, Bottom;
};

struct TPoint_ {
  int32_t X, Y;
};

// TClassProcDlaDLL: a procedure of the module bound to its object; the
// program only stores it.
struct TClassProcDlaDLL {
  void (*Code)(void* Data, int32_t danaWej, const char16_t* aliasSymbolu, int32_t rozkaz,
               int32_t param, bool pelneDane, void** odp, bool* ok) = nullptr;
  void* Data = nullptr;
};

}  // namespace blankor
