// dynamic_cast for the loaders' hot paths. A cast through the deep class
// trees of the loaded objects walks their bases and compares type names;
// the place of a class within a given most-derived class never changes, so
// it is found once by dynamic_cast and kept for that class. `T` must occur
// once in every class it is asked of (no repeated bases of that kind).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace blankor::core {

template <class T, class From>
T* CachedCast(From* object) {
  if (object == nullptr)
    return nullptr;
  constexpr std::ptrdiff_t kNotOfThisKind = -1;
  // Per thread, so that no lock is needed; keyed by the class's own record.
  // A loader's walk meets a few dozen classes thousands of times: a small
  // table indexed by the record's address answers most casts without the
  // hashing of the map behind it.
  struct TKnown {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotOfThisKind;
  };
  // The table is initialised as a constant, so reaching it takes no test
  // of whether the thread has made it yet; the map only behind a miss.
  thread_local std::array<TKnown, 64> recentCasts;
  const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(object));
  const std::type_info* type = &typeid(*object);
  TKnown& recent = recentCasts[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recentCasts.size()];
  if (recent.type != type) {
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> allCasts;
    const auto [known, added] = allCasts.try_emplace(type, kNotOfThisKind);
    if (added) {
      if (T* cast = dynamic_cast<T*>(object))
        known->second = reinterpret_cast<const char*>(cast) - whole;
    }
    recent = {type, known->second};
  }
  if (recent.offset == kNotOfThisKind)
    return nullptr;
  return reinterpret_cast<T*>(const_cast<char*>(whole + recent.offset));
}

}  // namespace blankor::core
