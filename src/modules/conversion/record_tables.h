// Reading the drawing records of a page: the header a record points to, the
// module's table it names, and the rounding the conversion measures with.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "modules/project_arr_list.h"

namespace blankor::modules {

inline constexpr int32_t kWhite = 0xFFFFFF;

template <class Header>
const Header& HeaderOf(const TRProjectArr& record) {
  return *static_cast<const Header*>(record.InfoHdr);
}

// None for a missing table or a count below 1.
template <class Entry>
std::span<const Entry> Table(const void* tab, int32_t ile) {
  if (tab == nullptr || ile <= 0)
    return {};
  return {static_cast<const Entry*>(tab), static_cast<std::size_t>(ile)};
}

// To the nearest integer, halves to even.
inline int32_t RoundEven(double value) {
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace blankor::modules
