// Stamps of what a document's data text is made of. Every write of such a
// value takes a new stamp from one counter of the program and leaves it on
// its owner (a field, the field list, the document), so the greatest stamp
// of a document's owners moves whenever its data text can have changed: a
// text made before stays good while it does not. Writes of an equal value
// take no stamp, so that texts made on reading leave the stamp where it was.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace blankor::calc {

using TDataStamp = uint64_t;

// Greater than every stamp taken before, from any thread.
TDataStamp NextDataStamp();

template <class T>
class TStamped {
 public:
  explicit TStamped(TDataStamp& owner) : FOwner(owner) { Touch(); }
  TStamped(TDataStamp& owner, T value) : FOwner(owner), FValue(std::move(value)) { Touch(); }
  TStamped(const TStamped&) = delete;
  TStamped& operator=(const TStamped& other) { return *this = other.FValue; }

  TStamped& operator=(T value) {
    if (!Same(FValue, value)) {
      FValue = std::move(value);
      Touch();
    }
    return *this;
  }
  operator const T&() const { return FValue; }
  const T& operator*() const { return FValue; }
  const T* operator->() const { return &FValue; }
  // Read-only walks over a stamped list.
  auto begin() const { return FValue.begin(); }
  auto end() const { return FValue.end(); }
  // For a change made in place.
  T& Edit() {
    Touch();
    return FValue;
  }

 private:
  // A zero keeps its sign, which a text may show.
  static bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>)
      return a == b && std::signbit(a) == std::signbit(b);
    else
      return a == b;
  }
  void Touch() { FOwner = NextDataStamp(); }

  TDataStamp& FOwner;
  T FValue{};
};

}  // namespace blankor::calc
