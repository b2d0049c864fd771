#include "core/objects/interfaced_object.h"

#include "platform/exceptions.h"

namespace blankor::core {

HRESULT TKemoLibInterfacedObject::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid == IInterface::IID) {
    _AddRef();
    *obj = static_cast<IInterface*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

int32_t TKemoLibInterfacedObject::_AddRef() noexcept {
  return ++FRefCount;
}

// Only the release that reaches 0 may touch the object afterwards: any other
// may find it already destroyed by a release on another thread.
int32_t TKemoLibInterfacedObject::_Release() noexcept {
  const int32_t count = --FRefCount;
  if (count != 0 || FIsDestroyed)
    return count;
  FIsDestroyed = true;
  delete this;
  return 0;
}

void TKemoLibInterfacedObject::AfterConstruction() noexcept {
  --FRefCount;
}

void TKemoLibInterfacedObject::Free() {
  BeforeDestruction();
  // Set before the destructors run, so that a destructor taking and dropping
  // a reference to the object cannot start a second destruction.
  FIsDestroyed = true;
  delete this;
}

void TKemoLibInterfacedObject::BeforeDestruction() const {
  if (FRefCount.load() != 0)
    throw platform::EInvalidPointer();
}

}  // namespace blankor::core
