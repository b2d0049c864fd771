/*
 * Loads short XML texts through a loader that builds objects from a registered vocabulary, then
 * checks the objects, their parents and the messages gathered on the way. The fixture ties names
 * to the two object classes here and to the value holders; Load hands the text with that
 * vocabulary to one loader, whose messages and call counts gather over every load of a test. The
 * objects answer each attribute or element as taken or refused, and refusals turn up as Polish
 * messages. The last two tests work on a vocabulary alone, the second on the global one, which is
 * shared state and so is released before and after.
 */
#include "core/xml/xml_loader.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/objects/release_list.h"
#include "core/xml/simple_xml.h"
#include "core/xml/xml_value_holders.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

using ObjectPtr = IntfPtr<IKemoLIBInterfacedObjectForStructureXML>;

class TPage : public TKemoLibInterfacedObjectForStructureXML {
 public:
  bool AddAttribute(const QString& name, const QString& value) override {
    // The comparison is exact, yet a page written as nr="2" in lower case is found here, so
    // attribute names arrive in capitals.
    if (name != u"NR")
      return false;
    nr = value;
    return true;
  }

  QString nr;
};

// Knows an identifier, a symbol, a caption, pages, and a lock it cannot take.
class TForm : public TKemoLibInterfacedObjectForStructureXML {
 public:
  bool AddAttribute(const QString& name, const QString& value) override {
    if (name == u"ID")
      id = value;
    else if (name == u"SYMBOL" || name == u"SYM")
      symbol = value;
    else
      return false;
    return true;
  }
  // The answer tells the loader what became of the child: 0 or an index when it was taken, -1 when
  // the name is unknown, -2 when the name is known but the child could not be stored. The last two
  // lead to different messages.
  int32_t AddElement(const ObjectPtr& element, const QString& xmlName) override {
    // Element names come as written in the text, "pg" as well as "PAGE", so they are raised to
    // capitals here, unlike attribute names.
    const QString name = xmlName.toUpper();
    if (name == u"CAPTION" || name == u"CAP") {
      caption = element;
      return 0;
    }
    // A page wrapped in a root comes under the wrapper's name.
    if (name == u"PAGE" || name == u"PG" || name == u"ROOT") {
      pages.append(element);
      return static_cast<int32_t>(pages.size() - 1);
    }
    if (name == u"NOTE") {
      // Casting to a reference throws std::bad_cast if NOTE were ever registered with another
      // holder class, so a wrong vocabulary fails loudly.
      notes.append(dynamic_cast<TKemoLIBString&>(*element->MainObject()).GetValue());
      return 0;
    }
    return name == u"LOCKED" ? -2 : -1;
  }

  QString id;
  QString symbol;
  ObjectPtr caption;
  QList<ObjectPtr> pages;
  QStringList notes;  // copied out of their holders
};

// Counts its calls so that tests see the overridable steps run.
class TCountingLoader : public TKemoLibXMLLoader {
 public:
  using TKemoLibXMLLoader::TKemoLibXMLLoader;

  int32_t AttachChild(const ObjectPtr& parent, const ObjectPtr& child,
                      const QString& xmlName) override {
    // The name is noted before the base decides, so refused children are listed too.
    attached.append(xmlName);
    return TKemoLibXMLLoader::AttachChild(parent, child, xmlName);
  }
  void AfterLoad() override { ++afterLoads; }

  QStringList attached;
  int afterLoads = 0;
};

class XMLLoader : public testing::Test {
 protected:
  XMLLoader() {
    TKemoLibXMLStructureNode* form = vocabulary.RegisterNode(
        StructureXMLClassOf<TForm>, {u"FORMULDEFINITION"_s, u"FDEF"_s}, 0, 1);
    // Registered as an attribute, SYM may also stand as a child element: <SYM>PIT-37</SYM> reaches
    // AddAttribute and never comes to AttachChild.
    form->AddXMLAttribute({u"SYMBOL"_s, u"SYM"_s}, {1}, 0, 1);
    // The name is registered both as an attribute and, on the next line, as an element. TForm
    // refuses the attribute, which forces the loader to fall back to the element.
    form->AddXMLAttribute({u"caption"_s}, {1}, 0, 1);
    form->AddXMLStructureNode(StructureXMLClassOf<TKemoLIBString>, {u"CAPTION"_s, u"CAP"_s}, 0, 1);
    // The minimum of 1 is not enforced on loading: <FDEF ID="1"/> has no page and still loads
    // without a message in a test below.
    form->AddXMLStructureNode(StructureXMLClassOf<TPage>, {u"PAGE"_s, u"PG"_s}, 1, 99);
    form->AddXMLStructureNode(StructureXMLClassOf<TKemoLIBBoolean>, {u"LOCKED"_s}, 0, 1);
    form->AddXMLStructureNode(StructureXMLClassOf<TKemoLIBString>, {u"NOTE"_s}, 0, 99);
  }

  // Loads of one test share the loader, so Errors() after a second call still holds the lines of
  // the first.
  ObjectPtr Load(const QString& xml) {
    platform::TStringList lines;
    lines.SetText(xml);
    return loader.LoadFromXML(lines, &vocabulary);
  }
  QStringList Errors() const {
    QStringList errors;
    for (qsizetype i = 0; i < loader.ErrorCount(); ++i)
      errors.append(loader.Errors(i));
    return errors;
  }

  TKemoLibXMLStructure vocabulary;
  TCountingLoader loader{New<TKemoLIBSimpleXMLParser>(QString(), false, true)};
};

// The object must not be null; one of another class throws std::bad_cast.
TForm& AsForm(const ObjectPtr& object) {
  return dynamic_cast<TForm&>(*object->MainObject());
}

TEST_F(XMLLoader, ObjectsTakeWhatTheyKnowAndEveryRefusalIsAMessage) {
  const ObjectPtr result = Load(
      u"<FDEF ID=\"7\" COLOR=\"red\">\n"
      "  <caption>Zeznanie roczne</caption>\n"
      "  <SYM>PIT-37</SYM>\n"
      "  <PAGE NR=\"1\" X=\"1\"/>\n"
      "  <pg nr=\"2\"/>\n"
      "  <LOCKED>T</LOCKED>\n"
      "  <UNKNOWN><DEEP/></UNKNOWN>\n"
      "</FDEF>"_s);
  ASSERT_NE(result, nullptr);
  TForm& form = AsForm(result);
  EXPECT_EQ(form.id, u"7"_s);
  EXPECT_EQ(form.symbol, u"PIT-37"_s);
  // Refused as an attribute, the caption was loaded as a child.
  ASSERT_NE(form.caption, nullptr);
  EXPECT_EQ(dynamic_cast<TKemoLIBString&>(*form.caption->MainObject()).GetValue(),
            u"Zeznanie roczne"_s);
  ASSERT_EQ(form.pages.size(), 2);
  EXPECT_EQ(dynamic_cast<TPage&>(*form.pages[1]->MainObject()).nr, u"2"_s);
  EXPECT_EQ(form.pages[0]->Parent(), result);
  EXPECT_EQ(result->Parent(), nullptr);

  // Messages stand in the order of the text. DEEP has none of its own, because nothing below an
  // unknown element is looked at. The paths use the name written, FDEF, and not the first one
  // registered for the node.
  EXPECT_EQ(Errors(),
            QStringList({
                u"Nieznany atrybut \"COLOR\" w gałęzi \"/root/FDEF\"."_s,
                u"Nieznany atrybut \"X\" w gałęzi \"/root/FDEF/PAGE\"."_s,
                u"Wystąpił problem z załadowaniem do elementu: \"FDEF\" gałęzi \"LOCKED\"."_s,
                u"Nieznana nazwa \"/root/FDEF/UNKNOWN\"."_s,
                u"Niezdefiniowana gałąź \"UNKNOWN\" w elemencie \"FDEF\"."_s,
            }));
  EXPECT_EQ(loader.attached,
            QStringList({u"caption"_s, u"PAGE"_s, u"pg"_s, u"LOCKED"_s, u"UNKNOWN"_s}));
  EXPECT_EQ(loader.afterLoads, 1);
  // Five messages take the indexes 0 to 4, so 5 is the first one outside.
  EXPECT_THROW(loader.Errors(5), platform::EListError);
}

TEST_F(XMLLoader, MessagesGatherOverLoadsWithoutRepeatingALine) {
  // The lower-case x of the second page is reported in capitals, so it gives the same line as the
  // first. Two loads make four refusals and one message.
  const QString xml = u"<FDEF><PAGE NR=\"1\" X=\"1\"/><PAGE NR=\"2\" x=\"2\"/></FDEF>"_s;
  Load(xml);
  Load(xml);
  EXPECT_EQ(Errors(), QStringList(u"Nieznany atrybut \"X\" w gałęzi \"/root/FDEF/PAGE\"."_s));
  EXPECT_EQ(loader.afterLoads, 2);
}

TEST_F(XMLLoader, ManyUnknownElementsAreEachReportedOnce) {
  QString xml = u"<FDEF>"_s;
  for (int i = 0; i < 20'000; ++i)
    xml += u"<OBCY%1/>"_s.arg(i);
  // In another case the name is still the same one, so obcy7 adds nothing to the two lines of
  // OBCY7: 20,000 names give 40,000 lines.
  Load(xml + u"<obcy7/></FDEF>"_s);
  const QStringList errors = Errors();
  EXPECT_EQ(errors.size(), 2 * 20'000);
  // The closing quote in the filter keeps out OBCY70, OBCY700 and the like.
  EXPECT_EQ(errors.filter(u"OBCY7\""_s, Qt::CaseInsensitive).size(), 2) << "one of each kind";
}

TEST_F(XMLLoader, TheRootWrapperAndItsFirstElement) {
  // With or without the wrapper, and of a root only the first element counts.
  for (const QString& xml : {u"<FDEF ID=\"1\"/>"_s, u"<root><FDEF ID=\"1\"/></root>"_s,
                             u"<ROOT>text<!--c--><FDEF ID=\"1\"/><FDEF ID=\"2\"/></ROOT>"_s}) {
    SCOPED_TRACE(xml.toStdString());
    const ObjectPtr result = Load(xml);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(AsForm(result).id, u"1"_s);
  }
  // Text, comments and the second FDEF within a root are passed over without a message.
  EXPECT_EQ(Errors(), QStringList());

  EXPECT_EQ(Load(u"<OTHER/>"_s), nullptr);
  EXPECT_EQ(Load(u"<top><root>x</root></top>"_s), nullptr);
  EXPECT_EQ(Load(u"<root/>"_s), nullptr);
  // Three loads without a result leave two lines. Only the first text names an element that could
  // be looked up; the roots of the others hold none, and the further line has an empty path.
  EXPECT_EQ(Errors(),
            QStringList({u"Nieznana nazwa \"/root/OTHER\"."_s, u"Nieznana nazwa \"\"."_s}));

  platform::TStringList lines;
  lines.SetText(u"<FDEF/>"_s);
  // A missing vocabulary or parser gives a null result and no exception.
  EXPECT_EQ(loader.LoadFromXML(lines, nullptr), nullptr);
  EXPECT_EQ(TKemoLibXMLLoader(nullptr).LoadFromXML(lines, &vocabulary), nullptr);
}

TEST_F(XMLLoader, ARootWithinAnElementHandsItsFirstElementToThatElement) {
  const ObjectPtr result =
      Load(u"<root><FDEF><root><PG NR=\"3\"/><PG NR=\"4\"/></root></FDEF></root>"_s);
  const TForm& form = AsForm(result);
  ASSERT_EQ(form.pages.size(), 1);
  EXPECT_EQ(dynamic_cast<TPage&>(*form.pages[0]->MainObject()).nr, u"3"_s);
  // The wrapper makes no object of its own, so the page's parent is the form itself.
  EXPECT_EQ(form.pages[0]->Parent(),
            static_cast<IKemoLIBInterfacedObjectForStructureXML*>(&AsForm(result)));
}

TEST_F(XMLLoader, TextOfAnElementWithChildrenIsNotOffered) {
  const ObjectPtr result = Load(u"<FDEF><CAP>tekst<PG/></CAP></FDEF>"_s);
  const TForm& form = AsForm(result);
  ASSERT_NE(form.caption, nullptr);
  EXPECT_EQ(dynamic_cast<TKemoLIBString&>(*form.caption->MainObject()).GetValue(), u""_s);
  // Names are looked up among the children registered for the enclosing element: PG is known
  // within FDEF but not within CAP.
  EXPECT_EQ(Errors(), QStringList({u"Nieznana nazwa \"/root/FDEF/CAP/PG\"."_s,
                                   u"Niezdefiniowana gałąź \"PG\" w elemencie \"CAP\"."_s}));
}

TEST_F(XMLLoader, RepeatedTextsComeAsOneStringAndEveryTextAsWritten) {
  const ObjectPtr result = Load(
      u"<FDEF><NOTE>a</NOTE><NOTE>a</NOTE><CAP>b</CAP><NOTE>b</NOTE><NOTE>a</NOTE>"
      "<NOTE>ab</NOTE><NOTE>zażółć</NOTE><NOTE>zażółć</NOTE><NOTE>\"a\"</NOTE><NOTE/>"
      "<PG NR=\"1\"/><NOTE>1</NOTE></FDEF>"_s);
  const TForm& form = AsForm(result);
  // Quotes around a whole text are dropped, so "a" comes as a, and an empty element still adds an
  // empty note.
  EXPECT_EQ(form.notes, QStringList({u"a"_s, u"a"_s, u"b"_s, u"a"_s, u"ab"_s, u"zażółć"_s,
                                     u"zażółć"_s, u"a"_s, QString(), u"1"_s}));
  EXPECT_EQ(dynamic_cast<TKemoLIBString&>(*form.caption->MainObject()).GetValue(), u"b"_s);
  // Equal texts, in a row or under the same name, share one block.
  EXPECT_EQ(form.notes[0].constData(), form.notes[1].constData());
  EXPECT_EQ(form.notes[0].constData(), form.notes[3].constData());
  EXPECT_EQ(form.notes[5].constData(), form.notes[6].constData());
}

TEST_F(XMLLoader, FailuresOfTheParserReachTheCaller) {
  EXPECT_THROW(Load(u"<FDEF><PAGE></FDEF>"_s), EXMLParseError);
  // The exception leaves before the closing step, so AfterLoad does not run.
  EXPECT_EQ(loader.afterLoads, 0);
}

TEST(XMLStructure, NamesAreFoundWithoutRegardToCaseAndNeverTwice) {
  TKemoLibXMLStructure structure;
  TKemoLibXMLStructureNode* node =
      structure.RegisterNode(StructureXMLClassOf<TPage>, {u"PAGE"_s, u"PG"_s}, 1, 5);
  EXPECT_EQ(structure.FindXMLName(u"page"_s), node);
  EXPECT_EQ(structure.FindXMLName(u"Pg"_s), node);
  EXPECT_EQ(structure.FindXMLName(u"PAGES"_s), nullptr);
  EXPECT_EQ(node->MainObject(), node);
  EXPECT_EQ(node->Min(), 1);
  EXPECT_EQ(node->Max(), 5);
  // No child was registered under this node, so it has no vocabulary of its own.
  EXPECT_EQ(node->XMLStructure(), nullptr);

  // A name that differs only in case counts as repeated, hence "pg" clashes with PG.
  EXPECT_THROW(structure.RegisterNode(StructureXMLClassOf<TForm>, {u"FORM"_s, u"pg"_s}, 0, 1),
               platform::EStringListError);
  // The names before the repeated one were taken.
  EXPECT_NE(structure.FindXMLName(u"FORM"_s), nullptr);
  EXPECT_EQ(structure.FindXMLName(u"PG"_s), node);

  EXPECT_TRUE(node->AddXMLAttribute({u"nr"_s}, {}, 0, 1));
  EXPECT_TRUE(node->XMLAttributeExists(u"NR"_s));
  EXPECT_TRUE(node->XMLAttributeExists(u"Nr"_s));
  EXPECT_FALSE(node->XMLAttributeExists(u"NRX"_s));
}

TEST(XMLStructure, GlobalVocabularyLivesUntilTheReleaseAndStartsAnew) {
  // Registrations made earlier in the same process would otherwise still be there, and the check
  // for null would fail.
  ReleaseRegisteredObjects();
  ASSERT_EQ(GlobalXMLStructure(), nullptr);
  TKemoLibXMLStructureNode* node =
      RegisterXMLStructureNode(StructureXMLClassOf<TForm>, {u"FDEF"_s}, 0, 1);
  ASSERT_NE(GlobalXMLStructure(), nullptr);
  EXPECT_EQ(GlobalXMLStructure()->FindXMLName(u"fdef"_s), node);
  RegisterXMLStructureNode(StructureXMLClassOf<TPage>, {u"PAGE"_s}, 0, 1);
  EXPECT_NE(GlobalXMLStructure()->FindXMLName(u"PAGE"_s), nullptr);

  ReleaseRegisteredObjects();
  EXPECT_EQ(GlobalXMLStructure(), nullptr);
  RegisterXMLStructureNode(StructureXMLClassOf<TPage>, {u"PAGE"_s}, 0, 1);
  // The vocabulary made after a release is a new one: it has PAGE but nothing of the old FDEF.
  EXPECT_EQ(GlobalXMLStructure()->FindXMLName(u"FDEF"_s), nullptr);
  ReleaseRegisteredObjects();
}

}  // namespace
}  // namespace blankor::core
