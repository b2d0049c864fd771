/*
 * Parses a form-definition text with libxml2 and lets callers walk the resulting tree. CheckXML
 * has to come first: it builds the document that the parser object owns, while TGorv2XMLNode is a
 * bare pointer into it and loses its target with the next CheckXML. FActualNode is the cursor
 * shared by the walking operations; GetNextNode moves it in document order, and FindNode and the
 * searches are built on that step. The searches put the cursor back afterwards, whereas FindNode
 * leaves it on its result or on nothing. Names are compared without regard to case.
 */
#include "formdef/reader/xml_parser.h"

#include <climits>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace blankor::formdef {
namespace {

// The network stays off, entities are neither substituted nor loaded and
// the library's size and depth limits stay on. The text arrives as UTF-8
// whatever its declaration says ("UNICODE" is only a label). Blank texts
// between elements are dropped, so that an indented element still reads as
// a parent rather than as a text.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC | XML_PARSE_NOWARNING;

// Copies the text, so the result outlives the node; a null pointer gives a null string.
QString FromXml(const xmlChar* text) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// Entity references do not count as text here, so callers that accept them test for them
// separately.
bool IsTextNode(const xmlNode* node) {
  return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// References to declared entities stay as written: expanding them would let
// a few bytes of declarations grow into gigabytes.
void AppendText(const xmlNode* node, QString& text) {
  if (IsTextNode(node))
    text += FromXml(node->content);
  else if (node->type == XML_ENTITY_REF_NODE)
    text += u'&' + FromXml(node->name) + u';';
}

// Depth-first, so <a>x<b>y</b></a> gives "xy". It descends into elements alone, because the
// children of an entity reference belong to its declaration and would bring in the expansion. The
// recursion depth follows the nesting, which the parser's depth limit bounds.
void AppendTextWithin(const xmlNode* node, QString& text) {
  AppendText(node, text);
  if (node->type != XML_ELEMENT_NODE)
    return;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    AppendTextWithin(child, text);
}

struct FreeParserCtxt {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// The first error of this parse only; parses share no state.
void KeepFirstError(void* userData, xmlErrorPtr error) {
  // CheckXML stores the address of its local string in _private, so the handler writes into that
  // one call's result.
  auto* reason = static_cast<QString*>(static_cast<xmlParserCtxtPtr>(userData)->_private);
  // Warnings are passed over, and once a reason is recorded later errors no longer replace it.
  if (error->level < XML_ERR_ERROR || !reason->isEmpty())
    return;
  *reason = QStringLiteral("line %1: %2")
                .arg(error->line)
                .arg(QString::fromUtf8(error->message).trimmed());
}

// What the declaration holds between "<?xml" and "?>"; empty without one.
QString DeclarationText(const QString& text) {
  static const QString opening = QStringLiteral("<?xml");
  // The blank after the opening tells a declaration apart from other instructions such as
  // "<?xml-stylesheet".
  if (!text.startsWith(opening) || text.size() <= opening.size() || !text[opening.size()].isSpace())
    return {};
  // With <?xml version="1.0"?> the end is at 19, so 14 characters are taken from position 5 and
  // trimmed to version="1.0". CheckXML calls this after a successful parse, so the closing mark is
  // known to be there.
  const qsizetype end = text.indexOf(u"?>");
  return text.mid(opening.size(), end - opening.size()).trimmed();
}

bool SameName(TGorv2XMLNode node, const QString& name) {
  return node.NodeName().compare(name, Qt::CaseInsensitive) == 0;
}

// The attribute name "ID" must match exactly, its value may differ in case. A node without the
// attribute compares as an empty string, so an empty id matches the first such node.
bool SameID(TGorv2XMLNode node, const QString& id) {
  return node.Attribute(QStringLiteral("ID")).compare(id, Qt::CaseInsensitive) == 0;
}

QString EndOfWalk() {
  return QStringLiteral("-1");
}

}  // namespace

bool TGorv2XMLNode::IsElement() const {
  return FNode != nullptr && FNode->type == XML_ELEMENT_NODE;
}

QString TGorv2XMLNode::NodeName() const {
  if (FNode == nullptr)
    return {};
  switch (FNode->type) {
    case XML_ELEMENT_NODE:
      // libxml2 keeps prefix and local name apart; they are joined again so that names compare as
      // they are written in the text.
      if (FNode->ns != nullptr && FNode->ns->prefix != nullptr)
        return FromXml(FNode->ns->prefix) + u':' + FromXml(FNode->name);
      return FromXml(FNode->name);
    case XML_TEXT_NODE:
      return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
      return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
      return QStringLiteral("#comment");
    default:
      return FromXml(FNode->name);
  }
}

// The converted name is a temporary that lives until the end of the expression, which is long
// enough because xmlHasProp does not keep it.
bool TGorv2XMLNode::HasAttribute(const QString& name) const {
  return IsElement() &&
         xmlHasProp(FNode, reinterpret_cast<const xmlChar*>(name.toUtf8().constData())) != nullptr;
}

QString TGorv2XMLNode::Attribute(const QString& name) const {
  if (!IsElement())
    return {};
  const xmlAttr* attribute =
      xmlHasProp(FNode, reinterpret_cast<const xmlChar*>(name.toUtf8().constData()));
  QString text;
  if (attribute != nullptr) {
    // A value holding entity references is stored as several nodes: "x&e;y" is a text, a reference
    // and a text, joined here as written.
    for (const xmlNode* part = attribute->children; part != nullptr; part = part->next)
      AppendText(part, text);
  }
  return text;
}

int32_t TGorv2XMLNode::ChildCount() const {
  int32_t count = 0;
  for (TGorv2XMLNode child = FirstChild(); child; child = child.NextSibling())
    ++count;
  return count;
}

TGorv2XMLNode TGorv2XMLNode::FirstChild() const {
  // Attributes and entity declarations keep children that are no part of the tree.
  if (FNode == nullptr || FNode->type != XML_ELEMENT_NODE)
    return {};
  return TGorv2XMLNode(FNode->children);
}

TGorv2XMLNode TGorv2XMLNode::NextSibling() const {
  return FNode == nullptr ? TGorv2XMLNode() : TGorv2XMLNode(FNode->next);
}

TGorv2XMLNode TGorv2XMLNode::Parent() const {
  if (FNode == nullptr || FNode->parent == nullptr || FNode->parent->type != XML_ELEMENT_NODE)
    return {};
  return TGorv2XMLNode(FNode->parent);
}

QList<TGorv2XMLNode> TGorv2XMLNode::ChildElements() const {
  QList<TGorv2XMLNode> elements;
  for (TGorv2XMLNode child = FirstChild(); child; child = child.NextSibling()) {
    if (child.IsElement())
      elements.append(child);
  }
  return elements;
}

std::optional<QString> TGorv2XMLNode::NodeValue() const {
  if (FNode == nullptr)
    return std::nullopt;
  if (FNode->type != XML_ELEMENT_NODE)
    return FromXml(FNode->content);
  // An empty element has no value, which callers can tell from an empty string.
  if (FNode->children == nullptr)
    return std::nullopt;
  QString text;
  for (const xmlNode* child = FNode->children; child != nullptr; child = child->next) {
    // A single child of another type, even a comment, means the element has no plain value; text
    // collected so far is discarded.
    if (!IsTextNode(child) && child->type != XML_ENTITY_REF_NODE)
      return std::nullopt;
    AppendText(child, text);
  }
  return text;
}

QString TGorv2XMLNode::Text() const {
  QString text;
  if (FNode != nullptr)
    AppendTextWithin(FNode, text);
  return text;
}

QString TGorv2XMLNode::XML() const {
  if (FNode == nullptr)
    return {};
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr)
    throw std::bad_alloc();
  // Level and format are zero, so the dump adds no indentation that would later read as text.
  xmlNodeDump(buffer, FNode->doc, FNode, 0, 0);
  const QString xml = FromXml(xmlBufferContent(buffer));
  xmlBufferFree(buffer);
  return xml;
}

// Frees the whole tree, including the nodes behind any TGorv2XMLNode still held.
void TGorv2XMLParser::FreeDoc::operator()(_xmlDoc* doc) const {
  xmlFreeDoc(doc);
}

TGorv2XMLParser::TGorv2XMLParser() = default;
TGorv2XMLParser::~TGorv2XMLParser() = default;

bool TGorv2XMLParser::CheckXML(const platform::TStringList& XMLStrings) {
  // The cursor is cleared before its document goes, and a failed parse leaves the reader empty
  // rather than on the previous text.
  FActualNode = {};
  FEncodingString.clear();
  FDocument.reset();
  const QString text = XMLStrings.Text();
  const QByteArray utf8 = text.toUtf8();
  // xmlCtxtReadMemory takes its length as an int, so a larger size would not survive the cast
  // below.
  if (utf8.size() > INT_MAX)
    throw EXMLDocError(QStringLiteral("XML text too large"));
  const std::unique_ptr<xmlParserCtxt, FreeParserCtxt> context(xmlNewParserCtxt());
  if (context == nullptr)
    throw std::bad_alloc();
  QString reason;
  context->_private = &reason;
  context->sax->serror = KeepFirstError;
  FDocument.reset(xmlCtxtReadMemory(context.get(), utf8.constData(), static_cast<int>(utf8.size()),
                                    nullptr, nullptr, kParseOptions));
  if (FDocument == nullptr)
    throw EXMLDocError(reason.isEmpty() ? QStringLiteral("XML text not well-formed") : reason);
  // This may be a comment or a document type declaration ahead of the root element.
  FActualNode = TGorv2XMLNode(FDocument->children);
  FEncodingString = DeclarationText(text);
  return true;
}

TGorv2XMLNode TGorv2XMLParser::DocumentElement() const {
  return FDocument == nullptr ? TGorv2XMLNode()
                              : TGorv2XMLNode(xmlDocGetRootElement(FDocument.get()));
}

TGorv2XMLNode TGorv2XMLParser::FindNode(const QString& Select) {
  platform::TStringList names;
  names.SetDelimiter(u'/');
  names.SetDelimitedText(QString(Select).replace(u',', u'/'));
  const TGorv2XMLNode root = DocumentElement();
  FActualNode = root;
  if (!root)
    return {};
  // The root is tested against all names before any walk starts, so a later name in the list can
  // select it too. With no names at all the root is returned.
  for (qsizetype i = 0; i < names.Count(); ++i) {
    if (SameName(root, names.Strings(i)))
      return root;
  }
  // Each walk goes on from the last match in document order, not strictly below it: in
  // <R><A/><B/></R>, "A/B" finds B although it is a sibling of A.
  for (qsizetype i = 0; i < names.Count(); ++i) {
    if (!WalkTo(names.Strings(i)))
      return {};
  }
  return FActualNode;
}

// Steps before it compares, so the starting node itself is never the match.
bool TGorv2XMLParser::WalkTo(const QString& name) {
  QString nodeName;
  QString nodeID;
  do {
    GetNextNode(nodeName, nodeID);
  } while (FActualNode && !SameName(FActualNode, name));
  return static_cast<bool>(FActualNode);
}

// Goes to the first child, else the next sibling, else the next sibling of the nearest ancestor
// that has one. From R in <R><A><B/></A><C/></R> the steps are A, B, C and then the end. The climb
// stops at the root. After the end the cursor is empty, and further calls keep answering "-1"
// until it is set anew.
QString TGorv2XMLParser::GetNextNode(QString& NodeName, QString& NodeID) {
  const TGorv2XMLNode root = DocumentElement();
  TGorv2XMLNode next;
  if (FActualNode) {
    const TGorv2XMLNode first = FActualNode.FirstChild();
    // An element whose first child is a text reads as a leaf.
    if (first && !IsTextNode(first.FNode)) {
      next = first;
    } else {
      next = FActualNode.NextSibling();
      for (TGorv2XMLNode parent = FActualNode.Parent(); !next && parent && parent != root;
           parent = parent.Parent())
        next = parent.NextSibling();
    }
  }
  FActualNode = next;
  if (!next) {
    NodeName = NodeID = EndOfWalk();
    return EndOfWalk();
  }
  NodeName = next.NodeName();
  NodeID = next.Attribute(QStringLiteral("ID"));
  return NodeName;
}

void TGorv2XMLParser::SetFirstAsActualNode(QString& NodeName) {
  const TGorv2XMLNode first = DocumentElement().FirstChild();
  // Without a child to go to, both the cursor and the caller's NodeName keep their values.
  if (!first)
    return;
  FActualNode = first;
  NodeName = first.NodeName();
}

// Returns text where GetNextNode returns the name. Since no XML name can be "-1", NodeName shows
// the end reliably even if a sibling's text is "-1". Past the last sibling the cursor is empty.
QString TGorv2XMLParser::GetNextSibling(QString& NodeName, QString& NodeID) {
  FActualNode = FActualNode.NextSibling();
  if (!FActualNode) {
    NodeName = NodeID = EndOfWalk();
    return EndOfWalk();
  }
  NodeName = FActualNode.NodeName();
  NodeID = FActualNode.Attribute(QStringLiteral("ID"));
  return FActualNode.Text().remove(u'\n');
}

// Borrows the cursor for the walk and restores it, found or not. The starting node is not tested,
// so even with StartAtBegin the root element itself is not found.
TGorv2XMLNode TGorv2XMLParser::SearchByWalk(TNodeMatch match, const QString& wanted,
                                            bool StartAtBegin) {
  const TGorv2XMLNode saved = FActualNode;
  if (StartAtBegin)
    FActualNode = DocumentElement();
  QString nodeName;
  QString nodeID;
  do {
    GetNextNode(nodeName, nodeID);
  } while (FActualNode && !match(FActualNode, wanted));
  const TGorv2XMLNode found = FActualNode;
  FActualNode = saved;
  return found;
}

QString TGorv2XMLParser::GetNodeByID(const QString& NodeID, bool StartAtBegin, QString& NodeName) {
  const TGorv2XMLNode found = SearchByWalk(SameID, NodeID, StartAtBegin);
  if (!found) {
    NodeName = EndOfWalk();
    return EndOfWalk();
  }
  NodeName = found.NodeName();
  return found.Text();
}

// A match without an ID gives an empty NodeID, while "-1" means that nothing matched.
QString TGorv2XMLParser::GetNodeByName(const QString& NodeName, bool StartAtBegin,
                                       QString& NodeID) {
  const TGorv2XMLNode found = SearchByWalk(SameName, NodeName, StartAtBegin);
  if (!found) {
    NodeID = EndOfWalk();
    return EndOfWalk();
  }
  NodeID = found.Attribute(QStringLiteral("ID"));
  return found.Text();
}

int32_t TGorv2XMLParser::NodeHasChilds() const {
  return FActualNode.ChildCount();
}

// The root is reported as no parent, so climbing with this method ends at the root's children.
TGorv2XMLNode TGorv2XMLParser::NodeParent() const {
  const TGorv2XMLNode parent = FActualNode.Parent();
  return parent == DocumentElement() ? TGorv2XMLNode() : parent;
}

// The order is that of a readable document: declaration, document type, node. If the cursor is on
// the document type itself, it is written once.
std::unique_ptr<platform::TStringList> TGorv2XMLParser::GetXMLStrings() const {
  auto strings = std::make_unique<platform::TStringList>();
  if (!FEncodingString.isEmpty())
    strings->Add(QStringLiteral("<?xml ") + FEncodingString + QStringLiteral("?>"));
  if (!FActualNode)
    return strings;
  // Entities are never expanded, so the node may refer to the document's own
  // declarations; they go along, or the text would not read again.
  auto* declarations = reinterpret_cast<_xmlNode*>(FDocument->intSubset);
  if (declarations != nullptr && FActualNode.FNode != declarations)
    strings->Add(TGorv2XMLNode(declarations).XML());
  strings->Add(FActualNode.XML());
  return strings;
}

}  // namespace blankor::formdef
