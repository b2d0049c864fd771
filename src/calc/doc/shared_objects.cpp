/*
 * Keeps a document's shared objects in a list, each entry owning one reference to its object and a
 * second one when the object is also a message client. AddObject takes these references and hands
 * the object the listener. Entries leave through Unlist, whether asked for by ID, by clearing, or
 * because the object reported its own destruction through the listener. Message clients of all
 * documents also stand in one common list, which tells Unlist whether the platform must be
 * informed.
 */
#include "calc/doc/shared_objects.h"

#include <algorithm>

#include <QCoreApplication>

#include "core/objects/interfaced_object.h"
#include "core/ui/kemo_lib_platform.h"

namespace blankor::calc {

class TSharedObjectListener
    : public core::Implements<core::TKemoLibInterfacedObject, IKemoLibInterfaceEvents> {
 public:
  explicit TSharedObjectListener(TSharedObjects* owner) : FOwner(owner) {}
  void Detach() { FOwner = nullptr; }
  void OnDestroyEvent(IInterface* Sender) noexcept override {
    if (FOwner != nullptr)
      FOwner->OnDestroyEvent(Sender);
  }

 private:
  TSharedObjects* FOwner;
};

namespace {

// A message client of a document's shared objects, by the object's identity.
struct TRMsgObjects {
  IInterface* objid = nullptr;
  IMsgClient* obj = nullptr;
};

// The message clients of every document's shared objects.
std::vector<TRMsgObjects>& MsgObjects() {
  static std::vector<TRMsgObjects> clients;
  return clients;
}

// The found interface is wrapped before the query's own reference is released, so the result is
// held without a gap.
template <class I>
IntfPtr<I> Query(IInterface* obj) {
  void* found = nullptr;
  if (obj == nullptr || obj->QueryInterface(I::IID, &found) != S_OK || found == nullptr)
    return {};
  IntfPtr<I> result(static_cast<I*>(found));
  static_cast<I*>(found)->_Release();
  return result;
}

// The platform sees messages only where an application runs.
core::TKemoLibPlatform* MessagePlatform() {
  return QCoreApplication::instance() == nullptr ? nullptr : core::InstallMsgClientPlatform();
}

}  // namespace

// The pointer comes back without a reference, so it serves for comparing and not for keeping. Null
// gives null.
IInterface* IdentityOf(IInterface* obj) {
  return Query<IInterface>(obj).get();
}

TSharedObjects::TSharedObjects() : FListener(core::New<TSharedObjectListener>(this)) {}

TSharedObjects::~TSharedObjects() {
  // Releases in ClearObjects may destroy objects that still hold the listener; detached first, it
  // no longer passes their reports to an owner in destruction.
  FListener->Detach();
  ClearObjects();
}

// IDs are not checked for duplicates, and a null object still makes an entry that Count includes.
void TSharedObjects::AddObject(const QString& id, IInterface* obj) {
  TRObjects& entry = FObjects.emplace_back();
  entry.ID = id;
  if (obj == nullptr)
    return;
  // The list's reference first: an object lent without one of its own
  // must not go while it is asked for its interfaces.
  obj->_AddRef();
  entry.obj = obj;
  entry.objid = IdentityOf(obj);
  if (const IntfPtr<IMsgClient> client = Query<IMsgClient>(obj)) {
    entry.msgClient = client.get();
    entry.msgClient->_AddRef();
    MsgObjects().push_back({entry.objid, entry.msgClient});
    if (core::TKemoLibPlatform* platform = MessagePlatform())
      platform->AddMsgClient(entry.msgClient);
  }
  if (const IntfPtr<IKemoLibInterfaceEventsSink> sink = Query<IKemoLibInterfaceEventsSink>(obj))
    sink->SetEventsListener(FListener.get());
}

IInterface* TSharedObjects::GetObject(const QString& id) const {
  const auto entry = std::find_if(FObjects.begin(), FObjects.end(),
                                  [&](const TRObjects& e) { return e.ID == id; });
  return entry == FObjects.end() ? nullptr : entry->obj;
}

// The entry leaves the list before anything is released, since a release may destroy the object
// and bring its report back into OnDestroyEvent, which must not find the entry again.
void TSharedObjects::Unlist(size_t index, bool objectGoing) {
  TRObjects entry = std::move(FObjects[index]);
  FObjects.erase(FObjects.begin() + static_cast<std::ptrdiff_t>(index));
  if (entry.msgClient != nullptr) {
    if (const auto listed =
            std::find_if(MsgObjects().begin(), MsgObjects().end(),
                         [&](const TRMsgObjects& client) { return client.obj == entry.msgClient; });
        listed != MsgObjects().end()) {
      MsgObjects().erase(listed);
      if (core::TKemoLibPlatform* platform = MessagePlatform())
        platform->RemoveMsgClient(entry.msgClient);
    }
  }
  // An object in its destruction holds no references of ours any more.
  if (objectGoing)
    return;
  if (entry.msgClient != nullptr)
    entry.msgClient->_Release();
  if (entry.obj != nullptr)
    entry.obj->_Release();
}

void TSharedObjects::RemoveObject(const QString& id) {
  for (size_t i = FObjects.size(); i-- > 0;)
    if (FObjects[i].ID == id) {
      Unlist(i, false);
      return;
    }
}

void TSharedObjects::OnDestroyEvent(IInterface* Sender) {
  IInterface* identity = IdentityOf(Sender);
  // Entries added with a null object have a null identity too, so a null one must never match.
  for (size_t i = 0; i < FObjects.size(); ++i)
    if (FObjects[i].objid == identity && identity != nullptr) {
      Unlist(i, true);
      return;
    }
}

void TSharedObjects::ClearObjects() {
  for (size_t i = FObjects.size(); i-- > 0;)
    Unlist(i, false);
}

}  // namespace blankor::calc
