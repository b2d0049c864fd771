// The live definitions and the loader entry's reuse of them.
#include "docview/model/definition_registry.h"

#include <gtest/gtest.h>

#include "calc/doc/formul3_fields.h"
#include "core/xml/simple_xml.h"
#include "docview/catalogue_stand_ins.h"
#include "docview/definition_loading.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using testing_support::Load;
using testing_support::TFormParamStandIn;

// The parser is started and shut down around each test, as a request may have to load a
// definition.
class DefinitionRegistry : public ::testing::Test {
 protected:
  void SetUp() override { core::StartSimpleXML(); }
  void TearDown() override { core::ShutDownSimpleXML(); }

  // The answer comes back through the last parameter, which stays null when there is no definition
  // to give.
  static IntfPtr<IGorv5DefinicjaFormularza> Request(const QString& symbol, calc::IPelvor_Doc* doc) {
    IntfPtr<IGorv5DefinicjaFormularza> result;
    IntfPtr<TFormParamStandIn> param(core::New<TFormParamStandIn>(symbol));
    GetDefinicjaFormularza(param.get(), doc, result);
    return result;
  }
};

TEST_F(DefinitionRegistry, ALiveDefinitionIsReusedUntilItsLastReferenceGoes) {
  IntfPtr<IGorv5DefinicjaFormularza> held = Load(u"<FDEF S=\"PIT-1\"><C>x</C></FDEF>"_s);
  IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
  EXPECT_EQ(Request(u"PIT-1"_s, doc.get()), held);
  // A live definition is found by its symbol before any document is needed, so null serves here.
  // The symbol must match in letter case too.
  EXPECT_EQ(Request(u"PIT-1"_s, nullptr), held);
  EXPECT_EQ(Request(u"pit-1"_s, nullptr), nullptr);
  // The registry holds no counted reference of its own, so dropping this one ends the definition
  // and the search below finds nothing.
  held = nullptr;
  IntfPtr<IGorv5DefinicjaFormularza> found;
  FindDefinicjaFormularza(u"PIT-1"_s, found);
  EXPECT_EQ(found, nullptr);
}

TEST_F(DefinitionRegistry, ADocumentWithoutAModuleGivesNoDefinition) {
  IntfPtr<calc::TFormul3Fields> doc(core::New<calc::TFormul3Fields>());
  EXPECT_EQ(Request(u"PIT-2"_s, doc.get()), nullptr);
}

TEST_F(DefinitionRegistry, NoParserFailsTheInternalCheck) {
  core::ShutDownSimpleXML();
  const core::TSimpleXMLParserFactory factory = core::SimpleXMLParserFactory;
  // With the parser shut down and no factory to make another, the request must throw. EXPECT_THROW
  // lets the test run on, so the factory is put back for the tests that follow.
  core::SimpleXMLParserFactory = nullptr;
  EXPECT_THROW(Request(u"PIT-3"_s, nullptr), platform::EAssertionFailed);
  core::SimpleXMLParserFactory = factory;
}

}  // namespace
}  // namespace blankor::docview
