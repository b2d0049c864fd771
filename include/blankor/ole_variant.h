// The automation variant that carries values of any type across the print
// module's object model: 16 bytes, a type tag and one value.
//
// Only the types the object model hands over are used: empty, 32- and
// 64-bit integers, doubles, amounts, dates (a day count since 1899-12-30), Booleans
// (16-bit, true = -1) and BSTR texts of wide_string.h. A variant that holds
// a text owns it: VariantClear frees it and leaves the variant empty. An
// `out` variant starts empty; the callee fills it and the caller clears it.
#pragma once

#include <cstdint>

#include <blankor/wide_string.h>

namespace blankor {

using VARTYPE = uint16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
// An amount: 64-bit, scaled by 10,000.
inline constexpr VARTYPE VT_CY = 6;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_I8 = 20;

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  uint16_t wReserved1 = 0;
  uint16_t wReserved2 = 0;
  uint16_t wReserved3 = 0;
  union {
    int32_t lVal;
    int64_t llVal;
    int64_t cyVal;
    double dblVal;
    double date;
    int16_t boolVal;
    BSTR bstrVal;
  };

  VARIANT() : llVal(0) {}
};
static_assert(sizeof(VARIANT) == 16);

inline void VariantClear(VARIANT* value) {
  if (value->vt == VT_BSTR)
    SysFreeString(value->bstrVal);
  value->vt = VT_EMPTY;
  value->llVal = 0;
}

}  // namespace blankor
