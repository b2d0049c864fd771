// The reference-counted base object of nearly every class, and the glue that
// lets a class answer several interfaces on one count.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include <blankor/interface.h>

namespace blankor::core {

// Counting protocol: the count is 1 while the constructors run, so that a
// constructor may hand the object out and have it released again; New()
// ends construction and drops it to 0. The last release destroys the object
// once; Free() destroys an unreferenced one and refuses a referenced one.
class TKemoLibInterfacedObject : public IInterface {
 public:
  TKemoLibInterfacedObject() = default;
  TKemoLibInterfacedObject(const TKemoLibInterfacedObject&) = delete;
  TKemoLibInterfacedObject& operator=(const TKemoLibInterfacedObject&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override;
  int32_t _AddRef() noexcept override;
  int32_t _Release() noexcept override;

  // Called once by New() after the last constructor.
  void AfterConstruction() noexcept;
  // Destroys the object; raises EInvalidPointer and leaves it alive while
  // interface references are held.
  void Free();

  int32_t RefCount() const noexcept { return FRefCount.load(); }

 protected:
  virtual ~TKemoLibInterfacedObject() = default;

 private:
  void BeforeDestruction() const;

  bool FIsDestroyed = false;
  std::atomic<int32_t> FRefCount{1};
};

// Creates an object and ends its construction.
template <class T, class... Args>
T* New(Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  object->AfterConstruction();
  return object;
}

// Adds interfaces to a base class. All of them share the base's count, and
// QueryInterface answers each of them by its IID before asking the base.
template <class Base, class... Interfaces>
class Implements : public Base, public Interfaces... {
 public:
  using Base::Base;

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    void* found = nullptr;
    // An interface declared without a GUID (a null IID) cannot be asked for.
    (void)((Interfaces::IID != TGUID{} && iid == Interfaces::IID &&
            (found = static_cast<Interfaces*>(this))) ||
           ...);
    if (found == nullptr)
      return Base::QueryInterface(iid, obj);
    Base::_AddRef();
    *obj = found;
    return S_OK;
  }
  int32_t _AddRef() noexcept override { return Base::_AddRef(); }
  int32_t _Release() noexcept override { return Base::_Release(); }
};

}  // namespace blankor::core
