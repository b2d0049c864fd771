// A reference to an interface that behaves like an interface variable of the
// original: assigning takes a reference, overwriting or leaving scope drops it.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include <blankor/interface.h>

namespace blankor {

template <class I>
class IntfPtr {
 public:
  IntfPtr() noexcept = default;
  IntfPtr(std::nullptr_t) noexcept {}
  IntfPtr(I* intf) noexcept : intf_(intf) { AddRef(); }
  IntfPtr(const IntfPtr& other) noexcept : IntfPtr(other.intf_) {}
  IntfPtr(IntfPtr&& other) noexcept : intf_(std::exchange(other.intf_, nullptr)) {}
  template <class J>
  requires std::is_convertible_v<J*, I*> IntfPtr(const IntfPtr<J>& other)
  noexcept : IntfPtr(other.get()) {}
  ~IntfPtr() { Release(); }

  IntfPtr& operator=(const IntfPtr& other) noexcept {
    IntfPtr(other).swap(*this);
    return *this;
  }
  IntfPtr& operator=(IntfPtr&& other) noexcept {
    IntfPtr(std::move(other)).swap(*this);
    return *this;
  }
  IntfPtr& operator=(I* intf) noexcept {
    IntfPtr(intf).swap(*this);
    return *this;
  }

  // Takes over a reference that was already added (an out argument of
  // QueryInterface or a result handed over by a module).
  static IntfPtr Attach(I* intf) noexcept {
    IntfPtr result;
    result.intf_ = intf;
    return result;
  }
  // Gives the reference up without releasing it.
  [[nodiscard]] I* Detach() noexcept { return std::exchange(intf_, nullptr); }

  void swap(IntfPtr& other) noexcept { std::swap(intf_, other.intf_); }

  I* get() const noexcept { return intf_; }
  I* operator->() const noexcept { return intf_; }
  I& operator*() const noexcept { return *intf_; }
  explicit operator bool() const noexcept { return intf_ != nullptr; }

  // Asks the object for another of its interfaces; null when it has none.
  template <class J>
  IntfPtr<J> Query() const noexcept {
    void* found = nullptr;
    if (intf_ == nullptr || intf_->QueryInterface(J::IID, &found) != S_OK)
      return {};
    return IntfPtr<J>::Attach(static_cast<J*>(found));
  }

  friend bool operator==(const IntfPtr& a, const IntfPtr& b) noexcept { return a.intf_ == b.intf_; }
  friend bool operator==(const IntfPtr& a, std::nullptr_t) noexcept { return !a.intf_; }

 private:
  void AddRef() const noexcept {
    if (intf_ != nullptr)
      intf_->_AddRef();
  }
  void Release() noexcept {
    if (I* old = std::exchange(intf_, nullptr))
      old->_Release();
  }

  I* intf_ = nullptr;
};

}  // namespace blankor
