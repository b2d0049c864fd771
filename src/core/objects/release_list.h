// Objects handed over to be freed when the program ends, last added first.
#pragma once

#include <memory>

namespace blankor::core {

namespace release_detail {
void Append(void* object, void (*release)(void*));
}

template <class T>
T* RegisterForRelease(std::unique_ptr<T> object) {
  T* raw = object.release();
  release_detail::Append(raw, [](void* p) { delete static_cast<T*>(p); });
  return raw;
}

// Frees every registered object, last added first, and empties the list.
void ReleaseRegisteredObjects();

}  // namespace blankor::core
