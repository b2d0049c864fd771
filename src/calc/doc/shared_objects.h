// The objects one document's module registers by name for the modules of
// related documents. The listener handed to an object that reports its
// destruction is a small object of its own with a plain back pointer, so the
// references an object takes on it never keep the document's services alive
// and never need to be given back: removing an entry always removes it.
// Objects that also see the program's messages are registered with the
// platform while they are listed.
#pragma once

#include <vector>

#include <QString>

#include <blankor/intf_ptr.h>
#include <blankor/msg_client.h>
#include <blankor/shared_objects.h>

namespace blankor::calc {

class TSharedObjectListener;

class TSharedObjects {
 public:
  TSharedObjects();
  TSharedObjects(const TSharedObjects&) = delete;
  TSharedObjects& operator=(const TSharedObjects&) = delete;
  // Clears the list; the listener stops answering.
  ~TSharedObjects();

  void AddObject(const QString& id, IInterface* obj);
  // The first entry of the ID; null when none. No reference is added.
  IInterface* GetObject(const QString& id) const;
  // The last entry of the ID.
  void RemoveObject(const QString& id);
  void OnDestroyEvent(IInterface* Sender);
  void ClearObjects();
  size_t Count() const { return FObjects.size(); }

 private:
  struct TRObjects {
    QString ID;
    IInterface* objid = nullptr;
    // Each holds a reference of the list, let go without a release when the
    // object reports its own destruction.
    IInterface* obj = nullptr;
    IMsgClient* msgClient = nullptr;
  };
  void Unlist(size_t index, bool objectGoing);

  std::vector<TRObjects> FObjects;
  IntfPtr<TSharedObjectListener> FListener;
};

// An interface's identity: its IInterface pointer.
IInterface* IdentityOf(IInterface* obj);

}  // namespace blankor::calc
