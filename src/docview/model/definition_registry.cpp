/*
 * Keeps two process-wide lists of plain pointers, filled and emptied by the objects themselves,
 * and answers lookups from them. A request for a definition first searches the live ones by symbol
 * and only then loads the XML from the document's graph. A loaded definition receives its XML,
 * form parameter and help before the caller sees it.
 */
#include "docview/model/definition_registry.h"

#include <algorithm>

#include "core/xml/simple_xml.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"
#include "platform/exceptions.h"

namespace blankor::docview {

namespace {

// The list is created on first use, so a definition can register at whatever point of the
// program's start it is constructed.
std::vector<TGorv5DefinicjaFormularza*>& Definitions() {
  static std::vector<TGorv5DefinicjaFormularza*> definitions;
  return definitions;
}

std::vector<TGorv5DaneDokumentu*>& DocumentData() {
  static std::vector<TGorv5DaneDokumentu*> data;
  return data;
}

// Drops the parsed tree of the shared parser whatever happens while loading.
class TDropParsedDocument {
 public:
  explicit TDropParsedDocument(IntfPtr<core::IKemoLIBSimpleXMLParser> parser)
      : FParser(std::move(parser)) {}
  // A copy would clear the shared parser a second time, possibly while it is in use.
  TDropParsedDocument(const TDropParsedDocument&) = delete;
  TDropParsedDocument& operator=(const TDropParsedDocument&) = delete;
  ~TDropParsedDocument() { FParser->SetXML(QString()); }

 private:
  IntfPtr<core::IKemoLIBSimpleXMLParser> FParser;
};

}  // namespace

void RegisterDefinicjaFormularza(TGorv5DefinicjaFormularza* definition) {
  Definitions().push_back(definition);
}

void UnregisterDefinicjaFormularza(TGorv5DefinicjaFormularza* definition) {
  // Erasing a pointer that is not in the list does nothing.
  std::erase(Definitions(), definition);
}

void RegisterDaneDokumentu(TGorv5DaneDokumentu* data) {
  DocumentData().push_back(data);
}

void UnregisterDaneDokumentu(TGorv5DaneDokumentu* data) {
  std::erase(DocumentData(), data);
}

// This is the list itself, not a copy: creating or destroying a definition while looping over it
// invalidates the iterators.
const std::vector<TGorv5DefinicjaFormularza*>& LiveDefinicjeFormularzy() {
  return Definitions();
}

const std::vector<TGorv5DaneDokumentu*>& LiveDaneDokumentow() {
  return DocumentData();
}

void FindDefinicjaFormularza(const QString& ASymbol,
                             IntfPtr<IGorv5DefinicjaFormularza>& ADefinicja) {
  // Cleared first, so a result left from an earlier call is never mistaken for a match.
  ADefinicja = nullptr;
  for (TGorv5DefinicjaFormularza* definition : Definitions()) {
    if (definition->GetSymbol() == ASymbol) {
      ADefinicja = definition;
      return;
    }
  }
}

void GetDefinicjaFormularza(IFormParam_ver1_0* AFormParam, calc::IPelvor_Doc* ADoc,
                            IntfPtr<IGorv5DefinicjaFormularza>& ADefinicja) {
  ADefinicja = nullptr;
  IntfPtr<core::IKemoLIBSimpleXMLParser> parser;
  if (core::SimpleXMLParserFactory != nullptr)
    core::SimpleXMLParserFactory(parser);
  // Checked before the live definitions are searched, so a parser is required even when nothing
  // has to be loaded.
  platform::Assert(parser != nullptr, u"docview/model/definition_registry",
                   u"XMLParser:IKEMOLIBSimpleXMLParser=nil");
  if (AFormParam != nullptr) {
    // A live definition is returned as it stands; the form parameter and the help of ADoc are not
    // applied to it.
    FindDefinicjaFormularza(AFormParam->GetSymbol(), ADefinicja);
    if (ADefinicja != nullptr)
      return;
  }
  if (ADoc == nullptr)
    return;
  const IntfPtr<calc::IPelvor_GraphDefinition> graph = ADoc->Graph();
  if (graph == nullptr)
    return;
  // Declared after the early returns, so only a real load clears the parser; the destructor runs
  // on each later return and on an exception.
  const TDropParsedDocument dropAfterwards(parser);
  graph->SetGraphDefinitionType(calc::TPelvor_GraphDefinitionType::gdt_Gorv5);
  const QString xml = graph->DefinitionByXML();
  IntfPtr<IGorv5DefinicjaFormularza> loaded = LoadDefinicjaFormularza(parser, xml);
  if (loaded == nullptr)
    return;
  TGorv5DefinicjaFormularza* definition = loaded->Definition();
  definition->SetDefinitionByXML(xml);
  definition->SetFormXJQ_Param(AFormParam);
  definition->SetHelp(ADoc->GetHelpURL(), ADoc->HelpExists());
  // Handed over last: if a call above throws, ADefinicja is still null.
  ADefinicja = std::move(loaded);
}

}  // namespace blankor::docview
