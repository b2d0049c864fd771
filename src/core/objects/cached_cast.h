// dynamic_cast for the loaders' hot paths. A cast through the deep class
// trees of the loaded objects walks their bases and compares type names;
// the place of a class within a given most-derived class never changes, so
// it is found once by dynamic_cast and kept for that class. `T` must occur
// once in every class it is asked of (no repeated bases of that kind).
#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

namespace blankor::core {

template <class T, class From>
T* CachedCast(From* object) {
  if (object == nullptr)
    return nullptr;
  constexpr std::ptrdiff_t kNotOfThisKind = -1;
  // Per thread, so that no lock is needed; keyed by the class's own record.
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(object));
  const auto [known, added] = offsets.try_emplace(&typeid(*object), kNotOfThisKind);
  if (added) {
    if (T* cast = dynamic_cast<T*>(object))
      known->second = reinterpret_cast<const char*>(cast) - whole;
  }
  if (known->second == kNotOfThisKind)
    return nullptr;
  return reinterpret_cast<T*>(const_cast<char*>(whole + known->second));
}

}  // namespace blankor::core
