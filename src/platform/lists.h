// Pointer and object lists with the checked indexing of the original run-time
// library: an index outside the list raises EListError.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/exceptions.h"

namespace blankor::platform {

namespace list_detail {

inline void CheckIndex(qsizetype index, std::size_t count) {
  if (index < 0 || static_cast<std::size_t>(index) >= count)
    throw EListError::IndexOutOfBounds(index);
}

}  // namespace list_detail

// A list of pointers that it does not own; the same pointer may stand twice.
template <class T>
class TList {
 public:
  qsizetype Count() const { return static_cast<qsizetype>(items_.size()); }
  T* Items(qsizetype index) const {
    list_detail::CheckIndex(index, items_.size());
    return items_[index];
  }
  qsizetype Add(T* item) {
    items_.push_back(item);
    return Count() - 1;
  }
  void Insert(qsizetype index, T* item) {
    if (index != Count())
      list_detail::CheckIndex(index, items_.size());
    items_.insert(items_.begin() + index, item);
  }
  void Delete(qsizetype index) {
    list_detail::CheckIndex(index, items_.size());
    items_.erase(items_.begin() + index);
  }
  qsizetype IndexOf(const T* item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<qsizetype>(found - items_.begin());
  }
  // Removes the first occurrence; answers its index, or -1.
  qsizetype Remove(const T* item) {
    const qsizetype index = IndexOf(item);
    if (index >= 0)
      Delete(index);
    return index;
  }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

// A list that owns its objects and frees them when they leave it.
template <class T>
class TObjectList {
 public:
  qsizetype Count() const { return static_cast<qsizetype>(items_.size()); }
  T* Items(qsizetype index) const {
    list_detail::CheckIndex(index, items_.size());
    return items_[index].get();
  }
  qsizetype Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  void Delete(qsizetype index) {
    list_detail::CheckIndex(index, items_.size());
    items_.erase(items_.begin() + index);
  }
  // Takes the object out without freeing it.
  std::unique_ptr<T> Extract(qsizetype index) {
    list_detail::CheckIndex(index, items_.size());
    std::unique_ptr<T> item = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    return item;
  }
  qsizetype IndexOf(const T* item) const {
    const auto found =
        std::find_if(items_.begin(), items_.end(),
                     [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    return found == items_.end() ? -1 : static_cast<qsizetype>(found - items_.begin());
  }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace blankor::platform
