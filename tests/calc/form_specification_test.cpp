// The form specification XML of the sample declaration with an attached
// document, against its golden text; special characters are escaped.
#include <gtest/gtest.h>

#include <QFile>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/formul3_field.h"
#include "core/xml/simple_xml.h"
#include "modules/formul3_dll.h"
#include "platform/exceptions.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

const QString kGolden =
    QStringLiteral(SAMPLE_MODULE_FIXTURES "/sample_declaration.specification.xml");

// BLANKOR_UPDATE_GOLDEN writes the text as the new golden one.
QString Golden(const QString& made) {
  QFile file(kGolden);
  // In this mode the text is written and then read back from the same file, so the comparison
  // passes whatever was made. Set the variable for one run and read the changed file before
  // keeping it.
  if (qEnvironmentVariableIsSet("BLANKOR_UPDATE_GOLDEN")) {
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(made.toUtf8());
    // Closed before it is opened again below: a QFile that is still open can't be opened a second
    // time.
    file.close();
  }
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << kGolden.toStdString();
  return QString::fromUtf8(file.readAll());
}

// Two documents, each with a module object of its own over the same library file; child serves as
// the attachment of doc.
class FormSpecification : public ::testing::Test {
 protected:
  FormSpecification() {
    // Comes first because GetSpecification throws while there is no parser factory, as the last
    // test shows.
    core::StartSimpleXML();
    module->SetLibFileName(QString::fromUtf8(SAMPLE_DECLARATION_WIDE));
    module->SetActive(true);
    childModule->SetLibFileName(QString::fromUtf8(SAMPLE_DECLARATION_WIDE));
    childModule->SetActive(true);
    doc->SetFormul3DLL(module.get());
    child->SetFormul3DLL(childModule.get());
  }
  ~FormSpecification() override {
    // The documents are released while their modules are still active. The other way round they
    // would be left bound to modules already switched off.
    doc = nullptr;
    child = nullptr;
    module->SetActive(false);
    childModule->SetActive(false);
  }

  // Enters a text as a user would and has the document calculate from that field. ASSERT_TRUE
  // leaves just this helper, so after an unknown symbol the test itself goes on.
  void Type(TFormul3Fields& in, const QString& symbol, const QString& text) {
    IntfPtr<IPelvor_DataField> field = in.DataFieldBySymbol(symbol);
    ASSERT_TRUE(field) << symbol.toStdString();
    field->SetInputText(text);
    in.Calculate(field.get(), false, false, false, false);
  }

  IntfPtr<modules::TFormul3DLL> module{core::New<modules::TFormul3DLL>()};
  IntfPtr<modules::TFormul3DLL> childModule{core::New<modules::TFormul3DLL>()};
  IntfPtr<TFormul3Fields> doc{core::New<TFormul3Fields>()};
  IntfPtr<TFormul3Fields> child{core::New<TFormul3Fields>()};
};

TEST_F(FormSpecification, TheSampleDeclarationWithAnAttachment) {
  Type(*doc, u"1"_s, u"1234567890"_s);
  // Holds the characters that need care: the ampersand and angle brackets are escaped, the quotes
  // stay as they are, and the control character U+0001 is gone from the result.
  Type(*doc, u"2"_s, u"Kowalska & <Nowak> \"Sp.\"\u0001"_s);
  Type(*doc, u"10"_s, u"5000"_s);
  Type(*child, u"3"_s, u"Jan"_s);
  // %N in the alias is replaced by a number, which gives ZAL1 here.
  ASSERT_TRUE(doc->AddChildDoc(child.get(), u"ZAL%N"_s, true, false, false));

  const QString made = doc->GetSpecification();
  EXPECT_EQ(made, Golden(made));
  EXPECT_EQ(doc->GetSpecification(), made) << "an unchanged document gives the same text";
  EXPECT_TRUE(made.contains(u"Kowalska &amp; &lt;Nowak&gt; \"Sp.\"</VALUE>"_s));
  EXPECT_TRUE(made.contains(u"<ACTIVESUBFORM SYMBOL=\"PIT-PROBNY\" ALIAS=\"ZAL1\""_s));
  EXPECT_TRUE(made.contains(u"EDEKLARACJE=\"0\""_s));
}

// Only a field linked to card-file data has a DATALINK, before its texts.
TEST_F(FormSpecification, ALinkedFieldNamesItsSectionAndSymbols) {
  Type(*doc, u"2"_s, u"Kowalska"_s);
  auto* field = dynamic_cast<TFormul3Field_*>(doc->PolaFormul().FieldBySymbol(u"2"_s));
  ASSERT_NE(field, nullptr);
  field->DataLink().SetSectionID(u"S1"_s);
  field->DataLink().SetSectionName(u"PODATNIK"_s);
  field->DataLink().AddLinkSymbol(u"NAZWISKO"_s);
  field->DataLink().AddLinkSymbol(u"NAZWA"_s);
  const QString made = doc->GetSpecification();
  const qsizetype link = made.indexOf(u"<DATALINK SECTIONID=\"S1\" SECTIONNAME=\"PODATNIK\">"_s);
  ASSERT_GE(link, 0) << made.toStdString();
  EXPECT_TRUE(made.contains(u"<FIELD TYPE=\"1\" SYMBOL=\"5\" CAPTION=\"5. Rok podatkowy\"/>"_s))
      << "an empty link is no link";
  const qsizetype first = made.indexOf(u"<SYMBOL>NAZWISKO</SYMBOL>"_s, link);
  const qsizetype second = made.indexOf(u"<SYMBOL>NAZWA</SYMBOL>"_s, link);
  const qsizetype end = made.indexOf(u"</DATALINK>"_s, link);
  const qsizetype value = made.indexOf(u"<VALUE>Kowalska</VALUE>"_s);
  // indexOf gives -1 for a missing part, which breaks this chain too, so absence and wrong order
  // both fail.
  EXPECT_TRUE(link < first && first < second && second < end && end < value) << made.toStdString();
}

TEST_F(FormSpecification, WithoutAnXmlParserNothingIsWritten) {
  const core::TSimpleXMLParserFactory factory = core::SimpleXMLParserFactory;
  // The factory is global. EXPECT_THROW does not end the test when it fails, so the line that puts
  // the factory back still runs and later tests find a parser.
  core::SimpleXMLParserFactory = nullptr;
  EXPECT_THROW(doc->GetSpecification(), platform::EAssertionFailed);
  core::SimpleXMLParserFactory = factory;
}

}  // namespace
}  // namespace blankor::calc
