// The document's form drawing as form-definition XML of the generation
// asked for, produced once by the document's module.
#include "calc/doc/graph_definition.h"

#include <gtest/gtest.h>

#include "calc/doc/formul3_fields.h"
#include "modules/formul3_dll.h"

namespace blankor::calc {
namespace {

using namespace Qt::StringLiterals;

// The graph never keeps an empty result: the first request fails on a path that names no module,
// and the same graph object answers once the path is good.
TEST(GraphDefinition, TheXMLIsMadeOnceInTheGenerationAskedFor) {
  IntfPtr<modules::TFormul3DLL> module(core::New<modules::TFormul3DLL>());
  module->SetLibFileName(u"/nie/ma/modulu.KXF"_s);
  IntfPtr<TFormul3Fields> doc(core::New<TFormul3Fields>());
  doc->SetFormul3DLL(module.get());
  const IntfPtr<IPelvor_GraphDefinition> graph = doc->Graph();
  EXPECT_TRUE(graph->DefinitionByXML().isEmpty()) << "a module that cannot be made active";

  module->SetLibFileName(QString::fromUtf8(SAMPLE_DECLARATION_WIDE));
  EXPECT_EQ(graph->GetGraphDefinitionType(), TPelvor_GraphDefinitionType::gdt_Gorv2);
  // Setting the type on the graph also switches the module's mode, so it has to come before the
  // text is first made.
  graph->SetGraphDefinitionType(TPelvor_GraphDefinitionType::gdt_Gorv5);
  EXPECT_EQ(module->GetMode(), modules::TMode::f3m_Gorv5);
  const QString xml = graph->DefinitionByXML();
  EXPECT_TRUE(xml.contains(u"FORMULDEFINITION"_s) || xml.contains(u"FDEF"_s))
      << "asked again, and made in the fifth generation";

  // With the text already stored, a new type changes what the graph reports and nothing in the
  // XML.
  graph->SetGraphDefinitionType(TPelvor_GraphDefinitionType::gdt_Gorv4);
  EXPECT_EQ(graph->GetGraphDefinitionType(), TPelvor_GraphDefinitionType::gdt_Gorv4);
  EXPECT_EQ(graph->DefinitionByXML(), xml) << "the stored text stays";
  // The module outlives the document through the test's own reference, so it can still be made
  // inactive.
  doc = nullptr;
  module->SetActive(false);
}

}  // namespace
}  // namespace blankor::calc
