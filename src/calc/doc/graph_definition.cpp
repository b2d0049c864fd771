/*
 * Gives a form's drawing as XML taken from the form-module binding, and translates between the
 * binding's mode and the drawing generation. The XML is kept after the first success and returned
 * unchanged, so the generation has to be chosen before that. Without a binding the text is empty
 * and the generation is gdt_Gorv2.
 */
#include "calc/doc/graph_definition.h"

#include "platform/exceptions.h"

namespace blankor::calc {

using modules::TMode;

QString TPelvor_GraphDefinition::DefinitionByXML() {
  if (FXML.isEmpty() && FFormul3DLL != nullptr) {
    try {
      FFormul3DLL->SetActive(true);
      // Activation can fail without throwing, so the state is checked before the XML is asked for.
      if (FFormul3DLL->GetActive())
        FXML = FFormul3DLL->GetXML();
    } catch (const platform::Exception&) {
      FXML.clear();  // a module that cannot be loaded draws nothing; asked again next time
    }
  }
  return FXML;
}

TPelvor_GraphDefinitionType TPelvor_GraphDefinition::GetGraphDefinitionType() {
  if (FFormul3DLL == nullptr)
    return TPelvor_GraphDefinitionType::gdt_Gorv2;
  switch (FFormul3DLL->GetMode()) {
    case TMode::f3m_Gorv4:
      return TPelvor_GraphDefinitionType::gdt_Gorv4;
    case TMode::f3m_Gorv5:
      return TPelvor_GraphDefinitionType::gdt_Gorv5;
    // Any other mode counts as the gdt_Gorv2 generation.
    default:
      return TPelvor_GraphDefinitionType::gdt_Gorv2;
  }
}

void TPelvor_GraphDefinition::SetGraphDefinitionType(TPelvor_GraphDefinitionType Value) {
  // An unchanged generation leaves the binding's mode untouched.
  if (FFormul3DLL == nullptr || Value == GetGraphDefinitionType())
    return;
  switch (Value) {
    case TPelvor_GraphDefinitionType::gdt_Gorv2:
      FFormul3DLL->SetMode(TMode::f3m_Gorv2);
      break;
    case TPelvor_GraphDefinitionType::gdt_Gorv4:
      FFormul3DLL->SetMode(TMode::f3m_Gorv4);
      break;
    case TPelvor_GraphDefinitionType::gdt_Gorv5:
      FFormul3DLL->SetMode(TMode::f3m_Gorv5);
      break;
  }
}

}  // namespace blankor::calc
