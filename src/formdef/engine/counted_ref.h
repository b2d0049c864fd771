// One counted reference on an engine object, dropped when the holder goes or
// holds another: the object is freed when that was its last reference.
#pragma once

#include <utility>

#include "formdef/engine/engine_basic.h"

namespace blankor::formdef {

template <class T>
class TCountedRef {
 public:
  TCountedRef() = default;
  explicit TCountedRef(T* object) { Reset(object); }
  ~TCountedRef() { Reset(nullptr); }
  TCountedRef(const TCountedRef&) = delete;
  TCountedRef& operator=(const TCountedRef&) = delete;

  // The new object is taken before the old one goes, in case they are the same.
  void Reset(T* object) {
    if (object == FObject)
      return;
    BasicAddRef(object);
    T* old = std::exchange(FObject, object);
    BasicRelease(old, true);
  }

  T* get() const { return FObject; }
  T* operator->() const { return FObject; }
  explicit operator bool() const { return FObject != nullptr; }

 private:
  T* FObject = nullptr;
};

}  // namespace blankor::formdef
