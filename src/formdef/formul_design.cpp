#include "formdef/formul_design.h"

namespace blankor::formdef {

// Fields are bound to elements by the FIELDSDEF section, which a design
// does not hold yet: no element shows a field text.
bool TGorv2FormulDesign::GetVisibleTextAndParamForElement(const TGorv2BasicGraph&, const QString&,
                                                          QString&) {
  return false;
}

}  // namespace blankor::formdef
