#include "core/xml/simple_xml.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace blankor::core {

namespace simple_xml_detail {

// One document and what was taken out of it while node objects may still
// wrap it; freed together when the last holder lets go.
struct TXMLTree {
  explicit TXMLTree(xmlDocPtr document) : doc(document) {}
  TXMLTree(const TXMLTree&) = delete;
  TXMLTree& operator=(const TXMLTree&) = delete;
  ~TXMLTree() {
    for (xmlNodePtr node : detached)
      xmlFreeNode(node);  // before the document, whose dictionary holds their names
    for (xmlNsPtr ns : detachedNs)
      xmlFreeNsList(ns);
    xmlFreeDoc(doc);
  }

  // Gives `element` the name, attributes and content of `fresh`, a copy made
  // in this document, and frees `fresh`. The element itself stays, so cursors
  // standing on it stay valid; its former content is kept until the end.
  void TakeOver(xmlNodePtr element, xmlNodePtr fresh);
  bool TextEquals(QByteArrayView text) const;
  // The qualified name of an element or attribute. A walk asks for the same
  // few names thousands of times; names the document's dictionary holds
  // live as long as the document, so their texts are converted once.
  QString NameOf(const xmlChar* name, xmlNsPtr ns);

  xmlDocPtr doc;
  QHash<const xmlChar*, QString> dictionaryNames;
  std::vector<xmlNodePtr> detached;
  std::vector<xmlNsPtr> detachedNs;
};

}  // namespace simple_xml_detail

TSimpleXMLParserFactory SimpleXMLParserFactory = nullptr;

namespace {

using simple_xml_detail::TXMLTree;

// Entities are neither substituted nor loaded, the network stays off and the
// library's size and depth limits stay on. The text always arrives as UTF-8,
// whatever its declaration says.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC;

IntfPtr<IKemoLIBSimpleXMLParser> sharedParser;

QString FromXml(const xmlChar* text) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

const xmlChar* XmlChars(const QByteArray& utf8) {
  return reinterpret_cast<const xmlChar*>(utf8.constData());
}

QString QualifiedName(const xmlChar* name, xmlNsPtr ns) {
  if (ns == nullptr || ns->prefix == nullptr)
    return FromXml(name);
  return FromXml(ns->prefix) + u':' + FromXml(name);
}

// A name that would make the written XML unreadable, or read back as another
// name, is refused like an empty one: both sides of a prefix are names
// without a colon, and the prefix is declared where the name is written.
bool IsXMLName(xmlNodePtr scope, const QByteArray& utf8) {
  if (utf8.isEmpty() || xmlValidateQName(XmlChars(utf8), 0) != 0)
    return false;
  const qsizetype colon = utf8.indexOf(':');
  return colon < 0 || xmlSearchNs(scope->doc, scope, XmlChars(utf8.left(colon))) != nullptr;
}

// A namespace declaration is no attribute once read again: the reader keeps
// it apart, so the document would lose it.
bool IsAttributeName(xmlNodePtr scope, const QByteArray& utf8) {
  return IsXMLName(scope, utf8) && utf8 != "xmlns" && !utf8.startsWith("xmlns:");
}

// XML 1.0 carries no other characters, not even as references, and a lone
// surrogate has no UTF-8 form: a value holding one would come back changed
// or make the whole written text unreadable, so it is refused like a bad name.
bool IsXMLText(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;  // every pair is a character of the planes above, all allowed
      continue;
    }
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD);
    if (!allowed)
      return false;
  }
  return true;
}

struct FreeDoc {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct FreeParserCtxt {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
using TDocPtr = std::unique_ptr<xmlDoc, FreeDoc>;

// Per parse, so that parses share no state. A damaged text can yield an
// error for every line; the first hundred tell enough, and the parse stops.
struct TParseMessages {
  static constexpr qsizetype kMost = 100;
  QStringList lines;
  QSet<QString> seen;
};

void CollectParseMessage(void* context, xmlErrorPtr error) {
  if (error->level < XML_ERR_ERROR)
    return;
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  auto* messages = static_cast<TParseMessages*>(parser->_private);
  const QString line = QStringLiteral("line %1: %2")
                           .arg(error->line)
                           .arg(QString::fromUtf8(error->message).trimmed());
  if (messages->seen.contains(line))
    return;
  messages->seen.insert(line);
  messages->lines.append(line);
  if (messages->lines.size() == TParseMessages::kMost)
    xmlStopParser(parser);
}

TDocPtr ParseDocument(QByteArrayView text) {
  if (text.size() > INT_MAX)
    throw EXMLParseError(QStringLiteral("XML text too large"));
  const std::unique_ptr<xmlParserCtxt, FreeParserCtxt> context(xmlNewParserCtxt());
  if (context == nullptr)
    throw std::bad_alloc();
  TParseMessages messages;
  context->_private = &messages;
  context->sax->serror = CollectParseMessage;
  TDocPtr doc(xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), nullptr,
                                nullptr, kParseOptions));
  if (doc == nullptr || messages.lines.size() == TParseMessages::kMost)
    throw EXMLParseError(messages.lines.join(u'\n'));
  return doc;
}

// Gets the serializer's output piece by piece. It never refuses a piece: a
// refused write would be reported to the process-wide error handler.
using TWriteSink = std::function<void(QByteArrayView part)>;

int WriteToSink(void* context, const char* buffer, int length) {
  (*static_cast<TWriteSink*>(context))(QByteArrayView(buffer, length));
  return length;
}

// The whole document when `node` is null. UTF-8 keeps every character as it
// is instead of as a character reference.
void Save(xmlDocPtr doc, xmlNodePtr node, TWriteSink sink) {
  xmlSaveCtxtPtr save = xmlSaveToIO(WriteToSink, nullptr, &sink, "UTF-8", XML_SAVE_FORMAT);
  if (save == nullptr)
    throw std::bad_alloc();
  if (node != nullptr)
    xmlSaveTree(save, node);
  else
    xmlSaveDoc(save, doc);
  xmlSaveClose(save);
}

QString SavedText(xmlDocPtr doc, xmlNodePtr node) {
  QByteArray text;
  Save(doc, node, [&text](QByteArrayView part) { text.append(part); });
  return QString::fromUtf8(text);
}

// The declaration must stay in front, the only place XML allows it.
QByteArray WrapInRoot(const QByteArray& text) {
  qsizetype body = 0;
  if (text.startsWith("<?xml") && text.size() > 5 && QChar::isSpace(text[5])) {
    const qsizetype end = text.indexOf("?>");
    if (end >= 0)
      body = end + 2;
  }
  QByteArray wrapped;
  wrapped.reserve(text.size() + 13);
  wrapped.append(QByteArrayView(text).first(body))
      .append("<root>")
      .append(QByteArrayView(text).sliced(body))
      .append("</root>");
  return wrapped;
}

xmlNodePtr ElementFrom(xmlNodePtr node) {
  while (node != nullptr && node->type != XML_ELEMENT_NODE)
    node = node->next;
  return node;
}

xmlNodePtr TopElementNamedRoot(xmlDocPtr doc) {
  for (xmlNodePtr node = ElementFrom(doc->children); node != nullptr;
       node = ElementFrom(node->next)) {
    if (FromXml(node->name).compare(u"root", Qt::CaseInsensitive) == 0)
      return node;
  }
  return nullptr;
}

// The one child of an element that holds a text and nothing else.
xmlNodePtr OnlyText(xmlNodePtr element) {
  xmlNodePtr child = element->children;
  if (child == nullptr || child->next != nullptr)
    return nullptr;
  return child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ? child : nullptr;
}

// Cut before the conversion, so that the text is copied once.
QString WithoutEnclosingQuotes(const xmlChar* content) {
  QByteArrayView text(reinterpret_cast<const char*>(content));
  if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
    text = text.sliced(1, text.size() - 2);
  return QString::fromUtf8(text);
}

// The texts of an element, for the node objects and the cursors alike; an
// empty node has none.
QString ElementName(TXMLTree& tree, xmlNodePtr element) {
  return element != nullptr ? tree.NameOf(element->name, element->ns) : QString();
}

QString ElementFullName(xmlNodePtr element) {
  QString path;
  for (xmlNodePtr node = element; node != nullptr && node->type == XML_ELEMENT_NODE;
       node = node->parent)
    path.prepend(u'/' + QualifiedName(node->name, node->ns));
  return path;
}

QString ElementValue(xmlNodePtr element) {
  const xmlNodePtr text = element != nullptr ? OnlyText(element) : nullptr;
  return text != nullptr ? WithoutEnclosingQuotes(text->content) : QString();
}

// `text` into `into`, whose block is written over where no other string
// shares it; the values of a definition are nearly all ASCII and short, so
// they are widened in place and then checked to be ASCII, in one pass.
void ReadText(QByteArrayView text, QString& into) {
  // A string that keeps the value may get the block with room to spare,
  // never much.
  constexpr qsizetype kSpareRoom = 256;
  if (into.isDetached() && into.capacity() >= text.size() &&
      into.capacity() <= std::max(kSpareRoom, 2 * text.size())) {
    into.resize(text.size());
    char16_t* const out = reinterpret_cast<char16_t*>(into.data());
    unsigned char seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      seen |= c;
      out[i] = c;
    }
    if (seen >= 0x80)
      into = QString::fromUtf8(text);
    return;
  }
  const QLatin1StringView ascii(text.data(), text.size());
  // A block of its size, filled at once.
  into = QtPrivate::isAscii(ascii) ? QString::fromLatin1(ascii) : QString::fromUtf8(text);
}

// As WithoutEnclosingQuotes.
void ReadWithoutEnclosingQuotes(const xmlChar* content, QString& into) {
  QByteArrayView text(reinterpret_cast<const char*>(content));
  if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
    text = text.sliced(1, text.size() - 2);
  ReadText(text, into);
}

// References to declared entities stay as written: expanding them here would
// let a few bytes of entity declarations blow up into gigabytes.
QString AttributeText(xmlAttrPtr attribute) {
  QString text;
  for (xmlNodePtr part = attribute->children; part != nullptr; part = part->next) {
    if (part->type == XML_ENTITY_REF_NODE)
      text += u'&' + FromXml(part->name) + u';';
    else
      text += FromXml(part->content);
  }
  return text;
}

// Before the first item, on one, or past the last (null once started).
template <class T>
struct TCursor {
  T* item = nullptr;
  bool started = false;
};

class TKemoLIBCustomSimpleXMLNode : public TKemoLibInterfacedObject {
 protected:
  explicit TKemoLIBCustomSimpleXMLNode(std::shared_ptr<TXMLTree> tree) : FTree(std::move(tree)) {}

  // Keeps the wrapped tree alive after its parser has moved on.
  std::shared_ptr<TXMLTree> FTree;
};

class TKemoLIBSimpleXMLAttribute
    : public Implements<TKemoLIBCustomSimpleXMLNode, IKemoLIBSimpleXMLAttribute> {
 public:
  TKemoLIBSimpleXMLAttribute(std::shared_ptr<TXMLTree> tree, xmlAttrPtr attribute)
      : Implements(std::move(tree)), FAlNode(attribute) {}

  QString GetName() override { return FTree->NameOf(FAlNode->name, FAlNode->ns); }
  QString GetValue() override { return AttributeText(FAlNode); }

 private:
  xmlAttrPtr FAlNode;
};

IntfPtr<IKemoLIBSimpleXMLNode> NewNode(std::shared_ptr<TXMLTree> tree, xmlNodePtr element);

class TKemoLIBSimpleXMLNode
    : public Implements<TKemoLIBCustomSimpleXMLNode, IKemoLIBSimpleXMLNode> {
 public:
  // Both null for an empty node.
  TKemoLIBSimpleXMLNode(std::shared_ptr<TXMLTree> tree, xmlNodePtr element)
      : Implements(std::move(tree)), FAlNode(element) {}

  bool AddAttribute(const QString& name, const QString& value) override {
    const QByteArray utf8Name = name.toUtf8();
    if (FAlNode == nullptr || !IsAttributeName(FAlNode, utf8Name) || !IsXMLText(value))
      return false;
    return xmlSetProp(FAlNode, XmlChars(utf8Name), XmlChars(value.toUtf8())) != nullptr;
  }
  IntfPtr<IKemoLIBSimpleXMLNode> AddChildNode(const QString& name) override {
    return AddChildNode(name, QString());
  }
  IntfPtr<IKemoLIBSimpleXMLNode> AddChildNode(const QString& name, const QString& value) override;
  IntfPtr<IKemoLIBSimpleXMLAttribute> GetAttribute() override {
    if (FAlNode == nullptr)
      return nullptr;
    if (!FAttributeCursor.started)
      throw platform::EListError::IndexOutOfBounds(-1);
    return NewAttribute(FAttributeCursor.item);
  }
  IntfPtr<IKemoLIBSimpleXMLNode> ChildNode() override;
  QString GetFullName() override { return ElementFullName(FAlNode); }
  QString GetName() override { return ElementName(*FTree, FAlNode); }
  QString GetValue() override { return ElementValue(FAlNode); }
  QString GetXML() override {
    return FAlNode != nullptr ? SavedText(FTree->doc, FAlNode) : QString();
  }
  void SetXML(const QString& value) override;
  bool NextAttribute() override {
    if (FAlNode == nullptr)
      return false;
    FAttributeCursor = {
        FAttributeCursor.started ? NextOf(FAttributeCursor.item) : FAlNode->properties, true};
    return FAttributeCursor.item != nullptr;
  }
  bool FirstChildNode() override {
    FChildNode = nullptr;
    if (FAlNode == nullptr)
      return false;
    FChildCursor = {ElementFrom(FAlNode->children), true};
    return FChildCursor.item != nullptr;
  }
  void ResetChildNode() override { FChildCursor = {}; }
  bool NextChildNode() override {
    FChildNode = nullptr;
    if (FAlNode == nullptr)
      return false;
    FChildCursor = {
        ElementFrom(FChildCursor.started ? NextOf(FChildCursor.item) : FAlNode->children), true};
    return FChildCursor.item != nullptr;
  }
  IntfPtr<IKemoLIBSimpleXMLAttribute> AttributeByName(const QString& name) override {
    return NewAttribute(FindAttribute(name));
  }
  QString AttributeValue(const QString& name) override {
    const xmlAttrPtr attribute = FindAttribute(name);
    return attribute != nullptr ? AttributeText(attribute) : QString();
  }

  TXMLTree* Tree() const { return FTree.get(); }
  xmlNodePtr Element() const { return FAlNode; }

 private:
  template <class T>
  static T* NextOf(T* item) {
    return item != nullptr ? item->next : nullptr;
  }

  IntfPtr<IKemoLIBSimpleXMLAttribute> NewAttribute(xmlAttrPtr attribute) const {
    if (attribute == nullptr)
      return nullptr;
    return New<TKemoLIBSimpleXMLAttribute>(FTree, attribute);
  }
  xmlAttrPtr FindAttribute(const QString& name) const {
    if (FAlNode == nullptr)
      return nullptr;
    for (xmlAttrPtr attribute = FAlNode->properties; attribute != nullptr;
         attribute = attribute->next) {
      if (QualifiedName(attribute->name, attribute->ns) == name)
        return attribute;
    }
    return nullptr;
  }

  TCursor<xmlAttr> FAttributeCursor;
  TCursor<xmlNode> FChildCursor;
  xmlNodePtr FAlNode;
  IntfPtr<IKemoLIBSimpleXMLNode> FChildNode;
};

IntfPtr<IKemoLIBSimpleXMLNode> TKemoLIBSimpleXMLNode::AddChildNode(const QString& name,
                                                                   const QString& value) {
  const QByteArray utf8Name = name.toUtf8();
  if (FAlNode == nullptr || !IsXMLName(FAlNode, utf8Name) || !IsXMLText(value))
    return nullptr;
  if (const xmlNodePtr text = OnlyText(FAlNode)) {
    xmlUnlinkNode(text);
    xmlFreeNode(text);  // no object ever wraps a text
  }
  const xmlNodePtr child = xmlNewDocNode(FAlNode->doc, nullptr, XmlChars(utf8Name), nullptr);
  if (child == nullptr)
    throw std::bad_alloc();
  xmlAddChild(FAlNode, child);
  if (!value.isEmpty()) {
    const QByteArray utf8Value = value.toUtf8();
    xmlNodeAddContentLen(child, XmlChars(utf8Value), static_cast<int>(utf8Value.size()));
  }
  FChildNode = NewNode(FTree, child);
  return FChildNode;
}

IntfPtr<IKemoLIBSimpleXMLNode> TKemoLIBSimpleXMLNode::ChildNode() {
  if (FChildNode != nullptr || FAlNode == nullptr)
    return FChildNode;
  if (!FChildCursor.started)
    throw platform::EListError::IndexOutOfBounds(-1);
  if (FChildCursor.item != nullptr)
    FChildNode = NewNode(FTree, FChildCursor.item);
  return FChildNode;
}

void TKemoLIBSimpleXMLNode::SetXML(const QString& value) {
  if (FAlNode == nullptr)
    return;
  const TDocPtr parsed = ParseDocument(value.toUtf8());
  const xmlNodePtr fresh = xmlDocCopyNode(xmlDocGetRootElement(parsed.get()), FTree->doc, 1);
  if (fresh == nullptr)
    throw std::bad_alloc();
  FTree->TakeOver(FAlNode, fresh);
  FAttributeCursor = {};
  FChildCursor = {};
  FChildNode = nullptr;
}

IntfPtr<IKemoLIBSimpleXMLNode> NewNode(std::shared_ptr<TXMLTree> tree, xmlNodePtr element) {
  return New<TKemoLIBSimpleXMLNode>(std::move(tree), element);
}

}  // namespace

namespace simple_xml_detail {

void TXMLTree::TakeOver(xmlNodePtr element, xmlNodePtr fresh) {
  for (xmlNodePtr child = element->children; child != nullptr; child = element->children) {
    xmlUnlinkNode(child);
    detached.push_back(child);
  }
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
       attribute = element->properties) {
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(attribute));
    detached.push_back(reinterpret_cast<xmlNodePtr>(attribute));
  }
  // The detached content may still point at the element's namespaces.
  if (element->nsDef != nullptr)
    detachedNs.push_back(element->nsDef);
  element->nsDef = std::exchange(fresh->nsDef, nullptr);
  element->ns = fresh->ns;
  xmlNodeSetName(element, fresh->name);

  element->children = std::exchange(fresh->children, nullptr);
  element->last = std::exchange(fresh->last, nullptr);
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next)
    child->parent = element;
  element->properties = std::exchange(fresh->properties, nullptr);
  for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
       attribute = attribute->next)
    attribute->parent = element;
  xmlFreeNode(fresh);
}

QString TXMLTree::NameOf(const xmlChar* name, xmlNsPtr ns) {
  if (ns != nullptr && ns->prefix != nullptr)
    return QualifiedName(name, ns);
  // A name the dictionary holds stays where it is until the document goes,
  // so no other text can take its place: a known one needs no second check.
  if (const auto known = dictionaryNames.constFind(name); known != dictionaryNames.cend())
    return *known;
  if (doc->dict == nullptr || xmlDictOwns(doc->dict, name) != 1)
    return FromXml(name);
  return *dictionaryNames.insert(name, FromXml(name));
}

// Compares while the document is being written, without keeping the text.
bool TXMLTree::TextEquals(QByteArrayView text) const {
  // Every text the document writes opens with its declaration, so most
  // texts differ before anything is written.
  if (!text.startsWith("<?xml version="))
    return false;
  qsizetype at = 0;
  bool same = true;
  Save(doc, nullptr, [&](QByteArrayView part) {
    same = same && at + part.size() <= text.size() && text.sliced(at, part.size()) == part;
    at += part.size();
  });
  return same && at == text.size();
}

}  // namespace simple_xml_detail

QString TSimpleXMLAttributeCursor::GetName() const {
  return FTree->NameOf(FAttribute->name, FAttribute->ns);
}

const void* TSimpleXMLAttributeCursor::NameKey() const {
  if (FAttribute->ns != nullptr && FAttribute->ns->prefix != nullptr)
    return FAttribute;
  return FAttribute->name;
}

QString TSimpleXMLAttributeCursor::GetValue() const {
  return AttributeText(FAttribute);
}

void TSimpleXMLAttributeCursor::ReadValue(QString& value) const {
  // Nearly every value is one text; one with references goes the long way.
  const xmlNodePtr text = FAttribute->children;
  if (text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE &&
      text->content != nullptr)
    ReadText(reinterpret_cast<const char*>(text->content), value);
  else
    value = AttributeText(FAttribute);
}

TSimpleXMLAttributeCursor TSimpleXMLAttributeCursor::Next() const {
  return {FTree, FAttribute->next};
}

TSimpleXMLElementCursor::TSimpleXMLElementCursor(IKemoLIBSimpleXMLNode& node) {
  const auto* ours = dynamic_cast<const TKemoLIBSimpleXMLNode*>(&node);
  platform::Assert(ours != nullptr, u"core/xml/simple_xml", u"node of another XML document kind");
  FTree = ours->Tree();
  FElement = ours->Element();
}

QString TSimpleXMLElementCursor::GetName() const {
  return ElementName(*FTree, FElement);
}

const void* TSimpleXMLElementCursor::NameKey() const {
  if (FElement == nullptr)
    return nullptr;
  if (FElement->ns != nullptr && FElement->ns->prefix != nullptr)
    return FElement;
  // The parser keeps the names in the document's dictionary, one record a
  // name; a name outside it lives in its element alone.
  return FElement->name;
}

QString TSimpleXMLElementCursor::GetFullName() const {
  return ElementFullName(FElement);
}

QString TSimpleXMLElementCursor::GetValue() const {
  return ElementValue(FElement);
}

void TSimpleXMLElementCursor::ReadValue(QString& value) const {
  if (const xmlNodePtr text = FElement != nullptr ? OnlyText(FElement) : nullptr)
    ReadWithoutEnclosingQuotes(text->content, value);
  else if (value.isDetached())
    value.resize(0);  // keeps the block for the next value
  else
    value = QString();
}

TSimpleXMLAttributeCursor TSimpleXMLElementCursor::FirstAttribute() const {
  return {FTree, FElement != nullptr ? FElement->properties : nullptr};
}

TSimpleXMLElementCursor TSimpleXMLElementCursor::FirstChild() const {
  return {FTree, FElement != nullptr ? ElementFrom(FElement->children) : nullptr};
}

TSimpleXMLElementCursor TSimpleXMLElementCursor::NextSibling() const {
  return {FTree, FElement != nullptr ? ElementFrom(FElement->next) : nullptr};
}

TKemoLIBSimpleXMLParser::TKemoLIBSimpleXMLParser(const QString& xml, bool rootAutoAppend,
                                                 bool allTreeVisible)
    : FAllTreeVisible(allTreeVisible), FRootAutoAppend(rootAutoAppend) {
  if (!xml.isEmpty())
    SetXML(xml);
}

QString TKemoLIBSimpleXMLParser::GetXML() {
  return FDoc != nullptr ? SavedText(FDoc->doc, nullptr) : QString();
}

void TKemoLIBSimpleXMLParser::SetXML(const QString& value) {
  QByteArray text = value.toUtf8();
  if (FDoc != nullptr && FDoc->TextEquals(text))
    return;
  FNode = nullptr;
  if (!QStringView(value).left(200).contains(u"<root>", Qt::CaseInsensitive)) {
    if (FRootAutoAppend)
      text = WrapInRoot(text);
    else if (!FAllTreeVisible)
      throw platform::Exception(QStringLiteral("W danych XML brak \"<root>\"."));
  }
  FDoc = nullptr;  // a text that fails to load leaves no document behind
  FDoc = std::make_shared<TXMLTree>(ParseDocument(text).release());
  FNode = NewNode(
      FDoc, FAllTreeVisible ? xmlDocGetRootElement(FDoc->doc) : TopElementNamedRoot(FDoc->doc));
}

IntfPtr<IKemoLIBSimpleXMLNode> TKemoLIBSimpleXMLParser::FindNode(
    const IntfPtr<IKemoLIBSimpleXMLNode>& parentNode, const QString& name, bool ignoreCase) {
  if (parentNode == nullptr)
    return nullptr;
  while (parentNode->NextChildNode()) {
    const IntfPtr<IKemoLIBSimpleXMLNode> child = parentNode->ChildNode();
    if (child->GetName().compare(name, Qt::CaseInsensitive) == 0)
      return child;
    // The parser's depth limit bounds this recursion.
    if (IntfPtr<IKemoLIBSimpleXMLNode> found = FindNode(child, name, ignoreCase))
      return found;
  }
  return nullptr;
}

void GetSharedSimpleXMLParser(IntfPtr<IKemoLIBSimpleXMLParser>& parser) {
  if (sharedParser == nullptr)
    sharedParser = New<TKemoLIBSimpleXMLParser>(QString(), true, true);
  parser = sharedParser;
}

void StartSimpleXML() {
  xmlInitParser();
  if (SimpleXMLParserFactory == nullptr)
    SimpleXMLParserFactory = GetSharedSimpleXMLParser;
}

void ShutDownSimpleXML() {
  sharedParser = nullptr;
}

}  // namespace blankor::core
