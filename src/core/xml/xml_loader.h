// The XML-to-object loader: a registered vocabulary says which class each
// element name becomes and which names count as attributes; the objects
// themselves decide what they accept, and every refusal ends as a Polish
// message in the loader's list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "core/xml/simple_xml.h"
#include "platform/lists.h"
#include "platform/string_list.h"

namespace blankor::core {

class TKemoLibInterfacedObjectForStructureXML;

// Declared without an identity of its own (the null GUID): handed over,
// never asked for; MainObject reaches the class behind it.
class IKemoLIBInterfacedObjectForStructureXML : public IInterface {
 public:
  static constexpr TGUID IID{};

  // `name` arrives in upper case (the letters a to z only).
  virtual bool AddAttribute(const QString& name, const QString& value) = 0;
  // 0 or more: taken (typically its index); -1: no such branch here; below
  // -1: the branch is known but cannot take this child.
  virtual int32_t AddElement(const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& element,
                             const QString& xmlName) = 0;
  virtual bool AddValue(const QString& value) = 0;
  virtual TKemoLibInterfacedObjectForStructureXML* MainObject() = 0;
  // The object this one was loaded into, or null.
  virtual IntfPtr<IKemoLIBInterfacedObjectForStructureXML> Parent() = 0;

 protected:
  ~IKemoLIBInterfacedObjectForStructureXML() = default;
};

// Accepts nothing; a derived class overrides the three adding operations for
// the names and children it knows.
class TKemoLibInterfacedObjectForStructureXML
    : public Implements<TKemoLibInterfacedObject, IKemoLIBInterfacedObjectForStructureXML> {
 public:
  bool AddAttribute(const QString& name, const QString& value) override;
  int32_t AddElement(const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override;
  bool AddValue(const QString& value) override;
  TKemoLibInterfacedObjectForStructureXML* MainObject() override { return this; }
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> Parent() override { return FParent; }
  // For a composite that adopts a child, and for one that lets its children go.
  TKemoLibInterfacedObjectForStructureXML* ParentObject() const { return FParent; }
  void SetParentObject(TKemoLibInterfacedObjectForStructureXML* parent) { FParent = parent; }

 private:
  friend class TKemoLibXMLLoader;

  // Not counted: a parent holds its children, never the other way round.
  TKemoLibInterfacedObjectForStructureXML* FParent = nullptr;
};

// For a class whose own interface extends IKemoLIBInterfacedObjectForStructureXML:
// the extended interface's copy of the five base operations runs the
// object's, so both tables answer alike.
template <class Intf>
class TKemoLibStructureXMLImplements
    : public Implements<TKemoLibInterfacedObjectForStructureXML, Intf> {
  using Base = TKemoLibInterfacedObjectForStructureXML;

 public:
  bool AddAttribute(const QString& name, const QString& value) override {
    return Base::AddAttribute(name, value);
  }
  int32_t AddElement(const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& element,
                     const QString& xmlName) override {
    return Base::AddElement(element, xmlName);
  }
  bool AddValue(const QString& value) override { return Base::AddValue(value); }
  TKemoLibInterfacedObjectForStructureXML* MainObject() override { return Base::MainObject(); }
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> Parent() override { return Base::Parent(); }
};

// The class reference through which the loader creates an element's object.
// The object comes with the reference its construction holds, which the
// caller takes over (IntfPtr::Attach).
using TKemoLibInterfacedObjectForStructureXMLClass = TKemoLibInterfacedObjectForStructureXML* (*)();

template <class T>
TKemoLibInterfacedObjectForStructureXML* StructureXMLClassOf() {
  // Ending construction as New() does would drop the count to 0 only for the
  // caller to take it again: two locked operations for each of thousands of
  // objects a definition has.
  return new T();
}

// Occurrence counts and value types are recorded for the vocabulary's
// readers; the loader uses only the names.
struct TKemoLibXMLStructureAttribute {
  int32_t FMax = 0;
  int32_t FMin = 0;
  QList<int32_t> FVTypes;
  QStringList FXMLNames;
};

class TKemoLibXMLStructureNode;

// One level of the vocabulary: element names, without regard to letter
// case, and the element kinds they stand for.
class TKemoLibXMLStructure {
 public:
  TKemoLibXMLStructure();
  TKemoLibXMLStructure(const TKemoLibXMLStructure&) = delete;
  TKemoLibXMLStructure& operator=(const TKemoLibXMLStructure&) = delete;
  virtual ~TKemoLibXMLStructure();

  // A name this level holds already raises EStringListError; the kind is
  // kept by then, with the names before the repeated one.
  virtual TKemoLibXMLStructureNode* RegisterNode(TKemoLibInterfacedObjectForStructureXMLClass cls,
                                                 const QStringList& xmlNames, int32_t min,
                                                 int32_t max);
  TKemoLibXMLStructureNode* FindXMLName(const QString& xmlName) const;

 private:
  platform::TStringList FFindList;  // each name with its kind as the object
  // The same names as written and case-folded, for the lookups of every
  // element loaded; texts mostly write the names as registered.
  QHash<QString, TKemoLibXMLStructureNode*> FKinds;
  QHash<QString, TKemoLibXMLStructureNode*> FFoldedKinds;
  platform::TObjectList<TKemoLibXMLStructureNode> FList;
};

// One element kind: its class, its names, its attribute kinds and the level
// of its child elements.
class TKemoLibXMLStructureNode {
 public:
  TKemoLibXMLStructureNode(TKemoLibInterfacedObjectForStructureXMLClass cls, QStringList xmlNames,
                           int32_t min, int32_t max);
  TKemoLibXMLStructureNode(const TKemoLibXMLStructureNode&) = delete;
  TKemoLibXMLStructureNode& operator=(const TKemoLibXMLStructureNode&) = delete;
  virtual ~TKemoLibXMLStructureNode();

  // Always true.
  virtual bool AddXMLAttribute(const QStringList& xmlNames, const QList<int32_t>& vTypes,
                               int32_t min, int32_t max);
  // Registers a kind of child element.
  TKemoLibXMLStructureNode* AddXMLStructureNode(TKemoLibInterfacedObjectForStructureXMLClass cls,
                                                const QStringList& xmlNames, int32_t min,
                                                int32_t max);
  // Upper case on both sides (the letters a to z only).
  bool XMLAttributeExists(const QString& xmlName) const;
  // Lets registration code chain calls.
  TKemoLibXMLStructureNode* MainObject() { return this; }

  TKemoLibInterfacedObjectForStructureXMLClass ObjectClass() const { return FObjectClass; }
  const QStringList& XMLNames() const { return FXMLNames; }
  const std::vector<TKemoLibXMLStructureAttribute>& Attributes() const { return FAttributes; }
  // Null until a child kind is registered.
  TKemoLibXMLStructure* XMLStructure() const { return FXMLStructure.get(); }
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }

 private:
  std::vector<TKemoLibXMLStructureAttribute> FAttributes;
  int32_t FMax;
  int32_t FMin;
  TKemoLibInterfacedObjectForStructureXMLClass FObjectClass;
  QStringList FXMLNames;
  std::unique_ptr<TKemoLibXMLStructure> FXMLStructure;
};

// The vocabulary every loader of the program is given; null before the
// first registration. It is freed with the objects registered for release.
TKemoLibXMLStructure* GlobalXMLStructure();
// Registers a kind of top-level element, creating GlobalXMLStructure first.
TKemoLibXMLStructureNode* RegisterXMLStructureNode(TKemoLibInterfacedObjectForStructureXMLClass cls,
                                                   const QStringList& xmlNames, int32_t min,
                                                   int32_t max);

// Turns XML texts into object trees; its messages gather over all its loads.
class TKemoLibXMLLoader {
 public:
  explicit TKemoLibXMLLoader(IntfPtr<IKemoLIBSimpleXMLParser> xmlParser);
  TKemoLibXMLLoader(const TKemoLibXMLLoader&) = delete;
  TKemoLibXMLLoader& operator=(const TKemoLibXMLLoader&) = delete;
  virtual ~TKemoLibXMLLoader() = default;

  // The root object, or null. A text without "<root>" is loaded as if it were
  // wrapped in one, and of a root element only its first child element is
  // loaded. Exceptions of the parser (malformed XML) and of the objects
  // reach the caller.
  virtual IntfPtr<IKemoLIBInterfacedObjectForStructureXML> LoadFromXML(
      const platform::TStringList& strings, TKemoLibXMLStructure* xmlStructure);
  // The same for a text at hand, without splitting it into lines and
  // joining them again.
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> LoadFromXMLText(
      const QString& text, TKemoLibXMLStructure* xmlStructure);
  // One element and its subtree; null for an element without a kind. The
  // node must come from TKemoLIBSimpleXMLParser; its subtree is read in
  // place, its cursors and those of the nodes below stay where they are.
  virtual IntfPtr<IKemoLIBInterfacedObjectForStructureXML> LoadNode(
      TKemoLibInterfacedObjectForStructureXML* parent,
      const IntfPtr<IKemoLIBSimpleXMLNode>& xmlNode, TKemoLibXMLStructure* xmlStructure);
  // -1 for a null child, otherwise what the parent's AddElement answers.
  virtual int32_t AttachChild(const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& parent,
                              const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& child,
                              const QString& xmlName);
  // Runs at the end of every LoadFromXML, messages or not.
  virtual void AfterLoad() {}

  // Skips a line the list holds already, compared without regard to letter case.
  void AddError(const QString& errText);
  qsizetype ErrorCount() const { return FErrors.size(); }
  // Raises EListError outside the list.
  const QString& Errors(qsizetype index) const;

 private:
  // An element's name and its kind at a level, null when it has none there.
  struct TNamedKind {
    QString name;
    const TKemoLibXMLStructureNode* kind;
    // Whether the kind's holder converts its text (ConvertsItsText).
    bool convertsText;
    // The text last read for an element of this name and level.
    QString lastText;
    // A value holder of the kind that nothing kept, for the next element.
    IntfPtr<IKemoLIBInterfacedObjectForStructureXML> spare;
  };
  // Stays in place for the walk.
  TNamedKind& NamedKind(const TSimpleXMLElementCursor& element,
                        const TKemoLibXMLStructure* xmlStructure);
  // FValue as an element of `own` hands it over, in a block of its own: a
  // text equal to the one handed over last, or to the last one of the same
  // name, comes as that string, so that whoever keeps it shares the block.
  const QString& SharedText(TNamedKind& own);
  // An attribute's name as written and upper-cased, which the objects take.
  struct TAttributeName {
    QString name;
    QString upper;
  };
  // Stays in place for the walk.
  const TAttributeName& AttributeName(const TSimpleXMLAttributeCursor& attribute);
  // The spare holder of the kind when there is one, otherwise a new object.
  static IntfPtr<IKemoLIBInterfacedObjectForStructureXML> NewObject(TNamedKind& named);
  // A single-value holder that nothing kept becomes the spare of its kind.
  static void KeepSpare(TNamedKind& named, IntfPtr<IKemoLIBInterfacedObjectForStructureXML> child);
  // Forgets the names of a walk, the spares with them.
  void ForgetNames();
  // `named` is the element's, read once for the lookup, the attach step and
  // the messages.
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> LoadElement(
      TKemoLibInterfacedObjectForStructureXML* parent, const TSimpleXMLElementCursor& element,
      TNamedKind& named, TKemoLibXMLStructure* xmlStructure);
  // `own` is the element's name and kind, which it has.
  void LoadContent(TKemoLibInterfacedObjectForStructureXML& object,
                   const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& objectIntf,
                   const TSimpleXMLElementCursor& element, TNamedKind& own);

  using TNameAtLevel = std::pair<const TKemoLibXMLStructure*, const void*>;
  struct TNameAtLevelHash {
    size_t operator()(const TNameAtLevel& key) const noexcept {
      return std::hash<const void*>()(key.first) ^ (std::hash<const void*>()(key.second) << 1);
    }
  };
  // For one walk: the names met at each level by the document's record of
  // the name, so that each is converted and looked up once. Its entries stay
  // in place while it grows.
  std::unordered_map<TNameAtLevel, TNamedKind, TNameAtLevelHash> FNamedKinds;
  // The entries met last, by a few bits of the name's record: most lookups
  // of a walk end here, without hashing.
  struct TRecentName {
    const TKemoLibXMLStructure* level = nullptr;
    const void* key = nullptr;
    TNamedKind* named = nullptr;
  };
  std::array<TRecentName, 64> FRecentNames{};
  // The same for the attribute names, at every level alike.
  std::unordered_map<const void*, TAttributeName> FAttributeNames;
  // The text of the element at hand, read into the same block again and
  // again.
  QString FValue;
  // The text last handed over from FValue, for SharedText.
  QString FLastText;
  // The values of attributes, in a block of their own: an object that keeps
  // one costs the next element's text no new block.
  QString FAttributeValue;
  QStringList FErrors;
  QSet<QString> FErrorKeys;  // the lines case-folded, so that none is added twice
  IntfPtr<IKemoLIBSimpleXMLParser> FXMLParser;
};

}  // namespace blankor::core
