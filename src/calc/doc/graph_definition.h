// TPelvor_GraphDefinition: a document's form drawing as form-definition XML,
// produced once by the document's form-module binding in the generation
// asked for.
#pragma once

#include <QString>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"
#include "core/objects/interfaced_object.h"
#include "modules/formul3_dll_interface.h"

namespace blankor::calc {

class TPelvor_GraphDefinition
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_GraphDefinition> {
 public:
  void SetFormul3DLL(modules::IFormul3DLL* module) { FFormul3DLL = module; }

  // Kept once produced; empty, and asked again, while the binding cannot
  // be made active.
  QString DefinitionByXML() override;
  TPelvor_GraphDefinitionType GetGraphDefinitionType() override;
  void SetGraphDefinitionType(TPelvor_GraphDefinitionType Value) override;

 private:
  // Not counted: the field set that owns this object holds the binding.
  modules::IFormul3DLL* FFormul3DLL = nullptr;
  QString FXML;
};

}  // namespace blankor::calc
