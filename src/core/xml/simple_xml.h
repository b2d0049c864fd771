// The simple XML document: one parser object holding a document, and node and
// attribute objects that read it by cursor and add to it. All of the
// program's own XML goes through these interfaces; the tree under them is
// libxml2's, wrapped on demand rather than copied.
#pragma once

#include <memory>

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "platform/exceptions.h"

// libxml2's element and attribute records, which the cursors below stand on.
struct _xmlNode;
struct _xmlAttr;

namespace blankor::core {

// Malformed XML; the message holds the XML library's own reports, one a line.
class EXMLParseError : public platform::Exception {
  using Exception::Exception;
};

// The three interfaces are declared without an identity of their own (the
// null GUID): they are handed over, never asked for.
class IKemoLIBSimpleXMLAttribute : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetName() = 0;
  virtual QString GetValue() = 0;

 protected:
  ~IKemoLIBSimpleXMLAttribute() = default;
};

// A node may be empty (wrap nothing): then its texts are empty, it has no
// attributes or children and refuses additions.
class IKemoLIBSimpleXMLNode : public IInterface {
 public:
  static constexpr TGUID IID{};

  // False for an empty or malformed name, or a value with a character that
  // XML 1.0 cannot carry (U+001D, say); replaces an attribute of that name.
  virtual bool AddAttribute(const QString& name, const QString& value) = 0;
  // Appended after the existing children, replacing a text the element held
  // alone; the new child is also the current child. Null for an empty or
  // malformed name, or a value that XML 1.0 cannot carry.
  virtual IntfPtr<IKemoLIBSimpleXMLNode> AddChildNode(const QString& name) = 0;
  virtual IntfPtr<IKemoLIBSimpleXMLNode> AddChildNode(const QString& name,
                                                      const QString& value) = 0;
  // The attribute under the cursor; null past the last. Raises EListError
  // before the first NextAttribute.
  virtual IntfPtr<IKemoLIBSimpleXMLAttribute> GetAttribute() = 0;
  // The current child, or the element under the cursor, which then becomes
  // the current child; null past the last. Raises EListError before the
  // first move when no current child is held.
  virtual IntfPtr<IKemoLIBSimpleXMLNode> ChildNode() = 0;
  // "/" and the name of every element from the top one down to this one.
  virtual QString GetFullName() = 0;
  virtual QString GetName() = 0;
  // The text of an element that holds one text and nothing else, without one
  // pair of enclosing double quotes; otherwise empty.
  virtual QString GetValue() = 0;
  virtual QString GetXML() = 0;
  // Replaces the element by the one element `value` holds; raises
  // EXMLParseError for malformed XML.
  virtual void SetXML(const QString& value) = 0;
  virtual bool NextAttribute() = 0;
  // Both drop the current child; text, comments and the like are skipped.
  virtual bool FirstChildNode() = 0;
  // Back before the first child; the current child stays until the cursor moves.
  virtual void ResetChildNode() = 0;
  virtual bool NextChildNode() = 0;
  virtual IntfPtr<IKemoLIBSimpleXMLAttribute> AttributeByName(const QString& name) = 0;
  virtual QString AttributeValue(const QString& name) = 0;

 protected:
  ~IKemoLIBSimpleXMLNode() = default;
};

class IKemoLIBSimpleXMLParser : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual bool GetAllTreeVisible() = 0;
  virtual IntfPtr<IKemoLIBSimpleXMLNode> GetNode() = 0;
  virtual bool GetRootAutoAppend() = 0;
  virtual QString GetXML() = 0;
  // The flags take effect at the next SetXML.
  virtual void SetAllTreeVisible(bool value) = 0;
  // Ignored: the node changes only by loading a text.
  virtual void SetNode(const IntfPtr<IKemoLIBSimpleXMLNode>& value) = 0;
  virtual void SetRootAutoAppend(bool value) = 0;
  virtual void SetXML(const QString& value) = 0;
  // The first element below `parentNode` in document order whose name equals
  // `name` without regard to letter case, continuing from the cursors where
  // they stand and leaving them where the search stopped.
  virtual IntfPtr<IKemoLIBSimpleXMLNode> FindNode(const IntfPtr<IKemoLIBSimpleXMLNode>& parentNode,
                                                  const QString& name, bool ignoreCase) = 0;

 protected:
  ~IKemoLIBSimpleXMLParser() = default;
};

namespace simple_xml_detail {
struct TXMLTree;
}

// The elements and attributes below read a parsed document in place: what
// the node and attribute objects answer, without an object for each, for a
// walk that reads every element once. They stay valid while the document
// lives, which a node of it ensures.
class TSimpleXMLAttributeCursor {
 public:
  explicit operator bool() const { return FAttribute != nullptr; }
  QString GetName() const;
  // As TSimpleXMLElementCursor::NameKey answers for element names.
  const void* NameKey() const;
  QString GetValue() const;
  // GetValue into `value`, as TSimpleXMLElementCursor::ReadValue reads.
  void ReadValue(QString& value) const;
  // The next attribute of the element; null past the last.
  TSimpleXMLAttributeCursor Next() const;

 private:
  friend class TSimpleXMLElementCursor;
  TSimpleXMLAttributeCursor(simple_xml_detail::TXMLTree* tree, _xmlAttr* attribute)
      : FTree(tree), FAttribute(attribute) {}

  simple_xml_detail::TXMLTree* FTree;
  _xmlAttr* FAttribute;
};

// A null element stands for an empty node: empty texts, nothing below it.
class TSimpleXMLElementCursor {
 public:
  // The element `node` wraps. Only nodes of TKemoLIBSimpleXMLParser's
  // documents have one; any other raises EAssertionFailed.
  explicit TSimpleXMLElementCursor(IKemoLIBSimpleXMLNode& node);

  explicit operator bool() const { return FElement != nullptr; }
  // As IKemoLIBSimpleXMLNode answers them.
  QString GetName() const;
  // During a walk of one document that changes nothing in it: the same for
  // every element of one name and different for different names (a name
  // with a prefix is its element's own). Null for an empty node.
  const void* NameKey() const;
  QString GetFullName() const;
  QString GetValue() const;
  // GetValue into `value`, whose block is written over where no other
  // string shares it: a walk that reads thousands of values needs no block
  // for each.
  void ReadValue(QString& value) const;
  // Null where the element has none; text, comments and the like are skipped.
  TSimpleXMLAttributeCursor FirstAttribute() const;
  TSimpleXMLElementCursor FirstChild() const;
  // The next element beside this one; null past the last.
  TSimpleXMLElementCursor NextSibling() const;

 private:
  TSimpleXMLElementCursor(simple_xml_detail::TXMLTree* tree, _xmlNode* element)
      : FTree(tree), FElement(element) {}

  simple_xml_detail::TXMLTree* FTree;
  _xmlNode* FElement;
};

// Loading a text replaces the document. Nodes taken from the former one keep
// it alive and go on working on it, apart from the parser.
class TKemoLIBSimpleXMLParser
    : public Implements<TKemoLibInterfacedObject, IKemoLIBSimpleXMLParser> {
 public:
  // An empty text leaves the parser without a document and with a null node.
  TKemoLIBSimpleXMLParser(const QString& xml, bool rootAutoAppend, bool allTreeVisible);

  bool GetAllTreeVisible() override { return FAllTreeVisible; }
  IntfPtr<IKemoLIBSimpleXMLNode> GetNode() override { return FNode; }
  bool GetRootAutoAppend() override { return FRootAutoAppend; }
  // Indented, with a declaration of UTF-8; empty without a document.
  QString GetXML() override;
  void SetAllTreeVisible(bool value) override { FAllTreeVisible = value; }
  void SetNode(const IntfPtr<IKemoLIBSimpleXMLNode>&) override {}
  void SetRootAutoAppend(bool value) override { FRootAutoAppend = value; }
  // Nothing happens for the text GetXML gives now. A text without "<root>"
  // in its first 200 characters is wrapped in a root element when
  // RootAutoAppend is set, and refused when neither flag is. The node is
  // then the top element (AllTreeVisible) or the top element named root in
  // any letter case, empty when there is none.
  void SetXML(const QString& value) override;
  // `ignoreCase` changes nothing: names always compare without regard to case.
  IntfPtr<IKemoLIBSimpleXMLNode> FindNode(const IntfPtr<IKemoLIBSimpleXMLNode>& parentNode,
                                          const QString& name, bool ignoreCase) override;

 private:
  bool FAllTreeVisible;
  std::shared_ptr<simple_xml_detail::TXMLTree> FDoc;
  IntfPtr<IKemoLIBSimpleXMLNode> FNode;
  bool FRootAutoAppend;
};

// Hands out a parser; the one StartSimpleXML installs gives the shared parser.
using TSimpleXMLParserFactory = void (*)(IntfPtr<IKemoLIBSimpleXMLParser>& parser);
// Empty until a start-up routine installs a factory; the shell clears it when
// the program shuts down.
extern TSimpleXMLParserFactory SimpleXMLParserFactory;

// The one parser the whole program shares, made at the first call with an
// empty text and both flags set. A load by anyone replaces the document for
// everyone: load, walk and finish before anybody else loads.
void GetSharedSimpleXMLParser(IntfPtr<IKemoLIBSimpleXMLParser>& parser);

// Installs GetSharedSimpleXMLParser unless a factory is installed already.
void StartSimpleXML();
// Drops the shared parser.
void ShutDownSimpleXML();

}  // namespace blankor::core
