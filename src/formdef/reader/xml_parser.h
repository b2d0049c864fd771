// The reader every loader of the form definition model uses: one parsed
// form-definition text, its nodes, and a current node that the walking
// operations move through the tree in document order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "platform/exceptions.h"
#include "platform/string_list.h"

struct _xmlDoc;
struct _xmlNode;

namespace blankor::formdef {

// A text that is not well-formed XML; the message is the parser's reason.
class EXMLDocError : public platform::Exception {
  using Exception::Exception;
};

// A node of a parsed text, or none. It stays valid as long as the reader
// that parsed the text.
class TGorv2XMLNode {
 public:
  TGorv2XMLNode() = default;

  explicit operator bool() const { return FNode != nullptr; }
  friend bool operator==(const TGorv2XMLNode&, const TGorv2XMLNode&) = default;

  bool IsElement() const;
  // Elements by their qualified names; other nodes as "#text", "#comment",
  // "#cdata-section", or a processing instruction's target.
  QString NodeName() const;

  bool HasAttribute(const QString& name) const;
  // Empty when absent.
  QString Attribute(const QString& name) const;

  // Every child node, texts and comments included.
  int32_t ChildCount() const;
  TGorv2XMLNode FirstChild() const;
  TGorv2XMLNode NextSibling() const;
  // None above the nodes at the top of the text.
  TGorv2XMLNode Parent() const;
  QList<TGorv2XMLNode> ChildElements() const;

  // The text of an element that holds only text; none for an element that
  // is empty or holds other elements.
  std::optional<QString> NodeValue() const;
  // All text inside the node.
  QString Text() const;
  QString XML() const;

 private:
  friend class TGorv2XMLParser;
  explicit TGorv2XMLNode(_xmlNode* node) : FNode(node) {}

  _xmlNode* FNode = nullptr;
};

class TGorv2XMLParser {
 public:
  TGorv2XMLParser();
  ~TGorv2XMLParser();
  TGorv2XMLParser(const TGorv2XMLParser&) = delete;
  TGorv2XMLParser& operator=(const TGorv2XMLParser&) = delete;

  // Parses the whole text of the list; raises EXMLDocError when it is not
  // well-formed. The current node becomes the first node of the text.
  bool CheckXML(const platform::TStringList& XMLStrings);

  // Names divided by "/" (or "," or blanks): the root element when it bears
  // any of them, otherwise the node reached by walking to each name in turn.
  TGorv2XMLNode FindNode(const QString& Select);
  // One step of the document-order walk; "-1" for all three at its end.
  QString GetNextNode(QString& NodeName, QString& NodeID);
  void SetFirstAsActualNode(QString& NodeName);
  // The sibling's text without line feeds; "-1" for all three when none.
  QString GetNextSibling(QString& NodeName, QString& NodeID);
  // Both search by walking and leave the current node where it was; "-1"
  // when nothing matches.
  QString GetNodeByID(const QString& NodeID, bool StartAtBegin, QString& NodeName);
  QString GetNodeByName(const QString& NodeName, bool StartAtBegin, QString& NodeID);

  int32_t NodeHasChilds() const;
  TGorv2XMLNode NodeParent() const;
  // The declaration (when the text had one) and the current node's XML.
  std::unique_ptr<platform::TStringList> GetXMLStrings() const;

  TGorv2XMLNode ActualNode() const { return FActualNode; }
  // The declaration's text, such as: version="1.0" encoding="UNICODE".
  const QString& EncodingString() const { return FEncodingString; }
  TGorv2XMLNode DocumentElement() const;

 private:
  using TNodeMatch = bool (*)(TGorv2XMLNode node, const QString& wanted);
  TGorv2XMLNode SearchByWalk(TNodeMatch match, const QString& wanted, bool StartAtBegin);
  bool WalkTo(const QString& name);

  struct FreeDoc {
    void operator()(_xmlDoc* doc) const;
  };
  std::unique_ptr<_xmlDoc, FreeDoc> FDocument;
  TGorv2XMLNode FActualNode;
  QString FEncodingString;
};

}  // namespace blankor::formdef
