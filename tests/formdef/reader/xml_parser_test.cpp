/*
 * Parses small XML texts with TGorv2XMLParser and checks the tree, the searches and the text
 * written back. The fixture parses one shared form before each of its tests, and most checks then
 * move through it by the parser's current node. FindNode, SetFirstAsActualNode, GetNextNode and
 * GetNextSibling move that node, while GetNodeByID and GetNodeByName leave it alone, so the order
 * of calls within a test matters. The last two tests use parsers of their own, for entity
 * declarations and for malformed text.
 */
#include "formdef/reader/xml_parser.h"

#include <gtest/gtest.h>

namespace blankor::formdef {
namespace {

using namespace Qt::StringLiterals;

// A definition and the data of one document, as the forms catalogue and
// the print module write them.
const QString kFormText =
    uR"(<?xml version="1.0" encoding="UNICODE"?>
<root>
  <FDEF SYMBOL="PIT-37" VERSION="21">
    <C>"Zeznanie o wysokości
osiągniętego dochodu"</C>
    <GRAPH ID="7">
      <PN ID="3"><C>#FF</C><W>20</W></PN>
      <!-- strona 1 -->
      <PD ID="4"/>
    </GRAPH>
  </FDEF>
  <DOCDATA ID="5">
    <S S="P1"><V>"Jan Kowalski"</V></S>
  </DOCDATA>
</root>)"_s;

// Gives each test a freshly parsed kFormText. The assertion in SetUp is fatal, so a failed parse
// stops the test before its body runs on an empty tree.
class XMLParserTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::TStringList lines;
    lines.SetText(kFormText);
    ASSERT_TRUE(parser.CheckXML(lines));
  }

  TGorv2XMLParser parser;
};

TEST_F(XMLParserTest, TheWalkVisitsNodesInDocumentOrderAndTreatsTextElementsAsLeaves) {
  // The element is written in lower case as root, so names match without regard to case. The find
  // also makes the root current, which is why the walk below starts with its first child and
  // doesn't list the root.
  ASSERT_TRUE(parser.FindNode(u"ROOT"_s));
  QStringList walk;
  QString name;
  QString id;
  // The walk ends with the text -1 as the result, not with an empty string, since an element
  // without text is an ordinary stop on the way.
  while (parser.GetNextNode(name, id) != u"-1") {
    EXPECT_EQ(parser.ActualNode().NodeName(), name);
    walk.append(id.isEmpty() ? name : name + u'#' + id);
  }
  // C, W and V appear once each and their texts don't appear as nodes of their own, whereas the
  // comment is listed. S="P1" is not an ID, so S comes without a # suffix.
  EXPECT_EQ(walk, (QStringList{u"FDEF"_s, u"C"_s, u"GRAPH#7"_s, u"PN#3"_s, u"C"_s, u"W"_s,
                               u"#comment"_s, u"PD#4"_s, u"DOCDATA#5"_s, u"S"_s, u"V"_s}));
  EXPECT_EQ(name, u"-1"_s);
  EXPECT_EQ(id, u"-1"_s);
  EXPECT_FALSE(parser.ActualNode());
}

TEST_F(XMLParserTest, ElementsGiveTheirAttributesAndTexts) {
  const TGorv2XMLNode root = parser.FindNode(u"root"_s);
  ASSERT_TRUE(root);
  const QList<TGorv2XMLNode> children = root.ChildElements();
  ASSERT_EQ(children.size(), 2);
  const TGorv2XMLNode definition = children[0];
  EXPECT_EQ(definition.Attribute(u"SYMBOL"_s), u"PIT-37"_s);
  EXPECT_EQ(definition.Attribute(u"VERSION"_s), u"21"_s);
  // HasAttribute is what tells a missing attribute from an empty one: Attribute gives an empty
  // string for the missing ID, and QString compares null and empty as equal.
  EXPECT_FALSE(definition.HasAttribute(u"ID"_s));
  EXPECT_EQ(definition.Attribute(u"ID"_s), QString());
  // FDEF holds elements and no text of its own, so its value is nullopt, although a search by ID
  // or name would give the joined texts below such an element.
  EXPECT_EQ(definition.NodeValue(), std::nullopt);
  const TGorv2XMLNode caption = definition.ChildElements().first();
  EXPECT_EQ(caption.NodeValue(), u"\"Zeznanie o wysokości\nosiągniętego dochodu\""_s);
  EXPECT_EQ(children[1].ChildElements().first().Attribute(u"S"_s), u"P1"_s);
  EXPECT_EQ(definition.Parent(), root);
  EXPECT_FALSE(root.Parent());
  EXPECT_EQ(parser.EncodingString(), u"version=\"1.0\" encoding=\"UNICODE\""_s);
}

TEST_F(XMLParserTest, SearchesLeaveTheCurrentNodeWhereItWas) {
  QString name;
  parser.SetFirstAsActualNode(name);
  EXPECT_EQ(name, u"FDEF"_s);
  const TGorv2XMLNode before = parser.ActualNode();
  // The answer joins the texts of the descendants in document order: C gives #FF and W gives 20,
  // hence #FF20.
  EXPECT_EQ(parser.GetNodeByID(u"3"_s, true, name), u"#FF20"_s);
  EXPECT_EQ(name, u"PN"_s);
  QString id;
  EXPECT_EQ(parser.GetNodeByName(u"docdata"_s, false, id), u"\"Jan Kowalski\""_s);
  EXPECT_EQ(id, u"5"_s);
  // A failed search overwrites the name with -1 as well, so a value from an earlier search can't
  // be taken for a hit.
  EXPECT_EQ(parser.GetNodeByID(u"99"_s, true, name), u"-1"_s);
  EXPECT_EQ(name, u"-1"_s);
  EXPECT_EQ(parser.ActualNode(), before);
  EXPECT_EQ(parser.NodeHasChilds(), 2);
  EXPECT_FALSE(parser.NodeParent());
}

TEST_F(XMLParserTest, SiblingsComeWithoutLineFeedsUntilThereAreNone) {
  QString name;
  parser.SetFirstAsActualNode(name);
  QString id;
  // This call steps from FDEF to DOCDATA, so the same call repeated below finds nothing more. The
  // line breaks and indents between the elements are missing from the text.
  EXPECT_EQ(parser.GetNextSibling(name, id), u"\"Jan Kowalski\""_s);
  EXPECT_EQ(name, u"DOCDATA"_s);
  EXPECT_EQ(id, u"5"_s);
  EXPECT_EQ(parser.GetNextSibling(name, id), u"-1"_s);
  EXPECT_EQ(name, u"-1"_s);
  ASSERT_TRUE(parser.FindNode(u"FDEF/C"_s));
  EXPECT_EQ(parser.ActualNode().Text(), u"\"Zeznanie o wysokości\nosiągniętego dochodu\""_s);
  EXPECT_EQ(parser.GetNextSibling(name, id), u"#FF20"_s);
  EXPECT_EQ(id, u"7"_s);
}

TEST_F(XMLParserTest, FindNodeFollowsNamesAndAnswersTheRootForAnyOfItsNames) {
  // The list is separated by commas, and the root answers although its name comes second, after a
  // name that also exists in the tree.
  EXPECT_EQ(parser.FindNode(u"FDEF, root"_s), parser.DocumentElement());
  // GRAPH lies below FDEF, so a path may begin at a descendant and needn't start from the root.
  const TGorv2XMLNode width = parser.FindNode(u"GRAPH/PN/W"_s);
  ASSERT_TRUE(width);
  EXPECT_EQ(width.NodeValue(), u"20"_s);
  EXPECT_EQ(parser.ActualNode(), width);
  EXPECT_EQ(parser.NodeParent().Attribute(u"ID"_s), u"3"_s);
  // The first step of this path exists and the second doesn't; a partly matched path gives an
  // empty node, not the last element reached.
  EXPECT_FALSE(parser.FindNode(u"GRAPH/BRUSH"_s));
}

TEST_F(XMLParserTest, CurrentNodeComesBackAsTextWithTheDeclaration) {
  ASSERT_TRUE(parser.FindNode(u"PN"_s));
  const auto strings = parser.GetXMLStrings();
  ASSERT_EQ(strings->Count(), 2);
  EXPECT_EQ(strings->Strings(0), u"<?xml version=\"1.0\" encoding=\"UNICODE\"?>"_s);
  EXPECT_EQ(strings->Strings(1), u"<PN ID=\"3\"><C>#FF</C><W>20</W></PN>"_s);
}

// Entity references stay references in the tree; the text of a node must
// bring their declarations along to read again.
TEST(XMLParser, TheWrittenTextOfANodeReadsAgain) {
  // PN is written without the elements around it, yet its S still refers to the entity n. Without
  // the DOCTYPE in the written text the second parser would meet an undeclared entity.
  platform::TStringList lines;
  lines.SetText(
      u"<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY n \"w\">]>"
      u"<ROOT><PN><S>&n;,a&amp;b</S></PN></ROOT>"_s);
  TGorv2XMLParser parser;
  ASSERT_TRUE(parser.CheckXML(lines));
  for (const QString& path : {u"ROOT"_s, u"PN"_s}) {
    ASSERT_TRUE(parser.FindNode(path));
    const auto written = parser.GetXMLStrings();
    TGorv2XMLParser again;
    ASSERT_NO_THROW(again.CheckXML(*written)) << written->Text().toStdString();
    ASSERT_TRUE(again.FindNode(path));
    // Comparing the second writing with the first shows that a round trip neither expands a
    // reference nor adds another declaration.
    EXPECT_EQ(again.GetXMLStrings()->Text(), written->Text());
  }
}

TEST(XMLParser, MalformedTextRaisesWithTheParsersReason) {
  TGorv2XMLParser parser;
  platform::TStringList lines;
  lines.SetText(u"<root>\n<FDEF></root>"_s);
  try {
    parser.CheckXML(lines);
    FAIL() << "no exception";
  } catch (const EXMLDocError& e) {
    EXPECT_TRUE(e.Message().startsWith(u"line 2: "_s)) << e.Message().toStdString();
  }
  // A failed parse leaves no partial tree: there is no document element, and a search on the
  // parser answers an empty node without raising.
  EXPECT_FALSE(parser.DocumentElement());
  EXPECT_FALSE(parser.FindNode(u"ROOT"_s));
}

}  // namespace
}  // namespace blankor::formdef
