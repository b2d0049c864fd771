// The simple XML document: any text loads or is refused with an exception of
// the document; a loaded tree walks by its cursors, what the document writes
// reads again to the same tree, and what a node accepts is written so that
// it reads back.
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"
#include "fuzz_support.h"
#include "platform/exceptions.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using core::IKemoLIBSimpleXMLNode;
using fuzz::Require;

namespace {

using TNode = IntfPtr<IKemoLIBSimpleXMLNode>;
using TParser = IntfPtr<core::IKemoLIBSimpleXMLParser>;

// Every element with its path, value and attributes, in document order.
void Describe(const TNode& node, QStringList& lines) {
  const QString name = node->GetName();
  const QString path = node->GetFullName();
  Require(name.isEmpty() || path.endsWith(u'/' + name), "a path ends with the node's name", path);
  QString line = path + u" = "_s + node->GetValue();
  while (node->NextAttribute()) {
    const auto attribute = node->GetAttribute();
    Require(attribute != nullptr, "an attribute stands under the cursor", path);
    const QString attributeName = attribute->GetName();
    const auto byName = node->AttributeByName(attributeName);
    Require(byName != nullptr && byName->GetValue() == node->AttributeValue(attributeName),
            "an attribute is found by its name", path + u'@' + attributeName);
    line += u" @"_s + attributeName + u'=' + attribute->GetValue();
  }
  Require(node->GetAttribute() == nullptr, "no attribute past the last", path);
  lines.append(line);
  while (node->NextChildNode()) {
    const TNode child = node->ChildNode();
    Require(child != nullptr && child == node->ChildNode(),
            "the current child stays the same object", path);
    Describe(child, lines);
  }
  Require(node->ChildNode() == nullptr, "no child past the last", path);
}

QStringList Tree(core::IKemoLIBSimpleXMLParser& parser) {
  QStringList lines;
  if (const TNode node = parser.GetNode())
    Describe(node, lines);
  return lines;
}

TParser NewParser(bool rootAutoAppend, bool allTreeVisible) {
  return core::New<core::TKemoLIBSimpleXMLParser>(QString(), rootAutoAppend, allTreeVisible);
}

// Read as written: a text whose top element carries attributes has no
// "<root>" to be seen and would be wrapped once more.
TParser Reread(const QString& written) {
  const TParser parser = NewParser(false, true);
  Require(fuzz::CompletesOr<platform::Exception>([&] { parser->SetXML(written); }),
          "what the document wrote reads again", written);
  return parser;
}

QString WithoutEnclosingQuotes(const QString& text) {
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
    return text.sliced(1, text.size() - 2);
  return text;
}

// What a node takes must survive writing and reading.
void CheckAdditions(core::IKemoLIBSimpleXMLParser& parser, const QString& name,
                    const QString& value) {
  const TNode node = parser.GetNode();
  if (node == nullptr || node->GetName().isEmpty())
    return;
  const bool attributeTaken = node->AddAttribute(name, value);
  const TNode child = node->AddChildNode(name, value);
  if (!attributeTaken && child == nullptr)
    return;
  const auto again = Reread(parser.GetXML());
  const TNode top = again->GetNode();
  Require(top != nullptr, "the written document has its node");
  if (attributeTaken)
    Require(top->AttributeValue(name) == value, "an added attribute reads back",
            name + u'=' + value);
  if (child != nullptr) {
    TNode last;
    while (top->NextChildNode())
      last = top->ChildNode();
    Require(last != nullptr && last->GetName() == name &&
                last->GetValue() == WithoutEnclosingQuotes(value),
            "an added child reads back as the last child", name + u'=' + value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const uint8_t flags = input.Byte();
  const bool rootAutoAppend = (flags & 1) != 0;
  const bool allTreeVisible = (flags & 2) != 0;
  const QString name = input.Text();
  const QString value = input.Text();
  const QString text = input.RestText();

  const TParser parser = NewParser(rootAutoAppend, allTreeVisible);
  if (!fuzz::CompletesOr<platform::Exception>([&] { parser->SetXML(text); })) {
    Require(parser->GetNode() == nullptr, "a refused text leaves no node");
    return 0;
  }
  const QStringList tree = Tree(*parser);
  const QString written = parser->GetXML();
  const TParser again = Reread(written);
  // The node is the top element unless no top element is named root.
  if (!tree.isEmpty() && !tree.front().startsWith(u" = "_s))
    Require(Tree(*again) == tree, "the written document reads to the same tree",
            text + u"\n--- was written as ---\n"_s + written);
  Require(again->GetXML() == written, "a document read from its own text writes it again", written);
  CheckAdditions(*parser, name, value);
  return 0;
}
