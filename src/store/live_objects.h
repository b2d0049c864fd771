// The store's process-wide lists of the table objects alive now, one list
// per kind, through which the store hands out a live object again instead of
// loading a second copy. An object joins its list while the member lives; the
// list does not own it.
#pragma once

#include <vector>

namespace blankor::store {

template <class T>
class TLiveEntry {
 public:
  explicit TLiveEntry(T* object) : object_(object) { Objects().push_back(object); }
  ~TLiveEntry() { std::erase(Objects(), object_); }
  TLiveEntry(const TLiveEntry&) = delete;
  TLiveEntry& operator=(const TLiveEntry&) = delete;

  // In order of creation.
  static std::vector<T*>& Objects() {
    static std::vector<T*> objects;
    return objects;
  }

 private:
  T* object_;
};

}  // namespace blankor::store
