// The common base of every object of a fifth-generation form definition: an
// element with an ID and a parent, and the composite that owns an ordered
// list of children. A child holds a plain reference to its parent; the
// parent owns its children.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include <QList>
#include <QString>

#include <blankor/intf_ptr.h>

#include "core/xml/xml_loader.h"

namespace blankor::docview {

class TGorv5ElementFormularza;
class TGorv5DefinicjaFormularza;
class IGorv5DefinicjaFormularza;

// Declared without an identity of its own: callers test the class behind it
// (MainObject) before they cast.
class IGorv5ElementFormularza : public core::IKemoLIBInterfacedObjectForStructureXML {
 public:
  static constexpr TGUID IID{};

  virtual IntfPtr<IGorv5ElementFormularza> FindByID(int32_t AID) = 0;
  virtual int32_t GetID() = 0;

 protected:
  ~IGorv5ElementFormularza() = default;
};

using TGorv5ElementRef = IntfPtr<TGorv5ElementFormularza>;

// An ID asked for and the element FindByID answers for it, once met.
struct TSoughtID {
  int32_t id;
  TGorv5ElementFormularza* found = nullptr;
};

// The class behind a loaded object, or null when it is no form element.
TGorv5ElementFormularza* AsFormElement(
    const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& object);

class TGorv5InterfacedObject
    : public core::TKemoLibStructureXMLImplements<IGorv5ElementFormularza> {};

class TGorv5ElementFormularza : public TGorv5InterfacedObject {
 public:
  // ID, decimal or hexadecimal after "#".
  bool AddAttribute(const QString& name, const QString& value) override;
  IntfPtr<IGorv5ElementFormularza> FindByID(int32_t AID) override;
  // FindByID for several IDs in one walk: meets each entry not found yet as
  // FindByID alone would; answers how many are still open.
  virtual qsizetype MeetByID(std::span<TSoughtID> sought, qsizetype open);
  int32_t GetID() override { return FID; }
  void SetID(int32_t value) { FID = value; }

  // Copies the parent reference only, never the ID.
  virtual void Assign(TGorv5ElementFormularza* source);
  // The definition up the parent chain, or null.
  IntfPtr<IGorv5DefinicjaFormularza> DefinicjaFormularza() const;
  TGorv5DefinicjaFormularza* DefinitionObject() const;
  TGorv5ElementFormularza* ParentElement() const;

 protected:
  int32_t FID = 0;
};

// The ordered children of a composite, owned; the form and the graphic
// composites keep theirs in one.
class TGorv5ChildList {
 public:
  // Lets the children go, so those still referenced elsewhere live on
  // without a parent; a child shared with a copy keeps its parent there.
  void Release(const core::TKemoLibInterfacedObjectForStructureXML* owner);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Null outside the list.
  TGorv5ElementFormularza* Get(int32_t index) const;
  // Adopts the child, keeping the reference given; its position.
  int32_t Append(core::TKemoLibInterfacedObjectForStructureXML* owner, TGorv5ElementRef child);
  // The same child objects, not copies.
  void Share(const TGorv5ChildList& source) { FItems.append(source.FItems); }
  // From the last child to the first, composites below searched on the way;
  // the former position, or -1.
  int32_t Remove(TGorv5ElementFormularza* element);
  // Depth first, in order.
  IntfPtr<IGorv5ElementFormularza> Find(int32_t id) const;
  // The same for several IDs at once, as MeetByID.
  qsizetype Meet(std::span<TSoughtID> sought, qsizetype open) const;
  const QList<TGorv5ElementRef>& Items() const { return FItems; }

 private:
  QList<TGorv5ElementRef> FItems;
};

// For a class whose own interface extends IGorv5ElementFormularza: that
// interface's copy of the element operations runs the object's, so every
// table answers alike.
template <class Base, class Intf>
class TGorv5ElementImplements : public core::Implements<Base, Intf> {
 public:
  bool AddAttribute(const QString& name, const QString& value) override {
    return Base::AddAttribute(name, value);
  }
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override {
    return Base::AddElement(element, xmlName);
  }
  bool AddValue(const QString& value) override { return Base::AddValue(value); }
  core::TKemoLibInterfacedObjectForStructureXML* MainObject() override {
    return Base::MainObject();
  }
  IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML> Parent() override {
    return Base::Parent();
  }
  IntfPtr<IGorv5ElementFormularza> FindByID(int32_t AID) override { return Base::FindByID(AID); }
  int32_t GetID() override { return Base::GetID(); }
};

class IGorv5ElementZlozony : public IGorv5ElementFormularza {
 public:
  virtual int32_t ElementyCount() const = 0;
  // Null outside the list.
  virtual TGorv5ElementFormularza* GetElementy(int32_t Index) const = 0;
  // The former position, or -1; searches composite children too.
  virtual int32_t RemoveElement(TGorv5ElementFormularza* AElement) = 0;

 protected:
  ~IGorv5ElementZlozony() = default;
};

// Children in document order.
class TGorv5ElementZlozony
    : public TGorv5ElementImplements<TGorv5ElementFormularza, IGorv5ElementZlozony> {
 public:
  ~TGorv5ElementZlozony() override;

  // Appends a form element and adopts it; -1 for anything else.
  int32_t AddElement(const IntfPtr<core::IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  IntfPtr<IGorv5ElementFormularza> FindByID(int32_t AID) override;
  qsizetype MeetByID(std::span<TSoughtID> sought, qsizetype open) override;
  int32_t ElementyCount() const override { return FListaElementow.Count(); }
  TGorv5ElementFormularza* GetElementy(int32_t index) const override {
    return FListaElementow.Get(index);
  }
  int32_t RemoveElement(TGorv5ElementFormularza* AElement) override {
    return FListaElementow.Remove(AElement);
  }
  int32_t AppendChild(TGorv5ElementRef child) {
    return FListaElementow.Append(this, std::move(child));
  }

 protected:
  TGorv5ChildList FListaElementow;
};

// For a composite whose own interface extends IGorv5ElementZlozony.
template <class Base, class Intf>
class TGorv5CompositeImplements : public TGorv5ElementImplements<Base, Intf> {
 public:
  int32_t ElementyCount() const override { return Base::ElementyCount(); }
  TGorv5ElementFormularza* GetElementy(int32_t Index) const override {
    return Base::GetElementy(Index);
  }
  int32_t RemoveElement(TGorv5ElementFormularza* AElement) override {
    return Base::RemoveElement(AElement);
  }
};

}  // namespace blankor::docview
