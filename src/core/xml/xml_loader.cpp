/*
 * Turns XML text into a tree of objects, guided by a vocabulary of nested levels that must be
 * registered beforehand. A level maps element names to kinds, and a kind holds the class to
 * create, its attribute names and the level for its children. A load recurses from the parser's
 * root node: look up the name, create the object, hand it text, then attributes, then finished
 * children. Cached names, text blocks and spare value holders are shared by the whole walk, so one
 * loader runs one walk at a time. Refused attributes and children become messages and the walk
 * goes on.
 */
#include "core/xml/xml_loader.h"

#include <algorithm>
#include <utility>

#include "core/objects/release_list.h"
#include "core/xml/xml_value_holders.h"
#include "platform/exceptions.h"

namespace blankor::core {
namespace {

// Not the owner: the release list is. Null before the first registration and again once the
// structure is destroyed.
TKemoLibXMLStructure* globalXMLStructure = nullptr;

// Only the letters a to z change, as names are compared in the vocabulary.
QChar UpperAscii(QChar c) {
  return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
}

// The names mostly come upper-case already and are then shared, not copied.
QString UpperCaseAscii(const QString& text) {
  const auto lower =
      std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; });
  if (lower == text.cend())
    return text;
  QString upper = text;
  for (QChar& c : upper)
    c = UpperAscii(c);
  return upper;
}

// Whether one of `names` is `xmlName` when both are upper-cased, without a
// copy of either.
bool ContainsName(const QStringList& names, QStringView xmlName) {
  for (const QString& name : names) {
    // The sizes must match first, since std::equal reads as many characters of xmlName as `name`
    // has.
    if (name.size() == xmlName.size() &&
        std::equal(name.begin(), name.end(), xmlName.begin(),
                   [](QChar a, QChar b) { return UpperAscii(a) == UpperAscii(b); }))
      return true;
  }
  return false;
}

}  // namespace

bool TKemoLibInterfacedObjectForStructureXML::AddAttribute(const QString&, const QString&) {
  return false;
}

// The -1 makes LoadContent report the child as an undefined branch, so a class that overrides
// nothing gets a message for its children.
int32_t TKemoLibInterfacedObjectForStructureXML::AddElement(
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>&, const QString&) {
  return -1;
}

bool TKemoLibInterfacedObjectForStructureXML::AddValue(const QString&) {
  return false;
}

TKemoLibXMLStructure::TKemoLibXMLStructure() {
  // This list is what rejects a repeated name; the two hashes would silently replace the earlier
  // kind.
  FFindList.SetSorted(true);
  FFindList.SetDuplicates(platform::TDuplicates::dupError);
}

TKemoLibXMLStructure::~TKemoLibXMLStructure() {
  // The release list frees the global vocabulary; a registration after that
  // starts a new one instead of writing into freed memory.
  if (globalXMLStructure == this)
    globalXMLStructure = nullptr;
}

TKemoLibXMLStructureNode* TKemoLibXMLStructure::RegisterNode(
    TKemoLibInterfacedObjectForStructureXMLClass cls, const QStringList& xmlNames, int32_t min,
    int32_t max) {
  // FList owns the node; the name indexes and the caller hold plain pointers that last as long as
  // this level.
  auto* node =
      FList.Items(FList.Add(std::make_unique<TKemoLibXMLStructureNode>(cls, xmlNames, min, max)));
  for (const QString& name : xmlNames) {
    // Must come before the hash inserts: when it raises on a repeated name, both hashes still
    // point to the kind registered first.
    FFindList.AddObject(name, node);
    FKinds.insert(name, node);
    FFoldedKinds.insert(name.toCaseFolded(), node);
  }
  return node;
}

TKemoLibXMLStructureNode* TKemoLibXMLStructure::FindXMLName(const QString& xmlName) const {
  // The exact spelling is tried first because it needs no folding. With "Item" registered, "Item"
  // is found here, while "ITEM" misses and is found below as "item".
  if (TKemoLibXMLStructureNode* node = FKinds.value(xmlName, nullptr))
    return node;
  return FFoldedKinds.value(xmlName.toCaseFolded(), nullptr);
}

TKemoLibXMLStructureNode::TKemoLibXMLStructureNode(TKemoLibInterfacedObjectForStructureXMLClass cls,
                                                   QStringList xmlNames, int32_t min, int32_t max)
    : FMax(max), FMin(min), FObjectClass(cls), FXMLNames(std::move(xmlNames)) {}

TKemoLibXMLStructureNode::~TKemoLibXMLStructureNode() = default;

bool TKemoLibXMLStructureNode::AddXMLAttribute(const QStringList& xmlNames,
                                               const QList<int32_t>& vTypes, int32_t min,
                                               int32_t max) {
  // The braces follow the field order of the struct, where the maximum stands before the minimum;
  // both are int32_t, so a swap would still compile.
  FAttributes.push_back({max, min, vTypes, xmlNames});
  return true;
}

TKemoLibXMLStructureNode* TKemoLibXMLStructureNode::AddXMLStructureNode(
    TKemoLibInterfacedObjectForStructureXMLClass cls, const QStringList& xmlNames, int32_t min,
    int32_t max) {
  // A kind without child kinds keeps a null level, and NamedKind then finds no kind for whatever
  // is nested in it.
  if (FXMLStructure == nullptr)
    FXMLStructure = std::make_unique<TKemoLibXMLStructure>();
  return FXMLStructure->RegisterNode(cls, xmlNames, min, max);
}

bool TKemoLibXMLStructureNode::XMLAttributeExists(const QString& xmlName) const {
  for (const TKemoLibXMLStructureAttribute& attribute : FAttributes) {
    if (ContainsName(attribute.FXMLNames, xmlName))
      return true;
  }
  return false;
}

TKemoLibXMLStructure* GlobalXMLStructure() {
  return globalXMLStructure;
}

TKemoLibXMLStructureNode* RegisterXMLStructureNode(TKemoLibInterfacedObjectForStructureXMLClass cls,
                                                   const QStringList& xmlNames, int32_t min,
                                                   int32_t max) {
  if (globalXMLStructure == nullptr)
    globalXMLStructure = RegisterForRelease(std::make_unique<TKemoLibXMLStructure>());
  return globalXMLStructure->RegisterNode(cls, xmlNames, min, max);
}

TKemoLibXMLLoader::TKemoLibXMLLoader(IntfPtr<IKemoLIBSimpleXMLParser> xmlParser)
    : FXMLParser(std::move(xmlParser)) {
  // Room for the longest lists of numbers a definition mostly has.
  FValue.reserve(200);
}

IntfPtr<IKemoLIBInterfacedObjectForStructureXML> TKemoLibXMLLoader::LoadFromXML(
    const platform::TStringList& strings, TKemoLibXMLStructure* xmlStructure) {
  return LoadFromXMLText(strings.Text(), xmlStructure);
}

IntfPtr<IKemoLIBInterfacedObjectForStructureXML> TKemoLibXMLLoader::LoadFromXMLText(
    const QString& text, TKemoLibXMLStructure* xmlStructure) {
  // Without a parser or a vocabulary the result is null, with no message and no call of AfterLoad.
  if (FXMLParser == nullptr || xmlStructure == nullptr)
    return nullptr;
  FXMLParser->SetAllTreeVisible(false);
  FXMLParser->SetRootAutoAppend(true);
  FXMLParser->SetXML(text);
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> result =
      LoadNode(nullptr, FXMLParser->GetNode(), xmlStructure);
  // Not reached when the parser or an object raises; the names left by such a walk are dropped
  // when the next LoadNode starts.
  AfterLoad();
  return result;
}

IntfPtr<IKemoLIBInterfacedObjectForStructureXML> TKemoLibXMLLoader::LoadNode(
    TKemoLibInterfacedObjectForStructureXML* parent, const IntfPtr<IKemoLIBSimpleXMLNode>& xmlNode,
    TKemoLibXMLStructure* xmlStructure) {
  if (xmlNode == nullptr)
    return nullptr;
  // The node keeps its document alive for the walk; the names of a walk cut
  // short by an exception go here.
  ForgetNames();
  const TSimpleXMLElementCursor element(*xmlNode);
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> result =
      LoadElement(parent, element, NamedKind(element, xmlStructure), xmlStructure);
  // The caches are keyed by addresses inside this document. Another document could use the same
  // addresses for other names, so no entry may outlive the walk.
  ForgetNames();
  return result;
}

// Must not run while LoadElement or LoadContent is active, as both hold references into
// FNamedKinds.
void TKemoLibXMLLoader::ForgetNames() {
  // The recent slots point into FNamedKinds, so the two have to be emptied together.
  FRecentNames.fill({});
  FNamedKinds.clear();
  FAttributeNames.clear();
  FLastText = QString();
}

TKemoLibXMLLoader::TNamedKind& TKemoLibXMLLoader::NamedKind(
    const TSimpleXMLElementCursor& element, const TKemoLibXMLStructure* xmlStructure) {
  const void* const key = element.NameKey();
  // The shifts drop low bits that aligned addresses tend to share. For example, key 0x1008 gives
  // 0x201 and level 0x2040 gives 0x204; their XOR is 5, so the pair goes to slot 5 of 64.
  TRecentName& recent = FRecentNames[((reinterpret_cast<std::uintptr_t>(key) >> 3) ^
                                      (reinterpret_cast<std::uintptr_t>(xmlStructure) >> 4)) %
                                     FRecentNames.size()];
  // Different pairs can land in one slot, so both halves are compared; a mismatch only costs the
  // map lookup, and the slot then goes to the newer pair.
  if (recent.named != nullptr && recent.key == key && recent.level == xmlStructure)
    return *recent.named;
  const auto [known, added] = FNamedKinds.try_emplace({xmlStructure, key});
  // A name without a kind is cached too, with a null kind, so an unknown element that repeats is
  // also looked up once.
  if (added) {
    known->second.name = element.GetName();
    known->second.kind =
        xmlStructure != nullptr ? xmlStructure->FindXMLName(known->second.name) : nullptr;
    known->second.convertsText =
        known->second.kind != nullptr && ConvertsItsText(known->second.kind->ObjectClass());
  }
  recent = {xmlStructure, key, &known->second};
  return known->second;
}

// If element A reads "5", B reads "7" and A reads "5" again, the third text differs from FLastText
// but equals A's lastText, so it shares the first block. The returned reference is to FLastText,
// which a later call may change, so a receiver has to copy the string.
const QString& TKemoLibXMLLoader::SharedText(TNamedKind& own) {
  const auto same = [this](const QString& text) {
    return text.size() == FValue.size() && std::equal(text.cbegin(), text.cend(), FValue.cbegin());
  };
  if (same(FLastText))
    return FLastText;
  if (same(own.lastText)) {
    FLastText = own.lastText;
    return FLastText;
  }
  // A block of its size, while FValue keeps its own for the next text.
  own.lastText = QString(FValue.constData(), FValue.size());
  FLastText = own.lastText;
  return FLastText;
}

const TKemoLibXMLLoader::TAttributeName& TKemoLibXMLLoader::AttributeName(
    const TSimpleXMLAttributeCursor& attribute) {
  const auto [known, added] = FAttributeNames.try_emplace(attribute.NameKey());
  if (added) {
    known->second.name = attribute.GetName();
    known->second.upper = UpperCaseAscii(known->second.name);
  }
  return known->second;
}

IntfPtr<IKemoLIBInterfacedObjectForStructureXML> TKemoLibXMLLoader::NewObject(TNamedKind& named) {
  // The exchange empties the slot, so one holder cannot be handed out for two elements.
  if (named.spare != nullptr)
    return std::exchange(named.spare, nullptr);
  // Needs a non-null kind. Attach takes over the reference that construction left, without adding
  // one.
  return IntfPtr<IKemoLIBInterfacedObjectForStructureXML>::Attach(named.kind->ObjectClass()());
}

void TKemoLibXMLLoader::KeepSpare(TNamedKind& named,
                                  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> child) {
  // A count of 1 means that only this parameter holds the child, so the caller must move its
  // reference in. The count is tested before the renewal, because renewing clears the value and
  // would wipe one that a parent has kept.
  if (child != nullptr && child->MainObject()->RefCount() == 1 &&
      RenewValueHolder(named.kind->ObjectClass(), *child->MainObject()))
    named.spare = std::move(child);
}

IntfPtr<IKemoLIBInterfacedObjectForStructureXML> TKemoLibXMLLoader::LoadElement(
    TKemoLibInterfacedObjectForStructureXML* parent, const TSimpleXMLElementCursor& element,
    TNamedKind& named, TKemoLibXMLStructure* xmlStructure) {
  if (named.kind == nullptr) {
    // Reached only without a kind, so a vocabulary that registers "root" gets an object for it
    // instead of a wrapper.
    if (named.name.toLower() != u"root") {
      AddError(QStringLiteral("Nieznana nazwa \"%1\".").arg(element.GetFullName()));
      return nullptr;
    }
    // The wrapper around the text: only its first element counts. Met within
    // an element, what it wraps still belongs to that element.
    const TSimpleXMLElementCursor first = element.FirstChild();
    if (!first)
      return nullptr;
    // The wrapper uses up no level: its first element is looked up in the same vocabulary level
    // and gets the same parent.
    return LoadElement(parent, first, NamedKind(first, xmlStructure), xmlStructure);
  }
  // Not const, so that the return moves the reference instead of counting a copy.
  IntfPtr<IKemoLIBInterfacedObjectForStructureXML> result = NewObject(named);
  TKemoLibInterfacedObjectForStructureXML* object = result->MainObject();
  // Set before the content is read, so the object can reach its parent while it takes values; a
  // reused spare also loses its former parent here.
  object->FParent = parent;
  LoadContent(*object, result, element, named);
  return result;
}

void TKemoLibXMLLoader::LoadContent(
    TKemoLibInterfacedObjectForStructureXML& object,
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& objectIntf,
    const TSimpleXMLElementCursor& element, TNamedKind& own) {
  const QString& name = own.name;
  const TKemoLibXMLStructureNode& kind = *own.kind;
  // A refused text is no fault worth a message. The text is read into a
  // block of the loader's own, used again for the next one; a holder that
  // converts it takes it from there, any other gets a string of its own.
  element.ReadValue(FValue);
  // FValue has to be used up before the children are loaded, since each of them reads its text
  // into it. With an empty text AddValue is not called and the holder keeps its initial value.
  if (!FValue.isEmpty())
    object.AddValue(own.convertsText ? FValue : SharedText(own));

  for (TSimpleXMLAttributeCursor attribute = element.FirstAttribute(); attribute;
       attribute = attribute.Next()) {
    const TAttributeName& named = AttributeName(attribute);
    attribute.ReadValue(FAttributeValue);
    if (!object.AddAttribute(named.upper, FAttributeValue))
      AddError(QStringLiteral("Nieznany atrybut \"%1\" w gałęzi \"%2\".")
                   .arg(named.name, element.GetFullName()));
  }

  for (TSimpleXMLElementCursor child = element.FirstChild(); child; child = child.NextSibling()) {
    // This reference stays valid through the recursion below: new map entries do not move old
    // ones, and an overwritten recent slot loses only a shortcut.
    TNamedKind& named = NamedKind(child, kind.XMLStructure());
    const QString& childName = named.name;
    // A leaf may stand for an attribute of its parent.
    if (kind.XMLAttributeExists(childName)) {
      child.ReadValue(FAttributeValue);
      // Once taken as an attribute, the child's own attributes and elements are not read. When
      // refused, it is loaded as an ordinary element, without a message for the refusal.
      if (object.AddAttribute(UpperCaseAscii(childName), FAttributeValue))
        continue;
    }
    IntfPtr<IKemoLIBInterfacedObjectForStructureXML> loaded =
        LoadElement(&object, child, named, kind.XMLStructure());
    // The child is complete by now. An unknown name arrives as null and gives -1, so it adds a
    // second message to the one from LoadElement.
    const int32_t code = AttachChild(objectIntf, loaded, childName);
    // Has to follow the attach step, as the reference count then shows whether the parent kept the
    // child. An object found inside a "root" wrapper is not reused, because the wrapper's entry
    // has no kind.
    if (named.kind != nullptr)
      KeepSpare(named, std::move(loaded));
    if (code == -1)
      AddError(
          QStringLiteral("Niezdefiniowana gałąź \"%1\" w elemencie \"%2\".").arg(childName, name));
    else if (code < 0)
      AddError(QStringLiteral("Wystąpił problem z załadowaniem do elementu: \"%1\" gałęzi \"%2\".")
                   .arg(name, childName));
  }
}

int32_t TKemoLibXMLLoader::AttachChild(
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& parent,
    const IntfPtr<IKemoLIBInterfacedObjectForStructureXML>& child, const QString& xmlName) {
  if (child == nullptr)
    return -1;
  return parent->AddElement(child, xmlName);
}

void TKemoLibXMLLoader::AddError(const QString& errText) {
  // Messages differing only in letter case share a key, so an unknown "Foo" and "FOO" leave one
  // line, in the spelling met first.
  const QString key = errText.toCaseFolded();
  if (FErrorKeys.contains(key))
    return;
  FErrorKeys.insert(key);
  FErrors.append(errText);
}

// The reference points into FErrors, so a later AddError may invalidate it.
const QString& TKemoLibXMLLoader::Errors(qsizetype index) const {
  if (index < 0 || index >= FErrors.size())
    throw platform::EListError::IndexOutOfBounds(index);
  return FErrors[index];
}

}  // namespace blankor::core
