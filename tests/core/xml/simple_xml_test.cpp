/*
 * Drives TKemoLIBSimpleXMLParser through its interfaces: text goes in through Parse or SetXML,
 * GetNode hands out the top node, and the nodes are walked, changed and written back with GetXML.
 * Many tests parse that written text again and compare, since what a call accepts must survive the
 * round trip. Each node keeps its own cursors over children and attributes, so the order of calls
 * on one node matters. Names and values that can't be stored are refused with false or null, while
 * malformed text throws EXMLParseError.
 */
#include "core/xml/simple_xml.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/exceptions.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

using NodePtr = IntfPtr<IKemoLIBSimpleXMLNode>;
using ParserPtr = IntfPtr<IKemoLIBSimpleXMLParser>;

// With rootAutoAppend a text lacking "<root>" is wrapped in one. With allTreeVisible GetNode shows
// the top element whatever its name; without it the top element has to be a root.
ParserPtr Parse(const QString& xml, bool rootAutoAppend = true, bool allTreeVisible = false) {
  return New<TKemoLIBSimpleXMLParser>(xml, rootAutoAppend, allTreeVisible);
}

// The names of the child elements, walked with the node's own cursor.
QStringList ChildNames(const NodePtr& node) {
  // The walk starts where the cursor stands and leaves it past the end. A fresh node gives all its
  // children, but after FirstChild the first one is skipped, and a second walk needs
  // ResetChildNode.
  QStringList names;
  while (node->NextChildNode())
    names.append(node->ChildNode()->GetName());
  return names;
}

// "name=value" for every attribute, walked with the node's own cursor.
QStringList Attributes(const NodePtr& node) {
  // Nothing resets the attribute cursor here either, so this gives the full set once per node
  // object.
  QStringList items;
  while (node->NextAttribute()) {
    const IntfPtr<IKemoLIBSimpleXMLAttribute> attribute = node->GetAttribute();
    items.append(attribute->GetName() + u'=' + attribute->GetValue());
  }
  return items;
}

// Moves the node's child cursor to the first child as a side effect. EXPECT is used because the
// ASSERT macros need a function that returns void.
NodePtr FirstChild(const NodePtr& node) {
  EXPECT_TRUE(node->FirstChildNode());
  return node->ChildNode();
}

TEST(SimpleXML, TextWithoutRootIsWrappedWhicheverNodeIsShown) {
  for (bool allTreeVisible : {false, true}) {
    SCOPED_TRACE(allTreeVisible);
    const ParserPtr parser = Parse(u"<a x=\"1\"/><b/>"_s, true, allTreeVisible);
    const NodePtr node = parser->GetNode();
    EXPECT_EQ(node->GetName(), u"root"_s);
    EXPECT_EQ(node->GetFullName(), u"/root"_s);
    EXPECT_EQ(ChildNames(node), QStringList({u"a"_s, u"b"_s}));
  }
  // Only the first 200 characters are searched for "<root>".
  const QString late = u"<a>"_s + QString(200, u' ') + u"<root/></a>"_s;
  // "<root/>" starts at offset 3 + 200 = 203, beyond the searched part, so the text is wrapped
  // although it holds a root.
  EXPECT_EQ(Parse(late)->GetNode()->GetName(), u"root"_s);
  EXPECT_EQ(FirstChild(Parse(late)->GetNode())->GetName(), u"a"_s);
}

TEST(SimpleXML, RootIsFoundInAnyLetterCaseOrLeftEmpty) {
  EXPECT_EQ(Parse(u"<ROOT><a/></ROOT>"_s)->GetNode()->GetName(), u"ROOT"_s);
  // "<root>" is there, so nothing is wrapped, but the top element is another.
  const QString inner = u"<top><root>x</root></top>"_s;
  EXPECT_EQ(Parse(inner, true, true)->GetNode()->GetName(), u"top"_s);
  // The top element is "top", so there is no root to show. The caller gets a node without an
  // element instead of null: its reads give empty results, and the calls that would change it do
  // nothing and don't throw.
  const NodePtr empty = Parse(inner)->GetNode();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetName(), u""_s);
  EXPECT_EQ(empty->GetFullName(), u""_s);
  EXPECT_EQ(empty->GetValue(), u""_s);
  EXPECT_EQ(empty->GetXML(), u""_s);
  EXPECT_FALSE(empty->NextAttribute());
  EXPECT_EQ(empty->GetAttribute(), nullptr);
  EXPECT_FALSE(empty->FirstChildNode());
  EXPECT_FALSE(empty->NextChildNode());
  EXPECT_EQ(empty->ChildNode(), nullptr);
  EXPECT_FALSE(empty->AddAttribute(u"a"_s, u"1"_s));
  EXPECT_EQ(empty->AddChildNode(u"a"_s), nullptr);
  empty->SetXML(u"<a/>"_s);
  EXPECT_EQ(empty->GetXML(), u""_s);
}

TEST(SimpleXML, TextWithoutRootIsRefusedWhenNeitherFlagIsSet) {
  // The first text has its root and loads. The second has none, and with both flags off it can
  // neither be wrapped nor shown whole.
  const ParserPtr parser = Parse(u"<root><old/></root>"_s, false, false);
  try {
    parser->SetXML(u"<a/>"_s);
    FAIL() << "no exception";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), u"W danych XML brak \"<root>\"."_s);
  }
  // The refused text has also cost the parser its former document, so <old/> is gone. Compare
  // SetXML on a node, which keeps the old content when it fails.
  EXPECT_EQ(parser->GetNode(), nullptr);
  // Shown whole, the text needs no root.
  EXPECT_EQ(Parse(u"<a/>"_s, false, true)->GetNode()->GetName(), u"a"_s);
}

TEST(SimpleXML, ReloadingTheDocumentsOwnTextChangesNothing) {
  const ParserPtr parser = Parse(u"<root><a>1</a></root>"_s);
  const NodePtr node = parser->GetNode();
  const QString text = parser->GetXML();
  EXPECT_TRUE(text.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  // The text equals what GetXML gives, so the document is kept and node objects held by callers
  // still belong to it.
  parser->SetXML(text);
  EXPECT_EQ(parser->GetNode(), node);
  parser->SetXML(u"<root><a>1</a></root>"_s);
  // The same content without the declaration is a different text, so the document is built anew.
  // The old node is still held here, so the new one can't have its address by chance.
  EXPECT_NE(parser->GetNode(), node);
  EXPECT_EQ(parser->GetXML(), text);
}

TEST(SimpleXML, ValueIsTheTextOfAnElementHoldingOnlyText) {
  // One pair of enclosing quotes is dropped, but only a full pair: "abc loses nothing, and a
  // single quote mark stays. CDATA and character references are resolved. A child element or a
  // comment beside the text makes the value empty, not partial.
  const struct {
    const char16_t* xml;
    const char16_t* value;
  } cases[] = {
      {u"<a>abc</a>", u"abc"},
      {u"<a>\"abc\"</a>", u"abc"},
      {u"<a>\"abc</a>", u"\"abc"},
      {u"<a>\"</a>", u"\""},
      {u"<a><![CDATA[<x>]]></a>", u"<x>"},
      {u"<a>&lt;&#x105;</a>", u"<ą"},
      {u"<a>text<b/></a>", u""},
      {u"<a><b>x</b></a>", u""},
      {u"<a>x<!--c--></a>", u""},
      {u"<a/>", u""},
  };
  // The cursor reads each value into the same string, which the values kept
  // before share: they must keep what they held.
  QString read = u"a block of room to spare"_s;
  QStringList kept;
  QStringList expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.xml).toStdString());
    const ParserPtr parser = Parse(QString::fromUtf16(c.xml));
    const NodePtr element = FirstChild(parser->GetNode());
    EXPECT_EQ(element->GetValue(), QString::fromUtf16(c.value));
    // The cursor path must follow the same rules as GetValue, quote stripping included.
    TSimpleXMLElementCursor(*element).ReadValue(read);
    EXPECT_EQ(read, QString::fromUtf16(c.value));
    kept.append(read);
    expected.append(QString::fromUtf16(c.value));
  }
  EXPECT_EQ(kept, expected);
}

// Attribute values keep their quotes; a declared entity stays a reference.
TEST(SimpleXML, AttributeCursorReadsValuesIntoOneString) {
  const ParserPtr parser = Parse(
      u"<!DOCTYPE root [<!ENTITY e \"x\">]><root><a p=\"12\" q='\"q\"' r=\"&lt;&#x105;\" "
      u"s=\"\" t=\"a&e;b\" u=\"zażółć\"/></root>"_s);
  const NodePtr a = FirstChild(parser->GetNode());
  QString read = u"a block of room to spare"_s;
  QStringList kept;
  QStringList values;
  // These cursors are values: Next returns a new one, and the one past the last attribute tests
  // false.
  for (TSimpleXMLAttributeCursor attribute = TSimpleXMLElementCursor(*a).FirstAttribute();
       attribute; attribute = attribute.Next()) {
    attribute.ReadValue(read);
    EXPECT_EQ(read, attribute.GetValue());
    kept.append(read);
    values.append(attribute.GetValue());
  }
  EXPECT_EQ(kept, values);
  EXPECT_EQ(values, QStringList({u"12"_s, u"\"q\""_s, u"<ą"_s, u""_s, u"a&e;b"_s, u"zażółć"_s}));
  // Not kept, the one string's block is written over by each value in turn,
  // a text beyond ASCII included.
  QString reused;
  for (TSimpleXMLAttributeCursor attribute = TSimpleXMLElementCursor(*a).FirstAttribute();
       attribute; attribute = attribute.Next()) {
    // The lengths run 2, 3, 2, 0, 5, 6, so characters left over from a longer value would show in
    // the shorter one after it.
    attribute.ReadValue(reused);
    EXPECT_EQ(reused, attribute.GetValue());
  }
}

TEST(SimpleXML, CursorsWalkAttributesAndElementsOnly) {
  // The parser is a temporary that is gone after this statement. The node keeps working, because
  // it holds on to its document itself.
  const NodePtr a =
      FirstChild(Parse(u"<a p=\"1\" q=\"2\">t<!--c--><b/>u<?pi x?><c><d/></c></a>"_s)->GetNode());
  // Before the first move there is no current item, and asking for one throws. Past the end, as
  // checked below, the same calls return null.
  EXPECT_THROW(a->GetAttribute(), platform::EListError);
  EXPECT_THROW(a->ChildNode(), platform::EListError);
  EXPECT_EQ(Attributes(a), QStringList({u"p=1"_s, u"q=2"_s}));
  EXPECT_EQ(a->GetAttribute(), nullptr);
  EXPECT_EQ(ChildNames(a), QStringList({u"b"_s, u"c"_s}));
  EXPECT_EQ(a->ChildNode(), nullptr);
  EXPECT_FALSE(a->NextChildNode());

  // Reset keeps the current child until the cursor moves.
  ASSERT_TRUE(a->FirstChildNode());
  const NodePtr b = a->ChildNode();
  EXPECT_EQ(a->ChildNode(), b);
  a->ResetChildNode();
  EXPECT_EQ(a->ChildNode(), b);
  EXPECT_EQ(ChildNames(a), QStringList({u"b"_s, u"c"_s}));

  // The nodes between are temporaries too, yet d can still name all its ancestors, the added root
  // among them.
  const NodePtr d = FirstChild(FirstChild(FirstChild(Parse(u"<a><c><d/></c></a>"_s)->GetNode())));
  EXPECT_EQ(d->GetFullName(), u"/root/a/c/d"_s);
  // Lookup by name doesn't depend on the attribute cursor, which stands past the end by now.
  EXPECT_EQ(a->AttributeValue(u"q"_s), u"2"_s);
  EXPECT_EQ(a->AttributeByName(u"p"_s)->GetValue(), u"1"_s);
  EXPECT_EQ(a->AttributeByName(u"z"_s), nullptr);
}

TEST(SimpleXML, FindNodeSearchesInDocumentOrderWithoutRegardToCase) {
  const ParserPtr parser = Parse(u"<a><b><Target n=\"1\"/></b><target n=\"2\"/></a>"_s);
  const NodePtr root = parser->GetNode();
  // Document order goes down before it goes on: the Target inside b comes before the target that
  // follows b in a, though it lies deeper.
  const NodePtr first = parser->FindNode(root, u"TARGET"_s, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->AttributeValue(u"n"_s), u"1"_s);
  // The search goes on from the cursors where it stopped.
  const NodePtr a = root->ChildNode();
  // The first search left root's cursor on a and a's cursor on b, so this one passes over b and
  // finds n="2".
  EXPECT_EQ(parser->FindNode(a, u"target"_s, true)->AttributeValue(u"n"_s), u"2"_s);
  // The last match is spent, so the same call now gives null.
  EXPECT_EQ(parser->FindNode(a, u"target"_s, true), nullptr);
  EXPECT_EQ(parser->FindNode(nullptr, u"a"_s, true), nullptr);
}

TEST(SimpleXML, AddingAttributesAndChildren) {
  const ParserPtr parser = Parse(u"<a x=\"1\">only text</a>"_s);
  const NodePtr a = FirstChild(parser->GetNode());
  // An existing name gets the new value in place. A second x would make the written text
  // malformed, and x still comes first when read again.
  EXPECT_TRUE(a->AddAttribute(u"x"_s, u"2"_s));
  EXPECT_TRUE(a->AddAttribute(u"y"_s, u"<&\">"_s));
  for (const QString& bad : {QString(), u"1x"_s, u"a b"_s}) {
    EXPECT_FALSE(a->AddAttribute(bad, u"v"_s));
    EXPECT_EQ(a->AddChildNode(bad), nullptr);
  }
  // Read again, a namespace declaration is no attribute.
  for (const QString& declaration : {u"xmlns"_s, u"xmlns:p"_s})
    EXPECT_FALSE(a->AddAttribute(declaration, u"urn:x"_s));
  // Only "xmlns" itself and names starting with "xmlns:" are declarations; other names that merely
  // begin with those letters are taken.
  EXPECT_TRUE(a->AddAttribute(u"xmlnsy"_s, u"1"_s));
  const NodePtr b = a->AddChildNode(u"b"_s, u"v"_s);
  ASSERT_NE(b, nullptr);
  // Adding a child also makes it the current one.
  EXPECT_EQ(a->ChildNode(), b);
  EXPECT_EQ(a->AddChildNode(u"c"_s)->GetValue(), u""_s);
  EXPECT_EQ(a->GetValue(), u""_s);  // the text went with the first child

  // What was written reads back the same.
  const NodePtr again = FirstChild(Parse(parser->GetXML())->GetNode());
  EXPECT_EQ(Attributes(again), QStringList({u"x=2"_s, u"y=<&\">"_s, u"xmlnsy=1"_s}));
  EXPECT_EQ(ChildNames(again), QStringList({u"b"_s, u"c"_s}));
  EXPECT_EQ(FirstChild(again)->GetValue(), u"v"_s);
}

// A prefix reads back only where it is declared, and a local name after it
// may not start with a digit: such names are refused when they are set.
TEST(SimpleXML, APrefixedNameIsTakenOnlyWhenItReadsBack) {
  // The prefix p is declared on a itself, so names with p: can be taken for a and its children,
  // while q: has no declaration.
  const ParserPtr parser = Parse(u"<a xmlns:p=\"urn:p\"/>"_s);
  const NodePtr a = FirstChild(parser->GetNode());
  for (const QString& bad :
       {u"xmN10__mN10__xxabi:1121"_s, u"p:1x"_s, u"q:x"_s, u"p:x:y"_s, u":x"_s, u"p:"_s}) {
    EXPECT_FALSE(a->AddAttribute(bad, u"v"_s)) << bad.toStdString();
    EXPECT_EQ(a->AddChildNode(bad), nullptr) << bad.toStdString();
  }
  EXPECT_TRUE(a->AddAttribute(u"p:x"_s, u"1"_s));
  // The xml prefix is bound by the XML namespaces standard and needs no declaration.
  EXPECT_TRUE(a->AddAttribute(u"xml:lang"_s, u"pl"_s));
  ASSERT_NE(a->AddChildNode(u"p:y"_s, u"2"_s), nullptr);
  const NodePtr again = FirstChild(Parse(parser->GetXML())->GetNode());
  EXPECT_EQ(again->AttributeValue(u"p:x"_s), u"1"_s);
  EXPECT_EQ(again->AttributeValue(u"xml:lang"_s), u"pl"_s);
  EXPECT_EQ(ChildNames(again), QStringList{u"p:y"_s});
  EXPECT_EQ(FirstChild(again)->GetValue(), u"2"_s);
}

// Every value the calls take comes back unchanged from the text the
// document writes; what XML 1.0 cannot carry is refused at the call, so that
// one typed or imported character never makes a saved text unreadable.
TEST(SimpleXML, WhatTheDocumentTakesItReadsBack) {
  // Tabs and line ends are the hard cases: a parser turns raw ones in an attribute into spaces and
  // "\r\n" in text into "\n", so they have to be written as character references. The last entry
  // holds characters right beside the refused ranges.
  const QString kept[] = {u"a\tb"_s,  u"a\nb"_s, u"a\r\nb"_s,     u"\r"_s,
                          u"  a  "_s, u"   "_s,  u"\t\n"_s,       u"]]>&amp;<!--"_s,
                          u"\"q\""_s, u"\"q"_s,  u"\U0001F600"_s, u"\uFFFD\uE000\uD7FF"_s};
  // These are control characters, the two noncharacters U+FFFE and U+FFFF, and surrogates without
  // their other half: a high one at the end of the text and a low one with none before it.
  const QString refused[] = {u"\x1D"_s,
                             u"a\x01"_s,
                             u"\uFFFE"_s,
                             u"\uFFFF"_s,
                             QString(QChar(0xD800)),
                             QString(QChar(0xDC00)) + u"a"_s};
  const ParserPtr parser = Parse(u"<a/>"_s);
  const NodePtr a = FirstChild(parser->GetNode());
  QStringList names, childValues;
  for (const QString& value : kept) {
    names.append(u"v%1"_s.arg(names.size()));
    EXPECT_TRUE(a->AddAttribute(names.last(), value));
    const NodePtr child = a->AddChildNode(names.last(), value);
    ASSERT_NE(child, nullptr);
    // The value is taken from the new child, not from the table, because an element's value loses
    // a pair of enclosing quotes: "q" with its quotes reads as q, while the attribute keeps them.
    childValues.append(child->GetValue());
  }
  for (const QString& value : refused) {
    EXPECT_FALSE(a->AddAttribute(u"bad"_s, value)) << value.toStdString();
    EXPECT_EQ(a->AddChildNode(u"bad"_s, value), nullptr) << value.toStdString();
  }
  const NodePtr again = FirstChild(Parse(parser->GetXML())->GetNode());
  for (qsizetype i = 0; i < names.size(); ++i) {
    EXPECT_EQ(again->AttributeValue(names[i]), kept[i]) << names[i].toStdString();
    // The children were added in the order of names, so one step of the cursor for each index
    // keeps the two in line.
    ASSERT_TRUE(again->NextChildNode());
    const NodePtr child = again->ChildNode();
    EXPECT_EQ(child->GetName(), names[i]);
    EXPECT_EQ(child->GetValue(), childValues[i]) << names[i].toStdString();
  }
  // A further child here would be a "bad" one left behind by a refused call.
  EXPECT_FALSE(again->NextChildNode());
}

TEST(SimpleXML, NodeXMLReplacesTheElementInPlace) {
  const ParserPtr parser = Parse(u"<a><b old=\"1\"><x/></b><c/></a>"_s);
  const NodePtr a = FirstChild(parser->GetNode());
  const NodePtr b = FirstChild(a);
  // Taken before the replacement, so that an object of the old content is still held afterwards.
  const NodePtr x = FirstChild(b);
  b->SetXML(u"<n new=\"2\"><y/><z/></n>"_s);
  // The object b now stands for the new element: the old attribute and child are gone, and the
  // place in the parent is the same.
  EXPECT_EQ(b->GetName(), u"n"_s);
  EXPECT_EQ(Attributes(b), QStringList(u"new=2"_s));
  EXPECT_EQ(ChildNames(b), QStringList({u"y"_s, u"z"_s}));
  EXPECT_EQ(b->GetFullName(), u"/root/a/n"_s);
  // The parent's walk goes on past the replaced element.
  EXPECT_EQ(ChildNames(a), QStringList(u"c"_s));
  // An object of the former content stays usable.
  EXPECT_EQ(x->GetName(), u"x"_s);
  // The old content is cut off from the tree, so the path starts at x itself.
  EXPECT_EQ(x->GetFullName(), u"/x"_s);

  // The new text is parsed before anything is replaced, so a malformed one leaves the node as it
  // was.
  EXPECT_THROW(b->SetXML(u"<n>"_s), EXMLParseError);
  EXPECT_EQ(b->GetName(), u"n"_s);
}

TEST(SimpleXML, MalformedXMLRaisesWithTheParsersReport) {
  const ParserPtr parser = Parse(u"<a/>"_s);
  try {
    parser->SetXML(u"<a>\n<b></a>"_s);
    FAIL() << "no exception";
  } catch (const EXMLParseError& e) {
    EXPECT_TRUE(e.Message().contains(u"line 2"_s)) << e.what();
    EXPECT_TRUE(e.Message().contains(u"mismatch"_s)) << e.what();
  }
  // The failed load leaves the parser without a document, but it can be loaded again.
  EXPECT_EQ(parser->GetNode(), nullptr);
  EXPECT_EQ(parser->GetXML(), u""_s);
  parser->SetXML(u"<a/>"_s);
  EXPECT_EQ(FirstChild(parser->GetNode())->GetName(), u"a"_s);
}

TEST(SimpleXML, AThoroughlyDamagedTextIsRefusedWithItsFirstHundredMessages) {
  QString text = u"<r>"_s;
  // Each line holds a reference to character 0, which XML doesn't allow, so there are 60,000
  // errors to report.
  for (int line = 0; line < 60'000; ++line)
    text += u"&#0;\n"_s;
  try {
    Parse(text);
    FAIL() << "no exception";
  } catch (const EXMLParseError& e) {
    // A hundred messages joined by line breaks have 99 breaks between them.
    EXPECT_EQ(e.Message().count(u'\n'), 99);
  }
}

// Builds a document type in which each entity refers ten times to the one below it. Fully
// expanded, level n would have 3 * 10^n characters: 30 for level 1 and three billion for level 9.
QString Entities(int levels) {
  QString dtd = u"<!DOCTYPE root [<!ENTITY lol0 \"lol\">"_s;
  for (int level = 1; level <= levels; ++level) {
    QString refs;
    for (int i = 0; i < 10; ++i)
      refs += u"&lol%1;"_s.arg(level - 1);
    dtd += u"<!ENTITY lol%1 \"%2\">"_s.arg(level).arg(refs);
  }
  return dtd + u"]>"_s;
}

TEST(SimpleXML, EntitiesAreNeitherExpandedNorLoaded) {
  // A billion laughs: refused by the parser, neither hanging nor crashing.
  const QString bomb = Entities(9) + u"<root><a v=\"&lol9;\">&lol9;</a></root>"_s;
  try {
    Parse(bomb, false, true);
    FAIL() << "no exception";
  } catch (const EXMLParseError& e) {
    EXPECT_TRUE(e.Message().contains(u"entity"_s, Qt::CaseInsensitive)) << e.what();
  }

  // Entities the parser lets through stay references.
  const ParserPtr parser =
      Parse(Entities(1) + u"<root><a v=\"x&lol1;\">&lol1;</a></root>"_s, false, true);
  const NodePtr a = FirstChild(parser->GetNode());
  EXPECT_EQ(a->AttributeValue(u"v"_s), u"x&lol1;"_s);
  // The element holds a reference and no plain text, so its value is empty, whereas the attribute
  // above shows the reference as written.
  EXPECT_EQ(a->GetValue(), u""_s);
  // Expansion would put "lol" ten times in a row, which the declarations alone never do.
  EXPECT_FALSE(parser->GetXML().contains(u"lollol"_s));

  // An outside entity is never read.
  const ParserPtr outside = Parse(
      u"<!DOCTYPE root [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><root><a>&x;</a></root>"_s);
  EXPECT_EQ(FirstChild(outside->GetNode())->GetValue(), u""_s);
  // The named file normally has a line starting with "root:", so its content would show here.
  EXPECT_FALSE(outside->GetXML().contains(u"root:"_s));
}

TEST(SimpleXML, PolishTextSurvivesTheRoundTrip) {
  const QString polish = u"Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ"_s;
  // The declared encoding is ignored: the text is Unicode already.
  const ParserPtr parser = Parse(
      u"<?xml version=\"1.0\" encoding=\"UNICODE\"?>\n<pozycja opis=\"%1\">%1</pozycja>"_s.arg(
          polish));
  // The text has no root, so pozycja sits under an added one. The declaration can't end up inside
  // that root, where it would be malformed.
  const NodePtr item = FirstChild(parser->GetNode());
  EXPECT_EQ(item->GetName(), u"pozycja"_s);
  EXPECT_EQ(item->GetValue(), polish);
  EXPECT_EQ(item->AttributeValue(u"opis"_s), polish);
  // The first child takes the place of the element's text, so only the attribute and the child are
  // compared after the reload.
  ASSERT_TRUE(item->AddChildNode(u"żółw"_s, polish));

  const QString written = parser->GetXML();
  EXPECT_TRUE(written.contains(polish));
  const NodePtr again = FirstChild(Parse(written)->GetNode());
  EXPECT_EQ(again->AttributeValue(u"opis"_s), polish);
  EXPECT_EQ(FirstChild(again)->GetName(), u"żółw"_s);
  EXPECT_EQ(FirstChild(again)->GetValue(), polish);
}

TEST(SimpleXML, NodesOutliveTheDocumentTheParserReplaced) {
  const ParserPtr parser = Parse(u"<a v=\"1\"><b/></a>"_s);
  const NodePtr a = FirstChild(parser->GetNode());
  // The parser lets go of its document here, but a still holds it and can be read and walked as
  // before.
  parser->SetXML(u"<other/>"_s);
  EXPECT_EQ(a->AttributeValue(u"v"_s), u"1"_s);
  EXPECT_EQ(ChildNames(a), QStringList(u"b"_s));
  EXPECT_EQ(FirstChild(parser->GetNode())->GetName(), u"other"_s);
}

TEST(SimpleXML, SharedParserIsInstalledOnceAndDroppedAtShutDown) {
  // The factory is a global that other tests may use, so it is put back at the end.
  const TSimpleXMLParserFactory saved = SimpleXMLParserFactory;
  const auto other = [](ParserPtr& parser) { parser = nullptr; };
  SimpleXMLParserFactory = other;
  // A factory that is already set is left alone; only an empty one is filled.
  StartSimpleXML();
  EXPECT_EQ(SimpleXMLParserFactory, static_cast<TSimpleXMLParserFactory>(other));

  SimpleXMLParserFactory = nullptr;
  StartSimpleXML();
  ParserPtr first;
  ParserPtr second;
  SimpleXMLParserFactory(first);
  SimpleXMLParserFactory(second);
  ASSERT_NE(first, nullptr);
  // Both calls hand out the one shared parser, which starts without a document and with both flags
  // on.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->GetNode(), nullptr);
  EXPECT_TRUE(first->GetRootAutoAppend());
  EXPECT_TRUE(first->GetAllTreeVisible());

  ShutDownSimpleXML();
  // After the shutdown the factory still works and makes a new parser. The old one is held by
  // first, so the addresses must differ.
  SimpleXMLParserFactory(second);
  EXPECT_NE(first, second);
  // The call above made a shared parser again, so it has to be dropped once more.
  ShutDownSimpleXML();
  SimpleXMLParserFactory = saved;
}

}  // namespace
}  // namespace blankor::core
