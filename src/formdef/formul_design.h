// The GRAPHICS section of a form definition, as far as its graphic objects
// lean on it: it hands out and registers their IDs and owns the lists in
// which they are looked up.
#pragma once

#include <QString>

#include "formdef/engine_component.h"
#include "formdef/graphic_lists.h"

namespace blankor::formdef {

class TGorv2BasicGraph;

class TGorv2FormulDesign : public TGorv2BasicManager {
 public:
  using TGorv2BasicManager::TGorv2BasicManager;

  // Every attribute of the design, looked up by ID.
  TGorv2BasicGraphList& AttributesList() { return FAttributesList; }
  // All figure definitions, those nested in figures and pages included.
  TGorv2BasicGraphList& FigureDefsList() { return FFigureDefsList; }
  // Page definitions in page order.
  TGorv2BasicGraphList& PageDefsList() { return FPageDefsList; }

  // The text that the field bound to the element's ID shows for the
  // document data AFormulDataID; false when no field is bound to it.
  virtual bool GetVisibleTextAndParamForElement(const TGorv2BasicGraph& AElement,
                                                const QString& AFormulDataID, QString& AText);

 private:
  // Declared so that pages go first and attributes last.
  TGorv2BasicGraphList FAttributesList;
  TGorv2BasicGraphList FFigureDefsList;
  TGorv2BasicGraphList FPageDefsList;
};

}  // namespace blankor::formdef
